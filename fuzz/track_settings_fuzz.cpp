// Reads arbitrary bytes as the planner's settings file, in a full load and in a profile load, and
// checks the rules every load keeps, the ranges of the numbers among them.

#include "platform/base/ini_file.h"
#include "track/shell/track_settings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::IniFile ini = platform::IniFile::Parse(text);
    for (bool full : {true, false}) {
        CTrackSettings s;
        s.Load(ini, full, SettingsEnvironment{"/docs/", true});
        if (s.Detail == 2 || s.Layout.scaleChoice < 2 || s.Text3d != 1 || s.Farben.alwaysOne != 1 ||
            s.KorrektAusrichtung != 0)
            std::abort();
        for (const auto& font : s.ArtikelFontN)
            if (font.italic < 0 || font.italic > 255)
                std::abort();
        // Every number is held to its range: nothing out of range or infinite reaches the display
        // or is written back.
        if (s.Detail < 0 || s.Detail > 4 || s.RButton < 0 || s.RButton > 7 || s.AutoSave < 0)
            std::abort();
        for (float t : s.Toleranz)
            if (!std::isfinite(t) || t < 0)
                std::abort();
        if (!std::isfinite(s.Layout.scale) || !(s.Layout.scale > 0) ||
            !std::isfinite(s.Oberleitung.maxDeviation))
            std::abort();
        std::array<float, 20> length{}, angle{};
        s.FillToleranceTables(length, angle);
    }
    return 0;
}
