// Track bodies and the segment searches over a plan of 20,000 segments: 200 curved tracks of
// 100 pieces each side by side, with textures on (so sleepers are built); 100,000 searches.

#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/segment_bodies.h"
#include "raumblick/scene/segment_search.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cmath>

namespace {

using raumblick::CRaumblickDoc;
using raumblick::Segment3D;

// Tracks of `pieces` pieces of 20, each bending 1 degree, 60 apart.
CRaumblickDoc Plan(int tracks, int pieces) {
    CRaumblickDoc doc;
    doc.m_fGroesse = 1;
    doc.m_ballastHeight = 3;
    doc.m_bedFactor = 36;
    doc.m_sizeValue = 70;
    for (int t = 0; t < tracks; ++t) {
        // Each track starts at heading 0, 60 above the one before, so all have the same shape and
        // track 199 starts at y = 11940.
        float x = 0, y = static_cast<float>(t) * 60, a = 0;
        for (int i = 0; i < pieces; ++i) {
            Segment3D s;
            s.x1 = x, s.y1 = y;
            s.x2 = x + 20 * std::cos(a), s.y2 = y + 20 * std::sin(a);
            s.length = 20;
            s.angle = a;
            // All pieces of one track carry the same element number, counted from 1; the 16-bit
            // cast limits a plan to 65535 tracks.
            s.element = static_cast<uint16_t>(t + 1);
            s.kind = 1;
            s.gauge = 36;
            doc.m_segments.push_back(s);
            // The next piece starts from the stored end values, so neighbouring ends match
            // exactly.
            x = s.x2, y = s.y2;
            // The bend changes sign every 20 pieces: the heading climbs from 0 to 20 degrees, is
            // back at 0 by piece 40, and so a track never curls into a circle.
            a += 0.0174533f * ((i / 20) % 2 ? -1.0f : 1.0f);
        }
    }
    return doc;
}

void BM_BuildSegmentBodies(benchmark::State& state) {
    const CRaumblickDoc plan = Plan(200, 100);
    const raumblick::SceneTextures textures; // on, without pictures
    raumblick::LoadOptions options;
    options.textures = &textures;
    for (auto _ : state) {
        state.PauseTiming();
        CRaumblickDoc doc;
        // Only the segments are copied, so the settings on the next line must repeat those in
        // Plan.
        doc.m_segments = plan.m_segments;
        doc.m_fGroesse = 1, doc.m_ballastHeight = 3, doc.m_bedFactor = 36, doc.m_sizeValue = 70;
        state.ResumeTiming();
        raumblick::BuildSegmentBodies(doc, options);
        benchmark::DoNotOptimize(doc.m_scene.NodeCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(plan.m_segments.size()));
}
BENCHMARK(BM_BuildSegmentBodies)->Unit(benchmark::kMillisecond);

void BM_FindSegmentAt(benchmark::State& state) {
    CRaumblickDoc doc = Plan(200, 100);
    const int calls = 100000;
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < calls; ++i) {
            // 7919 shares no factor with 20,000, so the calls jump about the plan and visit each
            // segment five times; i = 3 gives 23757, hence segment 3757. The largest product,
            // about 792 million, still fits an int.
            const Segment3D& s = doc.m_segments[(i * 7919) % doc.m_segments.size()];
            found +=
                raumblick::FindSegmentAt(doc, (s.x1 + s.x2) / 2, (s.y1 + s.y2) / 2, s.angle, FLT_MAX, false);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_FindSegmentAt)->Unit(benchmark::kMillisecond);

void BM_FindNextSegment(benchmark::State& state) {
    const CRaumblickDoc doc = Plan(200, 100);
    const int calls = 100000;
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < calls; ++i) {
            const int at = (i * 7919) % static_cast<int>(doc.m_segments.size());
            // The search takes this by pointer, so each call gets its own variable. With an even
            // segment count its parity equals that of the index: odd segments start with 1, even
            // ones with 0.
            int forward = i % 2;
            sum += raumblick::FindNextSegment(doc, at, doc.m_segments[at], &forward);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_FindNextSegment)->Unit(benchmark::kMillisecond);

} // namespace
