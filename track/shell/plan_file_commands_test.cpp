// The plan file commands: the plan preview, File/Delete, the profiles and the plan's profile,
// autosave failures, backup and restore.

#include "platform/base/folders.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/main_frame_base.h"
#include "platform/ui/scripted_runner.h"
#include "track/library/command_ids.h"
#include "track/shell/backup_restore.h"
#include "track/shell/main_frame.h"
#include "track/shell/plan_file_dialog.h"
#include "track/shell/restore_dlg.h"
#include "track/shell/startup_test_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace shell_testing;

namespace {

// The tests run the plan file commands and the backup functions against real files in temporary
// folders and check the disk, the settings and the messages afterwards. PlanFileTest starts a
// whole application whose file dialog is replaced by a hook that records each request and returns
// a prepared path. BackupTest needs no application and calls the backup functions directly on a
// small folder tree. MessageRecorder takes the place of the message boxes: it hands out queued
// answers in order, so the order of the questions is part of what a test fixes.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A preview block of the given size bytes with the pixel (x, y) set, cut after `length` bytes.
std::string PreviewBytes(int width, int height, int x, int y, std::size_t length = 5003) {
    // The block is 3 leading bytes and a picture of 200 by 200 bits, which is 40000 / 8 = 5000
    // bytes, so 5003 in all.
    std::string bytes(5003, '\0');
    bytes[0] = char(0xC8);
    bytes[1] = char(width);
    bytes[2] = char(height);
    // Rows are 200 bits wide whatever the stated width, with the highest bit leftmost. Pixel (7,
    // 3) is bit 3 * 200 + 7 = 607, so byte 3 + 75 = 78 gets 0x80 >> 7 = 0x01.
    const std::size_t bit = std::size_t(y) * 200 + std::size_t(x);
    bytes[3 + bit / 8] = char(0x80 >> (bit % 8));
    // A short length cuts the block; a longer one adds filler, so 5100 gives 97 bytes after the
    // picture, as a plan's own data would follow it.
    return bytes.substr(0, length) + (length > 5003 ? std::string(length - 5003, 'x') : "");
}

// Runs the application with scripted file choices: a test sets answer before it triggers a command
// and reads asked to see what the dialog would have shown.
class PlanFileTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The library file is written before Start creates the application, so it is there when
        // InitInstance runs.
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
    }
    std::unique_ptr<CTrackApp> Start() {
        auto app = MakeApp();
        app->m_bShowMainWindow = true;
        // The hook reads answer at the time of each call, so a test can change it between
        // commands; an empty path acts as a cancelled dialog.
        app->askFile = [this](const CTrackApp::FileAsk& ask) {
            asked.push_back(ask);
            return answer;
        };
        EXPECT_TRUE(app->InitInstance());
        return app;
    }
    QAction* Action(CTrackApp& app, unsigned id) {
        // The update handlers run first, so the returned action carries the current text and
        // enabled state. An action fetched earlier can be out of date.
        app.GetMainFrame()->UpdateCommandUi();
        return app.GetMainFrame()->FindAction(id);
    }
    std::vector<CTrackApp::FileAsk> asked;
    fs::path answer;
};

} // namespace

TEST(PlanPreview, ReadsTheBlockClampsItsSizeAndRefusesShortFiles) {
    platform::TestFolder folder;
    // A case that is not found has no size to compare, so its width and height stay 0.
    struct Case {
        std::string bytes;
        bool found;
        int width, height;
    } cases[] = {
        {PreviewBytes(120, 80, 7, 3, 5100), true, 120, 80},
        {PreviewBytes(250, 255, 7, 3), true, 200, 200},   // sizes beyond the picture
        {PreviewBytes(120, 80, 7, 3, 4000), false, 0, 0}, // ends inside the picture
        {"\xC8\x10", false, 0, 0},
        {"plain text, no preview", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const fs::path file = folder.Path() / "plan.tra";
        Write(file, c.bytes);
        const auto preview = ReadPlanFilePreview(file);
        ASSERT_EQ(preview.has_value(), c.found) << c.bytes.size();
        if (!preview)
            continue;
        EXPECT_EQ(preview->width, c.width);
        EXPECT_EQ(preview->height, c.height);
        EXPECT_TRUE(preview->Pixel(7, 3));
        // Pixel 8 is bit 608, the first of the next byte, so this pair catches a reversed bit
        // order as well as a shifted offset.
        EXPECT_FALSE(preview->Pixel(8, 3));
    }
    EXPECT_FALSE(ReadPlanFilePreview(folder.Path() / "missing.tra"));
}

TEST(PlanPreview, DrawsThePictureScaledOrACrossedSquare) {
    platform::TestFolder folder;
    const fs::path plan = folder.Path() / "plan.tra";
    Write(plan, PreviewBytes(40, 30, 7, 3));
    // The scaling function doubles each length, so the 40 by 30 preview must become 80 by 60.
    const auto twice = [](int v) { return 2 * v; };
    QImage image = PlanPreviewImage(plan, "plan.tra", twice);
    ASSERT_EQ(image.size(), QSize(80, 60));
    // Halving the coordinates gives the source pixel: (15, 7) comes from (7, 3), which is set, and
    // (17, 7) from (8, 3), which is not.
    EXPECT_EQ(image.pixel(15, 7), 0xFF000000u);
    EXPECT_EQ(image.pixel(17, 7), 0xFFFFFFFFu);
    // Without a block (also a file cut inside it): the crossed square at the scaled size.
    for (const std::string& bytes : {std::string("no preview"), PreviewBytes(40, 30, 7, 3, 900)}) {
        Write(plan, bytes);
        image = PlanPreviewImage(plan, "plan.tra", twice);
        // The substitute has the full 200 by 200 size, doubled here. On its second diagonal x + y
        // is 399, as in (389, 10), while (100, 20) lies on neither.
        ASSERT_EQ(image.size(), QSize(400, 400));
        EXPECT_EQ(image.pixel(10, 10), 0xFF000000u);  // on a diagonal
        EXPECT_EQ(image.pixel(389, 10), 0xFF000000u); // on the other
        EXPECT_EQ(image.pixel(100, 20), 0xFFFFFFFFu);
    }
    // A file that does not exist gives no image at all, unlike one that exists without a preview.
    EXPECT_TRUE(PlanPreviewImage(folder.Path() / "missing.tra", "missing.tra").isNull());
}

TEST_F(PlanFileTest, ASavedPlanCarriesThePreviewTheDialogShows) {
    const fs::path plan = MakePlan("oval.tra");
    // The plan comes from the program's own saving, so this checks that writer and reader agree on
    // the block, which the hand-made bytes above cannot show.
    const auto preview = ReadPlanFilePreview(plan);
    ASSERT_TRUE(preview);
    EXPECT_LE(preview->width, 200);
    CPlanFileDialog dialog(nullptr, "Open");
    dialog.ShowPreview(QString::fromStdString(plan.string()));
    ASSERT_NE(dialog.PreviewArea()->pixmap().toImage().width(), 0);
}

TEST_F(PlanFileTest, DeleteAsksAndRemovesThePlanWithItsSymbolFile) {
    auto app = Start();
    const fs::path plan = m_root.Path() / "plans" / "oval.tra";
    const fs::path symbols = m_root.Path() / "plans" / "oval.trs";
    Write(plan, "plan");
    Write(symbols, "symbols");
    answer = plan;
    // The answers are used in order: No for the first pass, Yes for the second.
    MessageRecorder messages{platform::IDNO, platform::IDYES};
    for (bool yes : {false, true}) {
        Action(*app, ID_FILE_DELETE)->trigger();
        // After No both files must still be there; after Yes both must be gone.
        EXPECT_EQ(fs::exists(plan), !yes);
        EXPECT_EQ(fs::exists(symbols), !yes);
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, "Delete track plan");
    EXPECT_EQ(asked[0].acceptText, "Delete");
    EXPECT_TRUE(asked[0].preview);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text,
              platform::PathForMessage(plan) + "\nAre you shure to delete the track plan from volume ?");
    // A plan without its symbol file goes alone.
    Write(plan, "plan");
    messages.QueueAnswer(platform::IDYES);
    app->OnFileDelete();
    EXPECT_FALSE(fs::exists(plan));
    // Two questions so far and one more now; a complaint about the absent symbol file would make
    // it 4.
    EXPECT_EQ(messages.Count(), 3u);
    app->ExitInstance();
}

TEST_F(PlanFileTest, ProfilesAreSavedAndLoadedByTheirExtension) {
    auto app = Start();
    MessageRecorder messages;
    // A known value is set before saving so that it can be looked for in the written file.
    app->m_settings.Detail = 1;
    answer = m_root.Path() / "mine"; // the dialog's default extension is added
    Action(*app, ID_FILE_SAVE_PROFILE)->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Save profile");
    // Compares the folders themselves, since the same folder can be spelled in different ways.
    EXPECT_TRUE(fs::equivalent(asked[0].start, m_folders.dataDir));
    EXPECT_EQ(asked[0].filter, "Profile files (*.trp)|*.trp|All files (*.*)|*.*||");
    const fs::path profile = m_root.Path() / "mine.trp";
    EXPECT_NE(ReadAll(profile).find("Detail=1"), std::string::npos);
    EXPECT_EQ(app->m_strProfileFile, profile);

    // Changed after the save, so the 1 expected below can only come from the profile.
    app->m_settings.Detail = 3;
    answer = profile;
    Action(*app, ID_FILE_LOAD_PROFILE)->trigger();
    EXPECT_EQ(asked.back().title, "Load profile");
    EXPECT_FALSE(asked.back().save);
    EXPECT_EQ(app->m_settings.Detail, 1);
    EXPECT_EQ(messages.Count(), 0u);

    // Another extension: message 279 both ways, nothing written or read.
    app->m_settings.Detail = 3;
    answer = m_root.Path() / "mine.ini";
    EXPECT_FALSE(app->LoadOrSaveProfile(false, {}));
    EXPECT_FALSE(app->LoadOrSaveProfile(true, {}));
    // The refused name must not have been created by the attempt to save.
    EXPECT_FALSE(fs::exists(answer));
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text, "Wrong file extension !\n\nNo profile will be saved.");
    // A profile that cannot be read leaves every setting as it is.
    fs::create_directories(m_root.Path() / "folder.trp");
    EXPECT_FALSE(app->LoadOrSaveProfile(true, m_root.Path() / "folder.trp"));
    EXPECT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Last().text.rfind("The profile could not be read:", 0), 0u);
    EXPECT_EQ(app->m_settings.Detail, 3);
    // Cancelled: nothing.
    answer.clear();
    EXPECT_FALSE(app->LoadOrSaveProfile(true, {}));
    EXPECT_EQ(messages.Count(), 3u);
    app->ExitInstance();
}

TEST_F(PlanFileTest, AssignedProfileIsOneStepAndNamedInTheRemoveEntry) {
    auto app = Start();
    MessageRecorder messages;
    // The reference is used to the end of the test, so no step may close this plan, as a profile
    // that changes the track system could.
    CTrackDoc& doc = *app->m_pActiveDoc;
    // Starts unmodified, so the flag checked later must come from assigning the profile.
    doc.SetModifiedFlag(false);
    QAction* remove = Action(*app, ID_FILE_REMOVE_PROFILE);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->text(), "&Remove Profile");

    const fs::path profile = m_root.Path() / "club.trp";
    // One key is enough; keys absent from a profile take their defaults.
    Write(profile, "[Settings]\r\nDetail=1\r\n");
    answer = profile;
    Action(*app, ID_FILE_ASSIGN_PROFILE)->trigger();
    EXPECT_EQ(app->m_settings.Detail, 1);
    EXPECT_EQ(platform::FromFileName(doc.GetProfilePath()), profile);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AssignProfile);
    // Fetched again because that runs the update handlers, which put the profile's name into the
    // text.
    remove = Action(*app, ID_FILE_REMOVE_PROFILE);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_EQ(remove->text(), "&Remove profile \"club.trp\"");

    remove->trigger();
    EXPECT_EQ(doc.GetProfilePath(), "");
    EXPECT_FALSE(Action(*app, ID_FILE_REMOVE_PROFILE)->isEnabled());
    // Removing is a single undo step of its own, so one undo brings the assigned profile back.
    doc.Undo();
    EXPECT_EQ(platform::FromFileName(doc.GetProfilePath()), profile);
    // Cancelling the file dialog assigns nothing.
    answer.clear();
    // The undo above left a profile assigned; it is cleared so that an empty path below shows that
    // cancelling assigned nothing.
    doc.AssignProfile({});
    Action(*app, ID_FILE_ASSIGN_PROFILE)->trigger();
    EXPECT_EQ(doc.GetProfilePath(), "");
    EXPECT_EQ(messages.Count(), 0u);
    app->ExitInstance();
}

TEST_F(PlanFileTest, AutosaveKeepsThePlanAndReportsAFailureOnceUntilItSucceeds) {
    auto app = Start();
    CTrackDoc& doc = *app->m_pActiveDoc;
    doc.SetModifiedFlag(true);
    const std::string title = doc.GetTitle();
    const fs::path autosave = Data("AUTOSAVE.TRA");
    // The subfolder keeps the blocking folder from being empty, so it cannot simply be removed to
    // make room for the file.
    fs::create_directories(autosave / "blocks"); // a folder where the file should be
    MessageRecorder messages;
    for (int minute = 0; minute < 3; ++minute)
        app->AutosavePlan();
    ASSERT_EQ(messages.Count(), 1u);
    // A search that may match only at position 0 tests the beginning of the text, leaving the
    // details after it open.
    EXPECT_EQ(messages.Last().text.rfind("The track plan could not be saved into the autosave file", 0), 0u);
    fs::remove_all(autosave);
    app->AutosavePlan();
    EXPECT_TRUE(platform::FileExists(autosave));
    // An autosave does not count as saving: the title, the missing path and the modified flag stay
    // as they were.
    EXPECT_EQ(doc.GetTitle(), title);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_TRUE(doc.IsModified());
    // After a success the next failure is said again.
    fs::remove(autosave);
    fs::create_directories(autosave / "blocks");
    app->AutosavePlan();
    app->AutosavePlan();
    // Two more failures add a single message, which shows that the success in between made
    // reporting possible again just once.
    EXPECT_EQ(messages.Count(), 2u);
    fs::remove_all(autosave);
    app->ExitInstance();
}

// ---- Backup and restore ----

namespace {

// Builds the moment in local time. The tm structure counts years from 1900 and months from 0, so
// March 2024 becomes 124 and 2.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving applied on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a fresh tree of data, plan, model and symbol folders. Each file contains its own
// relative path, so a copy shows where it came from.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two text files other than program data, other.txt and notes.txt, are there to be
        // left out of a backup.
        for (const char* name : {"data/track.ini", "data/track.bst", "data/track91.bst", "data/bmdata.dat",
                                 "data/other.txt", "plans/oval.tra", "plans/oval.trs", "plans/notes.txt",
                                 "models/shed.fwk", "models/shed.bmp", "symbols/mine.tre"})
            Write(m_root.Path() / name, name);
        fs::create_directories(m_root.Path() / "master");
        m_folders = {m_root.Path() / "data", Folder("master"), Folder("plans"), Folder("models"),
                     Folder("symbols")};
    }
    std::string Folder(const char* name) const { return (m_root.Path() / name).string(); }

    platform::TestFolder m_root;
    BackupFolders m_folders;
    // Supplies the program's texts while the fixture lives, since the tests compare whole messages
    // without starting an application.
    platform::ScopedStringTable m_strings{TrackStringTable()};
};

} // namespace

TEST_F(BackupTest, TheDatedFolderLiesDirectlyInTheMasterFolder) {
    const std::time_t when = LocalTime(2024, 3, 1, 14, 5, 9);
    // With and without a closing slash the result must be the same, with no empty level in
    // between.
    for (const std::string master : {"/backups", "/backups/"})
        EXPECT_EQ(BackupFolderFor(master, when), fs::path("/backups/2024-03-01_14-05-09")) << master;
}

TEST_F(BackupTest, FolderChecksStopAtTheFirstMissingFolder) {
    struct Case {
        // A member pointer lets one loop replace a different folder in each case while the others
        // stay valid.
        std::string BackupFolders::*folder;
        const char* message; // empty: passes
    } cases[] = {
        {&BackupFolders::plans, "Folder for track plans doesn't exsist!"},
        {&BackupFolders::models, "The folder for 3D-models doesn't exsist!"},
        {&BackupFolders::master, "Master folder for data backup doesn't exsist!"},
        {&BackupFolders::symbols, ""}, // not checked: a missing one has no files to save
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        BackupFolders folders = m_folders;
        folders.*c.folder = Folder("missing");
        // An empty message marks the case that passes, so it gives both the expected result and
        // the expected number of messages.
        EXPECT_EQ(CheckBackupFolders(folders), *c.message == '\0') << c.message;
        ASSERT_EQ(messages.Count(), *c.message ? 1u : 0u);
        if (*c.message) {
            EXPECT_EQ(messages.Last().text.rfind(c.message, 0), 0u);
            EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
        }
        // Empty folders pass.
        folders.*c.folder = "";
        // An unset folder differs from a missing one: it is skipped, not reported.
        EXPECT_TRUE(CheckBackupFolders(folders));
    }
}

TEST_F(BackupTest, BackupCopiesTheFileSetFlatAndRefusesASecondInTheSameSecond) {
    const std::time_t when = LocalTime(2024, 3, 1, 14, 5, 9);
    const fs::path dated = m_root.Path() / "master" / "2024-03-01_14-05-09";
    // The answers belong to the refused question, the accepted question, the closing message and
    // the question of the repeated backup. The error after that is the fifth message.
    MessageRecorder messages{platform::IDNO, platform::IDYES, platform::IDOK, platform::IDYES};
    EXPECT_FALSE(RunBackup(m_folders, when)); // No to the question
    EXPECT_FALSE(fs::exists(dated));
    EXPECT_EQ(messages.Messages()[0].text, "The data backup will be processed to the following folder:\n" +
                                               dated.string() +
                                               "\n\nThe nescessary sub folder will be created.\nContinue?");
    ASSERT_TRUE(RunBackup(m_folders, when));
    // Nine of the eleven files arrive, all in one folder without their source folders.
    EXPECT_EQ(Names(dated),
              (std::vector<std::string>{"bmdata.dat", "mine.tre", "oval.tra", "oval.trs", "shed.bmp",
                                        "shed.fwk", "track.bst", "track.ini", "track91.bst"}));
    EXPECT_EQ(ReadAll(dated / "oval.tra"), "plans/oval.tra");
    EXPECT_EQ(messages.Last().text, "Data were saved!");
    // The same second gives the same folder name, which exists by now, so the backup stops instead
    // of mixing two sets.
    EXPECT_FALSE(RunBackup(m_folders, when));
    EXPECT_EQ(messages.Last().text, "Could not create folder (Error 17).");
    EXPECT_EQ(messages.Count(), 5u);
    // Without a plans folder no plan is saved, and nothing is said about it.
    m_folders.plans.clear();
    messages.QueueAnswer(platform::IDYES);
    // One second later the name ends in 10, so the new folder does not collide with the first.
    ASSERT_TRUE(RunBackup(m_folders, when + 1));
    const std::vector<std::string> names = Names(m_root.Path() / "master" / "2024-03-01_14-05-10");
    EXPECT_EQ(std::count(names.begin(), names.end(), "oval.tra"), 0);
    // Nine files less oval.tra and its oval.trs.
    EXPECT_EQ(names.size(), 7u);
}

TEST_F(BackupTest, RestoreAsksForEachOverwriteAndReportsAFailedCopy) {
    const fs::path backup = m_root.Path() / "master" / "saved";
    fs::create_directories(backup);
    // The backup folder is empty, so no overwrite question should come up; the Cancel answer would
    // make the copy fail if one did.
    ASSERT_TRUE(CopyIntoBackup(BackupFileSet(m_folders), backup,
                               [](const fs::path&) { return OverwriteAnswer::Cancel; }));
    // Two copies get new contents, so the checks can tell a restored file from one that was kept.
    Write(backup / "oval.tra", "saved plan");
    Write(backup / "track.ini", "saved settings");
    // Asked for every file that is there already: keep the settings, replace the plan.
    std::vector<std::string> askedFor;
    MessageRecorder messages;
    const auto ask = [&](const fs::path& target) {
        askedFor.push_back(target.filename().string());
        return target.filename() == "oval.tra" ? OverwriteAnswer::Replace : OverwriteAnswer::Keep;
    };
    EXPECT_TRUE(RunRestore(m_folders, backup, ask));
    // Each of the nine files still exists at its target, so each one is asked about.
    EXPECT_EQ(askedFor.size(), 9u);
    EXPECT_EQ(ReadAll(m_root.Path() / "plans" / "oval.tra"), "saved plan");
    // Keep leaves this file alone without ending the restore, which still reports success.
    EXPECT_EQ(ReadAll(m_root.Path() / "data" / "track.ini"), "data/track.ini");
    EXPECT_EQ(messages.Last().text, "Data was restored!");
    // Cancel stops before anything else is copied.
    fs::remove(m_root.Path() / "symbols" / "mine.tre");
    askedFor.clear();
    EXPECT_FALSE(RunRestore(m_folders, backup, [&](const fs::path&) { return OverwriteAnswer::Cancel; }));
    EXPECT_FALSE(fs::exists(m_root.Path() / "symbols" / "mine.tre"));
    // A copy that fails is said, with the file; the old file stays.
    fs::remove(m_root.Path() / "data" / "track.bst");
    // A folder that is not empty stands where the file belongs, so even Replace cannot put the
    // copy there.
    fs::create_directories(m_root.Path() / "data" / "track.bst" / "x");
    messages.Clear();
    EXPECT_FALSE(RunRestore(m_folders, backup, [](const fs::path&) { return OverwriteAnswer::Replace; }));
    // The failure is the only message; no success text may follow it.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Last().text.rfind("The file could not be copied:\n" + (backup / "track.bst").string(), 0),
        0u);
    EXPECT_TRUE(fs::is_directory(m_root.Path() / "data" / "track.bst" / "x"));
    // The overwrite question by message: Yes, No and Cancel.
    const fs::path target = m_root.Path() / "plans" / "oval.tra";
    MessageRecorder answers{platform::IDYES, platform::IDNO, platform::IDCANCEL};
    EXPECT_EQ(AskOverwriteByMessage(target), OverwriteAnswer::Replace);
    EXPECT_EQ(AskOverwriteByMessage(target), OverwriteAnswer::Keep);
    EXPECT_EQ(AskOverwriteByMessage(target), OverwriteAnswer::Cancel);
    EXPECT_EQ(answers.Last().flags & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
}

// Backup, change a setting, restore, start again: the setting of the backup is back.
TEST_F(PlanFileTest, RestoredSettingsSurviveTheExit) {
    for (const char* name : {"plans/oval.tra", "plans/oval.trs", "models/shed.fwk", "docs/eigene.tre"})
        Write(m_root.Path() / name, name);
    // Builds the contents of an own-symbol file with a single symbol of the given name, so two
    // versions differ only in that name.
    const auto ownSymbols = [](const char* name) {
        return "Eigene Symboldatei\n\n" +
               Record(55000, std::string(name) + ",,,A", "0,0,0", name, "L10,#", 0, "");
    };
    // Looks the symbol up in the loaded library, which shows whether a file was really taken in
    // and not just copied.
    const auto hasSymbol = [](CTrackApp& app, const char* name) {
        const CGleisList& list = app.GetGleisList();
        return std::any_of(list.begin(), list.end(),
                           [name](const auto& def) { return def->m_strDesignation == name; });
    };
    Write(m_root.Path() / "docs" / "symbole.tre", ownSymbols("Haus"));
    fs::create_directories(m_root.Path() / "master");
    // Steigung is stored in tenths, so 45 here is read as 4.5.
    Write(Data("track.ini"), "[Settings]\r\nSteigung=45\r\nPfad=" + (m_root.Path() / "plans").string() +
                                 "\r\nPfadFwk=" + (m_root.Path() / "models").string() +
                                 "\r\nSymbolpfad=" + (m_root.Path() / "docs").string() +
                                 "/\r\nPfadSicherung=" + (m_root.Path() / "master").string() + "\r\n");
    auto app = Start();
    // The folder picker answers from the script: first the "..." of the plans folder, then the
    // backup to restore.
    platform::ScriptedRunner picker;
    platform::ScopedModalRunner scope(picker);
    const fs::path dated = m_root.Path() / "master" / "2024-03-01_14-05-09";
    // Both picks are queued in advance and used in order: one in the backup run, the other in the
    // restore run.
    picker.Push({platform::CFolderBrowser::kDialogId,
                 {{platform::CFolderBrowser::kPathControl, (m_root.Path() / "plans").string()}}});
    picker.Push(
        {platform::CFolderBrowser::kDialogId, {{platform::CFolderBrowser::kPathControl, dated.string()}}});
    const std::time_t when = LocalTime(2024, 3, 1, 14, 5, 9);
    bool restore = false;
    // Stands in for the modal dialog in both runs; the restore flag selects which button is
    // pressed.
    app->runDialog = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<CRestoreDlg&>(shown);
        EXPECT_EQ(dialog.windowTitle(), "Restore");
        EXPECT_EQ(dialog.Edit(CRestoreDlg::kMaster)->text().toStdString(),
                  (m_root.Path() / "master").string());
        // A fixed clock makes the name of the dated folder predictable, so it matches the path
        // queued for the picker.
        dialog.now = [when] { return when; };
        if (!restore) {
            // The field is emptied first, so the path found afterwards must come from the folder
            // picker.
            dialog.Edit(CRestoreDlg::kPlans)->clear();
            dialog.Button(CRestoreDlg::kBrowsePlans)->click();
            EXPECT_EQ(dialog.Edit(CRestoreDlg::kPlans)->text().toStdString(),
                      (m_root.Path() / "plans").string());
        }
        dialog.Button(restore ? CRestoreDlg::kRestore : CRestoreDlg::kSave)->click();
        return dialog.result();
    };
    MessageRecorder messages{platform::IDYES};
    // Set in memory only. The command writes the stock before it opens the dialog, which is how
    // the 1 gets into the backup.
    app->m_stock.SetStockByKey("24188", 1, 0.0f);
    Action(*app, ID_FILE_BACKUP)->trigger();
    for (const char* name : {"track.ini", "oval.tra", "oval.trs", "shed.fwk", "eigene.tre"})
        EXPECT_TRUE(fs::exists(dated / name)) << name;
    EXPECT_EQ(messages.Last().text, "Data were saved!");
    EXPECT_TRUE(hasSymbol(*app, "Haus"));
    // The backup holds other own symbols than the planner has now.
    Write(dated / "symbole.tre", ownSymbols("Stall"));

    app->m_settings.Steigung = 7.0f;
    // This 5 is written to the stock file when the command starts; the restore must then replace
    // it with the 1 from the backup.
    app->m_stock.SetStockByKey("24188", 5, 0.0f);
    restore = true;
    for (int i = 0; i < 10; ++i)
        messages.QueueAnswer(platform::IDYES); // every file of the backup is there already
    Action(*app, ID_FILE_BACKUP)->trigger();
    EXPECT_EQ(messages.Last().text, "Data was restored!");
    EXPECT_FLOAT_EQ(app->m_settings.Steigung, 4.5f);
    EXPECT_EQ(app->m_stock.GetStock("24188", nullptr), 1);
    // Both checks are needed: the restored symbol must be loaded, and the one it replaces must be
    // gone.
    EXPECT_TRUE(hasSymbol(*app, "Stall"));
    EXPECT_FALSE(hasSymbol(*app, "Haus"));
    ASSERT_EQ(picker.Records().size(), 2u);
    EXPECT_EQ(picker.Records()[1].shown.at(platform::CFolderBrowser::kTitleControl), "Please select folder:");
    // Each queued pick was used, so neither run skipped its folder dialog.
    EXPECT_TRUE(picker.Exhausted());
    app->ExitInstance();
    // The first application is gone before the second starts, so the settings can pass between
    // them only through the files.
    app.reset();

    auto again = MakeApp();
    ASSERT_TRUE(again->InitInstance());
    // Had the exit written older values over the restored file, this would not be 4.5.
    EXPECT_FLOAT_EQ(again->m_settings.Steigung, 4.5f);
    again->ExitInstance();
}
