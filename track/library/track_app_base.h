#pragma once

// The part of the planner's application object that the track library code needs: the one
// library with its key and name maps, the header parameters of the loaded library, the
// program and data folders, the profile, the table of installed track systems and the current
// system. The shell's application object derives from it. Exactly one lives at a time; the
// constructor publishes it to TheTrackApp() and the destructor withdraws it. While it lives the
// planner's string table is the active one.

#include "platform/base/ini_file.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_list.h"
#include "track/library/interpreter_state.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CTrackAppBase {
public:
    static constexpr int kMaxSystems = 75;
    static constexpr int kGaugeClasses = 20;

    // programDir holds the library files and "models\"; dataDir the profile "track.ini".
    CTrackAppBase(std::filesystem::path programDir, std::filesystem::path dataDir);
    virtual ~CTrackAppBase();
    CTrackAppBase(const CTrackAppBase&) = delete;
    CTrackAppBase& operator=(const CTrackAppBase&) = delete;

    // Folders as file-system paths (UTF-8) ending in a separator.
    const std::string& GetAppDir() const { return m_strAppDir; }
    const std::string& GetDataDir() const { return m_strDataDir; }
    // The own-symbol folder (setting Symbolpfad) with a trailing separator added when missing.
    std::string GetSymbolFolder() const;

    platform::ProfileFile& Profile() { return *m_pProfile; }
    const platform::ProfileFile& Profile() const { return *m_pProfile; }

    // Installed track systems. Appends one entry (identifier, library file name, display name,
    // gauge class 0-19); false when the table is full.
    bool AddInstalledSystem(int identifier, std::string libraryFile, std::string displayName, int gaugeClass);
    void ClearInstalledSystems() { m_nLastSystem = -1; }
    // m_strSystemFile at m_nSystem; empty when no system is installed at that index.
    std::string GetLibraryFileName() const;
    // Gauge class of the current system (0 when none is installed at the index).
    int GetGaugeClass() const;
    // Rounded and exact size ratio of the current gauge class relative to H0.
    float GetGaugeRatio() const;
    float GetScaleRatio() const;
    // Key of the module transition piece of the current gauge class, 0 when the class has none.
    uint16_t GetModuleSymbolNumber() const;

    // Header parameters: floats 'a'-'z', texts 'A'-'Z'. Other letters read as 0 / empty.
    float GetLibParam(char letter) const;
    const std::string& GetLibTextParam(char letter) const;
    // The flex track of the current library: the header parameters F to I joined, three fields per
    // flex piece (menu text, value, kind of ties); "0" first when the system has none.
    std::string FlexTrackList() const;
    bool HasFlexTrack() const;
    std::string GetFlexTrackField(int index) const;
    void ResetLibParams();

    // Lookups of the loaded library.
    CGleisList& GetGleisList() { return *m_pGleisList; }
    CGleisDef* FindGleisDef(uint16_t key) const;
    // End count / variant count of the definition with the key, -1 when none.
    int GetSymbolStateCount(uint16_t key) const;
    int GetSymbolPartCount(uint16_t key) const;
    // Refills both maps: every definition by key (the last one wins), own numbers also by full
    // name (the first one wins).
    void RebuildSymbolMaps();
    // The lowest own number that no definition uses; 0 when all 10,000 are taken.
    uint16_t FindFreeOwnNumber() const;

    // Loading. Reads the current system's library file from the program folder as the main
    // library (general and base-plate symbols included) and rebuilds the maps.
    bool LoadTrackLibrary();

    // First member, so that every other member may show messages from the table.
    platform::ScopedStringTable m_strings;

    // State; names as the rest of the planner knows them.
    std::string m_strAppDir;
    std::string m_strDataDir;
    std::unique_ptr<platform::ProfileFile> m_pProfile;

    std::array<std::string, kMaxSystems> m_strSystemFile;
    std::array<std::string, kMaxSystems> m_strSystemName;
    std::array<int, kMaxSystems> m_nSystemGauge{};
    std::array<int, kMaxSystems> m_nSystemId{};
    int m_nLastSystem = -1; // index of the last installed system, -1 when none
    int m_nSystem = 0;      // current system (setting GleisSystem)

    std::unique_ptr<CGleisList> m_pGleisList;
    std::unordered_map<uint16_t, CGleisDef*> m_mapKeyToDef;
    std::unordered_map<std::string, CGleisDef*> m_mapNameToDef;
    // Counts RebuildSymbolMaps: what caches definitions of the library knows when it changed.
    std::uint64_t m_nSymbolMapBuilds = 0;

    std::array<float, 26> m_fLibParam{};
    std::array<std::string, 26> m_strLibParam;

    // The shape interpreter's remembered values, settings and shared pens.
    InterpreterState m_interpreterState;

    std::vector<std::string> m_arrSymbolFiles;   // own-symbol files of the symbol folder
    std::string m_strSymbolFile = "symbole.tre"; // setting Symboldatei
    std::string m_strSymbolDir;                  // setting Symbolpfad
    // Own symbols changed since the own-symbol file was last read or written.
    bool m_bOwnSymbolsModified = false;
};

// The application object of the running program (or test). Only valid while one exists.
CTrackAppBase& TheTrackApp();
// False before the application object is made and after it is gone.
bool HasTrackApp();
