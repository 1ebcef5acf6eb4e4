#pragma once
// What File/Export decides before anything is drawn: the dialog's filter, the kind of file a
// path asks for, and the frame of a DXF drawing around the entities the plan's drawing wrote.

#include <array>
#include <string>
#include <string_view>

// The save dialog's title and filter ("Name|pattern|...||"); the filter's entries are numbered
// from 1: EMF, BMP, JPG, DXF, all files.
inline constexpr char kExportDialogTitle[] = "Export track plan";
inline constexpr char kExportFilter[] = "EMF files (*.emf)|*.emf|BMP files (*.bmp)|*.bmp|JPG files "
                                        "(*.jpg)|*.jpg|DXF files (*.dxf)|*.dxf|All files (*.*)|*.*||";

enum class ExportKind { Unknown, Emf, Bmp, Jpeg, Dxf };

// The path the export writes: a name without extension gets the chosen filter's (nothing for
// "All files" or an index out of range). Paths are UTF-8, as the file dialog gives them.
std::string ExportPathFor(const std::string& chosen, int filterIndex);
// The kind by the path's last four characters, in any case; Unknown for any other ending.
ExportKind ExportKindOf(std::string_view path);

// The whole DXF file: the fixed header with the extents (min x, max x, min y, max y), the line
// types, the entities (lines ending in "\n") and the end, every line ending in CR LF and the
// last "EOF" in none.
std::string DxfFileBytes(const std::array<int, 4>& extent, std::string_view entities);
