// Reads arbitrary bytes as a track library file: as a main library, as an own-symbol file and
// as the general symbols (which are scaled), then looks every definition up again and writes
// it back in the record form; each description must read back from its wrapped form unchanged.

#include "platform/base/message_service.h"
#include "track/library/gleis_list.h"
#include "track/library/library_file.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One application object for the whole run; its temporary folders go at exit.
    static ScopedTrackApp<> app;
    static const bool installed = app->AddInstalledSystem(1, "fuzz.trl", "Fuzz", 4); // scale ratio 0.544
    (void)installed;
    platform::MessageRecorder messages;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CGleisList& list = app->GetGleisList();
    list.Unload(true);
    list.m_arrGtLines.clear();
    list.m_arrLtLines.clear();

    CLibFile main = CLibFile::FromBytes(bytes);
    list.ReadLibraryData(main, "fuzz.trl", 0, false, LibraryFileKind::Main);
    CLibFile own = CLibFile::FromBytes(bytes);
    list.ReadLibraryData(own, "symbole.tre", list.GetSize() / 2 + 1, false, LibraryFileKind::Secondary);
    CLibFile macro = CLibFile::FromBytes(bytes);
    list.ReadLibraryData(macro, "plan.trs", list.GetSize() + 1, false, LibraryFileKind::Secondary);
    CLibFile general = CLibFile::FromBytes(bytes);
    list.ReadLibraryData(general, "general.trl", 1, true, LibraryFileKind::Secondary);

    app->RebuildSymbolMaps();
    CLibFileWriter writer;
    for (const auto& def : list) {
        CGleisDef* found = nullptr;
        if (!list.FindByKey(def->m_nKey, found) || found->m_nKey != def->m_nKey)
            std::abort();
        WriteLibraryRecord(writer, *def);
        // every description of one line comes back from its wrapped form unchanged
        std::string description = def->m_strDescription;
        if (description.empty() || description.back() != '\n')
            description += '\n';
        if (description.find('\n') + 1 != description.size())
            continue; // a line end inside (the rewrite of old records) cannot be written
        CLibFileWriter wrapped;
        WriteWrappedText(wrapped, description);
        CLibFile back = CLibFile::FromBytes(wrapped.Bytes());
        std::string read;
        back.ReadContinued(read);
        if (read != description || !back.AtEnd())
            std::abort();
    }
    CLibFile lines = CLibFile::FromBytes(bytes);
    std::string line;
    while (!lines.AtEnd())
        lines.ReadContinued(line);
    return 0;
}
