// "~status3d.tmp" written as the 3D view writes it when it closes, all 60 camera slots named,
// into a temporary folder.

#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/status_file.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

void BM_WriteStatusFile(benchmark::State& state) {
    platform::TestFolder folder;
    raumblick::CRaumblickDoc doc;
    for (int i = 0; i < raumblick::kCameraSlots; ++i) {
        raumblick::CameraPos& c = doc.m_cameras[i];
        c.name = "Position " + std::to_string(i + 1);
        c.eyeX = static_cast<float>(i), c.eyeY = 30, c.eyeZ = -static_cast<float>(i);
        c.targetX = 50, c.targetZ = -25, c.viewAngle = 45, c.used = 1;
    }
    doc.m_currentCamera = doc.m_cameras[0];
    doc.m_currentCameraValid = true;
    for (auto _ : state) {
        if (!raumblick::WriteStatusFile(doc, folder.Path(), false)) {
            state.SkipWithError("the status file was not written");
            return;
        }
    }
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(folder.Path() / raumblick::kStatusFileName));
}
BENCHMARK(BM_WriteStatusFile)->Unit(benchmark::kMicrosecond);

} // namespace
