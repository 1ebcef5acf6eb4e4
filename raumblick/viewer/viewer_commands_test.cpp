/*
 * Tests the viewer's commands as a user meets them: an action is triggered, then the document, the
 * window, the settings file and the states of the actions are checked. CommandsFixture writes an
 * export, loads it and opens a window; tests that need other contents build their own. Dialogs
 * pass through two hooks: the preparer fills in the fields first, then the runner decides between
 * OK and Cancel. Messages go to a MessageRecorder, which also supplies the answers to questions.
 */
#include "platform/base/archive.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/status_file.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/camera_positions_dlg.h"
#include "raumblick/viewer/options_dlg.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/spante_view.h"
#include "raumblick/viewer/viewer_commands.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

using namespace document_command;

// A window on an export with one stored position (slot 4), its settings in a folder of its own.
struct CommandsFixture {
    // Declared first, so that the application exists before any widget and outlives them all;
    // members are destroyed in reverse order. ini reads folder and therefore has to stay below it.
    test::QtApp qt;
    platform::TestFolder folder;
    std::filesystem::path ini = folder.Path() / "raumblick.ini";
    std::optional<ViewerStart> start;
    std::unique_ptr<ViewerWindow> window;

    CommandsFixture() {
        test::Tr3TestHeader h;
        // Slots are counted from 0 in the document and from 1 on screen, so index 3 is the slot 4
        // named above.
        h.cameraNames[3] = "Bahnhof";
        h.cameras[3] = {{100, 200, 300}, {400, 0, -500}, 45, 1};
        const std::string path = (folder.Path() / "track.tr3").string();
        const std::vector<uint8_t> bytes = test::MakeTr3(h, test::StraightRecords(), true);
        test::WriteBytesFile(path, bytes);
        std::string error;
        start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
        EXPECT_TRUE(start) << error;
        window = std::make_unique<ViewerWindow>(*start, ViewerSettings{}, ini, SceneTextures{});
        // Stands in for exec(): OK is pressed at once. The result is read back instead of assumed,
        // so a dialog that turns the OK down counts as cancelled.
        Commands().SetDialogRunner([](QDialog& d) {
            d.accept();
            return d.result() == QDialog::Accepted;
        });
    }
    ViewerCommands& Commands() { return *window->Commands(); }
    CRaumblickDoc& Doc() { return *start->doc; }
    QAction& Action(int id) { return *window->FindCommand(id); }
};

TEST(ViewerCommands, SavePositionStoresTheCameraAndClosingHandsItBack) {
    CommandsFixture f;
    ASSERT_NE(f.window->Commands(), nullptr);
    EXPECT_EQ(f.Action(kSavePosition).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    f.Commands().SetDialogPreparer([](QDialog& d) {
        if (auto* positions = dynamic_cast<CCameraPositionsDlg*>(&d))
            positions->NameEdit()->setText("A");
    });
    f.Action(kSavePosition).trigger();
    // Slot 4 is taken by the fixture; the new position goes to the first free slot, index 0, shown
    // as "1: A".
    const CameraPos& slot = f.Doc().m_cameras[0];
    EXPECT_EQ(slot.name, "A");
    EXPECT_EQ(slot.used, 1);
    EXPECT_TRUE(IsCurrentCameraPos(slot, f.window->View()->Camera().Stored()));
    // The camera now stands at slot 1: the combo shows it, Save greys, Edit and Delete do not.
    EXPECT_EQ(f.window->CameraCombo()->currentText(), "1: A");
    EXPECT_FALSE(f.Action(kSavePosition).isEnabled());
    EXPECT_TRUE(f.Action(kEditPosition).isEnabled());

    // Closing writes the status file beside the export; it must match byte for byte what
    // StatusFileBytes makes of the document.
    f.window->close();
    const std::vector<uint8_t> bytes = StatusFileBytes(f.Doc());
    std::ifstream in(f.folder.Path() / kStatusFileName, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    EXPECT_EQ(written, bytes);
    // A name is stored as a length byte followed by its letters, so "A" takes 1 and then 'A'.
    EXPECT_EQ(written[588], 1); // the first name: "A"
    EXPECT_EQ(written[589], 'A');
}

TEST(ViewerCommands, FiftyMovesCanBeUndoneAndANewMoveEndsRedo) {
    CommandsFixture f;
    CRaumblickView& view = *f.window->View();
    const float start = view.Camera().eye.x;
    // Sixty moves against fifty levels: the oldest ten fall out of the history. Of the sixty undos
    // below fifty take effect and ten find nothing left, so the eye ends ten steps from the start.
    for (int i = 0; i < 60; ++i)
        view.Step(view_command::kMoveRight, Qt::NoModifier);
    EXPECT_TRUE(f.Action(kUndo).isEnabled());
    for (int i = 0; i < 60; ++i)
        f.Action(kUndo).trigger();
    EXPECT_FALSE(f.Action(kUndo).isEnabled());
    // 50 levels: ten moves stay.
    EXPECT_NE(view.Camera().eye.x, start);
    EXPECT_TRUE(f.Action(kRedo).isEnabled());
    // One redo leaves 49 undone moves still waiting; the new move must throw them away, not merely
    // come after them.
    f.Action(kRedo).trigger();
    view.Step(view_command::kMoveRight, Qt::NoModifier);
    EXPECT_FALSE(f.Action(kRedo).isEnabled());
}

TEST(ViewerCommands, DeletingAsksAndDeleteAllKeepsThePlansPositions) {
    CommandsFixture f;
    // Index 25 plays the part of a position that came with the plan; Delete all has to pass over
    // it.
    f.Doc().m_cameras[25] = {"C (2D)", 1, 2, 3, 4, 5, 6, 30, 1};
    f.Commands().GoToCameraPos(3);
    ASSERT_EQ(f.window->SelectedCameraSlot(), 3);
    // The answers are used up in order: No to the first question, Yes to the second, Yes to Delete
    // all.
    platform::MessageRecorder messages({platform::IDNO, platform::IDYES, platform::IDYES});
    f.Action(kDeletePosition).trigger();
    EXPECT_EQ(messages.Last().text, "Would you like to delete camera position 'Bahnhof'?");
    EXPECT_EQ(f.Doc().m_cameras[3].used, 1); // No
    f.Action(kDeletePosition).trigger();
    EXPECT_EQ(f.Doc().m_cameras[3].used, 0);
    f.Doc().m_cameras[5].used = 1;
    // Slot 5 was written straight into the document, past the commands, so the action states are
    // brought up to date before Delete all is triggered.
    f.Commands().UpdateStates();
    f.Action(kDeleteAllPositions).trigger();
    EXPECT_EQ(f.Doc().m_cameras[5].used, 0);
    EXPECT_EQ(f.Doc().m_cameras[25].used, 1);
}

TEST(ViewerCommands, TheFogsExcludeEachOther) {
    CommandsFixture f;
    f.Action(kFog).trigger();
    EXPECT_EQ(f.Commands().FogMode(), 1);
    // 2049 is GL_EXP2 and 2048 below is GL_EXP, so the two fogs differ in their falloff.
    EXPECT_EQ(f.window->View()->Scene().GetFog().mode, 2049);
    f.Action(kFog2).trigger();
    EXPECT_EQ(f.Commands().FogMode(), 2);
    EXPECT_FALSE(f.Action(kFog).isChecked());
    EXPECT_TRUE(f.Action(kFog2).isChecked());
    EXPECT_EQ(f.window->View()->Scene().GetFog().mode, 2048);
    // Triggering the fog that is already on switches fog off altogether rather than back to the
    // other one.
    f.Action(kFog2).trigger();
    EXPECT_FALSE(f.window->View()->Scene().GetFog().on);
}

TEST(ViewerCommands, OptionsWriteOnOkAndCancelLeavesTheFile) {
    CommandsFixture f;
    f.Commands().SetDialogPreparer([](QDialog& d) {
        if (auto* options = dynamic_cast<COptionenDlg*>(&d))
            options->Floor()->setCurrentIndex(6);
    });
    f.Action(kOptions).trigger();
    EXPECT_EQ(f.window->Settings().Fussboden, 6);
    platform::IniFile file;
    ASSERT_TRUE(file.Load(f.ini));
    // The default of -1 cannot pass for the value 6, so a missing key fails the test.
    EXPECT_EQ(file.GetInt("Settings", "Fussboden", -1), 6);
    // The whole file is kept as text and compared after Cancel; that also covers the colour reset
    // and any key not named here.
    std::ifstream before(f.ini, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    f.Commands().SetDialogRunner([](QDialog& d) {
        if (auto* options = dynamic_cast<COptionenDlg*>(&d)) {
            options->Floor()->setCurrentIndex(2);
            options->ResetColour();
        }
        return false; // Cancel
    });
    f.Action(kOptions).trigger();
    std::ifstream after(f.ini, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), text);
}

TEST(ViewerCommands, HeightControlMarksAndASecondRunRemoves) {
    CommandsFixture f;
    // Two tracks at right angles: the upper one passes over the lower at x = 100, y = 0, with 30
    // between them, which makes the one critical place the message reports.
    Segment3D lower, upper;
    lower.x2 = 200, lower.length = 200, lower.element = 1, lower.width = 1;
    upper.x1 = upper.x2 = 100, upper.y1 = -100, upper.y2 = 100, upper.length = 200, upper.angle = 1.5708f;
    upper.z1 = upper.z2 = 30, upper.element = 2, upper.width = 1;
    f.Doc().m_segments = {lower, upper};
    f.Doc().m_surfaceHeight[0] = 60;
    platform::MessageRecorder messages;
    f.Action(kHeightControl).trigger();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("With Tracks: 1 critical"), std::string::npos);
    EXPECT_NE(f.Commands().HeightMarkers(), 0u);
    EXPECT_TRUE(f.Action(kHeightControl).isChecked());
    // The action works as a switch. The second run takes the markers away without another message,
    // so the count stays at 1.
    f.Action(kHeightControl).trigger();
    EXPECT_EQ(f.Commands().HeightMarkers(), 0u);
    EXPECT_FALSE(f.Action(kHeightControl).isChecked());
    EXPECT_EQ(messages.Count(), 1u);
}

// ---- display toggles ----

TEST(DisplayCommands, TogglesFollowTheDocumentInMenuAndBar) {
    CommandsFixture f;
    using namespace display_command;
    struct Case {
        int id;
        const char* text;
        bool enabled;
    } cases[] = {
        {kRibs, "R&ibs", false},
        {kOnlyLandscape, "Only landscape", false}, // the fixture's landscape kind is 2
        {kGridMode, "G&rid mode", true},
        {kTransparencyMode, "Transparency mode", false},
        {kBackdropsTransparent, "&Backdrops transparent", false},
        {kStartPoints, "Si&mulation starting points", false},
    };
    // The texts keep their & marks, which Qt uses for the menu mnemonics. The fixture's export has
    // neither ribs nor start points, so those commands stay grey.
    for (const Case& c : cases) {
        QAction& a = f.Action(c.id);
        EXPECT_EQ(a.text().toStdString(), c.text);
        EXPECT_EQ(a.isEnabled(), c.enabled) << c.text;
        EXPECT_TRUE(a.isCheckable()) << c.text;
        EXPECT_FALSE(a.isChecked()) << c.text;
    }
    EXPECT_EQ(f.Action(kBackdropsTransparent).shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // The bar's grid button is the command itself.
    const QList<QAction*> bar = f.window->NavigationBar()->actions() + f.window->SymbolBar()->actions();
    EXPECT_TRUE(bar.contains(&f.Action(kGridMode)));
    f.Action(kGridMode).trigger();
    EXPECT_TRUE(f.Action(kGridMode).isChecked());
    EXPECT_TRUE(f.Doc().m_gridShown);
}

TEST(DisplayCommands, OptionsRebuildTheFloorAndRecolourTheRibs) {
    test::QtApp qt;
    platform::TestFolder folder;
    test::Tr3TestHeader h;
    h.floorOption = 1;
    std::vector<uint8_t> records = test::StraightRecords();
    platform::ArchiveWriter w;
    w.WriteByte(0x06); // a rib across the straight
    for (float v : {90.0f, -100.0f, 90.0f, 100.0f})
        w.WriteFloat(v);
    w.WriteString("Mitte");
    records.insert(records.end(), w.Bytes().begin(), w.Bytes().end());
    const std::string path = (folder.Path() / "track.tr3").string();
    const std::vector<uint8_t> bytes = test::MakeTr3(h, records, true);
    test::WriteBytesFile(path, bytes);
    std::string error;
    std::optional<ViewerStart> start = PrepareViewer({path, "1-10/00000000"}, nullptr, error, nullptr);
    ASSERT_TRUE(start) << error;
    ViewerWindow window(*start, ViewerSettings{}, folder.Path() / "raumblick.ini", SceneTextures{});
    CRaumblickDoc& doc = *start->doc;
    ASSERT_NE(doc.m_floorColour, 0u);
    // Looks the node up afresh and copies its values. The rebuild may replace the node, so the
    // caller passes m_floorColour again each time, and wood stays what it was.
    auto values = [&doc](uint32_t node) {
        const auto& v = doc.m_scene.Find(node)->values;
        return std::vector<float>(v.begin(), v.end());
    };
    const std::vector<float> wood = values(doc.m_floorColour);
    window.Commands()->SetDialogRunner([](QDialog& d) {
        if (auto* options = dynamic_cast<COptionenDlg*>(&d))
            options->Floor()->setCurrentIndex(6); // "Cork"
        return true;
    });
    window.Commands()->Options();
    EXPECT_EQ(doc.m_viewerSettings.Fussboden, 6);
    EXPECT_NE(values(doc.m_floorColour), wood);
    EXPECT_EQ(values(doc.m_floorColour), (std::vector<float>{0.77f, 0.6f, 0.4f, 1}));

    // "Show transparent" ribs: alpha 0.5 at once.
    ASSERT_EQ(doc.m_ribCount, 1);
    // The id is taken once and used again after the options change, so the rib must be recoloured
    // in place.
    const uint32_t rib = doc.m_ribs[0].colourNode;
    EXPECT_EQ(values(rib)[3], 1.0f);
    window.Commands()->SetDialogRunner([](QDialog& d) {
        // The box is found by its label, & included; without a match nothing is ticked and the
        // alpha stays 1.
        for (QCheckBox* box : d.findChildren<QCheckBox*>())
            if (box->text() == "&Show transparent")
                box->setChecked(true);
        return true;
    });
    window.Commands()->Options();
    EXPECT_EQ(values(rib), (std::vector<float>{0.8f, 0.68f, 0.3f, 0.5f}));
}

// Turning the ribs off clears the selected rib and closes the rib row.
TEST(DisplayCommands, HidingTheRibsClearsTheSelection) {
    test::QtApp qt;
    ViewerStart start;
    // The document is made by hand, with no export behind it. start and the window share it, so
    // the test sees the command's changes through start.doc.
    start.doc = std::make_shared<CRaumblickDoc>();
    start.doc->m_ribs[0].x2 = 1000;
    start.doc->m_ribCount = 1;
    start.doc->m_ribsShown = true;
    start.planName = "Ost";
    ViewerWindow window(start, ViewerSettings{}, {}, SceneTextures{});
    window.show();
    QAction& ribs = *window.FindCommand(display_command::kRibs);
    EXPECT_TRUE(ribs.isEnabled());
    EXPECT_TRUE(ribs.isChecked());
    window.SelectRib(0);
    ASSERT_GT(window.Splitter()->sizes().value(1), 0);
    ribs.trigger();
    EXPECT_FALSE(start.doc->m_ribsShown);
    EXPECT_FALSE(ribs.isChecked());
    EXPECT_EQ(window.RibPane()->SelectedRib(), -1);
    EXPECT_EQ(window.Splitter()->sizes().value(1), 0);
}

TEST(ViewerCommands, HeightControlShowsTheDistanceWhenAsked) {
    for (bool show : {true, false}) {
        CommandsFixture f;
        Segment3D lower, upper;
        lower.x2 = 200, lower.length = 200, lower.element = 1, lower.width = 1;
        upper.x1 = upper.x2 = 100, upper.y1 = -100, upper.y2 = 100, upper.length = 200, upper.angle = 1.5708f;
        upper.z1 = upper.z2 = 30, upper.element = 2, upper.width = 1;
        f.Doc().m_segments = {lower, upper};
        f.Doc().m_surfaceHeight[0] = 60;
        f.Commands().SetDialogPreparer([show](QDialog& d) {
            for (QCheckBox* box : d.findChildren<QCheckBox*>())
                if (box->text() == "&Show actual distance")
                    box->setChecked(show);
        });
        // Counts the face sets that hold points; the condition adds 1 or 0. The difference before
        // and after the run is what the height control added.
        auto faceSets = [&f] {
            int n = 0;
            for (const platform::scene::VisitedNode& v : f.Doc().m_scene.Walk())
                n += v.node->kind == platform::scene::NodeKind::FaceSet && !v.node->points.empty();
            return n;
        };
        const int before = faceSets();
        platform::MessageRecorder messages;
        f.Action(kHeightControl).trigger();
        // Markers must exist in both passes; otherwise a difference of 0 could mean that the check
        // found nothing.
        ASSERT_NE(f.Commands().HeightMarkers(), 0u);
        // The distance "30" in the view's font, once from each side.
        EXPECT_EQ(faceSets() - before, show ? 2 : 0) << show;
    }
}

} // namespace
} // namespace raumblick
