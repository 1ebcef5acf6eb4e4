// Placing one model file many times in the 3D view: the first placement interprets the file,
// every further one is a use of its group. FirstPlacement is the build alone; Placements(n)
// the build and n - 1 uses, so their difference is what the uses cost.

#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

// A small building of a few hundred statements, with a bogie attached (placed with it each time).
std::string ModelText() {
    std::string text = "FAKTOR 1,1\nCOLOR 0.7,0.6,0.5\n";
    for (int i = 0; i < 100; ++i) {
        const std::string x = std::to_string(i * 3);
        text += "BOX " + x + ",0,0," + x + ".5,2,6\n";
        text += "POLYGON " + x + ",0,6, " + x + ".5,0,6, " + x + ".5,2,8, " + x + ",2,8\n";
        text += "CYLINDER " + x + ",1,8,2,0.5,0.3,8,0,0,0\n";
    }
    return text;
}

struct Files {
    platform::TestFolder folder;
    Files() {
        std::ofstream(folder.Path() / "haus.fwk") << ModelText();
        std::ofstream(folder.Path() / "dach.fwk") << "BOX 0,0,0,300,2,1\n";
        std::ofstream(folder.Path() / "zug.fwk") << "BOX 0,0,0,10,2,3\nPLUSFWK 0,2,0,dach.fwk\n";
    }
};

void Place(benchmark::State& state, const char* file) {
    static Files files;
    const int placements = static_cast<int>(state.range(0));
    for (auto _ : state) {
        raumblick::CRaumblickDoc doc;
        doc.m_planPath = (files.folder.Path() / "plan.tra").string();
        doc.m_modelFiles.texturesOn = false;
        platform::scene::Scene& scene = doc.m_scene;
        for (int i = 0; i < placements; ++i) {
            scene.PushMatrix();
            scene.Translate(0, static_cast<float>(i % 40) * 400, 0, static_cast<float>(i / 40) * -400);
            benchmark::DoNotOptimize(doc.ReadModelFile(file, 0, 0, 0, 0));
            scene.PopMatrix();
        }
        if (doc.m_modelFiles.builds != 1 + (std::string(file) == "zug.fwk"))
            state.SkipWithError("the file was built more than once");
    }
    state.SetItemsProcessed(state.iterations() * placements);
}

void Placements(benchmark::State& state) {
    Place(state, "haus.fwk");
}
BENCHMARK(Placements)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// Each placement of zug.fwk also places its attached model through the cache.
void AttachedPlacements(benchmark::State& state) {
    Place(state, "zug.fwk");
}
BENCHMARK(AttachedPlacements)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
