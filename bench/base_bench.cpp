// Costs of the base layer's text services on the paths the shape interpreter and the settings
// take: C-notation formatting and scanning of description fields, and profile lookups over
// profiles of growing size.

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

void BM_FormatFields(benchmark::State& state) {
    float a = 12.5f, b = -305.25f, c = 0.0873f;
    for (auto _ : state) {
        std::string s = platform::FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR%i,", a, b, c, 2);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFields);

// The C library's formatter on the same fields, for comparison.
void BM_SnprintfFields(benchmark::State& state) {
    float a = 12.5f, b = -305.25f, c = 0.0873f;
    char buf[128];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "NT%.4f,%.2f,T%.4f,0,NTp,0,PR%i,", a, b, c, 2);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_SnprintfFields);

void BM_ScanFields(benchmark::State& state) {
    const std::string text = "-2.6 400 0 =0Arial Narrow,C0,12.5,7";
    float size = 0;
    int weight = 0, italic = 0;
    std::string face;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ScanC(text, "%f %i %i %[^,]", &size, &weight, &italic, &face));
    }
}
BENCHMARK(BM_ScanFields);

std::string Profile(int keys) {
    std::string text = "[Settings]\r\n";
    for (int i = 0; i < keys; ++i)
        text += platform::FormatC("Key%d=%d,%.1f\r\n", i, i, i * 0.5);
    return text;
}

void BM_ProfileParse(benchmark::State& state) {
    const std::string text = Profile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::IniFile::Parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileParse)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

// Reading every key once, as the settings load does.
void BM_ProfileReadAll(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const platform::IniFile ini = platform::IniFile::Parse(Profile(keys));
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i)
        names.push_back(platform::FormatC("key%d", i));
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(ini.GetInt("settings", name, 0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileReadAll)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

} // namespace
