#include "platform/base/tick.h"

#include <thread>

namespace platform {

uint32_t GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::string FormatLocalTime(std::string_view format, std::time_t when) {
    std::tm local{};
    if (!::localtime_r(&when, &local))
        return {};
    const std::string fmt(format);
    if (fmt.empty())
        return {};
    for (std::size_t size = 64; size <= 65536; size *= 4) {
        std::string out(size, '\0');
        const std::size_t n = std::strftime(out.data(), out.size(), fmt.c_str(), &local);
        if (n > 0) {
            out.resize(n);
            return out;
        }
    }
    return {};
}

std::string FormatLocalTime(std::string_view format) {
    return FormatLocalTime(format, std::time(nullptr));
}

std::string BackupFolderName(std::time_t when) {
    return FormatLocalTime("%Y-%m-%d_%H-%M-%S", when);
}

int Random::Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

} // namespace platform
