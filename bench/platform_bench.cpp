// A platform along a curve of 5 m in a plan of 10,000 elements: the outline walked beside the
// whole curve (the walk stops at its 1000 points, 3 m along), and the whole insert of a platform
// along its first 2.5 m (sheet answered at once, outline, definition, element, undo step).

#include "bench/bench_support.h"
#include "platform/base/message_service.h"
#include "track/document/catenary_helper.h"
#include "track/document/element_properties.h"
#include "track/document/platform_builder.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint16_t kStraight = 1001;
constexpr uint16_t kCurve = 1002;
constexpr float kRadius = 4775.0f; // 60 degrees of it are 5 m long
constexpr int kElements = 10000;

class AnswerAtOnce : public PropertySheetRunner {
public:
    bool Run(CTrackDoc&, PropertyRequest& r) override {
        r.platform.distance = 10;
        r.platform.secondaryDistance = 10;
        r.platform.width = 300;
        return true;
    }
};

// Rows of straights, and below them the curve from 0/-3000 turning left by 60 degrees; the
// entered line runs 100 outside it.
class CurvePlan {
public:
    CurvePlan() {
        CGleisList& list = m_app->GetGleisList();
        bench::AddHeaderAndStraight(list, kStraight);
        list.Add(std::make_unique<CGleisDef>(kCurve, "Bogen", "R4775", "", "B", 1.0f, 5000.0f, 0.0f,
                                             "Curve\n", "B28,BK60,4775,BE", 2, 0, 0, 0, -1));
        m_app->RebuildSymbolMaps();
        doc.OnNewDocument();
        doc.m_nAreaLimit = 8'000'000;
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kElements))));
        for (int i = 0; i < kElements - 1; ++i)
            doc.AddElement(kStraight, static_cast<float>(i % perRow) * 200.0f - perRow * 100.0f,
                           static_cast<float>(i / perRow) * 120.0f + 1000.0f, 0.0f, 0, i % 10, 0);
        doc.AddElement(kCurve, 0.0f, -3000.0f, 0.0f, 0, 0, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
        // The whole curve, and its first 27 degrees: the walk beside a platform reaches 3 m.
        for (int a = -90; a <= -30; a += 10)
            line.push_back(Outside(a));
        for (int a = -90; a <= -63; a += 9)
            part.push_back(Outside(a));
    }
    static PlanPointF Outside(int degrees) {
        const float r = kRadius + 100.0f, t = static_cast<float>(degrees) * kDegToRad;
        return {r * std::cos(t), -3000.0f + kRadius + r * std::sin(t)};
    }
    ScopedTrackApp<CTrackDocApp> m_app;
    CTrackDoc doc;
    std::vector<PlanPointF> line;
    std::vector<PlanPointF> part;
};

void BM_PlatformOutlineAlongCurve(benchmark::State& state) {
    CurvePlan plan;
    size_t points = 0;
    for (auto _ : state) {
        TheCatenaryHelper().Clear();
        const PlatformOutline outline = BuildPlatformOutline(plan.doc, plan.line, 10.0f, 300.0f, 10.0f);
        points = outline.points.size();
        benchmark::DoNotOptimize(outline.points.data());
    }
    TheCatenaryHelper().Clear();
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_PlatformOutlineAlongCurve)->Unit(benchmark::kMillisecond);

void BM_PlatformInsertAlongCurve(benchmark::State& state) {
    CurvePlan plan;
    platform::MessageRecorder messages;
    AnswerAtOnce sheet;
    for (auto _ : state) {
        CGleis* platform = AddPlatform(plan.doc, plan.part, sheet);
        state.PauseTiming();
        if (platform == nullptr) {
            state.SkipWithError("no platform was made");
            break;
        }
        // The next one gets the same number again.
        const uint16_t key = platform->m_nKey;
        plan.doc.Undo();
        plan.m_app->GetGleisList().RemoveByKey(key, false);
        plan.m_app->m_mapKeyToDef.erase(key);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlatformInsertAlongCurve)->Unit(benchmark::kMillisecond);

} // namespace
