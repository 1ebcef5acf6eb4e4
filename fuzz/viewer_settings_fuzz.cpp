// Reads arbitrary bytes as the 3D view's settings file and checks that every value, as used, lies
// in its range, the view's step keys among them, and that the background is a 24-bit colour.

#include "platform/base/ini_file.h"
#include "raumblick/scene/viewer_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    raumblick::ViewerSettings s;
    s.Load(platform::IniFile::Parse(text));
    using S = raumblick::ViewerSettings;
    const struct {
        int S::*member;
        int min, max;
    } ranges[] = {
        {&S::SWOben, 1, 10},        {&S::SWDreh, 1, 180},    {&S::SWLinks, 1, 10},       {&S::SWZoom, 1, 10},
        {&S::Blickwinkel, -89, 89}, {&S::Hintergrund, 0, 1}, {&S::LichtVonKamera, 0, 1}, {&S::SimFps, 1, 50},
    };
    for (const auto& r : ranges) {
        const int used = s.Used(r.member);
        if (used < r.min || used > r.max)
            std::abort();
    }
    if (s.UsedBackground() > 0xFFFFFF || s.Masstab == 4)
        std::abort();
    return 0;
}
