#include "track/library/own_symbols.h"

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/library_file.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <cstdio>
#include <optional>

int GetKey999Index(const CGleisList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list.GetAt(i)->m_nKey == kOwnDescriptionKey)
            return i;
    return list.GetSize();
}

std::string OwnSymbolFilePath(const CTrackAppBase& app) {
    return platform::FromFileName(app.GetSymbolFolder() + app.m_strSymbolFile).string();
}

bool LoadOwnSymbols(CTrackAppBase& app) {
    CGleisList& list = app.GetGleisList();
    const int insertAt = GetKey999Index(list);
    app.m_bOwnSymbolsModified = false;
    const std::filesystem::path file = OwnSymbolFilePath(app);
    if (!app.m_strSymbolDir.empty() &&
        list.ReadLibraryFile(file, insertAt, false, LibraryFileKind::Secondary)) {
        int end = GetKey999Index(list);
        uint16_t last = 0xFFFF;
        for (int pos = insertAt; pos < end; ++pos) {
            CGleisDef* def = list.GetAt(pos);
            // The key just read counts as used while this definition's new number is sought.
            last = app.FindFreeOwnNumber();
            if (last != 0) {
                def->m_nKey = last;
            } else {
                // The definition just read goes, not another one that shares its key (with every
                // number taken, a generated definition behind key 999 would have it too).
                list.DeleteAt(pos);
                --pos;
                --end;
            }
        }
        if (last == 0)
            platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL, platform::MB_ICONERROR);
        app.RebuildSymbolMaps();
    }
    // New own symbols would be lost at the end of the session when the file cannot be written.
    if (app.m_strSymbolDir.empty() || !DeleteIfEmpty(file))
        platform::ShowMessage(IDS_SYMBOL_FOLDER_MISSING, platform::MB_ICONWARNING);
    return true;
}

bool SaveOwnSymbols(CTrackAppBase& app) {
    if (!app.m_bOwnSymbolsModified)
        return true;
    CLibFileWriter writer;
    writer.Write("Eigene Symboldatei\n");
    for (const auto& def : app.GetGleisList()) {
        if (def->m_nKey == kOwnDescriptionKey)
            break;
        if (CGleisDef::IsOwnNumber(def->m_nKey))
            WriteLibraryRecord(writer, *def);
    }
    // The file ends with the last record's end-count line: no empty line may follow it.
    std::string error =
        app.m_strSymbolDir.empty() ? std::string("no symbol folder") : writer.Commit(OwnSymbolFilePath(app));
    if (!error.empty()) {
        platform::ShowMessage(IDS_OWN_SYMBOLS_NOT_SAVED, platform::MB_ICONWARNING);
        return false;
    }
    app.m_bOwnSymbolsModified = false;
    return true;
}

int RemoveOwnSymbols(CTrackAppBase& app) {
    CGleisList& list = app.GetGleisList();
    int removed = 0;
    for (int pos = GetKey999Index(list) - 1; pos >= 0 && CGleisDef::IsOwnNumber(list.GetAt(pos)->m_nKey);
         --pos) {
        list.DeleteAt(pos);
        ++removed;
    }
    return removed;
}

bool AppendSymbolRecords(const std::filesystem::path& file, const std::vector<const CGleisDef*>& defs) {
    CLibFileWriter writer;
    if (platform::FileExists(file)) {
        std::optional<std::string> old = platform::ReadFile(file, nullptr, std::uintmax_t{64} << 20);
        if (!old)
            return false;
        // the writer turns each line feed into CR LF again
        std::string text;
        text.reserve(old->size());
        for (size_t i = 0; i < old->size(); ++i)
            if (!((*old)[i] == '\r' && i + 1 < old->size() && (*old)[i + 1] == '\n'))
                text += (*old)[i];
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        writer.Write(text.empty() ? std::string("Eigene Symboldatei\n") : text);
    } else {
        writer.Write("Eigene Symboldatei\n");
    }
    for (const CGleisDef* def : defs)
        if (def)
            WriteLibraryRecord(writer, *def);
    return writer.Commit(file).empty();
}
