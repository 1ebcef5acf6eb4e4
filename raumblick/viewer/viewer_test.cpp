/*
 * Tests the viewer's start at three depths: the command line and title parsers by tables of cases,
 * PrepareViewer and ViewerWindow inside the test process, and the built program as a child process
 * judged by its exit code and output. Exports are composed in memory by the test helpers and
 * written to temporary folders, so the cases share no files with each other. Tests that build a
 * window create their own QApplication first, because widgets cannot exist without one. The child
 * process tests need none, since QProcess is waited for synchronously.
 */
#include "platform/base/archive.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/viewer/about_dialog.h"
#include "raumblick/viewer/raumblick_view.h"
#include "raumblick/viewer/viewer_command_line.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace raumblick {
namespace {

TEST(ViewerCommandLine, ReadsTheSwitchesTheDigitAndTheWindow) {
    // The switches go by position: textures, no menu, picture build, then the mode digit, and only
    // a '1' turns one of the first three on. "1-12/00A1B2C3" therefore gives textures on, menu
    // kept, picture build on, mode 2 and window 0x00A1B2C3. The window needs eight hex digits of
    // either case: "12" and "0000002G" give none, yet the switches before the slash still count.
    const struct {
        std::vector<std::string> args;
        bool textures, noMenu, pictureBuild;
        int digit;
        std::optional<uint32_t> window;
    } cases[] = {
        {{"p", "1-12/00A1B2C3"}, true, false, true, 2, 0x00A1B2C3u},
        {{"p", "1113/FFFFFFFF"}, true, true, true, 3, 0xFFFFFFFFu},
        {{"p", "---0/0000abcd"}, false, false, false, 0, 0xABCDu},
        {{"p", "x0-7/00000001"}, false, false, false, 0, 1u}, // 7 is no mode: 0
        {{"p", "1-1X/00000001"}, true, false, true, 0, 1u},
        {{"p", "-1-9/0000002A"}, false, true, false, 9, 0x2Au},
        {{"p", "1-11/12"}, true, false, true, 1, std::nullopt},
        {{"p", "1-11/0000002G"}, true, false, true, 1, std::nullopt},
        {{"p", "1-11"}, true, false, true, 1, std::nullopt},
        {{"p"}, false, false, false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // The last argument labels a failure, which tells the rows apart because the first one is
        // "p" in all of them.
        SCOPED_TRACE(c.args.back());
        const std::optional<ViewerCommandLine> line = ParseViewerCommandLine(c.args);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->exportPath, "p");
        EXPECT_EQ(line->textures, c.textures);
        EXPECT_EQ(line->noMenu, c.noMenu);
        EXPECT_EQ(line->pictureBuild, c.pictureBuild);
        EXPECT_EQ(line->modeDigit, c.digit);
        EXPECT_EQ(line->hostWindow, c.window);
    }
    // A missing or empty path is the refusal case. It stays outside the table, whose loop demands
    // a result and calls back() on the arguments, which an empty list does not allow.
    EXPECT_FALSE(ParseViewerCommandLine({}));
    EXPECT_FALSE(ParseViewerCommandLine({""}));
}

TEST(ViewerCommandLine, EmbedsOnlyWithAHostWindowAndTakesTheOneTextForm) {
    // Embedding needs both mode 8 or 9 and a window other than 0: "1-19/0000002A" embeds,
    // "1-19/00000000" does not. Mode 8 alone makes DialogHost true, even without a window. Modes 2
    // and 3 show up as the texture set, while 8 and 9 leave it at 0. The later rows pass path and
    // switches as one text with the path in quotes; an unclosed quote takes the rest as the path.
    const struct {
        std::vector<std::string> args;
        const char* path;
        bool textures, noMenu, embedded, dialogHost;
        int textureSet;
    } cases[] = {
        {{"p", "1-19/0000002A"}, "p", true, false, true, false, 0},
        {{"p", "---8"}, "p", false, false, false, true, 0}, // no window: a window of its own
        {{"p", "1-18/0000002A"}, "p", true, false, true, true, 0},
        {{"p", "1-19/00000000"}, "p", true, false, false, false, 0}, // window 0 is none
        {{"p", "11-2/0000002A"}, "p", true, true, false, false, 2},
        {{"\"C:\\Pl ne\\track.tr3\" 1-19/0000002A"}, "C:\\Pl ne\\track.tr3", true, false, true, false, 0},
        {{"\"/tmp/a b.tr3\" -1-3/00000001"}, "/tmp/a b.tr3", false, true, false, false, 3},
        {{"\"/tmp/a b.tr3\""}, "/tmp/a b.tr3", false, false, false, false, 0},
        {{"\"/tmp/unclosed"}, "/tmp/unclosed", false, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::optional<ViewerCommandLine> line = ParseViewerCommandLine(c.args);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->exportPath, c.path);
        EXPECT_EQ(line->textures, c.textures);
        EXPECT_EQ(line->noMenu, c.noMenu);
        EXPECT_EQ(line->Embedded(), c.embedded);
        EXPECT_EQ(line->DialogHost(), c.dialogHost);
        EXPECT_EQ(line->TextureSet(), c.textureSet);
    }
    // Quotes around nothing count as a missing path, even when valid switches follow.
    EXPECT_FALSE(ParseViewerCommandLine({"\"\" 1-10/00000001"}));
}

TEST(ViewerCommandLine, FindsThePlanNameInTheWindowTitle) {
    // The name starts after the first " - ", so later ones belong to it: "Plan - Ost.tra*" stays
    // whole and keeps its asterisk. Brackets are added unless the rest already starts and ends
    // with them, which is why "[a] - [b]" is left alone. A title without the separator gives an
    // empty name, and ChoosePlanName then uses the export's path.
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Brambel - [Bahnhof.tra]", "[Bahnhof.tra]"},
        {"Brambel - Bahnhof.tra", "[Bahnhof.tra]"},
        {"Brambel - Plan - Ost.tra*", "[Plan - Ost.tra*]"},
        {"Brambel - [a] - [b]", "[a] - [b]"},
        {"Brambel", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanNameFromTitle(c.title), c.name) << c.title;
}

TEST(ViewerStart, TakesThePlanNameFromTheHostWindowElseFromTheExport) {
    ViewerCommandLine line;
    Tr3Header header;
    header.planPath = "C:\\Pl\xE4ne\\Ost.tra"; // cp1252
    // Answers for window 0x2A alone, so the three checks below cover no host window, a readable
    // title and a window whose title cannot be read. In the first and last the header's byte E4
    // must come back as the UTF-8 pair C3 A4.
    const TitleReader titled = [](uint32_t id) -> std::optional<std::string> {
        if (id == 0x2A)
            return "Brambel - [Ost.tra]";
        return std::nullopt;
    };
    EXPECT_EQ(ChoosePlanName(line, header, titled), "C:\\Pl\xC3\xA4ne\\Ost.tra");
    line.hostWindow = 0x2A;
    EXPECT_EQ(ChoosePlanName(line, header, titled), "[Ost.tra]");
    line.hostWindow = 0x2B;
    EXPECT_EQ(ChoosePlanName(line, header, titled), "C:\\Pl\xC3\xA4ne\\Ost.tra");
}

// An export path with quotes, spaces and letters outside cp1252, written by the test.
struct ExportFolder {
    // Must stay declared before path, whose initializer reads it; members are initialized in the
    // order of their declaration.
    platform::TestFolder folder;
    // Joining an empty name to the folder leaves a trailing separator, so the file name can be
    // appended as plain UTF-8 bytes.
    std::string path = (folder.Path() / "").string() + "Plan \"Ost\" \xC3\x84rger \xE6\x97\xA5.tr3";

    void Write(const std::vector<uint8_t>& bytes) const {
        // The char8_t cast makes the path constructor read the bytes as UTF-8 instead of the
        // platform's narrow encoding, which could spoil the two names' non-ASCII letters.
        std::ofstream out(std::filesystem::path(reinterpret_cast<const char8_t*>(path.c_str())),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST(ViewerStart, ShowsThePlanOfAGoodExport) {
    ExportFolder e;
    e.Write(test::MakeTr3("C:\\Plaene\\Ost.tra", test::StraightRecords()));
    std::string error;
    // The null title reader is allowed, and window 0 would give it nothing to read, so the plan
    // name has to come from the header.
    const std::optional<ViewerStart> start = PrepareViewer({e.path, "1-10/00000000"}, nullptr, error);
    ASSERT_TRUE(start) << error;
    EXPECT_EQ(start->line.exportPath, e.path);
    EXPECT_EQ(start->summary.records, 5u);
    ASSERT_TRUE(start->doc);
    EXPECT_EQ(start->doc->m_planPath, "C:\\Plaene\\Ost.tra");
    EXPECT_EQ(start->doc->m_joints.size(), 2u);
    EXPECT_EQ(start->planName, "C:\\Plaene\\Ost.tra");

    // QApplication keeps references to argc and argv, so both are locals that outlive it. Being
    // declared before the window, it is also destroyed after it.
    int argc = 1;
    char name[] = "raumblick_viewer_test";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    const SceneTextures textures = LoadSceneTextures(BRAMBEL_DATA_DIR, 0, true);
    ViewerWindow window(*start, ViewerSettings{}, e.folder.Path() / "raumblick.ini", textures);
    EXPECT_EQ(window.windowTitle(), "Raumblick - C:\\Plaene\\Ost.tra");
    ASSERT_NE(window.View(), nullptr);
    EXPECT_EQ(window.SceneView(), window.View()); // the 3D view fills the view area
    // The same loaded set is summarized twice: the flag decides between the count and "off",
    // whatever was read.
    EXPECT_EQ(TextureSummary(textures, true, 39), "Scene textures: 39 of 39 read");
    EXPECT_EQ(TextureSummary(textures, false, 39), "Scene textures: off");
}

TEST(ViewerWindow, ReadsTheSettingsAtTheStartAndWritesThemWhenItCloses) {
    platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / "raumblick.ini";
    // Three kinds of stored value: a scale of 4, which selects the first entry, an empty colour,
    // which falls back to the default, and a frame rate the test never touches, which must survive
    // the rewrite.
    std::ofstream(file, std::ios::binary) << "[Settings]\r\nMasstab=4\r\nColHintergrund=\r\nSimFps=99\r\n";
    int argc = 1;
    char name[] = "raumblick_viewer_test";
    char* argv[] = {name, nullptr};
    QApplication qt(argc, argv);
    // A default ViewerStart has a null doc, so the window is also shown to work without an export.
    ViewerStart start;
    std::string error;
    ViewerWindow window(start, LoadViewerSettings(file, error), file, SceneTextures{});
    EXPECT_EQ(error, "");
    // The empty colour is the default one, which the view clears to.
    EXPECT_EQ(window.View()->Scene().GetBackground(),
              (std::array<float, 3>{187 / 255.0f, 241 / 255.0f, 245 / 255.0f}));
    ASSERT_EQ(window.ScaleActions().size(), 5u);
    EXPECT_EQ(window.ScaleActions()[0]->text(), "Scale 1:&1");
    EXPECT_TRUE(window.ScaleActions()[0]->isChecked()); // the stored 4 reads as 1:1
    // The fifth entry stores 5, a value different from the 4 in the file, so the text read back
    // below can only come from the window's own write.
    window.ScaleActions()[4]->trigger();
    EXPECT_EQ(window.Settings().Masstab, 5);
    EXPECT_TRUE(window.ScaleActions()[4]->isChecked());
    EXPECT_FALSE(window.ScaleActions()[0]->isChecked());
    EXPECT_EQ(window.AboutAction()->text(), "Inf&o about 3D-view...");
    const std::unique_ptr<QDialog> about = MakeAboutDialog(&window);
    EXPECT_EQ(about->windowTitle(), "Info about 3D-view");
    EXPECT_NE(about->findChild<QLabel*>("version")->text().indexOf("Version " BRAMBEL_VERSION), -1);
    ASSERT_NE(about->findChild<QDialogButtonBox*>(), nullptr);
    about->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(about->result(), QDialog::Accepted);
    // Closing is what writes the settings, so the file is read only after this.
    window.close();
    const std::string text = platform::ReadFile(file).value_or("");
    EXPECT_NE(text.find("\r\nMasstab=5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nSimFps=99\r\n"), std::string::npos) << text; // kept as read
    // The colour that was empty is written out as a number with red in the lowest byte: 187 + 241
    // * 256 + 245 * 65536 = 16118203, the same three values the background check uses.
    EXPECT_NE(text.find("\r\nColHintergrund=16118203\r\n"), std::string::npos) << text;

    // A settings file that cannot be read gives the defaults and is never overwritten.
    const std::filesystem::path bad = folder.Path() / "folder.ini";
    // A folder under the settings file's name can be neither read nor replaced as a file, which
    // makes both directions fail without relying on access rights.
    std::filesystem::create_directory(bad);
    EXPECT_EQ(LoadViewerSettings(bad, error), ViewerSettings{});
    EXPECT_NE(error, "");
    // Has to exist before the window closes, since the failed save is reported during close().
    platform::MessageRecorder messages;
    ViewerWindow unsaved(start, ViewerSettings{}, bad, SceneTextures{});
    unsaved.close();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(bad));
}

// The program itself, started with an argument list: what it says and its exit code.
TEST(ViewerProgram, ChecksAGoodExportWhosePathArrivesAsOneArgument) {
    ExportFolder e;
    e.Write(test::MakeTr3("C:\\Pl\xE4ne\\Ost.tra", test::StraightRecords()));
    QProcess p;
    // QProcess hands over a list without a shell in between, so the spaces and quotes in the path
    // reach the program unchanged as a single argument.
    p.start(RAUMBLICK_PROGRAM, {"--check", QString::fromStdString(e.path), "1-10/00000000"});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), "C:\\Pl\xC3\xA4ne\\Ost.tra\n5 records\n");
}

TEST(ViewerProgram, OpensItsFrameForAGoodExport) {
    ExportFolder e;
    e.Write(test::MakeTr3("C:\\Pl\xE4ne\\Ost.tra", test::StraightRecords()));
    platform::TestFolder data;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // waitForFinished(-1) has no time limit, so the program must end by itself; this variable asks
    // it to. The settings folder is redirected as well, to keep the run away from the user's own
    // settings.
    env.insert("BRAMBEL_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("BRAMBEL_SETTINGS_DIR", QString::fromStdString(data.Path().string()));
    p.setProcessEnvironment(env);
    p.start(RAUMBLICK_PROGRAM, {QString::fromStdString(e.path), "1-10/00000000"});
    ASSERT_TRUE(p.waitForFinished(-1));
    // Checked apart from the exit code, because the code means nothing after a crash.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

TEST(ViewerProgram, DumpsTheTerrainGridOfAnExportAlikeOnEveryRun) {
    // Plan box 1000 x 500, size 1, detail 2; the straight lies on row 47 from column 12 to 30.
    for (int mode : {2, 0}) {
        test::Tr3TestHeader h;
        h.landscapeMode = mode; // 2: the lines alone, 0: the landscape filled around them
        ExportFolder e;
        e.Write(test::MakeTr3(h, test::StraightRecords(40)));
        std::string first;
        for (int run = 0; run < 2; ++run) {
            QProcess p;
            p.start(RAUMBLICK_PROGRAM, {"--dump-grid", QString::fromStdString(e.path)});
            ASSERT_TRUE(p.waitForFinished(-1));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            const std::string out = p.readAllStandardOutput().toStdString();
            std::vector<std::string> lines;
            // Splits at line feeds without adding an empty line for the final one, which would
            // upset the count below. If the last line has no line feed, substr clamps the
            // oversized length to the end of the text.
            for (std::size_t at = 0; at < out.size();) {
                const std::size_t end = out.find('\n', at);
                lines.push_back(out.substr(at, end - at));
                at = end == std::string::npos ? out.size() : end + 1;
            }
            // One size line, 55 grid rows and the checksum make 57, so grid row r is lines[1 + r]
            // and the checksum is lines[56].
            ASSERT_EQ(lines.size(), 57u) << mode;
            EXPECT_EQ(lines[0], "105 x 55");
            EXPECT_EQ(lines[56].substr(0, 9), "checksum ");
            std::vector<std::string> row;
            std::istringstream cells(lines[1 + 47]);
            for (std::string cell; cells >> cell;)
                row.push_back(cell);
            ASSERT_EQ(row.size(), 105u);
            // The cells under the straight carry the 40 given to StraightRecords, in both modes.
            for (int c = 12; c <= 30; ++c)
                EXPECT_EQ(row[static_cast<std::size_t>(c)], "40.00") << mode << " column " << c;
            // Column 5 lies off the track. It must read -800.00 with the lines alone and anything
            // else once the landscape is filled, so one comparison of two truth values serves both
            // modes.
            EXPECT_EQ(row[5] == "-800.00", mode == 2) << row[5];
            // The second run is a new process and must repeat the first one's whole output,
            // checksum included.
            if (run == 0)
                first = out;
            else
                EXPECT_EQ(out, first) << mode;
        }
    }
    ExportFolder e;
    e.Write(std::vector<uint8_t>(300, 0x5A));
    QProcess p;
    p.start(RAUMBLICK_PROGRAM, {"--dump-grid", QString::fromStdString(e.path)});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_NE(p.readAllStandardError().toStdString().find("not a 3D export"), std::string::npos);
}

TEST(ViewerProgram, RefusesAnUnreadableExportWithAMessageAndNoWindow) {
    ExportFolder e;
    const std::vector<uint8_t> whole = test::MakeTr3("plan.tra", test::StraightRecords());
    // Each case pairs a broken file with the reason the program must print. The missing file's
    // German text is split into two literals because a hex escape runs on over hex digits: without
    // the break the "f" of "ffnet" would be taken into \xB6.
    const struct {
        const char* name;
        std::optional<std::vector<uint8_t>> bytes; // none: no file
        std::string says;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(whole.begin(), whole.end() - 10),
         "cannot be read: it ends too early"},
        {"garbage", std::vector<uint8_t>(300, 0x5A), "this symbol has no 3D data"},
        {"missing", std::nullopt,
         "Datei kann nicht ge\xC3\xB6"
         "ffnet werden !"},
        {"unknown record", test::MakeTr3("plan.tra", {0x42}), "unknown kind 0x42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is shared by all cases, so the previous file goes first; otherwise "missing"
        // would find the garbage. Removing a file that is not there is no error.
        std::filesystem::remove(std::filesystem::path(reinterpret_cast<const char8_t*>(e.path.c_str())));
        if (c.bytes)
            e.Write(*c.bytes);
        QProcess p;
        p.start(RAUMBLICK_PROGRAM, {QString::fromStdString(e.path), "1-10/00000000"});
        ASSERT_TRUE(p.waitForFinished(-1));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        const std::string err = p.readAllStandardError().toStdString();
        // This is PrepareViewer's error line behind the program's name. The specific reason is
        // looked for separately, as the line itself does not contain it.
        EXPECT_NE(err.find("raumblick: the 3D export \"" + e.path + "\" was not opened"), std::string::npos)
            << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // With no arguments the parser returns nothing, so the program ends with the usage text before
    // it looks for a file.
    QProcess p;
    p.start(RAUMBLICK_PROGRAM, {});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_NE(p.readAllStandardError().toStdString().find("usage"), std::string::npos);
}

// ".tr3" files open in the 3D view through the desktop entry and the file type shipped in data/,
// which the desktop installs once (the program registers nothing at its start).
TEST(ViewerProgram, ShipsItsDesktopEntryAndTheFileTypeItOpens) {
    // A file that cannot be read becomes an empty text, so every search below fails and names the
    // part it wanted.
    const std::string entry = platform::ReadFile(BRAMBEL_DATA_DIR "/raumblick.desktop").value_or("");
    const std::string type = platform::ReadFile(BRAMBEL_DATA_DIR "/raumblick-tr3.xml").value_or("");
    // The line feeds on both sides pin whole lines, so a longer value would not pass. The type
    // named here must equal the one the XML file defines, or the desktop would not connect ".tr3"
    // files with the program.
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nExec=raumblick %f\n",
                             "\nMimeType=application/x-raumblick-tr3;\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    for (const char* part : {"<mime-type type=\"application/x-raumblick-tr3\">", "<glob pattern=\"*.tr3\"/>"})
        EXPECT_NE(type.find(part), std::string::npos) << part;
}

// ---- placed objects ----
TEST(ViewerStart, TheReadTakesTheProgramFolderAndTheSceneSettings) {
    ViewerSettings settings;
    // Only one of the two settings is raised at first, which shows that ribs and backdrops do not
    // share a flag.
    settings.SpantenTrans = 1;
    const SceneTextures textures;
    const LoadOptions options = ProgramLoadOptions(settings, &textures);
    EXPECT_EQ(options.programFolder, platform::ProgramFolder().string());
    // Compares addresses: the options point at the caller's textures, which therefore have to
    // outlive them.
    EXPECT_EQ(options.textures, &textures);
    EXPECT_TRUE(options.ribsTranslucent);
    EXPECT_FALSE(options.backdropsTranslucent);
    EXPECT_GE(options.textureLimit, 256);
    settings.KulissenTrans = 1;
    EXPECT_TRUE(ProgramLoadOptions(settings, nullptr).backdropsTranslucent);
}

TEST(ViewerProgram, ShowsABackdropWhosePictureLiesBesideThePlan) {
    platform::TestFolder folder;
    platform::Dib picture(32, 8, 24);
    // Saved as "Berg.bmp" while the record asks for "C:\Kulissen\berg.bmp". The picture can only
    // be found by its bare file name, ignoring case, in the folder of the plan path that the
    // export carries.
    ASSERT_EQ(platform::PictureWriteBmp(folder.Path() / "Berg.bmp", picture), "");
    platform::ArchiveWriter w;
    // Builds the backdrop's record by hand. The order and width of these writes are the file
    // format, so none can be moved or dropped.
    w.WriteByte(0x0C);
    for (int32_t v : {0, 100, 0, 0, 400, 400})
        w.WriteInt(v);
    w.WriteString("C:\\Kulissen\\berg.bmp");
    w.WriteByte(0);
    w.WriteInt(0);
    w.WriteInt(0);
    std::vector<uint8_t> records = test::StraightRecords();
    records.insert(records.end(), w.Bytes().begin(), w.Bytes().end());
    const std::string exportPath = (folder.Path() / "plan.tr3").string();
    const std::vector<uint8_t> bytes = test::MakeTr3((folder.Path() / "plan.tra").string(), records);
    test::WriteBytesFile(exportPath, bytes);
    QProcess p;
    p.start(RAUMBLICK_PROGRAM, {"--dump-nodes", QString::fromStdString(exportPath)});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const std::string nodes = p.readAllStandardOutput().toStdString();
    std::size_t tetragons = 0;
    // Counts the nodes by their label in the dump; going on from at + 1 ends the loop once no
    // further label follows.
    for (std::size_t at = nodes.find("tetragon "); at != std::string::npos;
         at = nodes.find("tetragon ", at + 1))
        ++tetragons;
    EXPECT_EQ(tetragons, 2u); // the picture and its back
    EXPECT_NE(nodes.find("group tag=1099"), std::string::npos);
}

} // namespace
} // namespace raumblick
