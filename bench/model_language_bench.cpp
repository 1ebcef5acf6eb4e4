// Interpreting and meshing model texts of 500 to 5,000 statements without GL: a mix of polygon
// runs (merged into batches), boxes, cylinders, spheres, tori, hollow cylinders, rotations and
// 2D statements, as large models hold them. The mesh pass tessellates every node the build made.

#include "formwerk/language/model_interpreter.h"
#include "platform/base/c_number.h"
#include "platform/scene/scene_graph.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string Model(int statements) {
    std::string text = "FAKTOR 1,1\r\n";
    for (int i = 0; i < statements; ++i) {
        const int x = i % 50 * 4, y = i / 50 % 50 * 4, z = i / 2500 * 4;
        switch (i % 20) {
        case 0:
            text += platform::FormatC("COLOR 0.%d,0.5,0.3\r\n", i % 10);
            break;
        case 1:
            text += platform::FormatC("BOX %d,%d,%d,%d,%d,%d\r\n", x, y, z, x + 3, y + 3, z + 3);
            break;
        case 2:
            text += platform::FormatC("CYLINDER %d,%d,%d,10,1,1,12,0,0,0\r\n", x, y, z);
            break;
        case 3:
            text += platform::FormatC("KUGEL %d,%d,%d,2,8\r\n", x, y, z);
            break;
        case 4:
            text += platform::FormatC("TORUS %d,%d,%d,5,1,24,6,8\r\n", x, y, z);
            break;
        case 5:
            text += platform::FormatC("HOHLCYLINDER %d,%d,%d,10,5,5,1,24,12,0,0,0\r\n", x, y, z);
            break;
        case 6:
            text += platform::FormatC("DREHEN %d,%d,%d,0,0,30\r\n", x, y, z);
            break;
        case 7:
            text += platform::FormatC("PYRAMIDE %d,%d,%d,4,3,1\r\nDREHEN -1\r\n", x, y, z);
            ++i;
            break;
        default: // a run of polygons sharing their edges
            text += platform::FormatC("POLYGON %d,%d,%d, %d,%d,%d, %d,%d,%d, %d,%d,%d\r\n", x, y, z, x + 2, y,
                                      z, x + 2, y + 2, z + i % 3, x, y + 2, z);
            break;
        }
    }
    text += "RECHTECK2D 0,0,200,200,1\r\nANFASSER2D 0,0\r\n";
    return text;
}

void BM_InterpretModel(benchmark::State& state) {
    const std::string text = Model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::scene::Scene scene;
        auto result = formwerk::language::BuildModel(text, scene, {});
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterpretModel)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The build and the meshes of every node reached, what a first frame needs before GL.
void BM_InterpretAndMeshModel(benchmark::State& state) {
    const std::string text = Model(static_cast<int>(state.range(0)));
    std::size_t vertices = 0;
    for (auto _ : state) {
        platform::scene::Scene scene;
        auto result = formwerk::language::BuildModel(text, scene, {});
        vertices = 0;
        for (const auto& visit : scene.Walk())
            vertices += platform::scene::Tessellate(*visit.node).Vertices();
        benchmark::DoNotOptimize(result);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InterpretAndMeshModel)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
