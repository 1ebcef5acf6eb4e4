// The rib view: a rib of 3 m over rolling ground with 200 tracks and roads across it, drawn for
// the screen at 1280 x 300 and written as DXF, as the rib pane and "Save rib as D&XF..." do.

#include "raumblick/scene/rib_drawing.h"
#include "raumblick/scene/rib_dxf.h"
#include "raumblick/viewer/spante_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Built on the first call and never deleted, so the reference each RibContext holds stays valid
// and both benchmarks draw the same ribs.
raumblick::CRaumblickDoc& ThreeMetreRib() {
    static raumblick::CRaumblickDoc& doc = []() -> raumblick::CRaumblickDoc& {
        auto& d = *new raumblick::CRaumblickDoc;
        d.m_ribs[0].x2 = 3000;
        d.m_ribs[0].y1 = d.m_ribs[0].y2 = 500;
        d.m_ribs[0].name = "Bench";
        // Nine cross ribs cut rib 0 at x = 300 to 2700; with rib 0 they make up the count of 10
        // set below.
        for (int i = 1; i < 10; ++i) {
            d.m_ribs[i].x1 = d.m_ribs[i].x2 = i * 300;
            d.m_ribs[i].y2 = 1000;
            d.m_ribs[i].name = "Quer";
        }
        d.m_ribCount = 10;
        d.m_ribThickness = 16;
        d.m_halfSizeValue = 20;
        d.m_surfaceHeight[0] = 30;
        for (int i = 0; i < 200; ++i) {
            raumblick::Segment3D s;
            s.kind = i % 3 == 0 ? 2 : 1;
            // The last segment lies at 10 + 199 * 14.9 = 2975.1, still within the 3000 of rib 0.
            // Running from y = 0 to 1000, each one crosses that rib's line at y = 500.
            s.x1 = s.x2 = 10.0f + i * 14.9f;
            s.y1 = 0, s.y2 = 1000;
            s.z1 = s.z2 = static_cast<float>(i % 7) * 10;
            s.gauge = 28;
            s.colour = 0x0000C0;
            d.m_segments.push_back(s);
        }
        return d;
    }();
    return doc;
}

raumblick::RibContext Context() {
    // The ground function stays between 5 and 75, whatever the position.
    raumblick::RibContext ctx{ThreeMetreRib(), {}, 300, [](float x, float y) {
                                  return 40 + 25 * std::sin(x / 150) + 10 * std::cos(y / 90);
                              }};
    ctx.options.grid = true;
    ctx.options.clientWidth = 1280, ctx.options.clientHeight = 300;
    return ctx;
}

void BM_DrawRibOnScreen(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "rib_bench";
    static char* argv[] = {name, nullptr};
    // Qt keeps references to argc and argv, so they are static like the application. That also
    // keeps it to one application when the benchmark function is called repeatedly.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    const raumblick::RibContext ctx = Context();
    QImage image(1280, 300, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // The pass without a canvas only yields the extent, which the mapping needs before
        // anything can be drawn; the second pass paints with it. The grid goes in between, so the
        // rib lies over it.
        const raumblick::RibExtent e = raumblick::DrawRibByIndex(ctx, nullptr, 0, false, nullptr);
        const QTransform map = raumblick::RibScreenMapping(e, 1280, 300);
        raumblick::PainterRibCanvas canvas(painter, map, map.m11());
        raumblick::DrawRibGrid(ctx, canvas, 0);
        raumblick::DrawRibByIndex(ctx, &canvas, 0, true, nullptr);
    }
}
BENCHMARK(BM_DrawRibOnScreen)->Unit(benchmark::kMillisecond);

void BM_RibAsDxf(benchmark::State& state) {
    // Made outside the loop, so only the DXF text of rib 0 is timed.
    const raumblick::RibContext ctx = Context();
    for (auto _ : state) {
        const std::string text = raumblick::RibAsDxf(ctx, 0).Finished();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RibAsDxf)->Unit(benchmark::kMillisecond);

} // namespace
