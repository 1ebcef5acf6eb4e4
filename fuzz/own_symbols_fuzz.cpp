// Reads arbitrary bytes as the own-symbol file, renumbering what was read, then saves the own
// symbols and reads the saved file again: every symbol that was read must come back.

#include "platform/base/message_service.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

int OwnCount(CTrackAppBase& app) {
    int n = 0;
    for (const auto& def : app.GetGleisList())
        n += CGleisDef::IsOwnNumber(def->m_nKey) ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScopedTrackApp<>* app = [] {
        platform::SetMessageHandler([](const platform::Message&) { return platform::IDOK; });
        auto* made = new ScopedTrackApp<>();
        (*made)->m_strSymbolDir = made->DataDir().string();
        return made;
    }();
    CTrackAppBase& a = app->app();
    a.GetGleisList().Unload(true);
    a.GetGleisList().Add(
        std::make_unique<CGleisDef>(999, "k", "", "", "G", 0.0f, 0.0f, 0.0f, "t\n", "#\n", 0, 0, 0, 0, -1));
    const std::filesystem::path file = app->DataDir() / "symbole.tre";
    ScopedTrackApp<>::WriteFile(file, std::string(reinterpret_cast<const char*>(data), size));
    LoadOwnSymbols(a);
    const int read = OwnCount(a);
    a.m_bOwnSymbolsModified = true;
    if (!SaveOwnSymbols(a))
        std::abort();
    RemoveOwnSymbols(a);
    LoadOwnSymbols(a);
    if (OwnCount(a) != read)
        std::abort(); // a symbol did not survive its own file
    return 0;
}
