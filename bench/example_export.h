// The example plan's 3D export read once, and an OpenGL context to draw it, for the 3D view's
// benchmarks. Needs an X display with GL (run them under xvfb-run).
#pragma once

#include "platform/scene/scene_render.h"
#include "raumblick/scene/raumblick_doc.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace bench {

inline constexpr const char* kExampleExportPath =
    BRAMBEL_DATA_DIR "/../raumblick/scene/testdata/beispiel.tr3";

struct ExampleExport {
    platform::scene::OffscreenRenderer* renderer = nullptr;
    raumblick::CRaumblickDoc* doc = nullptr;
};

// The process's GL renderer, started once; null, with the state told why, without a context.
inline platform::scene::OffscreenRenderer* StartRenderer(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "brambel_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static platform::scene::OffscreenRenderer& renderer = *new platform::scene::OffscreenRenderer;
    static std::string error;
    static const bool started = renderer.Start(error);
    if (!started) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return nullptr;
    }
    return &renderer;
}

// Null members, with the state told why, when no context can be made or the export not read.
// Everything is kept to the end of the process (unloading the GL driver early upsets the leak
// check of the test builds).
inline ExampleExport ReadExampleExport(benchmark::State& state) {
    platform::scene::OffscreenRenderer* renderer = StartRenderer(state);
    if (!renderer)
        return {};
    static raumblick::CRaumblickDoc& doc = *new raumblick::CRaumblickDoc;
    static const bool read = doc.OnOpenDocument(kExampleExportPath, {});
    if (!read) {
        state.SkipWithError("the example export was not read");
        return {};
    }
    return {renderer, &doc};
}

} // namespace bench
