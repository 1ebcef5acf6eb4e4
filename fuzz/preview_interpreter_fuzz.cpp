// Runs arbitrary bytes as a description through the preview interpreter, measuring without a
// device, drawing on a null device at two scales and fitted into a preview cell. The first byte
// picks the variant.

#include "platform/gdi/null_device.h"
#include "track/library/interpreter_state.h"
#include "track/library/preview_interpreter.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One application object for the whole run (its tables and the library parameters the
    // readers fall back on); its temporary folders go at exit.
    static ScopedTrackApp<> app;
    if (size == 0)
        return 0;
    const int variant = data[0] % 4 == 3 ? 250 : data[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    InterpreterState state;
    LibParams params{};
    params[2] = 16.5f;
    DrawDescriptionBounds(nullptr, nullptr, text, 10, 20, 0.5f, 1.0f, variant, state, params);
    platform::NullDevice dc;
    DrawDescriptionBounds(nullptr, &dc, text, -5, 7, 3.0f, 0.25f, variant, state, params);
    DrawDescriptionBounds(nullptr, &dc, text, 0, 0, 0, 4.0f, variant, state, params);
    DrawDescriptionPreview(dc, text, platform::Rect{0, 0, 64, 32}, PreviewFit{});
    return 0;
}
