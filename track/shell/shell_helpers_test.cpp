#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/base/test_folder.h"
#include "track/library/string_ids.h"
#include "track/shell/shell_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(ShellOpen, MissingFilesAndFailedStartsAreReported) {
    platform::ScopedStringTable strings(TrackStringTable());
    platform::TestFolder folder;
    const std::string existing = (folder.Path() / "plan.pdf").string();
    std::ofstream(existing) << "x";
    struct Case {
        std::string target;
        bool desktopOk;
        bool result;
        unsigned message; // 0: none
        std::string opened;
    };
    const Case cases[] = {
        {existing, true, true, 0, existing},
        {existing, false, false, IDS_NO_APPLICATION, existing},
        {(folder.Path() / "missing.pdf").string(), true, false, IDS_LINK_NOT_FOUND, ""},
        {"www.example.org/plan", true, false, IDS_LINK_NOT_FOUND, ""}, // no scheme: taken as a file
        {"http://www.example.org/plan", true, true, 0, "http://www.example.org/plan"},
        {"http://www.example.org/plan", false, false, IDS_NO_APPLICATION, "http://www.example.org/plan"},
        {"", true, false, IDS_LINK_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        platform::MessageRecorder messages;
        std::string opened;
        const bool ok = ShellOpen(c.target, [&](const std::string& t) {
            opened = t;
            return c.desktopOk;
        });
        EXPECT_EQ(ok, c.result) << c.target;
        EXPECT_EQ(opened, c.opened) << c.target;
        ASSERT_EQ(messages.Count(), c.message ? 1u : 0u) << c.target;
        if (c.message) {
            EXPECT_EQ(messages.Last().text, platform::LoadString(c.message));
            EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
        }
    }
}

TEST(ScaleForDpi, ScalesByTheScreensPixelsPerInch) {
    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    EXPECT_EQ(ScaleForDpi(96), dpi);
    EXPECT_EQ(ScaleForDpi(10), 10 * dpi / 96); // integer division
    EXPECT_EQ(ScaleForDpi(0), 0);
}

TEST(HasMiddleButton, FromTheReportedButtonCount) {
    struct Case {
        int buttons;
        bool middle;
    };
    // Wheel steps count as buttons: a three-button wheel mouse reports 7 or more.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}, Case{7, true}})
        EXPECT_EQ(HasMiddleButton(c.buttons), c.middle) << c.buttons;
}

} // namespace

TEST(DisplayProblem, OneLineWhenThereIsNoDisplayToConnectTo) {
    struct Case {
        const char* qpa;
        const char* display;
        bool problem;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},    {nullptr, "", true},  {"xcb", nullptr, true},
        {nullptr, ":0", false},      {"xcb", ":1", false}, {"offscreen", nullptr, false},
        {"wayland", nullptr, false}, {"", nullptr, true},
    };
    for (const Case& c : cases) {
        const std::string text = DisplayProblem(c.qpa, c.display);
        EXPECT_EQ(!text.empty(), c.problem) << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-");
        if (!text.empty()) {
            EXPECT_EQ(text.find('\n'), std::string::npos);
            EXPECT_NE(text.find("X11 or XWayland"), std::string::npos);
            EXPECT_NE(text.find("xvfb-run tools/run.sh"), std::string::npos);
        }
    }
    // The window system's own words for an unreachable display get the same line; others none.
    EXPECT_EQ(DisplayProblemOfQtMessage("qt.qpa.xcb: could not connect to display :7"),
              DisplayProblem(nullptr, nullptr));
    EXPECT_EQ(DisplayProblemOfQtMessage("This application failed to start because no Qt platform plugin "
                                        "could be initialized."),
              DisplayProblem(nullptr, nullptr));
    EXPECT_EQ(DisplayProblemOfQtMessage("QPainter::begin: Paint device returned engine == 0"), "");
}
