// Ctrl+R in the view: the flex page's piece at the current end, or on the mouse.

#include "track/document/edit_prompts.h"
#include "track/document/flex_page.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/view/mouse_test_fixture.h"

namespace {

// Enters a right curve of 500 mm and 30 degrees on the flex page.
class CurvePrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunFlexPage(CTrackDoc&, FlexPageValues& values) override {
        ++runs;
        values.radius = 500.0f;
        values.angle = 30.0f;
        values.shape = 2;
        return true;
    }
    int runs = 0;
};

class FlexCommandTest : public MouseTest {
protected:
    FlexCommandTest() : scoped(prompts) {
        app().m_fLibParam[static_cast<size_t>('c' - 'a')] = 30.0f;
        app().m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
        app().RebuildSymbolMaps();
        doc.CheckPoint(UndoAction::NewPlan);
    }
    void CtrlR() { ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_FLEX_STRAIGHT_CURVE)); }
    CurvePrompts prompts;
    ScopedEditPrompts scoped;
};

// The reviewer's case: Ctrl+R at a free end, R500 and 30 degrees, OK, saved.
TEST_F(FlexCommandTest, AtAFreeEndThePieceIsLaidAndSavedWithItsName) {
    doc.SetCurrentEnd(doc.LookupEndPosition(loose, 2));
    ASSERT_TRUE(doc.HasCurrentEnd());
    const size_t steps = doc.UndoCount();
    CtrlR();
    EXPECT_EQ(prompts.runs, 1);
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    CGleis* flex = doc.GetLastInserted();
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(loose->m_arrEndLinks[1], flex);
    const std::string bytes = SavedPlanBytes(doc);
    EXPECT_NE(bytes.find("Flexgleis R500/30\xB0\n"), std::string::npos);
    const float length = app().FindGleisDef(flex->m_nKey)->m_fLength;
    EXPECT_NEAR(length, 261.8f, 0.05f);
    EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(&length), sizeof length)),
              std::string::npos);
}

// Without a current end the piece hangs on the mouse: Escape takes it away with its definition,
// a click puts it down as one step.
TEST_F(FlexCommandTest, WithoutACurrentEndThePieceHangsOnTheMouse) {
    doc.SetCurrentEnd(nullptr);
    doc.SetCurrentPos(nullptr);
    const std::string before = SavedPlanBytes(doc);
    const int definitions = app().GetGleisList().GetSize();
    const size_t steps = doc.UndoCount();
    CtrlR();
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions + 1);
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), 3);
    EXPECT_EQ(app().GetGleisList().GetSize(), definitions);
    EXPECT_EQ(doc.UndoCount(), steps);
    view->RenderToImage(); // the bounds the saved picture uses come from drawing
    EXPECT_TRUE(SavedPlanBytes(doc) == before);

    CtrlR();
    ASSERT_TRUE(view->HoldsCapture());
    Move(At(300.0f, 200.0f));
    Click(At(300.0f, 200.0f));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), 4);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    CGleis* flex = doc.Elements().back().get();
    EXPECT_TRUE(CGleisDef::IsOwnNumber(flex->m_nKey));
    EXPECT_NEAR(flex->m_x, 300.0f, 2.0f);
    EXPECT_NEAR(flex->m_y, 200.0f, 2.0f);
}

} // namespace
