// Drawing a scene of 100,000 triangles in 2,000 face-set nodes, each in its own transform, into
// a 1280 x 800 picture off screen. Needs an X display with GL (run it under xvfb-run); without
// one the benchmark says so and skips.

#include "platform/scene/scene_flags.h"
#include "platform/scene/scene_graph.h"
#include "platform/scene/scene_render.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

using namespace platform::scene;

constexpr int kNodes = 2000, kTrianglesPerNode = 50;

// A fan of 50 triangles per node, the nodes on a 50 x 40 grid.
Scene GridScene() {
    Scene scene;
    scene.Background(0.9f, 0.9f, 0.95f);
    scene.LookAt({0, 800, 1200}, {0, -800, -1200}, {0, 1, 0});
    scene.ProjectionMode(45, 1, 10000);
    std::vector<Vec3> points{{0, 0, 0}};
    for (int i = 0; i <= kTrianglesPerNode; ++i) {
        const float angle = 6.2831853f * i / kTrianglesPerNode;
        points.push_back({10 * std::cos(angle), 2 * std::sin(3 * angle), 10 * std::sin(angle)});
    }
    std::vector<int32_t> indices;
    for (int i = 1; i <= kTrianglesPerNode; ++i)
        indices.insert(indices.end(), {0, i + 1, i, -1});
    for (int n = 0; n < kNodes; ++n) {
        scene.PushMatrix();
        scene.Translate(0, static_cast<float>(n % 50) * 25 - 612, 0, static_cast<float>(n / 50) * 25 - 500);
        scene.ColorRGB(0, (n % 7) / 7.0f, (n % 5) / 5.0f, 0.5f);
        scene.IndexedFaceSet(0, points, indices, {});
        scene.PopMatrix();
    }
    return scene;
}

void BM_DrawScene(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "scene_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv); // kept: see the GL tests
    (void)app;
    // Made once: the first picture lays the scene out, the timed ones only draw it.
    static OffscreenRenderer& renderer = *new OffscreenRenderer; // kept, as the application
    static std::string error;
    static const bool started = renderer.Start(error);
    if (!started) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    static const Scene& scene = *new Scene(GridScene());
    renderer.Render(scene, 1280, 800, error);
    for (auto _ : state) {
        std::optional<QImage> picture = renderer.Render(scene, 1280, 800, error);
        benchmark::DoNotOptimize(picture);
    }
    state.counters["triangles"] = kNodes * kTrianglesPerNode;
}
BENCHMARK(BM_DrawScene)->Unit(benchmark::kMillisecond);

} // namespace

// The walk alone: what a frame costs before any drawing.
void BM_WalkScene(benchmark::State& state) {
    const Scene scene = GridScene();
    for (auto _ : state) {
        std::vector<VisitedNode> walk = scene.Walk();
        benchmark::DoNotOptimize(walk);
    }
}
BENCHMARK(BM_WalkScene)->Unit(benchmark::kMillisecond);
