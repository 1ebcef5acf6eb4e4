// The main() of test programs that need a QApplication (widgets, timers, message boxes). It
// runs on the offscreen platform, so no display is needed.

#include "platform/ui/app_base.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::RestoreNumericLocale();
    return RUN_ALL_TESTS();
}
