// One built-in model placed 1,000 times in a fresh document: the file is read once in the
// process, the group built once, and every further placement is an instance.

#include "platform/base/message_service.h"
#include "raumblick/scene/model_placement.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <filesystem>
#include <string>

namespace {

// With `coldRead` each round takes the model from a data folder of its own, so the file is read
// in the round as well.
void PlaceThousand(benchmark::State& state, bool coldRead) {
    raumblick::LoadOptions options;
    options.dataFolder = BRAMBEL_DATA_DIR;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "brambel-model-bench";
    int round = 0;
    for (auto _ : state) {
        if (coldRead) {
            state.PauseTiming();
            options.dataFolder = scratch / std::to_string(round++);
            std::filesystem::create_directories(options.dataFolder / "models");
            std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / "models" / "hauptsig1.wrl",
                                       options.dataFolder / "models" / "hauptsig1.wrl");
            state.ResumeTiming();
        }
        raumblick::CRaumblickDoc doc;
        raumblick::ElementState element;
        raumblick::RecordContext context{doc, element, options};
        for (int i = 0; i < 1000; ++i)
            raumblick::PlaceSymbolModel(context, 7239, static_cast<float>(i % 40) * 50,
                                        static_cast<float>(i / 40) * 50, 0.5f, FLT_MAX);
        benchmark::DoNotOptimize(doc.m_scene.NodeCount());
    }
    state.counters["files read"] = static_cast<double>(raumblick::ModelFilesRead());
    std::filesystem::remove_all(scratch);
}

void BM_PlaceOneModelThousandTimes(benchmark::State& state) {
    PlaceThousand(state, false);
}
BENCHMARK(BM_PlaceOneModelThousandTimes)->Unit(benchmark::kMillisecond);

void BM_ReadAndPlaceOneModelThousandTimes(benchmark::State& state) {
    PlaceThousand(state, true);
}
BENCHMARK(BM_ReadAndPlaceOneModelThousandTimes)->Unit(benchmark::kMillisecond);

} // namespace
