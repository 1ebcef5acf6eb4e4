// The main() of the editor's tests: one QApplication for all of them, on the offscreen platform.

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
