/*
 * Decodes the first image of a GIF file into an 8-bit picture of the logical screen's size.
 * ReadGif walks the blocks in file order through Input, whose position is shared with CodeReader
 * and Decode, so each part must consume exactly its own bytes. Decode fills a frame buffer with
 * palette indices, and ReadGif then places it on a background-filled picture, undoing interlacing
 * and cutting what sticks out. Extensions are skipped, so transparency and timing have no effect.
 * Malformed input ends in ImageError through Bad, except that image data which merely stops early
 * keeps the pixels decoded so far.
 */
#include "platform/image/gif.h"

#include <array>
#include <string>
#include <vector>

namespace platform {

namespace {

[[noreturn]] void Bad(const std::string& why) {
    throw ImageError("GIF: " + why);
}

// A bounds-checked read position over the file bytes. It holds only a view, so the bytes must
// outlive it.
class Input {
public:
    explicit Input(std::span<const uint8_t> b) : m_b(b) {}
    uint8_t Byte() {
        if (m_pos >= m_b.size())
            Bad("file cut short");
        return m_b[m_pos++];
    }
    uint16_t Word() {
        // The low byte is read in a statement of its own because the order of two Byte calls
        // within one expression would be unspecified. Bytes 0x34, 0x12 give 0x1234.
        const uint8_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    std::span<const uint8_t> Take(std::size_t n) {
        // Comparing with the bytes left avoids an overflow in m_pos + n; m_pos never passes the
        // size, so the difference cannot wrap.
        if (m_b.size() - m_pos < n)
            Bad("file cut short");
        auto s = m_b.subspan(m_pos, n);
        m_pos += n;
        return s;
    }
    void SkipSubBlocks() {
        // Each sub-block starts with its length, and a length of 0 ends the chain.
        while (const uint8_t n = Byte())
            Take(n);
    }

private:
    std::span<const uint8_t> m_b;
    std::size_t m_pos = 0;
};

std::vector<RgbQuad> ColourTable(Input& in, int sizeBits) {
    // The three size bits stand for 2 to 256 entries: 3 gives 2 << 3 = 16. The file stores red
    // first, RgbQuad blue first, so the bytes are swapped below.
    const std::size_t n = std::size_t{2} << sizeBits;
    const auto raw = in.Take(3 * n);
    std::vector<RgbQuad> table(n);
    for (std::size_t i = 0; i < n; ++i)
        table[i] = RgbQuad{raw[3 * i + 2], raw[3 * i + 1], raw[3 * i], 0};
    return table;
}

// Reads LSB-first codes of a varying width from the image's data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(Input& in) : m_in(in) {}
    // -1 once the sub-blocks end.
    int Next(int width) {
        while (m_bits < width) {
            if (m_left == 0) {
                if (m_ended)
                    return -1;
                m_left = m_in.Byte();
                if (m_left == 0) {
                    m_ended = true;
                    return -1;
                }
            }
            // A code may straddle bytes and sub-blocks, so new bytes are added above the bits
            // still waiting. With codes of at most 12 bits, no more than 11 are waiting here, and
            // the total of 19 fits the accumulator.
            m_acc |= uint32_t{m_in.Byte()} << m_bits;
            m_bits += 8;
            --m_left;
        }
        const int code = static_cast<int>(m_acc & ((1u << width) - 1));
        m_acc >>= width;
        m_bits -= width;
        return code;
    }
    // Skips what is left of the sub-blocks after the end code.
    void Finish() {
        // Once m_ended is set the closing zero length has been read; skipping again would eat the
        // bytes that follow.
        if (m_ended)
            return;
        m_in.Take(m_left);
        m_in.SkipSubBlocks();
    }

private:
    Input& m_in;
    uint32_t m_acc = 0;
    int m_bits = 0;
    uint8_t m_left = 0;
    bool m_ended = false;
};

// Decodes the LZW stream into `pixels` (frame order); returns the number of pixels produced.
std::size_t Decode(Input& in, int minCodeSize, std::vector<uint8_t>& pixels) {
    constexpr int kMaxCodes = 4096;
    std::array<uint16_t, kMaxCodes> prefix{};
    std::array<uint8_t, kMaxCodes> suffix{};
    std::array<uint8_t, kMaxCodes> first{};
    std::array<uint8_t, kMaxCodes> stack{};
    // Codes below `clear` are plain indices, then come the clear and end codes, then table
    // entries. A code size of 2 gives clear 4, end 5, first free entry 6 and codes of 3 bits.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        suffix[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
        first[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    }
    int width = minCodeSize + 1;
    int next = end + 1;
    int prev = -1;
    std::size_t out = 0;
    CodeReader codes(in);
    // Follows the prefixes from the last index of the string to the first and reverses them on the
    // stack. A prefix is always a smaller code than its entry, so the walk ends and the stack
    // suffices. Indices beyond the frame are counted but not stored.
    auto emit = [&](int code) {
        std::size_t n = 0;
        while (code >= clear) {
            stack[n++] = suffix[static_cast<std::size_t>(code)];
            code = prefix[static_cast<std::size_t>(code)];
        }
        stack[n++] = static_cast<uint8_t>(code);
        while (n > 0) {
            const uint8_t v = stack[--n];
            if (out < pixels.size())
                pixels[out] = v;
            ++out;
        }
    };
    for (;;) {
        const int code = codes.Next(width);
        if (code < 0) // sub-blocks ended before the end code: keep what was decoded
            break;
        if (code == clear) {
            width = minCodeSize + 1;
            next = end + 1;
            prev = -1;
            continue;
        }
        if (code == end)
            break;
        if (prev < 0) {
            // With no previous code the table has no entries yet, so only a plain index can
            // follow.
            if (code > clear)
                Bad("image data starts with an undefined code");
            emit(code);
            prev = code;
            continue;
        }
        if (code > next || (code == next && next >= kMaxCodes))
            Bad("undefined code " + std::to_string(code));
        // A code equal to `next` names the entry about to be made: the previous string plus its
        // own first index. With code size 2, the codes 4, 1, 6 define entry 6 as 1, 1 and output
        // 1, 1, 1 in all. The entry must therefore be stored before emit runs.
        const uint8_t head =
            code == next ? first[static_cast<std::size_t>(prev)] : first[static_cast<std::size_t>(code)];
        // A full table stays as it is, with 12-bit codes, until a clear code arrives.
        if (next < kMaxCodes) {
            prefix[static_cast<std::size_t>(next)] = static_cast<uint16_t>(prev);
            suffix[static_cast<std::size_t>(next)] = head;
            first[static_cast<std::size_t>(next)] = first[static_cast<std::size_t>(prev)];
            ++next;
            // The width grows as soon as the next free code no longer fits: at 3 bits, when `next`
            // reaches 8.
            if (next == (1 << width) && width < 12)
                ++width;
        }
        emit(code);
        prev = code;
        // Everything after the last pixel is ignored; a stream cannot grow the picture.
        if (out >= pixels.size() + kMaxCodes)
            break;
    }
    codes.Finish();
    return out;
}

} // namespace

Dib ReadGif(std::span<const uint8_t> bytes) {
    Input in(bytes);
    const auto sig = in.Take(6);
    if (std::string(sig.begin(), sig.end()) != "GIF87a" && std::string(sig.begin(), sig.end()) != "GIF89a")
        Bad("no GIF87a or GIF89a signature");
    int screenW = in.Word();
    int screenH = in.Word();
    const uint8_t flags = in.Byte();
    const uint8_t background = in.Byte();
    in.Byte(); // aspect ratio
    std::vector<RgbQuad> global;
    if (flags & 0x80)
        global = ColourTable(in, flags & 7);

    for (;;) {
        const uint8_t block = in.Byte();
        if (block == 0x3B)
            Bad("no image in the file");
        if (block == 0x21) { // extension: label, then sub-blocks
            in.Byte();
            in.SkipSubBlocks();
            continue;
        }
        if (block != 0x2C)
            Bad("unknown block " + std::to_string(block));

        const int left = in.Word();
        const int top = in.Word();
        const int w = in.Word();
        const int h = in.Word();
        const uint8_t imageFlags = in.Byte();
        // An image's own colour table replaces the global one rather than adding to it.
        std::vector<RgbQuad> palette = (imageFlags & 0x80) ? ColourTable(in, imageFlags & 7) : global;
        if (palette.empty())
            Bad("image without colour table");
        if (w == 0 || h == 0)
            Bad("image of " + std::to_string(w) + " x " + std::to_string(h));
        // A screen size of 0 is replaced by the extent of the frame, which can reach 131070 per
        // side and so needs the limit check that follows.
        if (screenW == 0 || screenH == 0) {
            screenW = left + w;
            screenH = top + h;
        }
        if (screenW > Dib::kMaxSide || screenH > Dib::kMaxSide)
            Bad("picture of " + std::to_string(screenW) + " x " + std::to_string(screenH) + " too large");
        if (Dib::Stride(screenW, 8) * static_cast<std::size_t>(screenH) > Dib::kMaxBytes)
            Bad("picture of " + std::to_string(screenW) + " x " + std::to_string(screenH) + " too large");
        // The frame may be larger than the screen, so its buffer is limited separately before it
        // is allocated.
        if (static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > Dib::kMaxBytes)
            Bad("image of " + std::to_string(w) + " x " + std::to_string(h) + " too large");
        const int minCodeSize = in.Byte();
        if (minCodeSize < 1 || minCodeSize > 8)
            Bad("code size " + std::to_string(minCodeSize));

        // Prefilled so that pixels a short stream never reaches show the background index.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), background);
        Decode(in, minCodeSize, pixels);

        Dib dib(screenW, screenH, 8);
        dib.SetPalette(std::move(palette));
        // Covers the parts of the screen outside the frame.
        std::fill(dib.Bits().begin(), dib.Bits().end(), background);
        // Frame row i lands on picture row rowOf[i]: interlaced images store every 8th row from 0,
        // every 8th from 4, every 4th from 2, then every 2nd from 1.
        std::vector<int> rowOf;
        rowOf.reserve(static_cast<std::size_t>(h));
        // For 10 rows the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, naming each row
        // once.
        if (imageFlags & 0x40) {
            const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int r = starts[pass]; r < h; r += steps[pass])
                    rowOf.push_back(r);
        } else {
            for (int r = 0; r < h; ++r)
                rowOf.push_back(r);
        }
        for (int i = 0; i < h; ++i) {
            const int y = top + rowOf[static_cast<std::size_t>(i)];
            // Skips the row instead of stopping, since a later interlaced row can lie higher up
            // and still be visible.
            if (y >= screenH)
                continue;
            uint8_t* row = dib.Row(y);
            for (int x = 0; x < w && left + x < screenW; ++x)
                row[left + x] = pixels[static_cast<std::size_t>(i) * static_cast<std::size_t>(w) +
                                       static_cast<std::size_t>(x)];
        }
        return dib;
    }
}

} // namespace platform
