#include "platform/base/byte_buffer.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace platform {
namespace {

// Random edits applied to a buffer and to a std::vector side by side keep both the same: the
// bytes survive every growth, gap and removal.
TEST(ByteBuffer, EditsKeepTheBytesOfAVector) {
    std::mt19937 rng(77);
    ByteBuffer buffer;
    std::vector<uint8_t> model;
    auto same = [&] { return std::vector<uint8_t>(buffer.begin(), buffer.end()) == model; };
    for (int step = 0; step < 4000; ++step) {
        const auto v = static_cast<uint8_t>(rng());
        const std::size_t at = model.empty() ? 0 : rng() % (model.size() + 1);
        const std::size_t n = rng() % 40;
        switch (rng() % 8) {
        case 0:
            buffer.push_back(v), model.push_back(v);
            break;
        case 1:
            buffer.insert(buffer.begin() + at, n, v), model.insert(model.begin() + at, n, v);
            break;
        case 2: {
            const std::vector<uint8_t> run(n, v);
            buffer.insert(buffer.begin() + at, run.begin(), run.end());
            model.insert(model.begin() + at, run.begin(), run.end());
            break;
        }
        case 3: {
            const std::size_t last = std::min(model.size(), at + n % 8);
            buffer.erase(buffer.begin() + at, buffer.begin() + last);
            model.erase(model.begin() + at, model.begin() + last);
            break;
        }
        case 4:
            buffer.resize(model.size() + n, v), model.resize(model.size() + n, v);
            break;
        case 5: {
            // Growing without a value: the new bytes are the caller's to write.
            const std::size_t old = model.size();
            buffer.resize(old + n);
            model.resize(old + n);
            for (std::size_t i = old; i < old + n; ++i)
                buffer[i] = model[i] = v;
            break;
        }
        case 6:
            buffer.reserve(buffer.capacity() + n);
            break;
        case 7:
            if (rng() % 50 == 0)
                buffer.clear(), model.clear();
            else
                buffer.resize(model.size() / 2), model.resize(model.size() / 2);
            break;
        }
        ASSERT_TRUE(same()) << "step " << step;
        ASSERT_GE(buffer.capacity(), buffer.size());
    }
    const ByteBuffer copy = buffer;
    ByteBuffer moved = std::move(buffer);
    EXPECT_TRUE(copy == moved);
    EXPECT_NE(copy.data(), moved.data()) << "a copy has its own bytes";
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.capacity(), 0u) << "moving hands the memory on";
}

// Bytes that resize leaves for the caller to write are marked in builds with assertions, so that
// a comparison shows the bytes that nobody wrote; reused memory shows its marks, not its old bytes.
TEST(ByteBuffer, UnwrittenBytesAreMarked) {
#ifdef NDEBUG
    GTEST_SKIP() << "unwritten bytes are only marked in builds with assertions";
#else
    ByteBuffer b(8, 0x11);
    b.clear();
    b.resize(3);
    EXPECT_TRUE(b == ByteBuffer(3, ByteBuffer::kUnwrittenByte));
    b.resize(6, 0);
    EXPECT_TRUE((b == ByteBuffer{0xA5, 0xA5, 0xA5, 0, 0, 0}));
#endif
}

} // namespace
} // namespace platform
