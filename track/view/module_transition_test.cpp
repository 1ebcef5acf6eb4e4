// Modules/Module transition from the view: Insert without a free current end places the
// transition line by two clicks, one step.

#include "track/document/edit_prompts.h"
#include "track/document/module_profile.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <cmath>

namespace {

// Answers the transition dialog as if its first profile had been chosen and Insert pressed, so the
// command goes on without a user.
class InsertPrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunModuleTransitionDialog(CTrackDoc&, ModuleTransitionValues& values) override {
        values.chosen = 0;
        values.result = ModuleTransitionValues::Result::Insert;
        return true;
    }
};

class ModuleTransitionViewTest : public MouseTest {
protected:
    ModuleTransitionViewTest() {
        AddDef(9950, "Modul", "", "", "S", 1, 20, "Module transition track\n", "L10,AL10,E", 2);
        app().RebuildSymbolMaps();
        // The only profile, hence the one that index 0 from the prompts selects.
        app().SetModuleProfiles({"P,600,250,50"});
        view->Mapping().SetPixelsPerUnit(1.0);
        view->Mapping().SetScrollSizes();
        view->Mapping().CenterOn(200.0f, 100.0f, true);
        view->RenderToImage();
        // With a current end the command would have a place to insert at; clearing it is what
        // makes the command ask for two clicks.
        doc.SetCurrentEnd(nullptr);
        doc.CheckPoint(UndoAction::AddTrack);
    }
    InsertPrompts prompts;
    ScopedEditPrompts scope{prompts};
};

} // namespace

TEST_F(ModuleTransitionViewTest, InsertWithoutCurrentEndPlacesByTwoClicks) {
    const int before = doc.GetElementCount();
    const auto steps = doc.CheckPointCount();
    ASSERT_TRUE(view->Commands().Dispatch(ID_MODULE_CREATE));
    // The dialog has already been answered inside Dispatch, so the operation is waiting for its
    // first click here.
    ASSERT_NE(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    EXPECT_EQ(doc.GetElementCount(), before) << "nothing placed before the clicks";
    Move(At(0, 200));
    Click(At(0, 200));
    Move(At(0, 400));
    Click(At(0, 400));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertModuleIntersection);
    // Both elements of the transition share one step, so a single Undo covers them.
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    // The plate side and the one track point of the profile, along the clicked direction.
    ASSERT_EQ(doc.GetElementCount(), before + 2);
    // The track piece is added after the plate side and is therefore the last element.
    const CGleis* piece = doc.Elements().back().get();
    EXPECT_EQ(piece->m_nKey, 9950);
    EXPECT_NEAR(piece->m_x, 0.0f, 1.0f);
    // The profile's 250 is measured from the first click: 200 + 250 = 450. That lies beyond the
    // second click at 400, which gives the direction but not the length.
    EXPECT_NEAR(piece->m_y, 450.0f, 1.0f);
}
