#pragma once

// The parts of the library beyond the track system's own file: the electrical components and
// catenary parts shared by every system, the list of own-symbol files in the symbol folder and
// the choice among them, and the exchange of the whole library when the track system or the
// symbol folder changes. What the window program adds (closing plans, the symbol bar, a new
// plan) comes in through hooks.

#include <functional>
#include <string>
#include <string_view>

class CTrackAppBase;

inline constexpr const char* kElectricLibraryFile = "digital.trl";
inline constexpr const char* kCatenaryLibraryFile = "oberleitung.trl";

// Insert the component libraries of the program folder before the key-999 definition. A file
// that cannot be read gives its fixed message; the library goes on without it. Always true.
bool LoadElectricLibrary(CTrackAppBase& app);
bool LoadCatenaryLibrary(CTrackAppBase& app);

// Refills the own-symbol file list with the "*.tre" files of the symbol folder ("symbole.tre"
// when there is none).
void ScanSymbolFiles(CTrackAppBase& app);
// "symbole.tre" shows as "Symbole": the first character upper-cased, the extension dropped.
// Index below 0: the current file.
std::string GetSymbolFileTitle(const CTrackAppBase& app, int index);
// Whether the name is in the list, compared without regard to case.
bool HasSymbolFile(const CTrackAppBase& app, std::string_view name);

// What the window program does around a library change; every hook may be empty.
struct LibraryChangeHooks {
    // Closes the open plans before a change of track system; false when the user refused.
    std::function<bool()> closePlans;
    // The internal clipboard is emptied when the track system changes.
    std::function<void()> clearClipboard;
    // After the library was exchanged: symbol bar, maps and plan counts, a new plan.
    std::function<void()> afterChange;
};

// Saves the own symbols to the current file, removes them from the library, makes list entry
// `index` current and reads it.
void SelectSymbolFile(CTrackAppBase& app, int index);

// Exchanges the whole library: `system` is an index of the installed systems, or a negated
// system identifier; a non-empty `symbolFolder` different from the current one becomes the
// symbol folder with its first own-symbol file. When the new library cannot be read, message
// 4 and the previous system's library is read again. False when refused or failed.
bool ChangeLibrary(CTrackAppBase& app, int system, const std::string& symbolFolder,
                   const LibraryChangeHooks& hooks = {});
