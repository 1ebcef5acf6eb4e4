/*
 * Redraws a picture with a palette of at most 2, 16 or 256 colours. DibReduceColors first collects
 * the colours as they are and, if they fit, maps pixels to exact entries. Otherwise it counts the
 * pixels into coarse bins, MedianCut splits these into boxes and averages each box into one entry,
 * and Nearest then picks an entry for each distinct full colour, regardless of the box that colour
 * was counted in.
 */
#include "platform/image/color_reduction.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace platform {

namespace {

// Colours are binned at 5 bits per channel for the median cut.
constexpr int kBinBits = 5;
constexpr std::size_t kBinCount = std::size_t{1} << (3 * kBinBits);

// The sums hold full 8-bit values, so averages are finer than the 5-bit bin grid.
struct Bin {
    uint64_t count = 0;
    uint64_t sum[3] = {0, 0, 0}; // red, green, blue
};

// Red goes to bits 10 to 14, green to 5 to 9 and blue to 0 to 4, the layout Channel takes apart.
// Colour (255, 128, 8) gives 31, 16, 1, which is bin 32257.
std::size_t BinOf(uint32_t c) {
    return (std::size_t{RedByte(c)} >> 3) << 10 | (std::size_t{GreenByte(c)} >> 3) << 5 |
           (std::size_t{BlueByte(c)} >> 3);
}

int Channel(std::size_t bin, int ch) {
    return static_cast<int>((bin >> (10 - 5 * ch)) & 31);
}

struct Box {
    std::vector<std::size_t> bins; // indices of non-empty bins
    uint64_t count = 0;
    int widest = 0; // channel with the largest range
    int range = 0;
};

void Measure(Box& box) {
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (std::size_t b : box.bins)
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], Channel(b, ch));
            hi[ch] = std::max(hi[ch], Channel(b, ch));
        }
    // Starting at -1 lets a box with a single bin get range 0. On a tie the earlier channel wins,
    // red first.
    box.range = -1;
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > box.range) {
            box.range = hi[ch] - lo[ch];
            box.widest = ch;
        }
}

std::vector<RgbQuad> MedianCut(const std::vector<Bin>& hist, std::size_t colours) {
    Box all;
    for (std::size_t b = 0; b < kBinCount; ++b)
        if (hist[b].count > 0) {
            all.bins.push_back(b);
            all.count += hist[b].count;
        }
    Measure(all);
    std::vector<Box> boxes{std::move(all)};
    while (boxes.size() < colours) {
        // Split the box with the most pixels among those that can still be split.
        Box* target = nullptr;
        // The pixel count is weighted by the range: 100 pixels with range 3 score 400 and beat 150
        // pixels with range 1, which score 300. A box with one bin cannot be divided and is passed
        // over.
        for (Box& b : boxes)
            if (b.bins.size() > 1 &&
                (target == nullptr || b.count * (b.range + 1) > target->count * (target->range + 1)))
                target = &b;
        if (target == nullptr)
            break;
        const int ch = target->widest;
        std::sort(target->bins.begin(), target->bins.end(),
                  [&](std::size_t a, std::size_t b) { return Channel(a, ch) < Channel(b, ch); });
        uint64_t half = 0;
        // Bins are taken until they hold half the pixels: counts 10, 50, 40 stop at cut 2, leaving
        // 60 below and 40 above.
        std::size_t cut = 1;
        for (; cut < target->bins.size(); ++cut) {
            half += hist[target->bins[cut - 1]].count;
            if (half * 2 >= target->count)
                break;
        }
        // When the last bin outweighs the rest, as with counts 10 and 90, the loop runs to the
        // end; stepping back by one keeps the upper box from being empty.
        cut = std::min(cut, target->bins.size() - 1);
        Box upper;
        upper.bins.assign(target->bins.begin() + static_cast<std::ptrdiff_t>(cut), target->bins.end());
        target->bins.resize(cut);
        target->count = 0;
        for (std::size_t b : target->bins)
            target->count += hist[b].count;
        for (std::size_t b : upper.bins)
            upper.count += hist[b].count;
        Measure(*target);
        Measure(upper);
        // Adding to the vector may move its boxes, so target must not be used after this.
        boxes.push_back(std::move(upper));
    }
    std::vector<RgbQuad> palette;
    for (const Box& box : boxes) {
        uint64_t s[3] = {0, 0, 0};
        for (std::size_t b : box.bins)
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += hist[b].sum[ch];
        // Adding n / 2 rounds to nearest: a sum of 11 over 4 pixels gives 3. The minimum of 1
        // rules out division by zero.
        const uint64_t n = std::max<uint64_t>(box.count, 1);
        palette.push_back(RgbQuad{static_cast<uint8_t>((s[2] + n / 2) / n),
                                  static_cast<uint8_t>((s[1] + n / 2) / n),
                                  static_cast<uint8_t>((s[0] + n / 2) / n), 0});
    }
    return palette;
}

uint8_t Nearest(const std::vector<RgbQuad>& palette, uint32_t c) {
    int best = 0;
    int bestDist = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].red - RedByte(c), dg = palette[i].green - GreenByte(c),
                  db = palette[i].blue - BlueByte(c);
        // Squared differences weighted 3, 4, 2 for red, green and blue. The largest sum, 9 * 255 *
        // 255 = 585225, fits an int, and on a tie the lower index stays.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

Dib DibReduceColors(const Dib& dib, int bitCount) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        throw ImageError("colour reduction to " + std::to_string(bitCount) + " bits");
    const std::size_t limit = std::size_t{1} << bitCount;
    Dib out(dib.Width(), dib.Height(), bitCount);
    out.SetResolution(dib.XPelsPerMeter(), dib.YPelsPerMeter());

    // Exact palette when the colours fit.
    std::unordered_map<uint32_t, uint8_t> exact;
    std::vector<RgbQuad> palette;
    bool fits = true;
    for (int y = 0; y < dib.Height() && fits; ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const uint32_t c = dib.GetPixel(x, y);
            if (exact.count(c) != 0)
                continue;
            // Testing before adding keeps the index within a byte: at 8 bits the 257th colour ends
            // the scan. The break leaves only the inner loop, and fits stops the outer one.
            if (palette.size() == limit) {
                fits = false;
                break;
            }
            exact.emplace(c, static_cast<uint8_t>(palette.size()));
            palette.push_back(RgbQuad{BlueByte(c), GreenByte(c), RedByte(c), 0});
        }
    if (fits) {
        out.SetPalette(std::move(palette));
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x)
                out.SetIndex(x, y, exact[dib.GetPixel(x, y)]);
        return out;
    }

    // The exact scan stopped part way, so counting starts again from the first pixel.
    std::vector<Bin> hist(kBinCount);
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const uint32_t c = dib.GetPixel(x, y);
            Bin& b = hist[BinOf(c)];
            ++b.count;
            b.sum[0] += RedByte(c);
            b.sum[1] += GreenByte(c);
            b.sum[2] += BlueByte(c);
        }
    palette = MedianCut(hist, limit);
    // Nearest palette entry per exact colour, remembered because pictures repeat their colours.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const uint32_t c = dib.GetPixel(x, y);
            auto it = nearest.find(c);
            if (it == nearest.end())
                it = nearest.emplace(c, Nearest(palette, c)).first;
            out.SetIndex(x, y, it->second);
        }
    // The palette is moved away only now because Nearest needed it throughout the loop.
    out.SetPalette(std::move(palette));
    return out;
}

} // namespace platform
