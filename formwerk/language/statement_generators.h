#pragma once
// Ready-made statements of the model language for the editor's Insert menu and the OBJ import:
// pure text builders, cp1252 with CR LF after every line, so the dialogs only collect values.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formwerk::language {

// "color r,g,b" of a COLORREF (red in the lowest byte), each part divided by 255.
std::string FormatColorStatement(uint32_t colorref);

// The texture command for list index 0..22 (number index + 1 with its tint flag), then texturing
// off again. An index outside the list is held to it.
std::string TextureStatement(int index);

struct RailingValues {
    float sx = 0, sy = 0, sz = 0;
    float ex = 0, ey = 0, ez = 0;
    float height = 0;
    int posts = 3;
    int spindles = 1;
    float thickness = 1.0f;
    bool operator==(const RailingValues&) const = default;
};
// The "Gelaender" value; fields that do not parse keep their defaults.
RailingValues ParseRailingSetting(std::string_view value);
std::string FormatRailingSetting(const RailingValues& v);
// Header, posts and rails; nothing when start and end coincide (the rails would have no
// direction) or fewer than two posts are asked for.
std::optional<std::string> RailingText(const RailingValues& v);

// ---- OBJ import ----
inline constexpr int kMaxObjVertices = 3999;

struct ObjMessage {
    std::string text; // cp1252
    unsigned flags = 0;
};

struct ObjImport {
    std::string text; // what goes into the editor, empty when nothing is inserted
    int faces = 0;
    int coloursRead = 0;              // "Kd" lines taken from the MTL file
    int materialCount = 0;            // entries in the material table, made-up colours included
    std::vector<ObjMessage> messages; // in the order they are shown
};

// The name of the first "mtllib" line of an OBJ text, or "".
std::string ObjMaterialLibrary(std::string_view obj);
// Converts the OBJ text (and the MTL text, when there is one) into statements; `fileName` is the
// name shown in the opening and closing comments. Always ends with the summary message.
ObjImport ImportObjText(std::string_view obj, const std::string* mtl, std::string_view fileName);
// The MTL file for an OBJ file: the "mtllib" name beside it, else the OBJ's base name with ".mtl"
// (found whatever the case of the extension or name on disk).
std::optional<std::filesystem::path> FindMtlFile(const std::filesystem::path& objFile, std::string_view obj);
// Reads the files and imports; an OBJ file that cannot be read gives its message and no text.
ObjImport ImportObjFile(const std::filesystem::path& objFile);

} // namespace formwerk::language
