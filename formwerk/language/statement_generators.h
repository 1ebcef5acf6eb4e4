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

// "color r,g,b" of a COLORREF (red in the lowest byte), each byte divided by 255.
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

namespace formwerk::language {

// ---- window ----
struct WindowValues {
    float x = 0, y = 0, z = 0; // centre at the bottom, on the inner wall face
    int dir = 1;               // 0 "- X", 1 "+ X", 2 "- Y", 3 "+ Y"
    float w = 20, h = 20;
    float fw = 2, ft = 2; // frame width and thickness
    int nh = 0, nv = 0;   // horizontal and vertical rungs
    float rw = 1, rt = 1; // rung width and thickness
    float sillD = 2, sillH = 0.5f;
    float wallT = 0;
    bool operator==(const WindowValues&) const = default;
};
// The "Fenster" value; fields that do not parse keep their defaults, a wall thickness below
// 0.11 becomes 1.
WindowValues ParseWindowSetting(std::string_view value);
std::string FormatWindowSetting(const WindowValues& v);

struct WallBox {
    float x1, y1, z1, x2, y2, z2; // ordered: x1 <= x2 and so on
};
// A caret line that is exactly "box" and six numbers (nothing after them but blanks): the wall
// to cut. A box with a faces mask or a comment is no wall, so nothing of it is lost.
std::optional<WallBox> ParseWallBox(std::string_view line);
// The direction's coordinate across the wall from the box side; the wall thickness is taken from
// the box too unless the user's is kept.
void PlaceOnWall(WindowValues& v, const WallBox& box, bool thicknessFromBox = true);
// Sizes that make a window: positive width and height, a frame narrower than half of both, no
// negative thickness, rung or sill.
bool WindowSizesValid(const WindowValues& v);
// The window lies inside the wall with a margin of 0.99 at the sides, from its foot up.
bool WindowPositionValid(const WindowValues& v, const WallBox& box);
// The whole text: the wall pieces (with a wall), header, frame, rungs, sill and glass. The wall's
// far side is set from the wall thickness as the window sits.
std::string WindowText(const WindowValues& v, const std::optional<WallBox>& wall, uint32_t frameColour,
                       uint32_t glassColour);

} // namespace formwerk::language

namespace formwerk::language {

// ---- stairs ----
struct StairsValues {
    float x = 0, y = 0, z = 0; // start: middle, bottom
    float length = 0;          // L
    float height = 2;          // H
    int dir = 0;               // 0 "- X", 1 "+ X", 2 "- Y", 3 "+ Y"
    int steps = 3;             // n
    float tread = 0;           // tread thickness
    float widthBelow = 0, widthTop = 0;
    float depth = 0;
    float cheek = 0; // cheek width; 0: no cheeks
    bool operator==(const StairsValues&) const = default;
};
inline constexpr const char* kStairsPitchTooSmall =
    "The pitch is smaller than the tread thickness. Please correct it!";
inline constexpr const char* kStairsNegativeSize = "Sizes must not be negative. Please correct them!";

// The "Treppe" value (with its two reserved fields); fields that do not parse keep their defaults.
StairsValues ParseStairsSetting(std::string_view value);
std::string FormatStairsSetting(const StairsValues& v);
// Why the values make no flight ("" when they do): negative sizes, fewer than two steps, or a
// pitch H / n smaller than the tread thickness.
std::string StairsRefusal(const StairsValues& v);
std::string StairsText(const StairsValues& v);

} // namespace formwerk::language
