#pragma once
// For the viewer's widget tests: a QApplication for the scope of one test.

#include <QApplication>

namespace raumblick::test {

struct QtApp {
    int argc = 1;
    char name[16] = "raumblick_test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

} // namespace raumblick::test
