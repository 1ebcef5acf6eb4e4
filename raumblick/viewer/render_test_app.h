#pragma once
// The GUI application the render tests of one binary share: made by the first test that asks,
// kept to the end (destroying it would unload the GL driver before the leak check).

#include "platform/scene/scene_render.h"

#include <QGuiApplication>
#include <string>

namespace raumblick::test {

inline bool StartGl(std::string& reason) {
    static int argc = 1;
    static char name[] = "raumblick_render_test";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
    return platform::scene::CanCreateGlContext(reason);
}

} // namespace raumblick::test
