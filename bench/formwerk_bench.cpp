// The model editor: one keystroke in a 5,000-line model with its preview open (the caret moves,
// the syntax text and the line indicator follow, the caret line is highlighted in the preview),
// and a 5 MB model file loaded and saved, each beside plain fread and fwrite of the same bytes.

#include "formwerk/formwerk_app.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/main_frame.h"
#include "formwerk/model_file.h"
#include "formwerk/preview_controller.h"
#include "platform/base/atomic_file.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "formwerk_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A model of `lines` lines: boxes, polygons, colours and comments in turn.
std::string ModelText(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i % 100);
        switch (i % 4) {
        case 0:
            text += "BOX " + n + ",0,0," + n + ",10,10 // Kasten\r\n";
            break;
        case 1:
            text += "POLYGON 0,0," + n + ",10,0," + n + ",10,10," + n + "\r\n";
            break;
        case 2:
            text += "COLOR 0.5,0.25,0." + n + "\r\n";
            break;
        default:
            text += "// Gr\xFC"
                    "nfl\xE4"
                    "che " +
                    n + "\r\n";
        }
    }
    return text;
}

void BM_KeystrokeIn5000Lines(benchmark::State& state) {
    App();
    platform::MessageRecorder messages;
    platform::TestFolder files;
    const fs::path model = files.Path() / "big.fwk";
    platform::WriteFileAtomic(model, ModelText(5000));
    formwerk::CFormwerkApp app({model.string()}, {files.Path(), fs::path(BRAMBEL_DATA_DIR).parent_path()});
    app.InitInstance();
    formwerk::CFormwerkView& view = app.Frame()->View();
    if (!app.Frame()->ExecuteCommand(formwerk::kView3d) || !app.Preview()->IsOpen()) {
        state.SkipWithError("no preview");
        app.ExitInstance();
        return;
    }
    view.setTextCursor(QTextCursor(view.document()->findBlockByNumber(2500)));
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(&view, down ? Qt::Key_Down : Qt::Key_Up);
        down = !down;
    }
    benchmark::DoNotOptimize(view.SyntaxText());
    state.counters["lines"] = view.document()->blockCount();
    app.ExitInstance();
}
BENCHMARK(BM_KeystrokeIn5000Lines)->Unit(benchmark::kMicrosecond);

constexpr std::size_t kFileBytes = 5u << 20;

struct BigFile {
    platform::TestFolder folder;
    fs::path file = folder.Path() / "big.fwk";
    std::string bytes;
    BigFile() {
        bytes = "//Formwerk_generiert:C0.00,0.0,-0.00,IL20,\r\n";
        const std::string block = ModelText(400);
        while (bytes.size() < kFileBytes)
            bytes += block;
        platform::WriteFileAtomic(file, bytes);
    }
};

void BM_FreadBaseline(benchmark::State& state) {
    BigFile big;
    std::string buffer(big.bytes.size() + 1, '\0');
    for (auto _ : state) {
        std::FILE* f = std::fopen(big.file.c_str(), "rb");
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.bytes.size()));
}
BENCHMARK(BM_FreadBaseline)->Unit(benchmark::kMillisecond);

// fread of the file into memory of its own, as a loader gets it.
void BM_FreadIntoNewBuffer(benchmark::State& state) {
    BigFile big;
    for (auto _ : state) {
        std::FILE* f = std::fopen(big.file.c_str(), "rb");
        std::string buffer(big.bytes.size(), '\0');
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.bytes.size()));
}
BENCHMARK(BM_FreadIntoNewBuffer)->Unit(benchmark::kMillisecond);

void BM_LoadModelFile(benchmark::State& state) {
    BigFile big;
    for (auto _ : state) {
        std::string error;
        auto text = formwerk::LoadModelText(big.file, error);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.bytes.size()));
}
BENCHMARK(BM_LoadModelFile)->Unit(benchmark::kMillisecond);

void BM_FwriteBaseline(benchmark::State& state) {
    BigFile big;
    const fs::path out = big.folder.Path() / "out.fwk";
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(big.bytes.data(), 1, big.bytes.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.bytes.size()));
}
BENCHMARK(BM_FwriteBaseline)->Unit(benchmark::kMillisecond);

void BM_SaveModelFile(benchmark::State& state) {
    BigFile big;
    std::string error;
    const formwerk::ModelFileText text = *formwerk::LoadModelText(big.file, error);
    const fs::path out = big.folder.Path() / "out.fwk";
    for (auto _ : state) {
        const std::string result = formwerk::SaveModelText(out, text.generatedLine, text.editText);
        if (!result.empty())
            state.SkipWithError(result.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * big.bytes.size()));
}
BENCHMARK(BM_SaveModelFile)->Unit(benchmark::kMillisecond);

} // namespace
