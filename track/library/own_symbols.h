#pragma once

// The user's own symbols between program runs: the own-symbol file (a library-format text file
// in the symbol folder) read into the library just before the key-999 definition and renumbered
// into free own numbers, and written back from the own-number definitions in front of it.

#include <filesystem>
#include <string>
#include <vector>

class CGleisDef;
class CGleisList;
class CTrackAppBase;

// Position of the first key-999 definition: the end of the part of the library the symbol bar
// lists (the library's size when there is none).
int GetKey999Index(const CGleisList& list);

// Symbol folder + current own-symbol file, as a file-system path text.
std::string OwnSymbolFilePath(const CTrackAppBase& app);

// Reads the current own-symbol file before the key-999 definition, gives every definition read
// a free own number (removing those for which none is left, then "Symbol memory is complete !"),
// and warns when the file could not be written later. Always true.
bool LoadOwnSymbols(CTrackAppBase& app);

// Writes the own-number definitions in front of the key-999 definition when the own symbols
// changed. The file is replaced atomically: a failed save leaves the old file, shows the warning
// and keeps the modified flag. False only when the file could not be written.
bool SaveOwnSymbols(CTrackAppBase& app);

// Removes the own-number definitions just in front of the key-999 definition (walking towards
// the front, stopping at the first other key); returns how many went.
int RemoveOwnSymbols(CTrackAppBase& app);

// Appends the records of the definitions to another own-symbol file, which is created with its
// title line when missing; the file is replaced atomically. False, with the file unchanged, when
// it cannot be read or written.
bool AppendSymbolRecords(const std::filesystem::path& file, const std::vector<const CGleisDef*>& defs);
