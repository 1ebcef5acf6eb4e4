#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/base/test_folder.h"
#include "platform/gdi/recording_device.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/ruler_splitter.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/shell/track_systems.h"
#include "track/view/track_view.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using platform::MessageRecorder;

namespace {

using namespace shell_testing;

TEST_F(StartupTest, FindsTheInstalledSystemsAndLoadsTheLibrary) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188)); // system 0, H0
    WriteProgram("LGB.TRL", TinyLibrary(10000));      // system 55, G: found whatever its case
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    EXPECT_EQ(app->m_nLastSystem, 1);
    EXPECT_EQ(app->m_strSystemFile[0], "mae_h024.trl");
    EXPECT_EQ(app->m_strSystemName[0], "Marklin H0 C-track");
    EXPECT_EQ(app->m_strSystemFile[1], "LGB.TRL");
    EXPECT_EQ(app->m_strSystemName[1], "LGB (Lehmann-Gro\xDF-Bahn)");
    EXPECT_EQ(app->m_nSystemGauge[1], 17);
    EXPECT_EQ(app->m_nSystem, 0);
    for (int key : {24188, 24189, 999, 1, 5000, 24088, 30001})
        EXPECT_NE(app->FindGleisDef(uint16_t(key)), nullptr) << key;
    // The part libraries sit before the header record, behind the system's pieces.
    EXPECT_EQ(app->GetGleisList().GetAt(GetKey999Index(app->GetGleisList()))->m_nKey, 999);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->GetDocumentTitle(app->Documents().front().get()), "track1");
    EXPECT_TRUE(app->m_bStarted);
    EXPECT_TRUE(app->m_bFirstInstance);
    EXPECT_EQ(app->m_strBackdropDir, app->GetAppDir() + "kulissen");
    app->ExitInstance();
}

// Every track library shipped in data/ is found at start as the system the table names for its
// file, its title line names it by that system's display name, and it loads without a message.
TEST_F(StartupTest, TheShippedLibrariesAreOfferedUnderTheirTableNames) {
    int shipped = 0;
    for (const auto& entry : fs::directory_iterator(BRAMBEL_DATA_DIR)) {
        if (entry.path().extension() != ".trl")
            continue;
        fs::copy_file(entry.path(), m_folders.programDir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
        const std::string name = entry.path().filename().string();
        shipped += name != "general.trl" && name != "basispl.trl" && name != "digital.trl" &&
                   name != "oberleitung.trl";
    }
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    ASSERT_EQ(app->m_nLastSystem + 1, shipped);
    for (int i = 0; i <= app->m_nLastSystem; ++i) {
        const std::string& file = app->m_strSystemFile[std::size_t(i)];
        const auto row = std::find_if(kTrackSystems.begin(), kTrackSystems.end(),
                                      [&](const TrackSystemEntry& e) { return file == e.file; });
        ASSERT_NE(row, kTrackSystems.end()) << file;
        EXPECT_EQ(app->m_nSystemGauge[std::size_t(i)], row->gaugeClass) << file;
        const std::string& name = app->m_strSystemName[std::size_t(i)];
        ASSERT_FALSE(name.empty()) << file;
        std::ifstream in(m_folders.programDir / file, std::ios::binary);
        std::string title;
        std::getline(in, title);
        if (!title.empty() && title.back() == '\r')
            title.pop_back();
        EXPECT_EQ(title, "Brambel track library: " + name) << file;
        app->m_nSystem = i;
        EXPECT_TRUE(app->LoadTrackLibrary()) << file;
    }
    EXPECT_EQ(messages.Count(), 0u) << messages.Last().text;
    app->ExitInstance();
}

TEST_F(StartupTest, WithoutALibraryTheStartEndsWithMessage4) {
    MessageRecorder messages;
    auto app = MakeApp();
    EXPECT_EQ(app->Run(), 1); // no message loop: the program ends at once, with a failure code
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "An error occured while reading the symbol file !");
    EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(app->m_nLastSystem, -1);
    EXPECT_FALSE(app->m_bStarted);
    EXPECT_FALSE(fs::exists(Data("track.ini"))); // a failed start writes no settings
}

TEST_F(StartupTest, AFailedLibraryKeepsItsSavedConnectionChoices) {
    // The main file is there but its base plates are not: the library counts as unreadable.
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    fs::remove(m_folders.programDir / "basispl.trl");
    Write(Data("track.ini"), "[AutoVerbind]\r\nmae_h024.trl=1-1-\r\n");
    MessageRecorder messages;
    auto app = MakeApp();
    EXPECT_EQ(app->Run(), 1);
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "An error occured while reading the symbol file !");
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetString("AutoVerbind", "mae_h024.trl"), "1-1-");
}

// A main library file that holds no definition is no library: message 4, and the saved
// automatic-connection choices of the system stay as they were.
TEST_F(StartupTest, AMainLibraryWithoutDefinitionsIsRefused) {
    std::string utf16;
    for (char c : TinyLibrary(24188))
        utf16 += std::string{c, '\0'};
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"title only", "Testbahn\r\n"},
        {"header only", "Testbahn\nb: 12\n\n1,2,3,4\n\n1,0,188.3,0\n\n"},
        {"cut in the first record", TinyLibrary(24188).substr(0, 40)},
        {"UTF-16", utf16},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteProgram("mae_h024.trl", bytes);
        Write(Data("track.ini"), "[AutoVerbind]\r\nmae_h024.trl=1-1-\r\n");
        MessageRecorder messages;
        auto app = MakeApp();
        EXPECT_EQ(app->Run(), 1);
        ASSERT_GE(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, "An error occured while reading the symbol file !");
        EXPECT_FALSE(app->GetGleisList().HasMainLibrary());
        app.reset();
        platform::IniFile ini;
        ASSERT_TRUE(ini.Load(Data("track.ini")));
        EXPECT_EQ(ini.GetString("AutoVerbind", "mae_h024.trl"), "1-1-");
    }
}

TEST_F(StartupTest, MissingPartLibrariesAreReportedAndTheStartGoesOn) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    fs::remove(m_folders.programDir / "digital.trl");
    fs::remove(m_folders.programDir / "oberleitung.trl");
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Fehler beim Laden der elektrischen Komponenten !");
    EXPECT_EQ(messages.Messages()[1].text, "Fehler beim Laden der Oberleitungsdaten !");
    app->ExitInstance();
}

TEST_F(StartupTest, SystemIndexAndHiddenSystems) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    WriteProgram("mae_z.trl", TinyLibrary(8500));
    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=5\r\n");
    {
        MessageRecorder quiet;
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(app->m_nLastSystem, 1);
        EXPECT_EQ(app->m_nSystem, 0); // out of range: the first installed system
        app->ExitInstance();
    }
    // A display name beginning with '-' keeps a system out of the list even though its file is there.
    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=0\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    // Over the table that the application object made active.
    platform::StringTable table = TrackStringTable();
    const platform::StringEntry hidden[] = {{48, "-Marklin H0 C-track"}};
    table.Add(hidden);
    platform::ScopedStringTable scope(table);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_nLastSystem, 0);
    EXPECT_EQ(app->m_strSystemFile[0], "mae_z.trl");
    EXPECT_NE(app->FindGleisDef(8500), nullptr);
    app->ExitInstance();
}

TEST_F(StartupTest, SettingsAreReadAtStartAndWrittenAtExit) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"),
          "[Settings]\r\nDetail=2\r\nStrichdicke=5\r\nUndoLevels=3\r\nRaster50=1,2,3,4,5\r\n"
          "[Settings3d]\r\n3dText=0\r\n[Fremd]\r\nbleibt=1\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_settings.Detail, 3);
    EXPECT_EQ(app->GetViewSettings().detail, 3);
    EXPECT_EQ(app->GetViewSettings().lineWidth, 5);
    EXPECT_EQ(app->m_nUndoLevels, 3);
    EXPECT_EQ(app->m_settings.Raster50.mainEvery, 10u);
    EXPECT_FLOAT_EQ(app->m_fTolLength[17], 10.0f);
    EXPECT_EQ(app->m_strSymbolDir, (m_folders.documentsDir.string() + "/"));
    app->m_settings.AutoSave = 7;
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "Detail", -1), 3);
    EXPECT_EQ(ini.GetInt("Settings", "AutoSave", -1), 7);
    EXPECT_EQ(ini.GetInt("Settings3d", "3dText", -1), 1);
    EXPECT_EQ(ini.GetString("Settings", "Raster50"), "1,10,8421504,1,0,1");
    EXPECT_EQ(ini.GetInt("Settings3d", "Trasse", -1), 70);
    EXPECT_EQ(ini.GetInt("AutoVerbind", "MinAbstand", -1), 40);
    EXPECT_EQ(ini.GetInt("Fremd", "bleibt", -1), 1); // other sections stay
}

TEST_F(StartupTest, AGarbledSettingsFileStartsWithDefaults) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    std::string junk =
        "[Settings]\nGleisSystem=-3\nDetail=\xFF\xFE\nLayout=,,,\nFarben=99999999999999999999\n[";
    for (int i = 0; i < 256; ++i)
        junk += char(i);
    Write(Data("track.ini"), junk);
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_nSystem, 0);
    EXPECT_EQ(app->m_settings.Layout.scaleChoice, 6);
    EXPECT_EQ(app->m_settings.Raster50.colour, Rgb(128, 128, 128));
    app->ExitInstance();
}

TEST_F(StartupTest, CommandLinePlanIsOpenedWithoutAutosaveQuestion) {
    const fs::path plan = MakePlan("oval.tra");
    fs::copy_file(plan, Data("AUTOSAVE.TRA"));
    MessageRecorder messages;
    auto app = MakeApp({"-nosplash", plan.string()});
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 0u);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents().front()->GetPathName(), plan);
    EXPECT_FALSE(app->Documents().front()->IsModified());
    ASSERT_FALSE(app->RecentFiles().empty());
    EXPECT_EQ(app->RecentFiles().front(), plan.string());
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(platform::FromFileName(ini.GetString("Recent File List", "File1")), plan);
}

TEST_F(StartupTest, AutosavedPlanIsOfferedAndNeverSavedBackIntoTheAutosaveFile) {
    const fs::path plan = MakePlan("oval.tra");
    fs::copy_file(plan, Data("AUTOSAVE.TRA"));
    const auto autosaveSize = fs::file_size(Data("AUTOSAVE.TRA"));
    MessageRecorder messages{platform::IDYES};
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.substr(0, 47), "Your last work with BRAMBEL couldn't be finishe");
    EXPECT_EQ(messages.Last().flags, platform::MB_YESNO | platform::MB_ICONSTOP);
    ASSERT_EQ(app->Documents().size(), 1u);
    CTrackDoc& doc = *app->Documents().front();
    EXPECT_EQ(app->GetDocumentTitle(&doc), "track0");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(app->RecentFiles().empty() || app->RecentFiles().front() != Data("AUTOSAVE.TRA").string());

    // Save asks for a name: without one nothing is written, and never into the autosave file.
    EXPECT_FALSE(app->SaveDocument(doc));
    app->chooseFile = [&](const CTrackApp::FileRequest&) {
        return CTrackApp::FileChoice{Data("AUTOSAVE.TRA")};
    };
    EXPECT_FALSE(app->SaveDocument(doc));
    const fs::path rescued = m_root.Path() / "rescued.tra";
    app->chooseFile = [&](const CTrackApp::FileRequest&) { return CTrackApp::FileChoice{rescued}; };
    EXPECT_TRUE(app->SaveDocument(doc));
    EXPECT_TRUE(fs::exists(rescued));
    EXPECT_EQ(doc.GetPathName(), rescued);
    EXPECT_NE(app->GetDocumentTitle(&doc), "track0");
    EXPECT_EQ(fs::file_size(Data("AUTOSAVE.TRA")), autosaveSize);

    // A normal end keeps the autosave as "_AUTOSAVE.TRA".
    Write(Data("_AUTOSAVE.TRA"), "older");
    app->ExitInstance();
    EXPECT_FALSE(fs::exists(Data("AUTOSAVE.TRA")));
    ASSERT_TRUE(fs::exists(Data("_AUTOSAVE.TRA")));
    EXPECT_EQ(fs::file_size(Data("_AUTOSAVE.TRA")), autosaveSize);
}

TEST_F(StartupTest, DeclinedAutosaveGivesANewPlan) {
    const fs::path plan = MakePlan("oval.tra");
    fs::copy_file(plan, Data("AUTOSAVE.TRA"));
    MessageRecorder messages{platform::IDNO};
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 1u);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->GetDocumentTitle(app->Documents().front().get()), "track1");
    app->ExitInstance();
}

TEST_F(StartupTest, ASecondInstanceNeitherOffersNorMovesTheAutosave) {
    const fs::path plan = MakePlan("oval.tra");
    fs::copy_file(plan, Data("AUTOSAVE.TRA"));
    platform::NamedMutex first(CTrackApp::kMutexName, m_folders.lockDir);
    MessageRecorder messages;
    auto app = MakeApp();
    EXPECT_FALSE(app->m_bFirstInstance);
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(app->GetDocumentTitle(app->Documents().front().get()), "track1");
    app->ExitInstance();
    EXPECT_TRUE(fs::exists(Data("AUTOSAVE.TRA")));
    EXPECT_FALSE(fs::exists(Data("_AUTOSAVE.TRA")));
}

TEST_F(StartupTest, ALockThatCannotBeTakenCountsAsASecondInstance) {
    const fs::path plan = MakePlan("oval.tra");
    fs::copy_file(plan, Data("AUTOSAVE.TRA"));
    m_folders.lockDir = m_root.Path() / "no such folder";
    MessageRecorder messages;
    ::testing::internal::CaptureStderr();
    auto app = MakeApp();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(app->m_bFirstInstance);
    EXPECT_NE(errors.find("lock file"), std::string::npos) << errors;
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(messages.Count(), 0u);
    app->ExitInstance();
    EXPECT_TRUE(fs::exists(Data("AUTOSAVE.TRA")));
}

TEST_F(StartupTest, AnUnreadableSettingsFileIsReportedAtStart) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nDetail=1\r\n");
    fs::resize_file(Data("track.ini"), std::uintmax_t{64} << 20); // sparse: no disk space used
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("too large"), std::string::npos)
        << messages.Messages()[0].text;
    EXPECT_EQ(app->m_settings.Detail, 3); // the defaults
    app->ExitInstance();
    EXPECT_EQ(fs::file_size(Data("track.ini")), std::uintmax_t{64} << 20); // not overwritten
}

TEST_F(StartupTest, LastPlanOpensOnlyWhenItStillExists) {
    const fs::path plan = MakePlan("oval.tra");
    for (bool exists : {true, false}) {
        if (!exists)
            fs::remove(plan);
        Write(Data("track.ini"), "[Settings]\r\nLoadRecentFile=1\r\n[Recent File List]\r\nFile1=" +
                                     platform::ToFileName(plan) + "\r\n");
        MessageRecorder quiet;
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_EQ(app->Documents().size(), 1u);
        EXPECT_EQ(app->Documents().front()->GetPathName() == plan, exists);
        platform::IniFile ini;
        ASSERT_TRUE(ini.Load(Data("track.ini")));
        EXPECT_EQ(ini.GetInt("Settings", "LoadRecentFile", -1), 1); // written back after the load
        app->ExitInstance();
    }
}

TEST_F(StartupTest, WhileTheLastPlanLoadsTheSettingsFileSaysNotToOpenIt) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    const fs::path broken = m_root.Path() / "broken.tra";
    Write(broken, "not a plan");
    Write(Data("track.ini"), "[Settings]\r\nLoadRecentFile=1\r\n[Recent File List]\r\nFile1=" +
                                 platform::ToFileName(broken) + "\r\n");
    // The plan reader reports the broken file while it loads: look at the settings file then.
    std::vector<int> seen;
    const fs::path ini = Data("track.ini");
    auto previous = platform::SetMessageHandler([&](const platform::Message&) {
        platform::IniFile file;
        file.Load(ini);
        seen.push_back(file.GetInt("Settings", "LoadRecentFile", -1));
        return platform::IDOK;
    });
    auto app = MakeApp();
    const bool started = app->InitInstance();
    platform::SetMessageHandler(previous);
    ASSERT_TRUE(started);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    ASSERT_EQ(app->Documents().size(), 1u); // the broken plan did not open: a new one instead
    EXPECT_EQ(app->GetDocumentTitle(app->Documents().front().get()), "track1");
    platform::IniFile after;
    ASSERT_TRUE(after.Load(ini));
    EXPECT_EQ(after.GetInt("Settings", "LoadRecentFile", -1), 1);
    app->ExitInstance();
}

TEST_F(StartupTest, StockCopiesAndOldModelNamesAtStart) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.bst"), "stock 0");
    Write(Data("track2.bst"), "stock 2");
    Write(Data("track93.bst"), "kept copy");
    // Model names in the old code page: 0xB3 stands for u-umlaut, 0xF5 for a-umlaut.
    WriteProgram(std::string("models/Br\xB3"
                             "cke.fwk"),
                 "m");
    WriteProgram(std::string("models/Tr\xF5ger.fwk"), "m");
    // A model that has the new name already is not overwritten by the old-named one.
    WriteProgram(std::string("models/S\xF7"
                             "ckel.fwk"),
                 "old");
    WriteProgram("models/S\xC3\xB6"
                 "ckel.fwk",
                 "new");
    WriteProgram("models/Caf\xC3\xA9.fwk", "m");  // valid UTF-8 names stay, even with such bytes inside:
    WriteProgram("models/\xE5\xAF\xB3.fwk", "m"); // a character outside cp1252 holding 0xAF and 0xB3
    Write(Data("~status.tmp"), "stale");
    Write(Data("~status3d.tmp"), "stale");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    auto Read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(Read(Data("track91.bst")), "stock 0");
    EXPECT_EQ(Read(Data("track93.bst")), "kept copy"); // a copy is made only once
    EXPECT_FALSE(fs::exists(Data("track92.bst")));     // track1.bst does not exist
    const fs::path models = m_folders.programDir / "models";
    EXPECT_TRUE(fs::exists(models / "Br\xC3\xBC"
                                    "cke.fwk"));
    EXPECT_TRUE(fs::exists(models / "Tr\xC3\xA4ger.fwk"));
    EXPECT_TRUE(fs::exists(models / "Caf\xC3\xA9.fwk"));
    EXPECT_TRUE(fs::exists(models / "\xE5\xAF\xB3.fwk"));
    EXPECT_EQ(Read(models / ("S\xC3\xB6"
                             "ckel.fwk")),
              "new");
    EXPECT_EQ(Read(models / std::string("S\xF7"
                                        "ckel.fwk")),
              "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(models), fs::directory_iterator()), 6);
    EXPECT_FALSE(fs::exists(Data("~status.tmp")));
    EXPECT_FALSE(fs::exists(Data("~status3d.tmp")));
    app->ExitInstance();
}

TEST_F(StartupTest, APlanOfAnotherGaugeChangesTheLibrary) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188)); // installed index 0, H0
    WriteProgram("kato_uni.trl", TinyLibrary(20000)); // installed index 1, N (gauge class 4)
    // One plan of each gauge class, with one piece each.
    auto MakePlanOf = [&](int system, uint16_t key, const fs::path& plan) {
        Write(Data("track.ini"), "[Settings]\r\nGleisSystem=" + std::to_string(system) + "\r\n");
        MessageRecorder quiet;
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        CTrackDoc& doc = *app->Documents().front();
        doc.AddElement(key, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(doc.DoSave(plan));
        app->ExitInstance();
    };
    const fs::path h0Plan = m_root.Path() / "h0.tra", nPlan = m_root.Path() / "n.tra";
    MakePlanOf(0, 24188, h0Plan);
    MakePlanOf(1, 20000, nPlan);

    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=0\r\n");
    MessageRecorder messages{platform::IDNO};
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->GetGaugeClass(), 0);
    // The empty new plan closes without a question; the N plan opens with the N library.
    CTrackDoc* n = app->OpenDocumentFile(nPlan);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(app->m_nSystem, 1);
    EXPECT_NE(app->FindGleisDef(20000), nullptr);
    EXPECT_EQ(app->FindGleisDef(24188), nullptr);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(n->GetElementCount(), 1);

    // An open plan with pieces: the user is asked first, and No keeps everything as it is.
    EXPECT_EQ(app->OpenDocumentFile(h0Plan), nullptr);
    ASSERT_GE(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text.substr(0, 40), "The choosen track library or the choosen");
    EXPECT_EQ(messages.Messages()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(app->m_nSystem, 1);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents().front().get(), n);

    // Yes closes the unchanged N plan and opens the H0 plan with the H0 library.
    messages.Clear();
    messages.QueueAnswer(platform::IDYES);
    CTrackDoc* h0 = app->OpenDocumentFile(h0Plan);
    ASSERT_NE(h0, nullptr);
    EXPECT_EQ(messages.Count(), 1u);
    EXPECT_EQ(app->m_nSystem, 0);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents().front().get(), h0);
    EXPECT_NE(app->FindGleisDef(24188), nullptr);
    app->ExitInstance();
}

TEST_F(StartupTest, AProfileOfAnotherGaugeKeepsTheSystemButTakesTheOtherSettings) {
    // Installed in the order of the system table: 0 mae_h024 (H0), 1 trix_h0c (H0), 2 kato_uni (N).
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    WriteProgram("kato_uni.trl", TinyLibrary(20000));
    WriteProgram("trix_h0c.trl", TinyLibrary(21000));
    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=0\r\nSteigung=45\r\n");
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    const fs::path nProfile = m_root.Path() / "n.trp";
    Write(nProfile, "[Settings]\r\nGleisSystem=2\r\nDetail=1\r\nSteigung=10\r\n");
    EXPECT_TRUE(app->LoadProfileFile(nProfile));
    EXPECT_EQ(app->m_nSystem, 0);
    EXPECT_EQ(app->m_settings.Detail, 1);
    EXPECT_FLOAT_EQ(app->m_settings.Steigung, 4.5f); // read only in a full load
    EXPECT_EQ(app->m_strProfileFile, nProfile);
    // Same gauge class: the library changes to the profile's system.
    const fs::path h0Profile = m_root.Path() / "H0.TRP";
    Write(h0Profile, "[Settings]\r\nGleisSystem=1\r\n");
    EXPECT_TRUE(app->LoadProfileFile(h0Profile));
    EXPECT_EQ(app->m_nSystem, 1);
    EXPECT_NE(app->FindGleisDef(21000), nullptr);
    EXPECT_EQ(app->FindGleisDef(24188), nullptr);
    EXPECT_EQ(messages.Count(), 0u);
    // Another extension is refused.
    EXPECT_FALSE(app->LoadProfileFile(m_root.Path() / "n.ini"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Wrong file extension !\n\nNo profile will be saved.");
    app->ExitInstance();
}

TEST_F(StartupTest, ClosingTheWindowAsksForChangesEndsTheLoopAndWritesTheSettings) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    // The modified new plan: Cancel keeps the window open, No closes it without saving.
    MessageRecorder messages{platform::IDCANCEL, platform::IDNO};
    auto app = MakeApp();
    bool stillOpenAfterCancel = false;
    QTimer::singleShot(0, [&] {
        app->Documents().front()->SetModifiedFlag(true);
        app->GetMainFrame()->close();
        stillOpenAfterCancel = app->Documents().size() == 1 && app->GetMainFrame()->isVisible();
        app->GetMainFrame()->close();
    });
    app->m_bShowMainWindow = true;
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(stillOpenAfterCancel);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, "Save changes to track1?");
    EXPECT_EQ(messages.Messages()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
    EXPECT_TRUE(app->Documents().empty());
    EXPECT_EQ(app->GetMainFrame(), nullptr);
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_TRUE(ini.HasKey("Settings", "Symbolverbinder"));
}

TEST_F(StartupTest, BeforeTheSessionEndsModifiedPlansAreOfferedForSaving) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder messages{platform::IDCANCEL, platform::IDNO};
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(app->SaveAllModified()); // nothing modified: no question
    EXPECT_EQ(messages.Count(), 0u);
    app->OnFileNew()->SetModifiedFlag(true);
    EXPECT_FALSE(app->SaveAllModified()); // cancelled: the session waits
    EXPECT_TRUE(app->SaveAllModified());  // not saved, but the session may end
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text, "Save changes to track2?");
    EXPECT_EQ(app->Documents().size(), 2u); // the plans stay open until the program ends
    app->ExitInstance();
}

TEST_F(StartupTest, RecentPlansInTheFileMenu) {
    const fs::path plan = MakePlan("R&D.tra");
    const fs::path gone = m_root.Path() / "gone.tra";
    Write(Data("track.ini"), "[Recent File List]\r\nFile1=" + platform::ToFileName(gone) +
                                 "\r\nFile2=" + platform::ToFileName(plan) + "\r\n");
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->RecentFiles().size(), 2u);
    CMainFrame& frame = *app->GetMainFrame();
    frame.UpdateCommandUi();
    QAction* first = frame.FindAction(ID_FILE_MRU_FILE1);
    QAction* second = frame.FindAction(ID_FILE_MRU_FILE1 + 1);
    QAction* third = frame.FindAction(ID_FILE_MRU_FILE1 + 2);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->text(), "&1 " + QString::fromStdString(gone.string()));
    EXPECT_EQ(second->text(), "&2 " + QString::fromStdString(plan.string()).replace("&", "&&"));
    EXPECT_FALSE(third->isEnabled());
    // The plan that is gone gives the document's message and leaves the list.
    first->trigger();
    EXPECT_GE(messages.Count(), 1u);
    ASSERT_EQ(app->RecentFiles().size(), 1u);
    EXPECT_EQ(app->RecentFiles().front(), plan.string());
    frame.UpdateCommandUi();
    first->trigger();
    EXPECT_EQ(app->Documents().back()->GetPathName(), plan);
    app->ExitInstance();
}

TEST_F(StartupTest, PropertiesSwitchOnTheConnectionDisplayAndKeepTheAccessoryChoice) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nShowAnschluesse=0\r\nWeichenzubehoerdialog=1\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    EXPECT_TRUE(docApp.AccessoryDialogAfterInsert());
    docApp.SetAccessoryDialogAfterInsert(false);
    EXPECT_FALSE(app->GetViewSettings().showConnections);
    docApp.SwitchOnConnectionDisplay();
    EXPECT_TRUE(app->GetViewSettings().showConnections);
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "ShowAnschluesse", -1), 1);
    EXPECT_EQ(ini.GetInt("Settings", "Weichenzubehoerdialog", -1), 0);
}

// The transition curve's preset is the "Uebogen" setting, and what the dialog stores back is
// written when the program ends.
TEST_F(StartupTest, TheTransitionCurveSettingIsReadAndWrittenBack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nUebogen=15.5,500,250\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    EXPECT_EQ(docApp.TransitionCurveSetting(), (std::array<float, 3>{15.5f, 500.0f, 250.0f}));
    docApp.SetTransitionCurveSetting({20.0f, 600.0f, 400.5f});
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetString("Settings", "Uebogen"), "20.000000,600.000000,400.500000");
}

// The parallel track's distance ("AnfangPara", tenths of a millimetre) and its three options
// are read at start, and what the dialog stores back is written when the program ends.
TEST_F(StartupTest, TheParallelTrackSettingsAreReadAndWrittenBack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"),
          "[Settings]\r\nAnfangPara=455\r\nParaFlex=1\r\nParaTrasse=0\r\nParaAktEbene=1\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    const CTrackDocApp::ParallelSetting read = docApp.ParallelTrackSetting();
    EXPECT_FLOAT_EQ(read.distance, 45.5f);
    EXPECT_TRUE(read.useFlex);
    EXPECT_FALSE(read.wholeSection);
    EXPECT_TRUE(read.currentLayer);
    EXPECT_EQ(docApp.SelectedBarSymbol(), 0);
    docApp.SetParallelTrackSetting({75.0f, false, true, false});
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "AnfangPara", -1), 750);
    EXPECT_EQ(ini.GetInt("Settings", "ParaFlex", -1), 0);
    EXPECT_EQ(ini.GetInt("Settings", "ParaTrasse", -1), 1);
    EXPECT_EQ(ini.GetInt("Settings", "ParaAktEbene", -1), 0);
}

// The grade commands start from "Steigung" (tenths of a percent in the file) and "CheckSteigung",
// and what they store back is written when the program ends.
TEST_F(StartupTest, TheGradeSettingsAreReadAndWrittenBack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nSteigung=45\r\nCheckSteigung=1\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    EXPECT_FLOAT_EQ(docApp.GradeSetting(), 4.5f);
    EXPECT_TRUE(docApp.GradeCheckShownLayersOnly());
    docApp.SetGradeSetting(2.5f);
    docApp.SetGradeCheckShownLayersOnly(false);
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "Steigung", -1), 25);
    EXPECT_EQ(ini.GetInt("Settings", "CheckSteigung", -1), 0);
}

// The radius connection starts from the remembered radii (tenths of a millimetre in the file)
// and the same-radius choice; what it stores back is written when the program ends.
TEST_F(StartupTest, TheRadiusConnectionSettingsAreReadAndWrittenBack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nVerbindFlexRadius=4500\r\nVerbindFlexRadius1=3000\r\n"
                             "VerbindFlexRadienGleich=0\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    const CTrackDocApp::RadiusSetting read = docApp.RadiusConnectionSetting();
    EXPECT_FLOAT_EQ(read.radius, 450.0f);
    EXPECT_FLOAT_EQ(read.radius1, 300.0f);
    EXPECT_FLOAT_EQ(read.radius2, 360.0f); // the default
    EXPECT_FALSE(read.sameRadius);
    docApp.SetRadiusConnectionSetting({612.5f, 400.0f, 450.5f, true});
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "VerbindFlexRadius", -1), 6125);
    EXPECT_EQ(ini.GetInt("Settings", "VerbindFlexRadius1", -1), 4000);
    EXPECT_EQ(ini.GetInt("Settings", "VerbindFlexRadius2", -1), 4505);
    EXPECT_EQ(ini.GetInt("Settings", "VerbindFlexRadienGleich", -1), 1);
}

// The platform insert starts from the remembered distance (0 to 100 mm), height, width and edge
// texture, and what it stores back is written when the program ends; the surface code is kept
// only while the program runs.
TEST_F(StartupTest, ThePlatformSettingsAreReadAndWrittenBack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"), "[Settings]\r\nBahnsteigAbstandV13=50\r\nBahnsteigBreite=420\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    CTrackDocApp& docApp = *app;
    EXPECT_EQ(docApp.PlatformSettings(), (CTrackDocApp::PlatformSetting{50, 7, 420, 0, 0x999999}));
    docApp.SetPlatformSettings({100, 12, 300, 3, -17});
    EXPECT_EQ(docApp.PlatformSettings().surfaceCode, -17);
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "BahnsteigAbstandV13", -1), 100);
    EXPECT_EQ(ini.GetInt("Settings", "BahnsteigHoehe", -1), 12);
    EXPECT_EQ(ini.GetInt("Settings", "BahnsteigBreite", -1), 300);
    EXPECT_EQ(ini.GetInt("Settings", "BahnsteigKante", -1), 3);
}

TEST_F(StartupTest, ResetGivesTheDefaultsAndKeepsTheSystem) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    WriteProgram("mae_z.trl", TinyLibrary(8500));
    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=1\r\nDetail=4\r\nStrichdicke=6\r\n");
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->m_nSystem, 1);
    EXPECT_EQ(app->m_settings.Detail, 4);
    app->ResetSettings();
    EXPECT_FALSE(fs::exists(Data("track.ini")));
    EXPECT_EQ(app->m_settings.Detail, 3);
    EXPECT_EQ(app->GetViewSettings().lineWidth, 2);
    EXPECT_EQ(app->m_nSystem, 1);
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings", "Detail", -1), 3);
    EXPECT_EQ(ini.GetInt("Settings", "GleisSystem", -1), 1);
}

// A window title as the window system shows it: without the "[*]" modified mark.
std::string Shown(QString title) {
    return title.remove("[*]").toStdString();
}

TEST_F(StartupTest, TheWindowComesUpWithThePlanInItsView) {
    const fs::path plan = MakePlan("oval.tra");
    const fs::path example = fs::path(BRAMBEL_DATA_DIR) / "examples" / "beispiel.tra";
    const bool haveExample = fs::exists(example);
    if (haveExample) // the example is a plan of the shipped library
        fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / "mae_h024.trl", m_folders.programDir / "mae_h024.trl",
                      fs::copy_options::overwrite_existing);
    MessageRecorder quiet;
    auto app = MakeApp({(haveExample ? example : plan).string()});
    app->m_bShowMainWindow = true;
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    CTrackChildWnd* child = app->FindFrame(app->Documents().front().get());
    ASSERT_NE(child, nullptr);
    // The view sits in the large pane beside the rulers.
    EXPECT_EQ(child->widget(), child->Rulers());
    EXPECT_EQ(child->Rulers()->View(), child->GetView());
    EXPECT_EQ(child->GetView()->GetDocument(), app->Documents().front().get());
    if (haveExample) {
        EXPECT_GT(app->Documents().front()->GetElementCount(), 0);
    }
    EXPECT_TRUE(child->isMaximized());
    EXPECT_TRUE(frame->windowIcon().availableSizes().contains(QSize(32, 32)));
    const QString name = haveExample ? "beispiel.tra" : "oval.tra";
    app->RunIdle();
    EXPECT_EQ(Shown(frame->windowTitle()), ("Brambel - [" + name + "]").toStdString());
    // A restored window: the plan's name after " - ", as the 3D view reads it; no plan, no name.
    child->showNormal();
    app->RunIdle();
    EXPECT_EQ(Shown(frame->windowTitle()), ("Brambel - " + name).toStdString());
    child->showMaximized();
    app->RunIdle();
    EXPECT_EQ(Shown(frame->windowTitle()), ("Brambel - [" + name + "]").toStdString());
    // A modified plan shows its mark in its own window and in the program's title, maximised or
    // not; the window system shows the title with the mark as "*".
    child->GetDocument()->SetModifiedFlag(true);
    app->RunIdle();
    EXPECT_TRUE(child->isWindowModified());
    EXPECT_EQ(frame->windowHandle()->title().toStdString(), ("Brambel - [" + name + "*]").toStdString());
    child->showNormal();
    app->RunIdle();
    EXPECT_EQ(frame->windowHandle()->title().toStdString(), ("Brambel - " + name + "*").toStdString());
    // Restored, the plan window has a size to work in, not the bare minimum in the corner.
    EXPECT_GE(child->width(), frame->MdiArea()->viewport()->width() / 2);
    EXPECT_GE(child->height(), frame->MdiArea()->viewport()->height() / 2);
    child->showMaximized();
    child->GetDocument()->SetModifiedFlag(false);
    app->RunIdle();
    EXPECT_EQ(frame->windowHandle()->title().toStdString(), ("Brambel - [" + name + "]").toStdString());
    const QImage shot = frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The view fills the window's middle: the picture there is the plan's, not the MDI backdrop.
    const QPoint mid = child->GetView()->mapTo(frame, child->GetView()->rect().center());
    EXPECT_NE(shot.pixelColor(mid), frame->MdiArea()->background().color());
    delete child;
    app->RunIdle();
    EXPECT_EQ(Shown(frame->windowTitle()), "Brambel");
    app->ExitInstance();
}

TEST_F(StartupTest, GaugeToolsFollowTheCurrentSystem) {
    WriteProgram("lgb.trl", TinyLibrary(10000)); // the only system: gauge class 17 (G)
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->GetGaugeClass(), 17);
    EXPECT_FLOAT_EQ(app->GetGaugeRatio(), 2.72f);
    EXPECT_FLOAT_EQ(app->GetScaleRatio(), 3.5f);
    EXPECT_FLOAT_EQ(app->ClampToGaugeSize(50.0f), 50.0f);
    EXPECT_FLOAT_EQ(app->ClampToGaugeSize(100.0f), 81.6f);
    // Route width: full above 28 x ratio, shrinking linearly to half for narrow pieces.
    struct Case {
        float pieceWidth, width;
    };
    const float full = 2.72f * 70.0f, limit = 28.0f * 2.72f;
    const Case cases[] = {
        {limit + 1.0f, full}, {limit, full}, {0.0f, full * 0.5f}, {limit / 2, full * 0.75f}};
    for (const Case& c : cases) {
        app->m_interpreterState.CurrentTrackWidth = c.pieceWidth;
        EXPECT_FLOAT_EQ(app->GetTrasseWidth(), c.width) << c.pieceWidth;
    }
    EXPECT_EQ(app->GetSymbolEndCount(10000), 2);
    EXPECT_EQ(app->GetSymbolEndCount(4711), -1);
    // The standard pens come from the settings.
    ASSERT_TRUE(app->Pens().StandardPen());
    EXPECT_EQ(app->Pens().StandardPen()->width, app->m_settings.Strichdicke);
    EXPECT_EQ(app->Pens().StandardPen()->color, app->m_settings.Oberleitung.mountColour);
    EXPECT_EQ(app->m_interpreterState.pens.bedBrush.color, app->m_settings.Farben.route);
    app->ExitInstance();
}

TEST_F(StartupTest, SmoothCurvesAreMeasuredAndShowTheirHandlesWhileEdited) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    app->PrepareFlatPen(2, 0);
    const CFloatPoint line[] = {{0, 0}, {100, 0}, {200, 0}};
    platform::RecordingDevice dc;
    const float length = app->DrawSmoothCurve(&dc, 0, 0, line, 3.0f, 1.0f, -1);
    EXPECT_NEAR(length, 200.0f, 0.5f);
    EXPECT_FLOAT_EQ(app->m_fCurveLength, length);
    EXPECT_TRUE(dc.CallsStartingWith("Rectangle").empty());
    EXPECT_FALSE(dc.Calls().empty());
    // Measuring only: no device, the same length.
    EXPECT_NEAR(app->DrawSmoothCurve(nullptr, 0, 0, line, 3.0f, 1.0f, -1), length, 1e-3);
    // While the points are edited: a handle at every point after the first.
    dc.Clear();
    app->DrawSmoothCurve(&dc, 0, 0, line, 3.0f, 1.0f, 3, 4.0f);
    EXPECT_EQ(dc.CallsStartingWith("Rectangle").size(), 2u);
    app->ExitInstance();
}

TEST_F(StartupTest, ClipboardExtrasTurnAboutThePivotOntoTheTarget) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    auto element = std::make_unique<CGleis>();
    element->m_x = 20, element->m_y = 10, element->m_angle = 0.5f;
    app->m_listClipboard.push_back(std::move(element));
    app->m_listClipboardEnds.push_back(CVerbindPos(10, 0, 3.0f, 1, nullptr));
    const float pi = 3.14159265f;
    // Pivot (10, 0) with direction pi/2 onto the target (100, 50) with direction 0: d = pi/2.
    app->TransformClipboardExtras(10, 0, pi / 2, CVerbindPos(100, 50, 0, 1, nullptr));
    const CVerbindPos& end = app->m_listClipboardEnds.front();
    EXPECT_NEAR(end.m_x, 100, 1e-4);
    EXPECT_NEAR(end.m_y, 50, 1e-4);
    EXPECT_NEAR(end.m_angle, 3.0f - pi / 2, 1e-5);
    const CGleis& e = *app->m_listClipboard.front();
    // Offset (10, 10) turned by -90 degrees: (10, -10).
    EXPECT_NEAR(e.m_x, 110, 1e-4);
    EXPECT_NEAR(e.m_y, 40, 1e-4);
    EXPECT_NEAR(e.m_angle, 0.5f - pi / 2, 1e-5);
    // The angle is brought back into (-pi, pi].
    app->TransformClipboardExtras(0, 0, -pi / 2, CVerbindPos(0, 0, pi, 1, nullptr));
    EXPECT_GT(app->m_listClipboard.front()->m_angle, -pi);
    EXPECT_LE(app->m_listClipboard.front()->m_angle, pi);
    app->ClearClipboardList();
    EXPECT_TRUE(app->m_listClipboard.empty());
    app->ExitInstance();
}

TEST_F(StartupTest, AFloatingSymbolBarGivesWayToDialogs) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder quiet;
    auto app = MakeApp();
    app->m_bShowMainWindow = true;
    ASSERT_TRUE(app->InitInstance());
    auto* dock = new QDockWidget("Track selection window", app->GetMainFrame()); // the frame owns it
    QDockWidget& bar = *dock;
    app->GetMainFrame()->addDockWidget(Qt::LeftDockWidgetArea, dock);
    app->m_pGleisBar = dock;
    bar.show();
    // Docked: it stays through a dialog.
    app->ToggleGleisBarForDialog();
    EXPECT_TRUE(bar.isVisible());
    app->ToggleGleisBarForDialog();
    EXPECT_TRUE(bar.isVisible());
    // Floating: hidden for the dialog, back afterwards.
    bar.setFloating(true);
    bar.show();
    app->ToggleGleisBarForDialog();
    EXPECT_FALSE(bar.isVisible());
    app->ToggleGleisBarForDialog();
    EXPECT_TRUE(bar.isVisible());
    // An unbalanced call leaves the next one as the closing call: the bar is not hidden again.
    app->ToggleGleisBarForDialog();
    EXPECT_FALSE(bar.isVisible());
    bar.show();
    app->ToggleGleisBarForDialog(); // the second call of the pair
    app->ToggleGleisBarForDialog(); // a first call again
    EXPECT_FALSE(bar.isVisible());
    app->m_pGleisBar = nullptr;
    app->ExitInstance();
}

// The document's module dialogs reach the same pair through the document's application.
TEST_F(StartupTest, ModuleDialogsPutAFloatingSymbolBarAside) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder quiet;
    auto app = MakeApp();
    app->m_bShowMainWindow = true;
    ASSERT_TRUE(app->InitInstance());
    auto* dock = new QDockWidget("Track selection window", app->GetMainFrame());
    app->GetMainFrame()->addDockWidget(Qt::LeftDockWidgetArea, dock);
    app->m_pGleisBar = dock;
    dock->setFloating(true);
    dock->show();
    CTrackDocApp& docApp = *app;
    docApp.ToggleSymbolBarForDialog();
    EXPECT_FALSE(dock->isVisible());
    docApp.ToggleSymbolBarForDialog();
    EXPECT_TRUE(dock->isVisible());
    app->m_pGleisBar = nullptr;
    app->ExitInstance();
}

} // namespace

TEST_F(StartupTest, OpenAndSaveAsStartAtThePlanAndOfferEveryFileVersion) {
    const fs::path plan = MakePlan("oval.tra");
    const fs::path folder = m_root.Path() / "plans";
    fs::create_directories(folder);
    MessageRecorder messages{platform::IDNO};
    auto app = MakeApp({plan.string()});
    ASSERT_TRUE(app->InitInstance());
    std::vector<CTrackApp::FileRequest> asked;
    CTrackApp::FileChoice answer;
    app->chooseFile = [&](const CTrackApp::FileRequest& r) {
        asked.push_back(r);
        return answer;
    };
    // Open starts in the folder of the active plan.
    app->OnFileOpen();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].start, plan.parent_path());

    // Save As proposes the plan's file and offers the ten file versions of the plan format.
    CTrackDoc& doc = *app->m_pActiveDoc;
    EXPECT_FALSE(app->SaveDocument(doc, true)); // cancelled
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].save);
    EXPECT_EQ(asked[1].start, plan);
    EXPECT_EQ(asked[1].filter.rfind("Brambel file (*.tra)|*.tra|Brambel V11.0-V13.0 (*.tra)|", 0), 0u);
    EXPECT_EQ(std::count(asked[1].filter.begin(), asked[1].filter.end(), '|'), 20);

    // An older version asks message 87 first: No writes nothing, Yes writes that version.
    answer = {folder / "old.tra", 3};
    EXPECT_FALSE(app->SaveDocument(doc, true));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text.substr(0, 30), "You've choosen the format of t");
    EXPECT_FALSE(fs::exists(folder / "old.tra"));
    messages.QueueAnswer(platform::IDYES);
    EXPECT_TRUE(app->SaveDocument(doc, true));
    ASSERT_TRUE(fs::exists(folder / "old.tra"));
    std::ifstream in(folder / "old.tra", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("A.0"), std::string::npos); // the version tag of file version 100
    // The current version asks nothing; the next Open starts where the plan now is.
    messages.Clear();
    answer = {folder / "new.tra", 1};
    EXPECT_TRUE(app->SaveDocument(doc, true));
    EXPECT_EQ(messages.Count(), 0u);
    app->OnFileOpen();
    EXPECT_EQ(asked.back().start, folder);
    app->ExitInstance();
}

TEST_F(StartupTest, AMissingPlanIsReportedAsNotFound) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    MessageRecorder messages;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(app->OpenDocumentFile(m_root.Path() / "nowhere" / "gone.tra"), nullptr);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("not found"), std::string::npos) << messages.Last().text;
    EXPECT_NE(messages.Last().text.find("gone.tra"), std::string::npos);
    EXPECT_EQ(messages.Last().text.find("damaged"), std::string::npos);
    app->ExitInstance();
}

TEST_F(StartupTest, AfterALibraryChangeThePlannerIsLeftWithAPlanAndNoOldFlexTrack) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188)); // H0
    WriteProgram("kato_uni.trl", TinyLibrary(20000)); // N
    Write(Data("track.ini"), "[Settings]\r\nGleisSystem=0\r\nAktFlexgleis=2\r\n");
    MessageRecorder messages{platform::IDYES};
    auto app = MakeApp();
    app->m_bShowMainWindow = true;
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(app->m_settings.AktFlexgleis, 2);
    app->Documents().front()->AddElement(24188, 0, 0, 0, 0, 0, 0);
    app->Documents().front()->SetModifiedFlag(false);
    // The library sheet's change to the N system: the plan closes, a new one takes its place,
    // maximised.
    ASSERT_TRUE(ChangeLibrary(*app, 1, std::string(), app->LibraryChangeHooksFor(false)));
    EXPECT_EQ(app->m_nSystem, 1);
    ASSERT_EQ(app->Documents().size(), 1u);
    EXPECT_EQ(app->Documents().front()->GetElementCount(), 0);
    CTrackChildWnd* child = app->FindFrame(app->Documents().front().get());
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(app->m_settings.AktFlexgleis, 0);
    app->ExitInstance();
}

// Framework pieces take their colour and kind value from the ninth and tenth value of "Farben";
// both are 0 when it holds fewer.
TEST_F(StartupTest, FrameworkColourAndKindComeFromTheColourSetting) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    struct Case {
        const char* farben;
        platform::ColorRef colour;
        int kind;
    };
    const Case cases[] = {{"0,16711680,255,16777215,12632256,1,65535,6563814,123456,7,0", 123456, 7},
                          {"0,16711680,255", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.farben);
        Write(Data("track.ini"), std::string("[Settings]\r\nFarben=") + c.farben + "\r\n");
        MessageRecorder quiet;
        auto app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(app->FrameworkColour(), c.colour);
        EXPECT_EQ(app->FrameworkKindValue(), c.kind);
        EXPECT_EQ(app->FrameworkLayer(), 0);
        app->ExitInstance();
    }
}

namespace {

using namespace shell_testing;

// The 3D view's status file (the bytes its own test writes) goes into the plan that started the
// view on an idle pass and is deleted; without a waiting plan, or when it ends early, it is
// deleted and no plan changes.
TEST_F(StartupTest, TheViewersStatusFileGoesIntoThePlanThatStartedIt) {
    const fs::path fixture =
        fs::path(BRAMBEL_SOURCE_DIR) / "raumblick" / "scene" / "testdata" / "status3d.tmp";
    const std::uintmax_t whole = fs::file_size(fixture);
    const struct {
        const char* name;
        bool waiting;
        std::uintmax_t size;
        bool imported;
    } cases[] = {
        {"whole, plan waiting", true, whole, true},
        {"no plan waiting", false, whole, false},
        {"ends early", true, whole - 1, false},
    };
    for (const auto& c : cases) {
        auto app = MakeApp({"-nosplash", MakePlan("oval.tra").string()});
        ASSERT_TRUE(app->InitInstance()) << c.name;
        CTrackDoc& plan = *app->Documents().front();
        const Plan3dSettings before = plan.Settings3d();
        if (c.waiting)
            app->m_p3dDoc = &plan;
        fs::copy_file(fixture, Data("~status3d.tmp"), fs::copy_options::overwrite_existing);
        fs::resize_file(Data("~status3d.tmp"), c.size);
        app->OnIdle(1);
        EXPECT_FALSE(fs::exists(Data("~status3d.tmp"))) << c.name;
        EXPECT_EQ(plan.IsModified(), c.imported) << c.name;
        if (c.imported) {
            const Plan3dSettings& s = plan.Settings3d();
            EXPECT_EQ(s.cameraNames[0], "A");
            EXPECT_EQ(s.cameraNames[19], std::string(300, 'n'));
            float eyeX = 0;
            std::memcpy(&eyeX, s.cameraRecords.data(), 4);
            EXPECT_EQ(eyeX, 150);
            EXPECT_EQ(s.cameraRecords[28], 1);
            EXPECT_EQ(s.originX, -120);
            EXPECT_EQ(s.originY, 75);
            EXPECT_EQ(s.currentViewRecord[28], 1);
        } else {
            EXPECT_TRUE(plan.Settings3d() == before) << c.name;
        }
        app->m_p3dDoc = nullptr;
        app->ExitInstance();
    }
}

} // namespace
