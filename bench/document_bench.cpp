// Saving, loading and one undo checkpoint of generated plans of growing size: rows of joined
// straights and turnouts with labels. Each must grow linearly with the number of elements.
// Opening and saving plan files are measured next to a raw read (fread) and a raw write
// (fwrite + fsync) of the same bytes in the same run; the counter "ratio" is plan / raw.

#include "bench/bench_support.h"
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "track/document/element_record.h"
#include "track/document/gleis.h"
#include "track/document/plan_preview.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <span>
#include <unistd.h>

namespace {

constexpr uint16_t kStraight = 1001;
constexpr uint16_t kTurnout = 1002;

class BenchPlan {
public:
    explicit BenchPlan(int elements) {
        CGleisList& list = m_app->GetGleisList();
        bench::AddHeaderAndStraight(list, kStraight);
        list.Add(std::make_unique<CGleisDef>(kTurnout, "Weiche", "W15", "", "W", 1.0f, 100.0f, 0.0f,
                                             "Turnout\n", "PAL100,EZT15,100,E", 3, 0, 0, 0, -1));
        m_app->RebuildSymbolMaps();
        doc = std::make_unique<CTrackDoc>();
        CGleis* previous = nullptr;
        for (int i = 0; i < elements; ++i) {
            const int column = i % 100;
            const uint16_t key = column % 10 == 5 ? kTurnout : kStraight;
            CGleis* e = doc->AddElement(key, static_cast<float>(column) * 100.0f,
                                        static_cast<float>(i / 100) * 60.0f, 0.0f, 0, 9, 0);
            e->m_strText = "Piece";
            if (previous != nullptr && column != 0) {
                previous->m_arrEndLinks[1] = e;
                e->m_arrEndLinks[0] = previous;
            }
            previous = e;
        }
        view = std::make_unique<CPreviewOnlyView>();
        doc->SetTrackView(view.get());
    }

    platform::ByteBuffer Save() {
        platform::ArchiveWriter ar;
        doc->Serialize(ar);
        return ar.TakeBytes();
    }

    ScopedTrackApp<CTrackDocApp> m_app;
    std::unique_ptr<CTrackDoc> doc;
    std::unique_ptr<CPreviewOnlyView> view;
};

void BM_SavePlan(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        platform::ByteBuffer file = plan.Save();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}

void BM_LoadPlan(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    const platform::ByteBuffer file = plan.Save();
    for (auto _ : state) {
        CTrackDoc doc;
        platform::ArchiveReader ar(std::span<const uint8_t>(file), &PlanClassRegistry());
        doc.Serialize(ar);
        benchmark::DoNotOptimize(doc.GetElementCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_UndoCheckpoint(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    for (auto _ : state)
        plan.doc->CheckPoint(UndoAction::AddTrack);
    state.SetComplexityN(state.range(0));
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::filesystem::path BenchFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("brambel_bench_") + std::to_string(getpid()) + name);
}

// The raw baseline: the file's bytes into a buffer with fread.
size_t RawRead(const std::filesystem::path& path, std::vector<uint8_t>& buffer) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    std::fclose(f);
    return n;
}

// The raw baseline: the bytes into a new file with fwrite and fsync.
void RawWrite(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
}

// Opening a plan file against fread of its bytes: "whole" 0 reads and builds the document (as
// File Open does before its first undo checkpoint), 1 is the whole of File Open with it.
// Each raw read follows the teardown of the plan opened before it. fread allocates its stdio
// buffer on the first read, and glibc first merges every small block freed since the last large
// free into the free lists: a teardown that leaves thousands of them would slow the raw read
// several times over. "small_free_blocks" counts what the last teardown left for it.
void BM_OpenPlanFile(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    const bool whole = state.range(1) != 0;
    const std::filesystem::path path = BenchFile("_open.tra");
    platform::MessageRecorder quiet;
    if (!plan.doc->OnSaveDocument(path)) {
        state.SkipWithError("plan not saved");
        return;
    }
    std::vector<uint8_t> buffer(std::filesystem::file_size(path));
    double raw = 0.0, open = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(RawRead(path, buffer));
        const auto t1 = Clock::now();
        CTrackDoc doc;
        const auto t2 = Clock::now();
        if (whole) {
            benchmark::DoNotOptimize(doc.OnOpenDocument(path));
        } else {
            platform::ArchiveReader ar = platform::ArchiveReader::FromFile(path, &PlanClassRegistry());
            doc.Serialize(ar);
        }
        benchmark::DoNotOptimize(doc.GetElementCount());
        const auto t3 = Clock::now();
        raw += Seconds(t0, t1);
        open += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t2, t3));
    }
    state.counters["raw_ms"] = raw * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = open / raw;
    state.counters["bytes"] = static_cast<double>(buffer.size());
    state.counters["small_free_blocks"] = static_cast<double>(mallinfo2().smblks);
    std::filesystem::remove(path);
}

// Saving a plan file (File Save: the plan's bytes, written atomically with fsync) against fwrite
// and fsync of the same bytes. "changed" moves one element before each save, so that nothing
// of the previous save can be reused.
void BM_SavePlanFile(benchmark::State& state) {
    BenchPlan plan(static_cast<int>(state.range(0)));
    const bool changed = state.range(1) != 0;
    const std::filesystem::path path = BenchFile("_save.tra");
    const std::filesystem::path rawPath = BenchFile("_raw.tra");
    platform::MessageRecorder quiet;
    const platform::ByteBuffer bytes = plan.Save();
    double raw = 0.0, save = 0.0;
    CGleis* moved = plan.doc->Elements().back().get();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RawWrite(rawPath, bytes);
        const auto t1 = Clock::now();
        if (changed) {
            moved->m_x += 1.0f;
            plan.doc->CheckPoint(UndoAction::AddTrack);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plan.doc->OnSaveDocument(path));
        const auto t3 = Clock::now();
        raw += Seconds(t0, t1);
        save += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t2, t3));
    }
    state.counters["raw_ms"] = raw * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = save / raw;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    std::filesystem::remove(path);
    std::filesystem::remove(rawPath);
}

// Heap bytes in use: the general heap's (its blocks of its own included) and the elements alive
// in the element blocks, which lie outside it.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd + CGleis::GetPoolUse().inUse;
}

// Heap bytes per element of an opened plan, and with every undo level filled by checkpoints of
// it (a move of one element before each).
void BM_MemoryPerElement(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    BenchPlan plan(n);
    const std::filesystem::path path = BenchFile("_memory.tra");
    platform::MessageRecorder quiet;
    if (!plan.doc->OnSaveDocument(path)) {
        state.SkipWithError("plan not saved");
        return;
    }
    double opened = 0.0, withUndo = 0.0;
    int levels = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = HeapInUse();
        auto doc = std::make_unique<CTrackDoc>();
        doc->OnOpenDocument(path);
        const size_t afterOpen = HeapInUse();
        levels = doc->GetLevelLimit();
        CGleis* moved = doc->Elements().back().get();
        for (int i = 0; i <= levels; ++i) {
            moved->m_x += 1.0f;
            doc->CheckPoint(UndoAction::AddTrack);
        }
        const size_t afterUndo = HeapInUse();
        opened = static_cast<double>(afterOpen - before) / n;
        withUndo = static_cast<double>(afterUndo - before) / n;
        benchmark::DoNotOptimize(doc->GetElementCount());
    }
    state.counters["bytes_per_element"] = opened;
    state.counters["with_undo"] = withUndo;
    state.counters["undo_levels"] = levels;
    std::filesystem::remove(path);
}
BENCHMARK(BM_MemoryPerElement)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

void OpenCases(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 50000, CTrackDoc::kMaxElements})
        for (int whole : {0, 1})
            b->Args({n, whole});
    b->ArgNames({"elements", "whole"});
}

void SaveCases(benchmark::internal::Benchmark* b) {
    for (int n : {10000, 50000, CTrackDoc::kMaxElements})
        for (int changed : {0, 1})
            b->Args({n, changed});
    b->ArgNames({"elements", "changed"});
}

BENCHMARK(BM_OpenPlanFile)->Apply(OpenCases)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePlanFile)->Apply(SaveCases)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SavePlan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadPlan)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UndoCheckpoint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
