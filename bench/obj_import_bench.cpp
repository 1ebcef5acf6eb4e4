// The OBJ import at its largest: 3999 vertices and 8000 triangles with materials.

#include "formwerk/language/statement_generators.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

std::string Mesh(int vertices, int faces) {
    std::string obj = "# made for the bench\r\nmtllib mesh.mtl\r\n";
    for (int i = 0; i < vertices; ++i)
        obj += "v " + std::to_string(i % 97) + ".25 " + std::to_string(i / 97) + ".5 " +
               std::to_string(i % 13) + "\r\n";
    for (int f = 0; f < faces; ++f) {
        // A material change precedes every 1000th face, so 8000 faces name m0 to m7 and 1000 faces
        // name only m0.
        if (f % 1000 == 0)
            obj += "usemtl m" + std::to_string(f / 1000) + "\r\n";
        // OBJ indices count from 1. With 3999 vertices, a runs from 1 to 3997, so a + 2 never
        // passes the last vertex; face 3997 starts again at 1. The mesh needs at least three
        // vertices, or the modulo fails.
        const int a = 1 + f % (vertices - 2);
        obj += "f " + std::to_string(a) + "/1/1 " + std::to_string(a + 1) + "/1/1 " + std::to_string(a + 2) +
               "/1/1\r\n";
    }
    return obj;
}

void BM_ImportObj(benchmark::State& state) {
    const std::string obj = Mesh(3999, static_cast<int>(state.range(0)));
    const std::string mtl = "newmtl m0\r\nKd 0.5 0.5 0.5\r\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(formwerk::language::ImportObjText(obj, &mtl, "mesh.obj"));
}
BENCHMARK(BM_ImportObj)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace
