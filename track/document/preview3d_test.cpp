/*
 * Checks the preview's text formats on plain tables and its process handling on real child
 * processes. The fixture writes a small shell script in place of the 3D view; the script logs its
 * arguments and answers through the report file, so the process tests follow the whole path from
 * export to start, answer and end. Each started view must have answered before its log or process
 * is examined, which is why those tests wait for the report right after Start.
 */
#include "platform/base/message_service.h"
#include "track/document/preview3d.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/scoped_track_app.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

TEST(Preview3dArguments, SwitchesDigitAndHost) {
    // The second row reads as 1 (textures), 11, 9 (no focus back), then the host; its top bit is
    // set, so it also shows that the id is printed unsigned. Host 0 must still give eight digits.
    struct Case {
        bool textures, focusBack;
        uint32_t host;
        const char* expected;
    } cases[] = {
        {false, true, 0x1A2B, "-118/00001A2B"},
        {true, false, 0xDEADBEEF, "1119/DEADBEEF"},
        {true, true, 0, "1118/00000000"},
        {false, false, 0x00C00003, "-119/00C00003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preview3dSwitchArgument(c.textures, c.focusBack, c.host), c.expected);
}

TEST(Preview3dData, ModelOrTrackPiece) {
    // The keys sit on both sides of each limit: 999 and 1000, 39999 and 40000, 45999 and 46000.
    // Keys 500 and 42000 are outside the track piece ranges and count only through their model.
    struct Case {
        uint16_t key;
        const char* model;
        bool expected;
    } cases[] = {
        {999, "", false},   {1000, "", true},  {500, "haus.x", true}, {40000, "", false},
        {45999, "", false}, {46000, "", true}, {39999, "", true},     {42000, "signal.x", true},
    };
    for (const Case& c : cases) {
        CGleisDef def(c.key, "A", "", c.model, "G", 1, 100, 0.0f, "", "L50,E", 2, 0, 0, 0, -1);
        EXPECT_EQ(HasPreview3dData(def), c.expected) << c.key << " " << c.model;
    }
}

TEST(Preview3dReport, ReadsOnlyWholeAnswers) {
    struct Case {
        const char* text;
        Preview3dReport::State state;
        uint32_t window;
    } cases[] = {
        {"embedded 0A1B2C3D\n", Preview3dReport::kEmbedded, 0x0A1B2C3D},
        {"embedded deadbeef\r\n", Preview3dReport::kEmbedded, 0xDEADBEEF},
        {"failed\n", Preview3dReport::kFailed, 0},
        {"failed", Preview3dReport::kFailed, 0},
        {"embedded 0A1B2C3\n", Preview3dReport::kNone, 0},
        {"embedded 0A1B2C3G\n", Preview3dReport::kNone, 0},
        {"embedded 0A1B2C3D0\n", Preview3dReport::kNone, 0},
        {"", Preview3dReport::kNone, 0},
        {"faile", Preview3dReport::kNone, 0},
    };
    // The refused texts have seven digits, a G among the digits, nine digits, nothing at all, or a
    // cut word. The window is compared as well, so an answer that is refused must leave it 0.
    for (const Case& c : cases) {
        const Preview3dReport r = ParsePreview3dReport(c.text);
        EXPECT_EQ(r.state, c.state) << c.text;
        EXPECT_EQ(r.window, c.window) << c.text;
    }
    // Formatting must pad the id: 0x00400007 without its leading zeros would have six digits,
    // which the parser refuses.
    for (const Preview3dReport& r : {Preview3dReport{Preview3dReport::kEmbedded, 0x00400007},
                                     Preview3dReport{Preview3dReport::kFailed, 0}}) {
        const Preview3dReport back = ParsePreview3dReport(FormatPreview3dReport(r));
        EXPECT_EQ(back.state, r.state);
        EXPECT_EQ(back.window, r.window);
    }
}

// A stand-in 3D view: records its arguments, answers as embedded with window 0000ABCD, and
// runs until it is ended.
constexpr const char* kStandIn = "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$dir/args.txt\"\n"
                                 "host=${2#*/}\n"
                                 "answer=\"$(dirname \"$1\")/~embed3d_$host.tmp\"\n"
                                 "printf 'embedded 0000ABCD\\n' > \"$answer.part\"\n"
                                 "mv \"$answer.part\" \"$answer\"\n"
                                 "exec sleep 30\n";

class Preview3dProcessTest : public ::testing::Test {
protected:
    // The export path and the program file come from m_app, so they are filled in the body, once
    // the members exist.
    Preview3dProcessTest()
        : def(1001, "Gerade", "G100", "", "G", 1, 100, 0.0f, "Straight\n", "L50,AL50,E", 2, 0, 0, 0, -1) {
        program = m_app.WriteProgramFile("raumblick", kStandIn);
        // The script is started as a program, so it needs the execute right.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        exportPath = m_app.app().GetDataDir() + "track.tr3";
    }
    std::string Args() const {
        std::ifstream in(m_app.ProgramDir() / "args.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits for the stand-in's answer (a hang here fails by the test's timeout).
    Preview3dReport WaitForReport() {
        Preview3dReport r;
        while ((r = preview.PollReport()).state == Preview3dReport::kNone)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return r;
    }
    // Signal 0 delivers nothing and only tests whether the process exists. An ended child that has
    // not been waited for still counts as existing, so a false result also shows that it was
    // reaped.
    static bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

    ScopedTrackApp<CTrackDocApp> m_app;
    CGleisDef def;
    std::filesystem::path program, exportPath;
    // Declared last and so destroyed first, while m_app and the paths still exist.
    CPreview3d preview;
};

TEST_F(Preview3dProcessTest, StartsOnTheOneSymbolExportAndReadsTheAnswer) {
    ASSERT_EQ(preview.Start(def, false, program, exportPath, "-118/00001A2B", 0x1A2B),
              CPreview3d::Result::kStarted);
    const Preview3dReport r = WaitForReport();
    EXPECT_EQ(r.state, Preview3dReport::kEmbedded);
    EXPECT_EQ(r.window, 0xABCDu);
    // The script logs one argument per line: the export path first, then the switches.
    EXPECT_EQ(Args(), exportPath.string() + "\n-118/00001A2B\n");
    EXPECT_TRUE(std::filesystem::file_size(exportPath) > 0);
    // The answer is read once and its file goes.
    EXPECT_FALSE(std::filesystem::exists(Preview3dReportPath(exportPath, 0x1A2B)));
    EXPECT_TRUE(preview.Running());
    preview.Close();
    EXPECT_FALSE(preview.Running());
    EXPECT_EQ(preview.Report().state, Preview3dReport::kNone);
}

TEST_F(Preview3dProcessTest, RestartEndsTheOldViewFirst) {
    // The script takes the host from the text after the slash, while the planner looks for the
    // file of the number passed last. Both must name the same window, here 00000010 and 0x10, or
    // the wait does not end.
    ASSERT_EQ(preview.Start(def, false, program, exportPath, "1119/00000010", 0x10),
              CPreview3d::Result::kStarted);
    WaitForReport();
    for (int i = 0; i < 3; ++i) {
        const int old = preview.ProcessId();
        ASSERT_TRUE(Alive(old));
        ASSERT_EQ(preview.Start(def, false, program, exportPath, "1119/00000010", 0x10),
                  CPreview3d::Result::kStarted);
        // Tested straight after Start returns, without waiting: the old view must be gone by then.
        EXPECT_FALSE(Alive(old)) << i;
        EXPECT_NE(preview.ProcessId(), old);
        WaitForReport();
    }
    const std::string args = Args();
    // The log is appended to, so four starts with two arguments each give 8 lines.
    EXPECT_EQ(std::count(args.begin(), args.end(), '\n'), 8);
    const int last = preview.ProcessId();
    preview.Close();
    EXPECT_FALSE(preview.Running());
    EXPECT_FALSE(Alive(last));
}

// A view that ignores the request to end is killed after a second, so closing never hangs.
TEST_F(Preview3dProcessTest, AViewThatIgnoresTheEndIsKilled) {
    std::string stubborn = kStandIn;
    // 13 is the length of "exec sleep 30". The loop stays in the shell, because an exec would
    // replace the process whose id is checked below.
    stubborn.replace(stubborn.find("exec sleep 30"), 13, "trap '' TERM\nwhile :; do sleep 1; done");
    program = m_app.WriteProgramFile("raumblick", stubborn);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ASSERT_EQ(preview.Start(def, false, program, exportPath, "1119/00000011", 0x11),
              CPreview3d::Result::kStarted);
    WaitForReport();
    const int pid = preview.ProcessId();
    preview.Close(); // waiting without end would hang here until the test's timeout
    EXPECT_FALSE(Alive(pid));
    EXPECT_FALSE(preview.Running());
}

TEST_F(Preview3dProcessTest, MissingProgramAndUnwritableExport) {
    EXPECT_EQ(preview.Start(def, false, m_app.ProgramDir() / "none", exportPath, "-119/00000001", 1),
              CPreview3d::Result::kNotStarted);
    EXPECT_FALSE(preview.Running());
    // Created after the first Start, so that it counts only what the failed export reports.
    platform::MessageRecorder messages;
    EXPECT_EQ(
        preview.Start(def, false, program, m_app.DataDir() / "no" / "such" / "track.tr3", "-119/00000001", 1),
        CPreview3d::Result::kNoExport);
    // Neither call may have run the script: the first named another program, the second stopped at
    // the export.
    EXPECT_FALSE(std::filesystem::exists(m_app.ProgramDir() / "args.txt"));
    EXPECT_EQ(messages.Count(), 1u); // the writer's own report
}

} // namespace
