/*
 * Marks terrain cells as ballast between pairs of tracks that lie close together.
 * CalcBallastBetweenTracks picks the eligible segments, sorts them by the left edge of their
 * inflated boxes and pairs those whose boxes meet. It then walks along one track of the pair in
 * half-cell steps, and IntersectParameter measures the distance to the other at right angles. The
 * document needs its terrain grid and its segments beforehand.
 */
#include "raumblick/scene/ballast_between.h"

#include "raumblick/scene/segment_search.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace raumblick {

float IntersectParameter(float x0, float y0, float dx0, float dy0, float x1, float y1, float dx1, float dy1,
                         float* t) {
    const float cross = dx0 * dy1 - dy0 * dx1;
    // Written as a negated comparison so that a NaN ends here too. On both failing returns t is
    // left untouched.
    if (!(std::fabs(cross) > 0.00001f))
        return FLT_MAX;
    const float wx = x1 - x0, wy = y1 - y0;
    // From (0, 0) along (2, 0) to the stretch from (4, -1) along (0, 4): cross is 8, along is (0 *
    // 4 - 2 * -1) / 8 = 0.25, and the result is 4 / 2 = 2.
    const float along = (dy0 * wx - dx0 * wy) / cross;
    if (!(along >= 0 && along <= 1))
        return FLT_MAX;
    *t = along;
    // Measured along the first direction's larger component, which divides best.
    if (std::fabs(dx0) >= std::fabs(dy0))
        return (x1 + along * dx1 - x0) / dx0;
    return (y1 + along * dy1 - y0) / dy0;
}

namespace {

constexpr float kMaxSteps = 1e6f;

struct Box {
    long long x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

} // namespace

void CalcBallastBetweenTracks(CRaumblickDoc& doc) {
    if (!doc.m_grid)
        return;
    TerrainGrid& grid = *doc.m_grid;
    const float s = doc.m_fGroesse;
    const float tolerance = 2 * s;
    const float reach = static_cast<float>(doc.m_ballastSpacing) * s;
    const float step = static_cast<float>(grid.Raster()) * 0.5f;
    if (!(reach > 0) || !(step > 0))
        return;
    const std::vector<Segment3D>& segs = doc.m_segments;
    // Both boxes grow by half the reach, so they meet when the tracks are up to the full reach
    // apart: at reach 80, tracks at y 100 and 179 get edges at 140 and 139.
    const long long inflate = RoundInt(reach / 2);
    std::vector<int> taking;
    std::vector<Box> boxes(segs.size());
    for (int i = 0; i < static_cast<int>(segs.size()); ++i) {
        const Segment3D& g = segs[i];
        if (g.kind != 1 || g.width != 0 || IsNarrowGauge(GaugeOf(g), s) || !(g.length > 0))
            continue;
        const long long ax = RoundInt(g.x1), bx = RoundInt(g.x2), ay = RoundInt(g.y1), by = RoundInt(g.y2);
        boxes[i] = {std::min(ax, bx) - inflate, std::min(ay, by) - inflate, std::max(ax, bx) + inflate,
                    std::max(ay, by) + inflate};
        taking.push_back(i);
    }
    // Sorted by the boxes' left edges, only neighbours are paired.
    std::sort(taking.begin(), taking.end(), [&](int a, int b) { return boxes[a].x0 < boxes[b].x0; });
    for (std::size_t p = 0; p < taking.size(); ++p)
        for (std::size_t q = p + 1; q < taking.size() && boxes[taking[q]].x0 <= boxes[taking[p]].x1; ++q) {
            if (!boxes[taking[p]].Meets(boxes[taking[q]]))
                continue;
            // The segment with the lower index is the one walked, whichever lies further left, so
            // the result does not hang on the sort order.
            const Segment3D& a = segs[std::min(taking[p], taking[q])];
            const Segment3D& b = segs[std::max(taking[p], taking[q])];
            const float ux = (a.x2 - a.x1) / a.length, uy = (a.y2 - a.y1) / a.length;
            const float nx = -uy, ny = ux;
            // A damaged length or spacing walks nowhere rather than for ever.
            if (!(a.length / step <= kMaxSteps) || !(reach / step <= kMaxSteps))
                continue;
            const int steps = static_cast<int>(a.length / step);
            for (int k = 0; k <= steps; ++k) {
                const float d = static_cast<float>(k) * step;
                const float px = a.x1 + ux * d, py = a.y1 + uy * d;
                const float z = a.z1 + (a.z2 - a.z1) * d / a.length;
                if (!(std::fabs(doc.GetHoehe(px, py) - z) <= tolerance))
                    continue;
                float t = 0;
                // (nx, ny) has length 1, so the returned parameter is a distance in plan units,
                // negative on the other side of the track.
                const float apart =
                    IntersectParameter(px, py, nx, ny, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, &t);
                if (apart == FLT_MAX || !(std::fabs(apart) <= reach))
                    continue;
                if (!(std::fabs(b.z1 + (b.z2 - b.z1) * t - z) <= tolerance))
                    continue;
                const float side = apart < 0 ? -1.0f : 1.0f;
                // Marks outwards from the walked track. Steps of half a raster keep the walk from
                // jumping over a cell.
                for (float r = step; r <= std::fabs(apart); r += step)
                    grid.MarkBallastCell(px + nx * r * side, py + ny * r * side);
            }
        }
}

} // namespace raumblick
