// The shape interpreter over N placed pieces: computing their end positions (the document's end
// recalculation) and drawing them on the null device in the line, track-bed and sleeper styles.
// The pieces are the straights, curves and turnouts of the largest shipped track library, or a
// written mix when data/ has none; N grows so that the linear cost shows.

#include "platform/base/message_service.h"
#include "platform/gdi/null_device.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_interpreter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kData = BRAMBEL_DATA_DIR;

class CountingEnds : public IEndSink {
public:
    void SetEndPosition(int end, float x, float y, float angle, bool) override {
        ++count;
        checksum += x + y + angle + static_cast<float>(end);
    }
    void ExtendPlanExtents(float, float) override {}
    long count = 0;
    float checksum = 0;
};

struct Pieces {
    std::unique_ptr<ScopedTrackApp<>> app;
    std::vector<std::unique_ptr<CGleisDef>> own; // written when no library is shipped
    std::vector<const CGleisDef*> defs;
    std::string source;
};

std::unique_ptr<CGleisDef> Written(const char* kind, const char* description, int ends) {
    auto def = std::make_unique<CGleisDef>();
    def->m_strKind = kind;
    def->m_strDescription = description;
    def->m_nEndCount = ends;
    return def;
}

Pieces& LoadPieces() {
    static Pieces pieces = [] {
        Pieces p;
        std::filesystem::path largest;
        if (std::filesystem::is_directory(kData))
            for (const auto& entry : std::filesystem::directory_iterator(kData)) {
                std::string name = entry.path().filename().string();
                if (entry.path().extension() != ".trl" || name == "general.trl" || name == "basispl.trl")
                    continue;
                if (largest.empty() || entry.file_size() > std::filesystem::file_size(largest))
                    largest = entry.path();
            }
        if (!largest.empty()) {
            platform::MessageRecorder messages;
            p.app = std::make_unique<ScopedTrackApp<>>();
            for (const char* name : {"general.trl", "basispl.trl"})
                if (std::filesystem::exists(kData / name))
                    std::filesystem::copy_file(kData / name, p.app->ProgramDir() / name);
            std::filesystem::copy_file(largest, p.app->ProgramDir() / largest.filename());
            (*p.app)->AddInstalledSystem(1, largest.filename().string(), "Shipped", 0);
            if ((*p.app)->LoadTrackLibrary()) {
                CGleisList& list = (*p.app)->GetGleisList();
                for (int i = 0; i < list.GetSize(); ++i) {
                    const CGleisDef* d = list.GetAt(i);
                    if ((d->m_strKind == "G" || d->m_strKind == "B" || d->m_strKind == "W") &&
                        d->m_nEndCount >= 2)
                        p.defs.push_back(d);
                }
                p.source = largest.filename().string();
            }
        }
        if (p.defs.empty()) {
            p.own.push_back(
                Written("G", "B28,Dp+,b,PBL94.15,AL94.15,BDp-,b,E*ZNTp+,b,Tp-,0,NL188.3,#L188.3,>#", 2));
            p.own.push_back(Written("B", "B28,Dp+,b,BK30,360,ABK0,0,BDp-,b,E#K-30,360,>#", 2));
            p.own.push_back(
                Written("W",
                        "B28,Dp+,b,PBL94.15,AL94.15,BETp-,b,ZBK24.28,437.5,BDp-,b,E#L188.3,>#K-24.28,"
                        "437.5,>#",
                        3));
            for (auto& d : p.own)
                p.defs.push_back(d.get());
            p.source = "written";
        }
        return p;
    }();
    return pieces;
}

// Placed pieces on a grid, every variant 0, turned to seven angles in turn or each to its own.
std::vector<PlacedElement> Layout(int n, bool ownAngles = false) {
    std::vector<PlacedElement> elements(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        elements[static_cast<size_t>(i)].x = static_cast<float>(i % 300) * 250.0f;
        elements[static_cast<size_t>(i)].y = static_cast<float>(i / 300) * 250.0f;
        elements[static_cast<size_t>(i)].angle =
            ownAngles ? static_cast<float>(i) * 0.000617f - 3.0f : static_cast<float>(i % 7) * 0.5f - 1.5f;
    }
    return elements;
}

void BM_RecalcEnds(benchmark::State& state) {
    Pieces& pieces = LoadPieces();
    const int n = static_cast<int>(state.range(0));
    std::vector<PlacedElement> elements = Layout(n);
    InterpreterState interpreterState;
    LibParams params{};
    params['b' - 'a'] = 10;
    params['c' - 'a'] = 16.5f;
    ShapeInterpreter interp(interpreterState, params, 1.0f, 1.0f);
    CountingEnds ends;
    ShapeDrawArgs args;
    args.doc = &ends;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            interp.Draw(*pieces.defs[static_cast<size_t>(i) % pieces.defs.size()],
                        elements[static_cast<size_t>(i)], args);
        benchmark::DoNotOptimize(ends.checksum);
    }
    state.SetLabel(pieces.source);
    state.SetComplexityN(n);
    state.counters["ends/iter"] = static_cast<double>(ends.count) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RecalcEnds)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_DrawNullDevice(benchmark::State& state, int mode, bool readAhead = true, bool ownAngles = false) {
    Pieces& pieces = LoadPieces();
    const int n = static_cast<int>(state.range(0));
    std::vector<PlacedElement> elements = Layout(n, ownAngles);
    InterpreterState interpreterState;
    LibParams params{};
    params['b' - 'a'] = 10;
    params['c' - 'a'] = 16.5f;
    interpreterState.readAhead = readAhead;
    ShapeInterpreter interp(interpreterState, params, 1.0f, 1.0f);
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = mode;
    args.draw = true;
    args.zoom = 0.5f;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i)
            interp.Draw(*pieces.defs[static_cast<size_t>(i) % pieces.defs.size()],
                        elements[static_cast<size_t>(i)], args);
        benchmark::DoNotOptimize(dc.PrimitiveCount());
    }
    state.SetLabel(pieces.source + " mode " + std::to_string(mode));
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_DrawNullDevice, lines, 2)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawNullDevice, track_bed, 3)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawNullDevice, sleepers, 4)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// The baseline of the parsed descriptions: the same drawing walking over the characters.
BENCHMARK_CAPTURE(BM_DrawNullDevice, lines_from_text, 2, false)->Arg(10000)->Unit(benchmark::kMillisecond);
// Every piece at an angle of its own: no direction is shared between pieces.
BENCHMARK_CAPTURE(BM_DrawNullDevice, lines_own_angles, 2, true, true)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
