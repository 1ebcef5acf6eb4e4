// Options/Symbol files in a started planner over the shipped 2-rail library: what the sheet
// shows, what OK stores, when the library changes, and the selection filter reached from it.

#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/library_sheet.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kStraight = 24188;
constexpr int F = CLibDlg::kId;
constexpr int S = CGleisauswahl::kId;

class LibraryCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"program", "data", "lock", "docs", "docs/other"})
            fs::create_directories(root.Path() / sub);
        for (const char* f : {"mae_h024.trl", "general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"})
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / f, root.Path() / "program" / f);
        TrackAppFolders folders{root.Path() / "program", root.Path() / "data", root.Path() / "lock",
                                root.Path() / "docs"};
        app = std::make_unique<CTrackApp>(folders, std::vector<std::string>{});
        app->m_bShowMainWindow = false;
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(app->m_pSymbolBar, nullptr);
        app->m_pActiveDoc = app->Documents().front().get();
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }
    bool BarShows(uint16_t key) {
        const auto& shown = app->m_pSymbolBar->ShownList();
        return std::any_of(shown.begin(), shown.end(),
                           [&](uint16_t i) { return app->GetGleisList().GetAt(i)->m_nKey == key; });
    }
    // Runs the command through the main frame's routing, as the menu does.
    void RunCommand() { app->GetMainFrame()->Route().Dispatch(ID_OPTIONS_SYMBOL_FILES); }

    platform::TestFolder root;
    platform::MessageRecorder messages;
    std::unique_ptr<CTrackApp> app;
};

TEST_F(LibraryCommandTest, SelectionFilterHidesAnArticleFromTheSymbolBar) {
    app->m_pSymbolBar->ShowDefinition(app->FindGleisDef(kStraight));
    ASSERT_TRUE(BarShows(kStraight));
    const auto mapBuilds = app->m_nSymbolMapBuilds;
    platform::ScriptedRunner runner;
    runner.Push({CLibSheet::kId, {}, platform::IDOK},
                [](platform::Dialog& d) { static_cast<CLibSheet&>(d).selection.SelectionFilter(); });
    runner.Push({CSelectionFilterDlg::kId, {}, platform::IDOK}, [](platform::Dialog& d) {
        for (auto& e : static_cast<CSelectionFilterDlg&>(d).m_entries)
            if (e.def->m_nKey == kStraight)
                e.selected = false;
    });
    platform::ScopedModalRunner scope(runner);
    RunCommand();
    ASSERT_TRUE(runner.Exhausted());
    EXPECT_NE(app->m_settings.AuswahlFilter.find(",24188,"), std::string::npos);
    EXPECT_FALSE(BarShows(kStraight));
    // Neither the system nor the symbol folder changed: the library stays loaded.
    EXPECT_EQ(app->m_nSymbolMapBuilds, mapBuilds);
}

TEST_F(LibraryCommandTest, ShowsTheSettingsAndStoresThemOnOk) {
    CTrackSettings& s = app->m_settings;
    s.FocusGAWF = 0;
    s.GroesseSymbole = 12;
    s.Oberleitung.poleType = 3;
    s.Oberleitung.catenaryType = 7;
    const std::string folder = app->m_strSymbolDir;
    platform::ScriptedRunner runner;
    runner.Push({CLibSheet::kId,
                 {{platform::PageControlId(S, 428), "0"},
                  {platform::PageControlId(S, 302), "7"},
                  {platform::PageControlId(F, 616), "24"},
                  {platform::PageControlId(F, 266), "/models"}},
                 platform::IDOK});
    platform::ScopedModalRunner scope(runner);
    const auto mapBuilds = app->m_nSymbolMapBuilds;
    RunCommand();
    ASSERT_EQ(runner.Records().size(), 1u);
    const auto& shown = runner.Records()[0].shown;
    EXPECT_EQ(shown.at(platform::PageControlId(F, 205)), std::to_string(app->m_nSystem));
    EXPECT_EQ(shown.at(platform::PageControlId(F, 615)), "3");
    EXPECT_EQ(shown.at(platform::PageControlId(F, 616)), "7");
    EXPECT_EQ(shown.at(platform::PageControlId(F, 312)), folder);
    EXPECT_EQ(shown.at(platform::PageControlId(S, 428)), "1"); // FocusGAWF 0 shows checked
    EXPECT_EQ(shown.at(platform::PageControlId(S, 302)), "12");
    EXPECT_EQ(s.FocusGAWF, 1);
    EXPECT_EQ(s.GroesseSymbole, 7);
    EXPECT_EQ(s.Oberleitung.poleType, 3);
    EXPECT_EQ(s.Oberleitung.catenaryType, 24);
    EXPECT_EQ(s.PfadFwk, "/models");
    EXPECT_EQ(app->m_nSymbolMapBuilds, mapBuilds);
}

TEST_F(LibraryCommandTest, LibraryChangesWithTheSymbolFolderAndNotOnCancel) {
    const std::string other = (root.Path() / "docs" / "other").string() + "/";
    const auto mapBuilds = app->m_nSymbolMapBuilds;
    struct Case {
        int button;
        bool changed;
    } cases[] = {{platform::IDCANCEL, false}, {platform::IDOK, true}};
    for (const Case& c : cases) {
        platform::ScriptedRunner runner;
        runner.Push({CLibSheet::kId, {{platform::PageControlId(F, 312), other}}, c.button});
        platform::ScopedModalRunner scope(runner);
        RunCommand();
        EXPECT_EQ(app->m_strSymbolDir == other, c.changed) << c.button;
        EXPECT_EQ(app->m_nSymbolMapBuilds != mapBuilds, c.changed) << c.button;
    }
}

TEST_F(LibraryCommandTest, SizeFactorOutsideItsRangeKeepsTheSheetOpen) {
    const int before = app->m_settings.GroesseSymbole;
    platform::ScriptedRunner runner;
    runner.Push({CLibSheet::kId, {{platform::PageControlId(S, 302), "21"}}, platform::IDOK});
    platform::ScopedModalRunner scope(runner);
    RunCommand();
    ASSERT_EQ(runner.Records().size(), 1u);
    EXPECT_TRUE(runner.Records()[0].refused);
    EXPECT_EQ(app->m_settings.GroesseSymbole, before);
}

} // namespace
