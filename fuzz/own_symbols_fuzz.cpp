// Reads arbitrary bytes as the own-symbol file the way the planner does (into a library that
// holds a system's pieces, the key-999 record and a generated definition behind it), saves the
// own symbols and reads the saved file again: every symbol that was read must come back with
// its fields, and a second save and read must change nothing more.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The fields the file keeps exactly, and the numbers line as the writer formats it (the numbers
// are written rounded, so only a second round trip keeps them exactly).
using Fields = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string, int>;
struct Symbols {
    std::vector<Fields> fields;
    std::vector<std::string> numbers;
};

std::string WithLineEnd(std::string text) {
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

Symbols OwnSymbols(CTrackAppBase& app) {
    Symbols out;
    for (const auto& def : app.GetGleisList()) {
        if (!CGleisDef::IsOwnNumber(def->m_nKey) || def->m_strKind == "F")
            continue;
        out.fields.emplace_back(def->m_strDesignation, def->m_strSecondName, def->m_strModelFile,
                                def->m_strKind, WithLineEnd(def->m_strText),
                                WithLineEnd(def->m_strDescription), def->m_nEndCount);
        out.numbers.push_back(platform::FormatC("%.1f,%.1f,%.f,%i,%i", def->m_fFirstNumber, def->m_fLength,
                                                def->m_fThirdNumber, def->GetCategoryCode(),
                                                def->m_nSystemCode));
    }
    return out;
}

void SaveAndReload(CTrackAppBase& app) {
    app.m_bOwnSymbolsModified = true;
    if (!SaveOwnSymbols(app))
        std::abort();
    RemoveOwnSymbols(app);
    LoadOwnSymbols(app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One application object for the whole run; its temporary folders go at exit.
    static ScopedTrackApp<> app;
    platform::MessageRecorder messages;
    CTrackAppBase& a = app.app();
    a.m_strSymbolDir = app.DataDir().string() + "/";
    CGleisList& list = a.GetGleisList();
    list.Unload(true);
    list.Add(std::make_unique<CGleisDef>(3000, "G1", "", "", "G", 1.0f, 100.0f, 0.0f, "Straight\n",
                                         "L100,#\n", 2, 0, 0, 0, -1));
    list.Add(
        std::make_unique<CGleisDef>(999, "k", "", "", "G", 0.0f, 0.0f, 0.0f, "t\n", "#\n", 0, 0, 0, 0, -1));
    list.Add(std::make_unique<CGleisDef>(60000, "gen", "", "", "F", 1.0f, 50.0f, 0.0f, "Flex\n", "L50,#\n", 2,
                                         0, 0, 0, -1));
    a.RebuildSymbolMaps();
    ScopedTrackApp<>::WriteFile(OwnSymbolFilePath(a), std::string(reinterpret_cast<const char*>(data), size));
    LoadOwnSymbols(a);
    const Symbols read = OwnSymbols(a);
    SaveAndReload(a);
    const Symbols saved = OwnSymbols(a);
    if (saved.fields != read.fields)
        std::abort(); // a symbol did not survive its own file
    SaveAndReload(a);
    const Symbols again = OwnSymbols(a);
    if (again.fields != saved.fields || again.numbers != saved.numbers)
        std::abort(); // the file read back is not the file written
    return 0;
}
