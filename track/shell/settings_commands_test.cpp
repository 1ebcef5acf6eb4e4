#include "platform/ui/folder_browser.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/settings_sheets.h"
#include "track/document/plan_3d_values.h"
#include "track/library/command_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_child_wnd.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <iterator>

namespace shell_testing {
namespace {

using platform::PageControlId;
using platform::ScriptedRunner;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsSheetTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        doc = app->m_pActiveDoc;
        ASSERT_TRUE(doc);
    }
    void TearDown() override {
        app->ExitInstance();
        app.reset();
    }
    // The settings file and the plan file as they are written now.
    std::pair<std::string, std::string> Files() {
        app->SaveSettings();
        const fs::path plan = Data("sheet_plan.tra");
        EXPECT_TRUE(doc->OnSaveDocument(plan));
        std::pair<std::string, std::string> bytes{Bytes(Data("track.ini")), Bytes(plan)};
        fs::remove(plan);
        return bytes;
    }
    void Run(unsigned command, int sheet, std::map<int, std::string> values, int result = platform::IDOK,
             ScriptedRunner::Action act = {}) {
        script.Push({sheet, std::move(values), result}, std::move(act));
        ASSERT_TRUE(app->Commands().Dispatch(command));
        ASSERT_TRUE(script.Exhausted());
    }

    MessageRecorder messages;
    ScriptedRunner script;
    platform::ScopedModalRunner scope{script};
    std::unique_ptr<CTrackApp> app;
    CTrackDoc* doc = nullptr;
};

struct KeyCase {
    int page, control;
    const char* text;
    std::function<bool(const CTrackSettings&)> stored;
};

TEST_F(SettingsSheetTest, EveryControlStoresItsKey) {
    CTrackSettings& s = app->m_settings;
    s.Toleranz[5] = 0.1f; // shows as 6 degrees
    const bool highDetail = s.Aufloesung == 2;
    const KeyCase screen[] = {
        {129, 145, "4", [](auto& s) { return s.Detail == 4; }},
        {129, 480, "250", [](auto& s) { return s.Trasse == 250; }},
        {129, 260, "3", [](auto& s) { return s.Strichdicke == 3; }},
        {129, 606, "7", [](auto& s) { return s.IndiFarbFuellIntens == 7; }},
        {126, 124, "1", [](auto& s) { return s.ArtikelNummer.backdrop == 0; }},
        {126, 133, "2", [](auto& s) { return s.ArtikelNummer.alignment == 2; }},
        {271, 431, "2", [](auto& s) { return s.Hoehen.mode == 2; }},
        {264, 438, highDetail ? "0" : "1", [=](auto& s) { return s.Aufloesung == (highDetail ? 1 : 2); }},
        {264, 620, "0", [](auto& s) { return s.Oberleitung.realisticWire == 0; }},
        {314, 727, "1", [](auto& s) { return s.ZI.deviceIdKind == 1; }},
        {236, 241, "20", [](auto& s) { return s.Raster50.mainEvery == 20u; }},
        {236, 786, "3", [](auto& s) { return s.Raster50.showMode == 3; }},
        {236, 451, "0", [](auto& s) { return s.Fadenkreuz == 0; }},
    };
    const KeyCase settings[] = {
        {153, 265, "/tmp/plans/", [](auto& s) { return s.Pfad == "/tmp/plans/"; }},
        {153, 264, "15", [](auto& s) { return s.AutoSave == 15; }},
        {153, 674, "5", [](auto& s) { return s.RButton == 5; }},
        {151, 256, "0", [](auto& s) { return s.PlatteDlg == 0; }},
        {128, 148, "500", [](auto& s) { return s.FlexRadius == 500; }},
        {128, 144, "15", [](auto& s) { return s.Toleranz[2] == 15.0f; }},
        {128, 141, "5", [](auto& s) { return s.Toleranz[5] == 0.08726645f; }},
        {362, 501, "4.5", [](auto& s) { return s.Oberleitung.maxDeviation == 4.5f; }},
        {389, 686, "0", [](auto& s) { return s.MasseBlitz == 0; }},
    };
    const auto run = [&](unsigned command, int sheet, const KeyCase& c) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.control));
        EXPECT_FALSE(c.stored(s));
        Run(command, sheet, {{PageControlId(c.page, c.control), c.text}});
        EXPECT_TRUE(c.stored(s));
    };
    for (const KeyCase& c : screen)
        run(ID_OPTIONS_SCREEN, kScreenSheetId, c);
    for (const KeyCase& c : settings)
        run(ID_OPTIONS_SETTINGS, kSettingsSheetId, c);
    // What the sheets changed is what the program now works with.
    EXPECT_EQ(app->GetViewSettings().detail, 4);
    EXPECT_EQ(app->m_fTolAngle[2], 0.08726645f); // Z, N
    EXPECT_EQ(app->m_fTolLength[1], 15.0f);      // gauge 1
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(SettingsSheetTest, CancelAndUnchangedOkLeaveSettingsAndPlanAsTheyWere) {
    // A gauge ratio at which showing and storing back would move a rib cut-out of 90.
    app->m_nSystemGauge[std::size_t(app->m_nSystem)] = 4;
    ASSERT_FLOAT_EQ(app->GetGaugeRatio(), 0.55f);
    ASSERT_EQ(doc->Settings3d().ribCutTracks, 90);
    ASSERT_FLOAT_EQ(app->m_settings.Toleranz[1], 0.0873f);
    const auto before = Files();
    const int rib = PageControlId(264, 187);
    Run(ID_OPTIONS_SCREEN, kScreenSheetId, {{rib, "70"}, {PageControlId(129, 480), "400"}},
        platform::IDCANCEL);
    Run(ID_OPTIONS_SCREEN, kScreenSheetId, {});
    EXPECT_EQ(script.Records().back().shown.at(rib), "50");
    EXPECT_FALSE(doc->IsModified());
    Run(ID_OPTIONS_SETTINGS, kSettingsSheetId, {{PageControlId(128, 143), "9"}}, platform::IDCANCEL);
    Run(ID_OPTIONS_SETTINGS, kSettingsSheetId, {});
    EXPECT_EQ(script.Records().back().shown.at(PageControlId(128, 143)), "5");
    EXPECT_EQ(app->m_settings.Toleranz[1], 0.0873f);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Files(), before);

    // An edited cut-out comes back in the plan's gauge, as one step that Undo takes back.
    Run(ID_OPTIONS_SCREEN, kScreenSheetId, {{rib, "60"}});
    EXPECT_EQ(doc->Settings3d().ribCutTracks, 109);
    EXPECT_EQ(doc->Settings3d().ribCutRoads, 60);
    EXPECT_TRUE(doc->IsModified());
    doc->Undo();
    EXPECT_EQ(doc->Settings3d().ribCutTracks, 90);
}

// The menu entries are offered and open the sheets.
TEST_F(SettingsSheetTest, TheOptionsMenuRunsBothSheets) {
    CMainFrame& frame = *app->GetMainFrame();
    frame.UpdateCommandUi();
    for (unsigned id : {ID_OPTIONS_SCREEN, ID_OPTIONS_SETTINGS}) {
        ASSERT_TRUE(frame.FindAction(id));
        EXPECT_TRUE(frame.FindAction(id)->isEnabled()) << id;
    }
    script.Push({kScreenSheetId, {}, platform::IDCANCEL});
    script.Push({kSettingsSheetId, {}, platform::IDCANCEL});
    frame.FindAction(ID_OPTIONS_SCREEN)->trigger();
    frame.FindAction(ID_OPTIONS_SETTINGS)->trigger();
    EXPECT_TRUE(script.Exhausted());
    ASSERT_EQ(script.Records().size(), 2u);
    EXPECT_TRUE(script.Records()[0].error.empty());
    EXPECT_TRUE(script.Records()[1].error.empty());
}

TEST_F(SettingsSheetTest, UndoDepthReachesEveryOpenPlanAndResetEndsTheSheet) {
    CTrackDoc* second = app->OnFileNew();
    ASSERT_TRUE(second);
    Run(ID_OPTIONS_SETTINGS, kSettingsSheetId, {{PageControlId(153, 655), "3"}});
    EXPECT_EQ(doc->GetLevelLimit(), 3);
    EXPECT_EQ(second->GetLevelLimit(), 3);
    EXPECT_EQ(app->m_nUndoLevels, 3);
    // A plan without wiring lists none, electric test or not.
    for (bool test : {false, true}) {
        app->m_pActiveDoc->m_bElectricTest = test;
        Run(ID_OPTIONS_SETTINGS, kSettingsSheetId, {}, platform::IDCANCEL, [](platform::Dialog& d) {
            EXPECT_TRUE(static_cast<CEinstellungen2Dlg&>(d).electrical.rows.empty());
        });
    }

    // Reset: the settings are those of a fresh start, whatever the pages held.
    const CTrackSettings fresh;
    ASSERT_NE(app->m_settings.UndoLevels, fresh.UndoLevels);
    MessageRecorder answers{platform::IDYES};
    Run(ID_OPTIONS_SETTINGS, kSettingsSheetId, {{PageControlId(153, 655), "7"}}, platform::IDCANCEL,
        [](platform::Dialog& d) { EXPECT_TRUE(static_cast<CEinstellungen2Dlg&>(d).reset.Reset()); });
    EXPECT_EQ(answers.Count(), 1u);
    EXPECT_EQ(app->m_settings.UndoLevels, fresh.UndoLevels);
}

// Without a plan the 3D page's plan controls are neither shown nor stored, and the grid layer
// list is "Layer 1" to "Layer 99".
TEST_F(SettingsSheetTest, WithoutAPlanTheSheetKeepsToTheSettings) {
    delete app->FindFrame(doc); // closing the window closes the plan
    app->RunIdle();
    ASSERT_TRUE(app->Documents().empty());
    ASSERT_EQ(app->m_pActiveDoc, nullptr);
    Run(ID_OPTIONS_SCREEN, kScreenSheetId, {{PageControlId(264, 187), "5"}, {PageControlId(236, 165), "4"}});
    EXPECT_EQ(script.Records().back().shown.count(PageControlId(264, 187)), 0u);
    EXPECT_EQ(app->m_settings.RasterEbene, 4);
    EXPECT_TRUE(script.Records().back().error.empty());
}

TEST_F(SettingsSheetTest, TheFolderButtonChoosesThePlanFolder) {
    const std::string folder = (m_root.Path() / "plans").string();
    fs::create_directories(folder);
    script.Push({kSettingsSheetId, {}, platform::IDOK}, [](platform::Dialog& d) {
        EXPECT_TRUE(static_cast<CEinstellungen2Dlg&>(d).misc.ChooseFolder());
    });
    script.Push({platform::CFolderBrowser::kDialogId, {{platform::CFolderBrowser::kPathControl, folder}}});
    ASSERT_TRUE(app->Commands().Dispatch(ID_OPTIONS_SETTINGS));
    ASSERT_TRUE(script.Exhausted());
    ASSERT_EQ(script.Records().size(), 2u); // the picker ends first
    EXPECT_EQ(script.Records()[0].shown.at(platform::CFolderBrowser::kTitleControl), "Please select folder:");
    EXPECT_EQ(app->m_settings.Pfad, folder);
    EXPECT_EQ(app->m_strPlanFolder, folder);
}

// Through the real forms: OK at once changes neither file, whatever the forms' controls hold.
TEST_F(SettingsSheetTest, TheFormsHandBackWhatTheyWereGiven) {
    app->m_nSystemGauge[std::size_t(app->m_nSystem)] = 4;
    app->m_settings.Oberleitung.maxDeviation = 2.25f;
    // Within the pages' ranges, outside their spins' ones.
    app->m_settings.AbstandContext = 5;
    app->m_settings.Trasse = 20;
    const auto before = Files();
    platform::QtModalRunner forms;
    RegisterEditForms(forms);
    platform::ScopedModalRunner qt(forms);
    int shown = 0;
    forms.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&form, &shown] {
            ++shown;
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    ASSERT_TRUE(app->Commands().Dispatch(ID_OPTIONS_SCREEN));
    ASSERT_TRUE(app->Commands().Dispatch(ID_OPTIONS_SETTINGS));
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Files(), before);

    // What the form's controls are set to comes back to its key.
    forms.beforeExec = [](QDialog& form) {
        QTimer::singleShot(0, &form, [&form] {
            const auto find = [&form](int page, int control) {
                return form.findChild<QWidget*>(QString::number(PageControlId(page, control)));
            };
            if (auto* right = qobject_cast<QListWidget*>(find(153, 674)))
                right->setCurrentRow(2);
            if (auto* width = qobject_cast<QSpinBox*>(find(129, 480)))
                width->setValue(250);
            if (auto* rib = qobject_cast<QSpinBox*>(find(264, 187)))
                rib->setValue(55);
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    ASSERT_TRUE(app->Commands().Dispatch(ID_OPTIONS_SCREEN));
    ASSERT_TRUE(app->Commands().Dispatch(ID_OPTIONS_SETTINGS));
    EXPECT_EQ(app->m_settings.RButton, 2);
    EXPECT_EQ(app->m_settings.Trasse, 250);
    EXPECT_EQ(doc->Settings3d().ribCutTracks, 100); // 55 at the ratio 0.55
}

TEST_F(SettingsSheetTest, FontButtonsShareOneFaceAndTheGridLayerComesFromThePlan) {
    doc->Layers()[3].name = "Station";
    app->chooseSheetFont = [](SheetFont& font, std::string& face) {
        font.height = -20;
        font.italic = 0x101;
        face = "Serif";
        return true;
    };
    Run(ID_OPTIONS_SCREEN, kScreenSheetId, {{PageControlId(236, 165), "3"}}, platform::IDOK,
        [](platform::Dialog& d) {
            auto& sheet = static_cast<CEinstellungenDlg&>(d);
            ASSERT_EQ(sheet.misc.layerEntries.size(), 99u);
            EXPECT_EQ(sheet.misc.layerEntries[3].first, "Station");
            EXPECT_TRUE(sheet.heights.ChooseFont());
        });
    const CTrackSettings& s = app->m_settings;
    EXPECT_EQ(s.RasterEbene, 3);
    EXPECT_EQ(s.ArtikelFont, "Serif");
    EXPECT_EQ(s.ArtikelFontN[3].height, -20);
    EXPECT_EQ(s.ArtikelFontN[3].italic, 1);
    EXPECT_EQ(s.Hoehen.fontHeight, -20);
    EXPECT_NE(s.ArtikelFontN[0].height, -20); // the other records stay
}

} // namespace
} // namespace shell_testing
