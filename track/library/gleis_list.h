#pragma once

// The loaded track library: every definition in load order (the list owns them), the conversion
// and track-connection records of the main library file and the '<' and '>' header lines.
// One instance lives in the application object for the whole run.

#include "track/library/gleis_def.h"

class CLibFile;

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a library-format file is to the list. The main library of a track system brings the
// parameters, the conversion and connection blocks and the key-999 record, and pulls in the
// general symbols and base plates; the other files (own symbols, components, a plan's companion
// file) only add definitions, wherever they are inserted.
enum class LibraryFileKind { Main, Secondary };

// One line of the conversion block: four integers, kept as read.
struct CKonvertRecord {
    int32_t nValues[4] = {0, 0, 0, 0};
};

// One line of the track-connection block: a piece that automatic connection may insert.
struct CGleisVerbindRecord {
    int32_t nKey = 0;        // key of the library piece
    int32_t nVariant = 0;    // variant in which it is inserted
    float fRadius = 0.0f;    // radius, or the length of a straight (mm, as in the file)
    float fChord = 0.0f;     // 2 * radius * sin(half angle), or the length when the angle is 0
    float fHalfAngle = 0.0f; // radians, signed
    int32_t bEnabled = 1;    // 1 = offered to automatic connection
};

class CGleisList {
public:
    CGleisList() = default;
    ~CGleisList();
    CGleisList(const CGleisList&) = delete;
    CGleisList& operator=(const CGleisList&) = delete;

    // The definitions.
    int GetSize() const { return static_cast<int>(m_arrDefs.size()); }
    bool IsEmpty() const { return m_arrDefs.empty(); }
    CGleisDef* GetAt(int index) const { return m_arrDefs[static_cast<std::size_t>(index)].get(); }
    // Index of the definition in the list, -1 when it is not there.
    int IndexOf(const CGleisDef* def) const;
    // Inserts at index (clamped to 0..size) and returns the definition.
    CGleisDef* InsertAt(int index, std::unique_ptr<CGleisDef> def);
    CGleisDef* Add(std::unique_ptr<CGleisDef> def) { return InsertAt(GetSize(), std::move(def)); }
    // Takes the definition at index out of the list without deleting it.
    std::unique_ptr<CGleisDef> RemoveAt(int index);
    auto begin() const { return m_arrDefs.begin(); }
    auto end() const { return m_arrDefs.end(); }

    // Reads a library-format file of the given kind into the list at insertAt (a main library
    // also reads "general.trl" and "basispl.trl" from the program folder). False when the file
    // cannot be read, and for a main library that holds no definition. See library_file.cpp.
    bool ReadLibraryFile(const std::filesystem::path& path, int insertAt, bool generalMode,
                         LibraryFileKind kind);
    // The same for a file already opened; `path` decides the ".trs" kind rule.
    bool ReadLibraryData(CLibFile& file, std::string_view path, int insertAt, bool generalMode,
                         LibraryFileKind kind);
    // Writes the enabled flags of the connection records to the profile ("AutoVerbind"), only
    // while a main library is loaded: the choices of a library that failed to load stay as they were.
    void SaveAutoConnectFlags() const;
    // True from a successful main-library read until the next Unload.
    bool HasMainLibrary() const { return m_bMainLoaded; }
    // Names the list's current load: a new list and every Unload take a number no list of this
    // run had before.
    unsigned LoadSerial() const { return m_nLoadSerial; }

    // Key map first, then the first definition with the key in list order.
    bool FindByKey(uint16_t key, CGleisDef*& out) const;
    // First definition whose designation equals the name (case-sensitive), nullptr when none.
    CGleisDef* FindByName(std::string_view name) const;
    // Index of the first '>' header line equal to the name, -1 when none.
    int FindCategoryLine(std::string_view name) const;
    // Deletes the first definition with the key from the front or from the back.
    bool RemoveByKey(uint16_t key, bool fromFront);
    void DeleteAt(int index);
    // Frees the records and deletes the definitions, keeping own numbers of kinds other than "A"
    // unless `all` is set; empties the key and name maps. The header lines stay.
    void Unload(bool all);
    void ResetCounts();
    // The neighbour with the same length, end count and crossing property (mirroring).
    CGleisDef* FindAdjacentVariant(const CGleisDef* def) const;

    std::vector<CKonvertRecord> m_arrKonvert;           // conversion block, file order
    std::vector<CGleisVerbindRecord> m_arrGleisVerbind; // track-connection block, file order
    int32_t m_bOwnRange = 0; // set when the reader moved a key of 900 or less into the own range
    std::vector<std::string> m_arrLtLines; // '<' header lines
    std::vector<std::string> m_arrGtLines; // '>' header lines: the category names of the symbol bar

private:
    bool ReadSecondaryFile(const std::filesystem::path& path, int insertAt, bool generalMode);
    bool ReadFrom(CLibFile& file, std::string_view path, int insertAt, bool generalMode, bool mainLibrary);
    std::vector<std::unique_ptr<CGleisDef>> m_arrDefs;
    bool m_bMainLoaded = false;
    unsigned m_nLoadSerial = NextLoadSerial();
    static unsigned NextLoadSerial();
};
