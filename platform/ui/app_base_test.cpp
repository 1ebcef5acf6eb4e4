#include "platform/ui/app_base.h"

#include <QApplication>
#include <QTimer>
#include <clocale>
#include <cstdio>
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

TEST(AppBase, NumbersAreCNotationAfterTheApplicationStarts) {
    std::setlocale(LC_NUMERIC, "");
    RestoreNumericLocale();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    EXPECT_STREQ(buf, "2.5");
}

} // namespace
} // namespace platform
