// The 3D export of a plan of n pieces of the shipped H0 library (rows of straights and curves on
// ten layers): the whole file, preview picture included, written to disk as before a 3D view.

#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

struct PlanFixture {
    explicit PlanFixture(int n) {
        for (const char* name : {"trix_h0c.trl", "general.trl", "basispl.trl"})
            std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name,
                                       app.ProgramDir() / name);
        app->AddInstalledSystem(1, "trix_h0c.trl", "C-track", 0);
        app->m_nSystem = 0;
        app->LoadTrackLibrary();
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i % perRow) * 200.0f - perRow * 100.0f;
            const float y = static_cast<float>(i / perRow) * 120.0f - perRow * 60.0f;
            const uint16_t key = (i % 3 == 2) ? 32130 : 23188;
            doc->AddElement(key, x, y, 0.0f, 0, i % 10, 0);
        }
        doc->RecalcAllEnds();
        doc->RecalcExtents();
    }
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
};

void BM_WriteTr3File(benchmark::State& state) {
    PlanFixture f(static_cast<int>(state.range(0)));
    const auto path = f.app.DataDir() / "track.tr3";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.doc->WriteTr3File(0, path, false));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WriteTr3File)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
