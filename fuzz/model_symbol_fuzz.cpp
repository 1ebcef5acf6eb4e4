// Reads arbitrary bytes as a model file's content for its generated 2D line, then measures the
// symbol made from it.

#include "platform/base/message_service.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/model_file_symbols.h"
#include "track/library/preview_interpreter.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One application object for the whole run (its tables and the library parameters the
    // readers fall back on); its temporary folders go at exit.
    static ScopedTrackApp<> app;
    static const platform::MessageHandler quiet = [] {
        platform::SetMessageHandler([](const platform::Message&) { return platform::IDOK; });
        return platform::MessageHandler();
    }();
    (void)quiet;
    const std::string description =
        ReadModelSymbolText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!description.empty()) {
        auto def = MakeModelSymbol(55000, description, PresetModelSymbolFields("model.fwk"));
        InterpreterState state;
        const LibParams params{};
        DrawDescriptionBounds(nullptr, nullptr, def->m_strDescription, 0, 0, 0, 1.0f, 0, state, params);
    }
    return 0;
}
