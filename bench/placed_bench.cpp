// The 3D view's document reading an export of a 10 m x 5 m plan whose twelve tracks carry
// catenary, with trees, start points, ribs and picture backdrops beside them (ten pictures, each
// shown from five places): 10,000 placed records in all. The same export without them shows what the placed
// objects cost.

#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "platform/image/picture_kit.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_test_support.h"

#include <benchmark/benchmark.h>
#include <cfloat>
#include <string>

namespace {

constexpr int kTracks = 12;

void Track(platform::ArchiveWriter& w, float y) {
    w.WriteByte(0x00);
    for (int v : {0, 0, 0})
        w.WriteInt(v);
    w.WriteWord(16);
    w.WriteByte(1);
    w.WriteByte(1);
    w.WriteByte(0x07);
    w.WriteFloat(16.5f / 28);
    w.WriteFloat(0);
    w.WriteByte(0x0B);
    for (float v : {0.0f, y, 10000.0f, y, 0.0f, 10000.0f, 0.0f})
        w.WriteFloat(v);
}

std::vector<uint8_t> Export(const std::string& planPath, bool placed) {
    platform::ArchiveWriter tracks, objects;
    for (int t = 0; t < kTracks; ++t)
        Track(tracks, 200.0f + 400.0f * t);
    if (placed) {
        // 3,000 spans of 100 along the tracks.
        for (int i = 0; i < 3000; ++i) {
            const float y = 200.0f + 400.0f * static_cast<float>(i % kTracks);
            const float x = static_cast<float>(i / kTracks) * 40;
            objects.WriteByte(0xF9);
            for (float mx : {x, x + 100}) {
                objects.WriteFloat(mx);
                objects.WriteFloat(y);
                objects.WriteByte(0);
                for (float v : {mx, y, 0.0f, mx, y, FLT_MAX})
                    objects.WriteFloat(v);
                objects.WriteInt(0);
            }
        }
        // 6,550 tree symbols, one in ten a group of five, and 50 start points.
        for (int i = 0; i < 6600; ++i) {
            objects.WriteByte(0xFA);
            objects.WriteWord(static_cast<uint16_t>(i < 50 ? 3000 : i % 10 == 0 ? 943 : 940 + i % 3));
            objects.WriteFloat(static_cast<float>(i % 100) * 100 + 50);
            objects.WriteFloat(static_cast<float>(i / 100) * 70 + 100);
            for (float v : {0.0f, FLT_MAX})
                objects.WriteFloat(v);
        }
        // 200 ribs and 200 backdrops on the last track's line.
        for (int i = 0; i < 200; ++i) {
            objects.WriteByte(0x06);
            for (float v : {50.0f * i, 0.0f, 50.0f * i, 5000.0f})
                objects.WriteFloat(v);
            objects.WriteString("");
            objects.WriteByte(0x0C);
            // Ten pictures, each shown from five places.
            for (int v : {0, 300, 50 * i, 100 * (i % 5), 2000, 500})
                objects.WriteInt(v);
            objects.WriteString("berg" + std::to_string(i % 10) + ".bmp");
            objects.WriteByte(0);
            objects.WriteInt(0);
            objects.WriteInt(0);
        }
    }
    raumblick::test::Tr3TestHeader h;
    h.planPath = planPath;
    h.landscapeMode = 0;
    h.minX = 0, h.maxX = 10000, h.minY = 0, h.maxY = 5000;
    return raumblick::test::MakeTr3Sections(
        h, {std::vector<uint8_t>(tracks.Bytes().begin(), tracks.Bytes().end()),
            {},
            {},
            std::vector<uint8_t>(objects.Bytes().begin(), objects.Bytes().end())});
}

void BM_ReadPlacedObjects(benchmark::State& state) {
    platform::TestFolder folder;
    for (int i = 0; i < 10; ++i) {
        const auto file = folder.Path() / ("berg" + std::to_string(i) + ".bmp");
        if (!platform::PictureWriteBmp(file, platform::Dib(1024, 256, 24)).empty()) {
            state.SkipWithError("a backdrop picture was not written");
            return;
        }
    }
    const std::vector<uint8_t> bytes = Export((folder.Path() / "plan.tra").string(), state.range(0) != 0);
    platform::MessageRecorder messages;
    std::size_t nodes = 0;
    for (auto _ : state) {
        raumblick::CRaumblickDoc doc;
        if (!doc.ReadExport(bytes, "bench.tr3")) {
            state.SkipWithError("the export was not read");
            return;
        }
        nodes = doc.m_scene.NodeCount();
    }
    state.counters["scene_nodes"] = static_cast<double>(nodes);
}
// 0: the tracks only; 1: with the 10,000 placed records.
BENCHMARK(BM_ReadPlacedObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
