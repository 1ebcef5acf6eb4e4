// Costs of the picture paths of the exports and the picture reader, on squares of growing side:
// colour reduction of a line drawing (few colours) and of a photo-like picture (many colours),
// bitmap encoding and decoding, and stretching.

#include "platform/image/bmp.h"
#include "platform/image/color_reduction.h"
#include "platform/image/dib.h"

#include <benchmark/benchmark.h>

namespace {

// White with a grid of coloured lines, as an exported plan looks.
platform::Dib Drawing(int side) {
    platform::Dib d(side, side, 24);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint32_t c = platform::ColorRefOf(255, 255, 255);
            if (x % 16 == 0)
                c = platform::ColorRefOf(0, 0, 0);
            else if (y % 24 == 0)
                c = platform::ColorRefOf(static_cast<uint8_t>(40 * (x / 64 % 6)), 128, 0);
            d.SetPixel(x, y, c);
        }
    return d;
}

// Smooth gradients in all three channels: tens of thousands of colours.
platform::Dib Photo(int side) {
    platform::Dib d(side, side, 24);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            d.SetPixel(x, y,
                       platform::ColorRefOf(static_cast<uint8_t>(x * 255 / side),
                                            static_cast<uint8_t>(y * 255 / side),
                                            static_cast<uint8_t>((x + y) * 127 / side)));
    return d;
}

void BM_ReduceDrawing(benchmark::State& state) {
    const platform::Dib d = Drawing(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DibReduceColors(d, 8));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_ReduceDrawing)->RangeMultiplier(4)->Range(64, 2048)->Unit(benchmark::kMillisecond);

void BM_ReducePhoto(benchmark::State& state) {
    const platform::Dib d = Photo(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DibReduceColors(d, 8));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_ReducePhoto)->RangeMultiplier(4)->Range(64, 2048)->Unit(benchmark::kMillisecond);

void BM_BmpRoundTrip(benchmark::State& state) {
    const platform::Dib d = Photo(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::vector<uint8_t> file = platform::EncodeBmp(d);
        benchmark::DoNotOptimize(platform::ReadBmp(file));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(d.Bits().size()));
}
BENCHMARK(BM_BmpRoundTrip)->RangeMultiplier(4)->Range(64, 2048)->Unit(benchmark::kMillisecond);

void BM_Stretch(benchmark::State& state) {
    const platform::Dib d = Photo(512);
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DibStretch(d, side, -side));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_Stretch)->RangeMultiplier(4)->Range(64, 2048)->Unit(benchmark::kMillisecond);

} // namespace
