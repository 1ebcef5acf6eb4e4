#include "track/library/symbol_files.h"

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <cctype>

namespace {

bool LoadComponentLibrary(CTrackAppBase& app, const char* file, const char* failure) {
    CGleisList& list = app.GetGleisList();
    const auto path = platform::ResolveNoCase(app.GetAppDir(), file);
    if (!path || !list.ReadLibraryFile(*path, GetKey999Index(list), false, LibraryFileKind::Secondary))
        platform::ShowMessage(failure);
    app.RebuildSymbolMaps();
    return true;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool LoadElectricLibrary(CTrackAppBase& app) {
    return LoadComponentLibrary(app, kElectricLibraryFile,
                                "Fehler beim Laden der elektrischen Komponenten !");
}

bool LoadCatenaryLibrary(CTrackAppBase& app) {
    return LoadComponentLibrary(app, kCatenaryLibraryFile, "Fehler beim Laden der Oberleitungsdaten !");
}

void ScanSymbolFiles(CTrackAppBase& app) {
    app.m_arrSymbolFiles.clear();
    if (!app.m_strSymbolDir.empty())
        for (const auto& file : platform::ListFiles(platform::FromFileName(app.m_strSymbolDir), "*.tre"))
            app.m_arrSymbolFiles.push_back(platform::ToFileName(file.filename()));
    if (app.m_arrSymbolFiles.empty())
        app.m_arrSymbolFiles.emplace_back("symbole.tre");
}

std::string GetSymbolFileTitle(const CTrackAppBase& app, int index) {
    std::string name;
    if (index < 0)
        name = app.m_strSymbolFile;
    else if (index < static_cast<int>(app.m_arrSymbolFiles.size()))
        name = app.m_arrSymbolFiles[static_cast<size_t>(index)];
    if (name.empty())
        return name;
    std::string title = name.size() > 4 ? name.substr(0, name.size() - 4) : name.substr(0, 1);
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return title;
}

bool HasSymbolFile(const CTrackAppBase& app, std::string_view name) {
    const std::string wanted = Lower(name);
    for (const std::string& file : app.m_arrSymbolFiles)
        if (Lower(file) == wanted)
            return true;
    return false;
}

void SelectSymbolFile(CTrackAppBase& app, int index) {
    if (index < 0 || index >= static_cast<int>(app.m_arrSymbolFiles.size()))
        return;
    SaveOwnSymbols(app);
    RemoveOwnSymbols(app);
    app.m_strSymbolFile = app.m_arrSymbolFiles[static_cast<size_t>(index)];
    LoadOwnSymbols(app);
    app.RebuildSymbolMaps();
}

bool ChangeLibrary(CTrackAppBase& app, int system, const std::string& symbolFolder,
                   const LibraryChangeHooks& hooks) {
    const int previous = app.m_nSystem;
    if (system < 0) {
        int found = -1;
        for (int i = 0; i <= app.m_nLastSystem; ++i)
            if (app.m_nSystemId[static_cast<size_t>(i)] == -system) {
                found = i;
                break;
            }
        if (found < 0)
            return false;
        system = found;
    }
    if (system > app.m_nLastSystem)
        return false;
    const bool sameSystem =
        previous >= 0 && previous <= app.m_nLastSystem &&
        app.m_nSystemId[static_cast<size_t>(system)] == app.m_nSystemId[static_cast<size_t>(previous)];
    if (!sameSystem && hooks.closePlans && !hooks.closePlans())
        return false;

    SaveOwnSymbols(app);
    if (!sameSystem && hooks.clearClipboard)
        hooks.clearClipboard();
    app.GetGleisList().SaveAutoConnectFlags();

    app.m_nSystem = system;
    if (!symbolFolder.empty() && symbolFolder != app.m_strSymbolDir) {
        app.m_strSymbolDir = symbolFolder;
        ScanSymbolFiles(app);
        app.m_strSymbolFile = app.m_arrSymbolFiles.front();
    }

    bool result = true;
    if (!app.LoadTrackLibrary()) {
        platform::ShowMessage(IDS_SYMBOL_FILE_ERROR, platform::MB_ICONWARNING);
        result = false;
        // The previous system's library is read once more; when that fails too the change ends
        // here with whatever could be read.
        app.m_nSystem = previous;
        if (previous != system)
            app.LoadTrackLibrary();
    }
    LoadElectricLibrary(app);
    LoadCatenaryLibrary(app);
    LoadOwnSymbols(app);
    app.RebuildSymbolMaps();
    if (hooks.afterChange)
        hooks.afterChange();
    return result;
}
