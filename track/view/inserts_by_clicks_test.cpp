// Insert/Dimensioning, Insert/Image and Insert/Camera position from the view: the commands arm
// their clicks, and the clicks end in one step each.

#include "platform/base/string_table.h"
#include "platform/image/dib_file.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/document/drawn_inserts.h"
#include "track/document/edit_prompts.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QWheelEvent>
#include <filesystem>

namespace {

// Stands in for the dialogs behind the edit commands: paste is cancelled, a move is declined, and
// the question for a picture file is answered with whatever the test has put in file.
class PicturePrompts : public CEditPrompts {
public:
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::string AskPictureFile(CTrackDoc&, const std::string&, const std::string&) override { return file; }
    std::string file;
};

// Starts from a plan of three elements, so a count of 4 in the tests means exactly one insert.
class InsertClicksTest : public MouseTest {
protected:
    InsertClicksTest() {
        // One pixel a millimetre, so that the clicks land on whole millimetres.
        view->Mapping().SetPixelsPerUnit(1.0);
        view->Mapping().SetScreenZoom(1.0f);
        view->Mapping().SetScrollSizes();
        view->Mapping().CenterOn(200.0f, 100.0f, true);
        view->RenderToImage();
        // Records the starting plan as a step of its own, which gives the single Undo after an
        // insert a state to return to.
        doc.CheckPoint(UndoAction::AddTrack);
        // These values live outside the fixture, so they are set for each test. The camera test
        // finds 20 and 45 again in the description it checks.
        LastCameraValues().angle = 20;
        LastCameraValues().zoom = 45;
    }
    // The error code overload keeps the cleanup from throwing; only the picture test creates the
    // folder.
    ~InsertClicksTest() override {
        std::error_code ec;
        std::filesystem::remove_all(Root() / "clicked", ec);
    }
    // Relies on an insert appending its element at the end of the list. The list must not be
    // empty, hence the count asserted before each use.
    const CGleisDef* LastDef() { return app().FindGleisDef(doc.Elements().back()->m_nKey); }
    bool Enabled(unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        view->Commands().Update(ui);
        return ui.enabled;
    }

    PicturePrompts prompts;
    // Declared after prompts, which it refers to, so that it is destroyed first. The same order
    // holds for runner and scoped below.
    ScopedEditPrompts scope{prompts};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scoped{runner};
    platform::MessageRecorder messages;
};

} // namespace

TEST_F(InsertClicksTest, TwoClicksMeasureADimensionInOneStep) {
    const auto steps = doc.CheckPointCount();
    ASSERT_TRUE(Enabled(ID_INSERT_DIMENSION));
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_DIMENSION));
    ASSERT_NE(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    Move(At(0, 0));
    Click(At(0, 0));
    Move(At(100, 0));
    Click(At(100, 0));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(doc.GetElementCount(), 4);
    // The clicks lie 100 apart: the text carries that distance after NS and its half, 50.00,
    // twice.
    EXPECT_EQ(LastDef()->m_strDescription,
              "T0.0000,0,PTp,50.00,D135,15,D-135,15,ZAPNTp+,5,Tp-,0,NS100,ZL50.00,D135,15,D-135,15,#\n");
    // The key is copied before the Undo because the element is gone afterwards; the loop below
    // then shows that the inserted element was the one removed.
    const uint16_t key = doc.Elements().back()->m_nKey;
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertDimension);
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    // One Undo takes it away again.
    doc.Undo();
    ASSERT_EQ(doc.GetElementCount(), 3);
    for (const auto& e : doc.Elements())
        EXPECT_NE(e->m_nKey, key);
}

TEST_F(InsertClicksTest, TheWheelBendsTheDimension) {
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_DIMENSION));
    // Sends the event straight to the viewport, so its effect is there when the call returns. Qt
    // counts 120 units to a notch.
    const auto wheel = [&](int delta) {
        const QPointF at = At(50, 50);
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    };
    Click(At(100, 0));
    // Points into the pending operation, so it is read only until the second click ends that
    // operation.
    const auto* op = ThePendingOperation().As<TwoClickOperation>();
    ASSERT_NE(op, nullptr);
    wheel(-120 * 250); // no more than half a turn
    EXPECT_EQ(op->ArcAngle(), 180.0f);
    // Turning back starts from the limited angle: 180 - 120 = 60. Had the 250 notches been kept in
    // full, 130 would be left.
    wheel(120 * 120); // a degree a notch
    EXPECT_EQ(op->ArcAngle(), 60.0f);
    EXPECT_EQ(view->Feedback().rubberStyle, 2);
    Click(At(0, 0));
    ASSERT_EQ(doc.GetElementCount(), 4);
    // The offset runs from the first click to the second, 0 - 100 = -100.
    EXPECT_EQ(LastDef()->m_strDescription, DimensionDescription(-100, 0, 60));
    // The radius follows from chord and arc: 100 / (2 * sin(30°)) = 100.
    EXPECT_NE(LastDef()->m_strDescription.find("NSr=100,"), std::string::npos);
}

TEST_F(InsertClicksTest, AClickPlacesAPictureThroughTheSheet) {
    std::filesystem::create_directories(Root() / "clicked");
    const auto file = Root() / "clicked" / "plan.bmp";
    ASSERT_EQ(platform::DibWriteBmp(file, platform::Dib(40, 20, 24)), "");
    prompts.file = file.string();
    // The answer has to be queued before the click, which opens the sheet and gets its reply from
    // the runner while the click is still being handled.
    runner.Push({kPropertiesSheetId, {}, platform::IDOK});
    ASSERT_TRUE(Enabled(ID_INSERT_IMAGE));
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_IMAGE));
    Click(At(150, 50));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(runner.Records().size(), 1u);
    ASSERT_EQ(doc.GetElementCount(), 4);
    // Searching backwards from position 0 makes this a test of the prefix only. The 40 and 20 are
    // the pixel size of the bitmap written above.
    EXPECT_EQ(LastDef()->m_strDescription.rfind("AG40,20,2.0000,1,", 0), 0u);
    EXPECT_EQ(doc.Elements().back()->m_x, 150.0f);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertImage);
}

TEST_F(InsertClicksTest, ACameraTakesTwoDifferentPoints) {
    ASSERT_TRUE(Enabled(ID_INSERT_CAMERA));
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CAMERA));
    EXPECT_EQ(view->GetStatusText(), platform::LoadString(IDS_CAMERA_FIRST_POINT));
    Click(At(100, 100));
    EXPECT_EQ(view->GetStatusText(), platform::LoadString(IDS_CAMERA_SECOND_POINT));
    // The second point on the first: a beep, and the entry waits.
    const int beeps = doc.BeepCount();
    Click(At(100, 100));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_TRUE(view->HoldsCapture());
    EXPECT_TRUE(runner.Records().empty());
    // Queued only now, since the rejected click must not have opened a sheet.
    runner.Push({kPropertiesSheetId, {}, platform::IDOK});
    Move(At(100, 200));
    EXPECT_TRUE(view->Feedback().rubber);
    Click(At(100, 200));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(doc.GetElementCount(), 4);
    const CGleis* camera = doc.Elements().back().get();
    EXPECT_EQ(LastDef()->m_strDesignation, "Kamera");
    EXPECT_EQ(LastDef()->m_strDescription.rfind("NSkamera;20;45;10,NL100,", 0), 0u);
    EXPECT_EQ(camera->m_x, 100.0f);
    // The camera looks from the first point to the second: dy = 100 and dx = 0 give a quarter
    // turn.
    EXPECT_FLOAT_EQ(camera->m_angle, std::atan2(100.0f, 0.0f));
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertCameraPosition);
}

TEST_F(InsertClicksTest, WithoutAFreeOwnNumberTheCommandsSayWhy) {
    // Occupies each number from 55000 to 64999, so an insert finds none left for its definition.
    for (uint16_t key = 55000; key <= 64999; ++key)
        app().GetGleisList().Add(
            std::make_unique<CGleisDef>(key, "Own", "", "", "F", 0.0f, 0.0f, 0.0f, "", "#", 0, 0, 0, 0, 0));
    const struct {
        unsigned command;
        unsigned message;
    } cases[] = {{ID_INSERT_DIMENSION, IDS_DIMENSION_MEMORY_FULL},
                 {ID_INSERT_IMAGE, IDS_IMAGE_MEMORY_FULL},
                 {ID_INSERT_CAMERA, IDS_CAMERA_MEMORY_FULL}};
    for (const auto& c : cases) {
        messages.Clear();
        // Dispatch still reports the command as handled; the refusal shows in the single message
        // and in the mouse not being captured.
        ASSERT_TRUE(view->Commands().Dispatch(c.command));
        EXPECT_FALSE(view->HoldsCapture()) << c.command;
        ASSERT_EQ(messages.Count(), 1u) << c.command;
        EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
    }
}
