#pragma once
// Macros: a part of a plan kept in a plan file of its own. Saving writes the internal clipboard
// with the active plan's gauge class and settings; loading fills the clipboard from such a file
// (or from any plan file of the same gauge class), from where it is pasted or joined as a module.

#include <filesystem>
#include <string>

class CTrackDoc;

// The file types of both macro dialogs ("Name|pattern|...||").
inline constexpr const char* kMacroFileFilter = "Brambel files (*.tra)|*.tra|all files (*.*)|*.*||";

// Reads the plan file into the internal clipboard. Message 6 when the file cannot be opened or
// does not read as a plan (or holds no element), message 7 when it belongs to another gauge
// class; in both cases the clipboard and the library stay as they were. True when loaded.
bool LoadMacroFile(const std::filesystem::path& path);

// File/Load macro and the module commands: the open dialog "Load section/macro"; a name without
// ".tra" gives message 5. Loaded: the file title without extension, a line end and the full
// path; empty when cancelled or not loaded. doc is the plan the dialog belongs to (may be null).
std::string ChooseAndLoadMacro(CTrackDoc* doc);

// Writes the internal clipboard as a macro file: the plan's gauge class, the clipboard's
// elements, the plan's settings block and the own symbols they use. The file is replaced only
// when written whole; message 15 otherwise, the old file kept. The plan itself is not changed.
bool WriteMacroFile(CTrackDoc& doc, const std::filesystem::path& path);

// File/Save macro: the save dialog "Save macro", message 5 for a name without ".tra", then
// WriteMacroFile. False when cancelled, refused or not written.
bool SaveMacro(CTrackDoc& doc);
