// Create complex slope from the view: the command waits for two marked pieces, the clicked path
// snaps onto marked ends, and the double click asks for the heights in the dialog and sets them
// along the path as one step.

#include "platform/base/string_table.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/complex_slope_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

namespace {

class ComplexSlopeEntryTest : public MouseTest {
protected:
    ComplexSlopeEntryTest() {
        a->m_nHeight0 = 10;
        b->m_nHeight1 = 30;
        doc.CheckPoint(UndoAction::AddTrack);
    }
    bool Enabled() {
        platform::CommandUi ui;
        ui.id = ID_EDIT_COMPLEX_SLOPE;
        view->Commands().Update(ui);
        return ui.enabled;
    }
    void MarkPair() {
        a->m_bMarked = b->m_bMarked = true;
        doc.CountMarked();
    }
    const ComplexSlopeOperation* Entry() const { return ThePendingOperation().As<ComplexSlopeOperation>(); }

    CEditDialogs dialogs{nullptr, nullptr};
    ScopedEditPrompts prompts{dialogs};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scoped{runner};
};

// Heights 10 and 30 at the ends of a 200 mm path give 10.00 %; a grade of 2 % sets 10, 12, 12
// and 14 mm, undone in one step.
TEST_F(ComplexSlopeEntryTest, TheDoubleClickSetsTheGradeAlongThePath) {
    EXPECT_FALSE(Enabled());
    a->m_bMarked = true;
    doc.CountMarked();
    EXPECT_FALSE(Enabled()); // one piece is not enough
    MarkPair();
    ASSERT_TRUE(Enabled());
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_COMPLEX_SLOPE));
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(view->GetStatusText(), platform::LoadString(IDS_SLOPE_FIRST_POINT));
    Click(At(4, 3)); // onto a's free end
    EXPECT_EQ(view->GetStatusText(), platform::LoadString(IDS_SLOPE_NEXT_POINT));
    Move(At(150, 60)); // no marked end near: the pointer as it is
    EXPECT_TRUE(view->Feedback().rubber);
    EXPECT_NEAR(view->Feedback().rubberTo.y, 60.0f, 3.0f);
    Click(At(150, 60));
    Click(At(197, -3)); // onto b's free end
    ASSERT_EQ(Entry()->Points().size(), 3u);
    EXPECT_EQ(Entry()->Points()[0], (PlanPointF{0.0f, 0.0f}));
    EXPECT_EQ(Entry()->Points()[2], (PlanPointF{200.0f, 0.0f}));
    // Delete takes the last point back; the path goes straight to b's end.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &del);
    QApplication::sendEvent(view.get(), &del);
    ASSERT_EQ(Entry()->Points().size(), 1u);
    Click(At(197, -3));
    size_t shownPath = 0;
    runner.Push({CComplexSlopeDlg::kId, {{CComplexSlopeDlg::kGrade, "2"}}, platform::IDOK},
                [&](platform::Dialog&) { shownPath = view->Feedback().planPolyline.size(); });
    DoubleClick(At(197, -3)); // the second click on the same point adds none
    ASSERT_EQ(runner.Records().size(), 1u);
    const auto& shown = runner.Records()[0].shown;
    EXPECT_EQ(shown.at(CComplexSlopeDlg::kHeight1), "10");
    EXPECT_EQ(shown.at(CComplexSlopeDlg::kHeight2), "30");
    EXPECT_EQ(shown.at(CComplexSlopeDlg::kGrade), "10.00");
    EXPECT_EQ(shownPath, 2u);
    EXPECT_TRUE(view->Feedback().planPolyline.empty());
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ((std::array{a->m_nHeight0, a->m_nHeight1, b->m_nHeight0, b->m_nHeight1}),
              (std::array{10, 12, 12, 14}));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InclinedPlane);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 3);
    EXPECT_EQ(doc.Elements().front()->m_nHeight1, 0);
}

// Cancel in the dialog, Esc during the input and a path of one point change nothing.
TEST_F(ComplexSlopeEntryTest, CancelledInputsLeaveTheHeights) {
    MarkPair();
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"cancel",
         [&] {
             Click(At(0, 0));
             runner.Push({CComplexSlopeDlg::kId, {}, platform::IDCANCEL});
             DoubleClick(At(200, 0));
         }},
        {"escape",
         [&] {
             Click(At(0, 0));
             Click(At(200, 0));
             Escape();
         }},
        {"one point", [&] { DoubleClick(At(0, 0)); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_COMPLEX_SLOPE)) << c.name;
        c.input();
        EXPECT_FALSE(view->HoldsCapture()) << c.name;
        EXPECT_EQ((std::array{a->m_nHeight0, a->m_nHeight1, b->m_nHeight0, b->m_nHeight1}),
                  (std::array{10, 0, 0, 30}))
            << c.name;
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack) << c.name;
    }
    EXPECT_TRUE(runner.Exhausted());
}

} // namespace
