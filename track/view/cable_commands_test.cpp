// The cable commands from the view: Insert/Cable's clicks on terminals and on a cable, the
// recalculation of all cables, and the end flip of the current cable.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/command_target.h"
#include "track/document/cable_edit.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"

#include <vector>

namespace {

constexpr uint16_t kPlug = 1202;

class CableCommandsTest : public MouseTest {
protected:
    CableCommandsTest() {
        // One terminal at the reference point, facing along the element.
        AddDef(kPlug, "Stecker", "P", "", "S", 1, 0, "Plug\n", "T-90,0,X1,99,0,0,,Out,", 0);
        AddDef(kCableJunctionKey, "Abzweig", "K", "", "S", 1, 0, "Junction\n", "X2,99,0,0,,J,", 0);
        app().RebuildSymbolMaps();
        p = doc.AddElement(kPlug, 100, 200, 0, 0, 9, 0);
        q = doc.AddElement(kPlug, 400, 260, kPi, 0, 9, 0);
        r = doc.AddElement(kPlug, 250, 400, -kHalfPi, 0, 9, 0);
        doc.RecalcAllEnds();
        doc.Circuits().CreateAnschlussliste();
        doc.CheckPoint(UndoAction::AddTrack);
    }
    std::vector<CGleis*> Cables() const { return LaidCables(doc); }
    CGleis* p = nullptr;
    CGleis* q = nullptr;
    CGleis* r = nullptr;
};

} // namespace

TEST_F(CableCommandsTest, TwoClicksLayACableAndAClickOnACableBranchesIt) {
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CABLE));
    ASSERT_TRUE(view->HoldsCapture());
    const size_t steps = doc.UndoCount();
    Click(At(102, 201));
    EXPECT_TRUE(Cables().empty());
    Click(At(398, 259));
    ASSERT_EQ(Cables().size(), 1u);
    EXPECT_EQ(Cables()[0]->m_pAnchor1, p);
    EXPECT_EQ(Cables()[0]->m_pAnchor2, q);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Cable);
    // Still armed: the next cable starts at r and branches off the first one.
    ASSERT_TRUE(view->HoldsCapture());
    Move(At(250, 402));
    EXPECT_EQ(view->GetStatusText(), "Out");
    Click(At(250, 400));
    Move(At(250, 202));
    EXPECT_EQ(view->GetStatusText(), "<- X ->");
    Move(At(250, 300));
    EXPECT_EQ(view->GetStatusText(), "");
    Click(At(250, 202));
    const std::vector<CGleis*> cables = Cables();
    ASSERT_EQ(cables.size(), 3u);
    EXPECT_EQ(cables[2]->m_pAnchor1, r);
    ASSERT_NE(cables[2]->m_pAnchor2, nullptr);
    EXPECT_EQ(cables[2]->m_pAnchor2->m_nKey, kCableJunctionKey);
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    // A first click beside every terminal beeps and starts nothing.
    const int beeps = doc.BeepCount();
    Click(At(700, 500));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    // A click on an element's reference point shows its connections, as one step; the cable
    // started before it still waits for its far terminal.
    CGleis* house = doc.AddElement(kStraight, 600, 100, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    Click(At(102, 201));
    Click(At(650, 100)); // the straight's reference point, its middle
    EXPECT_NE(house->m_wFlags & kFlagTerminals, 0);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    EXPECT_EQ(doc.UndoCount(), steps + 3);
    Click(At(398, 259));
    EXPECT_EQ(Cables().size(), 4u);
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
}

TEST_F(CableCommandsTest, RecalculatingAndTurningAnEndAreOneStepEach) {
    const TerminalRef to{q, 1};
    CGleis* cable = doc.AddCable({p, 1}, &to);
    ASSERT_NE(cable, nullptr);
    const std::string route = cable->m_strText;
    const size_t steps = doc.UndoCount();
    ASSERT_TRUE(view->Commands().Dispatch(ID_EXTRAS_RECALC_CABLES));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
    EXPECT_EQ(cable->m_strText, route);
    doc.SetCurrentPos(cable);
    ASSERT_TRUE(view->Commands().Dispatch(ID_EXTRAS_RECALC_CABLE));
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    EXPECT_EQ(cable->m_strText, route);

    // With the electric test on, the pointer over the current cable's end says a click turns
    // it, and the click turns that end's side.
    Move(At(400, 260));
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::DragMoveCursor);
    doc.m_bElectricTest = true;
    Move(At(400, 260));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::DragMoveCursor);
    Move(At(250, 500));
    EXPECT_NE(view->viewport()->cursor().shape(), Qt::DragMoveCursor);
    Click(At(400, 260));
    EXPECT_EQ(CableSideNumber(cable->m_strText), 2);
    EXPECT_EQ(doc.UndoCount(), steps + 3);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Cable);
}

TEST_F(CableCommandsTest, HiddenWiringIsOfferedBeforeTheClicks) {
    doc.m_wDisplayFilter = static_cast<uint16_t>(doc.m_wDisplayFilter & ~0x08);
    {
        platform::MessageRecorder answers({platform::IDCANCEL});
        ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CABLE));
        EXPECT_EQ(answers.Last().text, platform::LoadString(IDS_SHOW_WIRING));
        EXPECT_FALSE(view->HoldsCapture());
        EXPECT_EQ(doc.m_wDisplayFilter & 0x08, 0);
        EXPECT_FALSE(doc.IsElectricTestOn());
    }
    platform::MessageRecorder answers({platform::IDOK});
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CABLE));
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_NE(doc.m_wDisplayFilter & 0x08, 0);
    EXPECT_TRUE(doc.IsElectricTestOn());
}
