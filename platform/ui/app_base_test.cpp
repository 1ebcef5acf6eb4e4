#include "platform/ui/app_base.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace platform {
namespace {

class ProbeApp : public AppBase {
public:
    bool startOk = true;
    int stepsWanted = 0;
    std::vector<int> idleCounts;
    bool exited = false;
    bool InitInstance() override {
        if (startOk)
            QTimer::singleShot(0, [] { QApplication::exit(3); });
        return startOk;
    }
    int ExitInstance() override {
        exited = true;
        return startOk ? m_exitCode * 10 : 1;
    }
    bool OnIdle(int count) override {
        idleCounts.push_back(count);
        AppBase::OnIdle(count);
        return count + 1 < stepsWanted;
    }
};

TEST(AppBase, AFailedStartStillRunsExitInstance) {
    ProbeApp app;
    app.startOk = false;
    EXPECT_EQ(app.Run(), 1);
    EXPECT_TRUE(app.exited);
}

TEST(AppBase, RunPassesTheLoopResultToExitInstance) {
    ProbeApp app;
    app.stepsWanted = 1;
    EXPECT_EQ(app.Run(), 30);
    EXPECT_TRUE(app.exited);
    // The loop ran at least one idle pass before it ended.
    EXPECT_FALSE(app.idleCounts.empty());
}

TEST(AppBase, IdlePassRunsUntilAStepSaysDone) {
    ProbeApp app;
    app.stepsWanted = 3;
    app.RunIdle();
    EXPECT_EQ(app.idleCounts, (std::vector<int>{0, 1, 2}));
    app.stepsWanted = 1000; // a step that always wants more is cut off
    app.idleCounts.clear();
    app.RunIdle();
    EXPECT_EQ(app.idleCounts.size(), 16u);
}

TEST(AppBase, TimersRunInTheMessageLoop) {
    // A real timer, not Fire(): the loop delivers it and its handler ends the loop.
    struct TimerApp : AppBase {
        std::vector<unsigned> fired;
        bool InitInstance() override {
            Timers().Set(7, 1, [this](unsigned id) {
                fired.push_back(id);
                Timers().Kill(id);
                QApplication::exit(0);
            });
            return true;
        }
    } app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.fired, (std::vector<unsigned>{7}));
}

// Runs the message loop for `ms` milliseconds; each idle pass first does `step`.
struct LoopApp : AppBase {
    int passes = 0;
    int ms = 100;
    std::function<void(int pass)> step;
    bool InitInstance() override {
        QTimer::singleShot(ms, [] { QApplication::exit(0); });
        return true;
    }
    bool OnIdle(int count) override {
        if (count == 0 && step)
            step(passes++);
        return false;
    }
};

TEST(AppBase, WhatAnIdlePassCausesItselfDoesNotStartAnother) {
    // Repaints and title changes that the pass makes would wake the loop for a pass again and
    // again, keeping the processor busy while the program only waits.
    QWidget window;
    LoopApp app;
    app.step = [&](int pass) {
        window.setWindowModified(pass % 2 != 0);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::UpdateRequest));
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_GE(app.passes, 1);
    EXPECT_LE(app.passes, 4);
}

TEST(AppBase, AnEventThatArrivesAfterThePassStartsAnother) {
    QObject receiver;
    LoopApp app;
    app.step = [&](int pass) {
        if (pass < 3)
            QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_GE(app.passes, 4);
    EXPECT_LE(app.passes, 6);
}

TEST(AppBase, NumbersAreCNotationAfterTheApplicationStarts) {
    std::setlocale(LC_NUMERIC, "");
    RestoreNumericLocale();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    EXPECT_STREQ(buf, "2.5");
}

} // namespace
} // namespace platform
