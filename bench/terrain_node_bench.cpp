// The terrain node of a 10 m x 5 m plan at detail 2 (1,005 x 505 points, a million triangles):
// set up from the filled grid, its meshes built and placed in a scene.

#include "platform/scene/scene_graph.h"
#include "raumblick/scene/elevation_grid.h"
#include "raumblick/scene/terrain_grid.h"

#include <benchmark/benchmark.h>
#include <cfloat>

namespace {

// Keeps the fill free of progress output; Step answers true at every call.
class QuietProgress final : public raumblick::GridProgress {
public:
    void Begin(int, const std::string&) override {}
    bool Step() override { return true; }
};

// Marks, fills and orients a grid, then copies it into the input that the node is set up from. The
// heights are read only after CalcGelaende, so they are the filled ones.
raumblick::ElevationGridInput FilledPlan() {
    raumblick::GridSetup s;
    s.planWidth = 10000;
    s.planDepth = 5000;
    s.detail = 2;
    s.roughness = 300;
    raumblick::TerrainGrid g(s);
    for (int i = 0; i < 12; ++i) {
        const int y = 200 + i * 400;
        g.MarkLinie(0, y, 10000, y + (i % 3) * 300, static_cast<float>(i * 30), 120, raumblick::kCellFixed);
    }
    g.MarkLinie(5000, 0, 5000, 1800, raumblick::kUnknownHeight, 0, raumblick::kCellBarrier);
    QuietProgress progress;
    g.CalcGelaende(progress);
    g.OrientDreiecke();
    raumblick::ElevationGridInput in;
    in.columns = g.Columns();
    in.rows = g.Rows();
    in.xSpacing = in.zSpacing = static_cast<float>(g.Raster());
    // Row by row: point (c, r) lands at index r * columns + c.
    for (int r = 0; r < in.rows; ++r)
        for (int c = 0; c < in.columns; ++c)
            in.heights.push_back(g.Height(c, r));
    // Flags belong to the cells between the points, one fewer each way: 1,004 x 504 = 506,016, at
    // two triangles each 1,012,032.
    for (int r = 0; r + 1 < in.rows; ++r)
        for (int c = 0; c + 1 < in.columns; ++c)
            in.look.cellFlags.push_back(g.CellFlags(c, r));
    in.textures = {1, 2, 3, 4, 5};
    in.look.slopeUnit = 45;
    in.look.panelBottom = -200;
    // Each wall begins where the one before ends: 1400 to 1450, then 1450 to 1500, up to 2400.
    for (int i = 0; i < 20; ++i) // walls along the barrier line
        in.look.walls.push_back({505, 505, 1400.0f + 50 * i, 1450.0f + 50 * i, FLT_MAX, FLT_MAX, 1, 0, -2});
    return in;
}

void BM_TerrainNodeOfAMillionTriangles(benchmark::State& state) {
    const raumblick::ElevationGridInput plan = FilledPlan();
    std::size_t triangles = 0;
    for (auto _ : state) {
        // Scene and node are new in each pass, so no pass finds meshes left by the last one; their
        // destruction at the end of the body is timed too.
        platform::scene::Scene scene;
        raumblick::ElevationGridNode node;
        node.Setup(plan);
        benchmark::DoNotOptimize(node.Place(scene, 0));
        // Copied out because the node is gone when the counter is set after the loop.
        triangles = node.Triangles();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TerrainNodeOfAMillionTriangles)->Unit(benchmark::kMillisecond);

} // namespace
