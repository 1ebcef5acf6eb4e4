#pragma once

// Small time services and the program's random source.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

// Milliseconds since an arbitrary start, from the steady clock, wrapping at 32 bits like the
// Windows tick count: differences taken in uint32_t stay right across the wrap.
uint32_t GetTickCount();
// Pauses the calling thread.
void Sleep(uint32_t milliseconds);

// strftime of the local time (`when`, default now) in the "C" locale, e.g. "%Y-%m-%d_%H-%M-%S".
std::string FormatLocalTime(std::string_view format, std::time_t when);
std::string FormatLocalTime(std::string_view format);
// The backup folder name of the moment: "%Y-%m-%d_%H-%M-%S".
std::string BackupFolderName(std::time_t when);

// The one random source of a program: integers in 0..32767 like the C library's rand(), from
// the linear congruential rule of that library (seed 1 by default), so that a seeded run repeats.
class Random {
public:
    static constexpr int kMax = 32767;
    explicit Random(uint32_t seed = 1) : m_state(seed) {}
    void Seed(uint32_t seed) { m_state = seed; }
    // 0..32767.
    int Next();
    // Uniform in [0, 1].
    double NextUnit() { return Next() / double(kMax); }

private:
    uint32_t m_state;
};

} // namespace platform
