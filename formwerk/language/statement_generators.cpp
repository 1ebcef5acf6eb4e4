/*
 * Writes model-language text for railings, windows, stairs, colours and textures, and turns OBJ
 * meshes into polygon statements. For the building parts, a stored setting is parsed into a value
 * struct, the values are checked, a text is generated from them, and the struct is formatted back
 * into a setting with the same field order. The window and stairs generators do no range checks of
 * their own, so their validity functions have to run first. An OBJ import goes from the file
 * through the search for its material file to the pure text conversion. No function keeps state
 * between calls.
 */
#include "formwerk/language/statement_generators.h"

#include "formwerk/language/texture_set.h"
#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace formwerk::language {

namespace {

// Degrees per radian as the generated models have always been written.
constexpr double kDegreesPerRadian = 57.3;

// A fixed ASCII set, so the result does not depend on the locale, and cp1252 bytes above 0x7F,
// which may be negative as char, count as text.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A line split into its key (the first word) and the rest after the blanks; nothing when either
// of them is missing. The rest ends before a '~', as the line reader has always cut it.
struct KeyLine {
    // Both views point into the line that was split and are valid only as long as its text lives.
    std::string_view key, rest;
};
// "usemtl  wall ~x" gives the key "usemtl" and the rest "wall". A line such as "g ~x" gives
// nothing, because its rest is empty after the cut.
std::optional<KeyLine> SplitKeyLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    const std::size_t keyStart = i;
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    if (i == keyStart)
        return std::nullopt;
    KeyLine out{line.substr(keyStart, i - keyStart), {}};
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    std::string_view rest = line.substr(i);
    rest = rest.substr(0, rest.find('~'));
    if (rest.empty())
        return std::nullopt;
    // The rest starts with a non-blank character here, so trimming cannot empty it; callers may
    // rely on a non-empty rest.
    out.rest = TrimRight(rest);
    return out;
}

// Whole lines, each without its break and without a carriage return before it.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Empty lines inside the text are kept, which line numbering depends on, but a final break
    // adds none: "a\n\nb\n" gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The C library's pseudo-random sequence as the made-up colours were always drawn (seed 1).
class ColourRandom {
public:
    int Next() {
        // Unsigned arithmetic wraps at 32 bits, which the sequence needs. From seed 1 the state
        // becomes 2745024, and its upper half gives 41 as the first number; results lie in 0 to
        // 32767.
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

private:
    // Each import creates its own generator, so the same file gets the same made-up colours every
    // time.
    uint32_t m_state = 1;
};

// A vertex number of a face corner: the decimal digits before any '/', negative ones counted
// back from the last vertex read. 0 when it is not a number or names no vertex read so far.
int ResolveVertexIndex(std::string_view corner, int vertexCount) {
    // "7/2/3" is cut to "7"; texture and normal numbers are not used.
    corner = corner.substr(0, corner.find('/'));
    long value = 0;
    const auto [end, ec] = std::from_chars(corner.data(), corner.data() + corner.size(), value, 10);
    // from_chars stops at the first character that is no digit, so the end must be compared too:
    // "7x" would otherwise pass as 7.
    if (ec != std::errc() || end != corner.data() + corner.size())
        return 0;
    // With 10 vertices read, -1 becomes 10 and -10 becomes 1; -11 becomes 0 and is refused by the
    // range check below, as is a plain 0.
    if (value < 0)
        value += vertexCount + 1L;
    return value >= 1 && value <= vertexCount ? static_cast<int>(value) : 0;
}

// "%.1f" of each coordinate, the C way but without the cost of a format string per corner: a
// large mesh writes tens of thousands of them.
void AppendFixed1(std::string& out, float value) {
    // The largest float needs 42 characters: sign, 39 digits, point and one decimal.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (ec == std::errc())
        out.append(buffer, end);
    else
        out += platform::FormatC("%.1f", value);
}

} // namespace

// Red is the lowest byte, then green, then blue; the top byte is ignored. 0x0000FF gives "color
// 1.00,0.00,0.00".
std::string FormatColorStatement(uint32_t c) {
    return platform::FormatC("color %.2f,%.2f,%.2f\r\n", (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                             ((c >> 16) & 0xFF) / 255.0);
}

std::string TextureStatement(int index) {
    // The clamp keeps the table access below in range. The number written is one higher than the
    // index, so index 0 becomes texture 1 and 0 is left for the second line.
    index = std::clamp(index, 0, kBuiltInTextureCount - 1);
    return platform::FormatC("texture %i,1,%i,0\r\ntexture 0\r\n", index + 1, kBuiltInTextures[index].tint);
}

RailingValues ParseRailingSetting(std::string_view value) {
    RailingValues v;
    // The defaults are loaded before the scan and its count is not tested, so fields that a short
    // setting leaves unread keep their defaults.
    float f[7] = {v.sx, v.sy, v.sz, v.ex, v.ey, v.ez, v.height};
    int posts = v.posts, spindles = v.spindles;
    float thickness = v.thickness;
    platform::ScanC(value, "%f,%f,%f,%f,%f,%f,%f,%i,%i,%f", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6],
                    &posts, &spindles, &thickness);
    v = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], posts, spindles, thickness};
    return v;
}

std::string FormatRailingSetting(const RailingValues& v) {
    // The order must match the scan in ParseRailingSetting, or stored railings come back with
    // exchanged values.
    return platform::FormatC("%f,%f,%f,%f,%f,%f,%f,%i,%i,%f", v.sx, v.sy, v.sz, v.ex, v.ey, v.ez, v.height,
                             v.posts, v.spindles, v.thickness);
}

std::optional<std::string> RailingText(const RailingValues& v) {
    const double dx = double(v.ex) - v.sx, dy = double(v.ey) - v.sy, dz = double(v.ez) - v.sz;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Two posts are the minimum because the post spacing divides by posts - 1, and the length is a
    // divisor for the slope. Written as !(length > 0), the test also catches NaN; infinity needs
    // the separate check.
    if (v.posts < 2 || !(length > 0) || !std::isfinite(length))
        return std::nullopt;
    std::string text = platform::FormatC("// Gel\xe4nder: %g,%g,%g, %g,%g,%g,  %g,%i,%i,%g\r\n", v.sx, v.sy,
                                         v.sz, v.ex, v.ey, v.ez, v.height, v.posts, v.spindles, v.thickness);
    // Half the side of a post, so posts are 0.7 times the thickness wide, centred on the railing
    // line.
    const double r = 0.35 * v.thickness;
    for (int i = 0; i < v.posts; ++i) {
        // Runs from 0 to 1 with a post at both ends: three posts stand at t = 0, 0.5 and 1.
        const double t = double(i) / (v.posts - 1);
        const double px = v.sx + t * dx, py = v.sy + t * dy, pz = v.sz + t * dz;
        text += platform::FormatC("box %.1f,%.1f,%.1f, %.1f,%.1f,%.1f\r\n", px - r, py - r, pz, px + r,
                                  py + r, pz + v.height);
    }
    if (v.spindles > 0) {
        // The height is split evenly and the last bar lies at the top: height 90 with 3 spindles
        // puts them 30, 60 and 90 above the start point.
        const double h = double(v.height) / v.spindles;
        // The cylinder is tilted away from the z axis: a level railing gets 90 degrees, a rising
        // one less. dz / length stays within -1 to 1 because length includes dz.
        const double yAngle = 90 - std::asin(dz / length) * kDegreesPerRadian;
        // The rounded factor 57.3 does not show at one decimal: half a turn comes to 180.01 and is
        // written as 180.0. A vertical railing has dx = dy = 0, for which atan2 gives 0.
        const double zAngle = std::atan2(dy, dx) * kDegreesPerRadian;
        for (int k = 0; k < v.spindles; ++k)
            text += platform::FormatC("cylinder %g,%g,%.1f, %.1f,%.1f,%.1f,4, 0,%.1f,%.1f\r\n", v.sx, v.sy,
                                      v.sz + (k + 1) * h, length, 0.5 * v.thickness, 0.5 * v.thickness,
                                      yAngle, zAngle);
    }
    return text;
}

// ---- OBJ import ----

std::string ObjMaterialLibrary(std::string_view obj) {
    // The first mtllib line with a name wins. The whole rest is taken as one file name, so names
    // with blanks work; a bare "mtllib" yields no KeyLine and is passed over.
    for (std::string_view line : SplitLines(obj))
        if (const auto kl = SplitKeyLine(line); kl && kl->key == "mtllib")
            return std::string(kl->rest);
    return {};
}

// The materials are read completely before the mesh, since usemtl looks them up by name. A null
// mtl leaves the map empty, and each material then gets a made-up colour. Breaking out of the mesh
// loop ends the reading but not the function: what was converted up to there still becomes the
// text.
ObjImport ImportObjText(std::string_view obj, const std::string* mtl, std::string_view fileName) {
    ObjImport result;
    // The transparent comparator std::less<> lets find take a string_view without building a
    // string for each lookup.
    std::map<std::string, std::string, std::less<>> materials;
    if (mtl) {
        std::string current;
        for (std::string_view line : SplitLines(*mtl)) {
            const auto kl = SplitKeyLine(line);
            if (!kl)
                continue;
            if (kl->key == "newmtl") {
                current = std::string(kl->rest);
            } else if (kl->key == "Kd") {
                float r = 0, g = 0, b = 0;
                if (platform::ScanC(kl->rest, "%f %f %f", &r, &g, &b) == 3) {
                    // Stored as a finished color statement, so that usemtl needs only to append
                    // it. A colour with fewer than three numbers is not stored.
                    materials[current] = platform::FormatC("color %.2f,%.2f,%.2f\r\n", r, g, b);
                    ++result.coloursRead;
                }
            }
        }
    }

    struct Vertex {
        float x, y, z;
    };
    std::vector<Vertex> vertices;
    ColourRandom random;
    // Collected apart from the header, because the header line names the number of faces, known
    // only at the end.
    std::string body;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(obj)) {
        // Counted before lines are skipped, so that the number in an error message is the line's
        // place in the file.
        ++lineNumber;
        const auto kl = SplitKeyLine(line);
        if (!kl)
            continue;
        const std::string_view key = kl->key, rest = kl->rest;
        // "g wall" becomes "// g:wall". A '#' is recognised only as a word of its own; "#text" is
        // a different key and is dropped.
        if (key == "g" || key == "o" || key == "#") {
            body.append("// ").append(key).append(":").append(rest).append("\r\n");
        } else if (key == "usemtl") {
            auto it = materials.find(rest);
            if (it == materials.end()) {
                // The product stays below 2^24, so it fills just the three colour bytes. The first
                // draw, 41, gives 10455 or 0x28D7, which is written as "color 0.84,0.16,0.00".
                const uint32_t colour = static_cast<uint32_t>(random.Next()) * 255u;
                // Entering the made-up colour in the map gives later uses of the same material the
                // same colour, without another draw.
                it = materials.emplace(std::string(rest), FormatColorStatement(colour)).first;
            }
            body.append("// usemtl:").append(rest).append("\r\n").append(it->second);
        } else if (key == "v") {
            // Checked before the vertex is added, so the list cannot grow beyond kMaxObjVertices.
            if (static_cast<int>(vertices.size()) >= kMaxObjVertices) {
                result.messages.push_back({"Zu viele Vertices! Abbruch!", platform::MB_ICONERROR});
                break;
            }
            Vertex v{};
            if (platform::ScanC(rest, "%f %f %f", &v.x, &v.y, &v.z) == 3)
                vertices.push_back(v);
        } else if (key == "f") {
            std::vector<std::string_view> corners;
            std::size_t i = 0;
            // Collecting ends at the fourth corner, which is enough to recognise that the face is
            // no triangle, however many corners follow.
            while (i < rest.size() && corners.size() <= 3) {
                while (i < rest.size() && IsBlank(rest[i]))
                    ++i;
                const std::size_t start = i;
                while (i < rest.size() && !IsBlank(rest[i]))
                    ++i;
                if (i > start)
                    corners.push_back(rest.substr(start, i - start));
            }
            if (corners.size() != 3) {
                result.messages.push_back({"Nur Dreiecksfl\xe4"
                                           "chen erlaubt! Abbruch!",
                                           platform::MB_ICONERROR});
                break;
            }
            int index[3];
            bool valid = true;
            for (int c = 0; c < 3; ++c)
                valid = (index[c] = ResolveVertexIndex(corners[c], static_cast<int>(vertices.size()))) != 0 &&
                        valid;
            if (!valid) {
                result.messages.push_back({platform::FormatC("Ung\xfc"
                                                             "ltige Vertexnummer in Zeile %i! Abbruch!",
                                                             lineNumber),
                                           platform::MB_ICONERROR});
                break;
            }
            // Vertex numbers start at 1 in the file, hence the - 1. The references hold because
            // the vector does not grow while the face is written.
            const Vertex &a = vertices[index[0] - 1], &b = vertices[index[1] - 1],
                         &c = vertices[index[2] - 1];
            body += "polygon ";
            for (const Vertex* v : {&a, &b, &c}) {
                if (v != &a)
                    body += ", ";
                AppendFixed1(body, v->x);
                body += ',';
                AppendFixed1(body, v->y);
                body += ',';
                AppendFixed1(body, v->z);
            }
            body += "\r\n";
            ++result.faces;
        }
    }
    // Includes the materials with made-up colours, so the closing message can report, for example,
    // 2 of 3 colours taken from the mtl file.
    result.materialCount = static_cast<int>(materials.size());
    // The body is joined on rather than passed through the format, so a percent sign in a group or
    // material name does no harm.
    result.text = platform::FormatC("// Import: %s (%i faces)\r\n", std::string(fileName), result.faces) +
                  body + "// Import: Ende " + std::string(fileName) + "\r\n";
    result.messages.push_back({platform::FormatC("Import von %i faces erfolgreich abgeschlossen.\n(%i von %i "
                                                 "Farben aus mtl-Datei \xfc"
                                                 "bernommen)",
                                                 result.faces, result.coloursRead, result.materialCount),
                               platform::MB_ICONINFORMATION});
    return result;
}

std::optional<std::filesystem::path> FindMtlFile(const std::filesystem::path& objFile, std::string_view obj) {
    // A bare file name has no parent path; "." then stands for the current folder.
    const std::filesystem::path folder = objFile.parent_path().empty() ? "." : objFile.parent_path();
    // The library named in the mesh takes precedence over a file that merely shares the mesh's
    // name.
    if (const std::string library = ObjMaterialLibrary(obj); !library.empty())
        if (auto found = platform::ResolveNoCase(folder, library); found && platform::FileExists(*found))
            return found;
    // For mesh.obj this tries mesh.mtl beside it, first by the exact name and then through
    // ResolveNoCase.
    std::filesystem::path own = objFile;
    own.replace_extension(".mtl");
    if (platform::FileExists(own))
        return own;
    if (auto found = platform::ResolveNoCase(folder, platform::ToFileName(own.filename()));
        found && platform::FileExists(*found))
        return found;
    return std::nullopt;
}

ObjImport ImportObjFile(const std::filesystem::path& objFile) {
    // Far above any mesh of 3999 vertices; keeps a wrong file from filling the memory.
    constexpr std::uintmax_t kMaxBytes = std::uintmax_t{256} << 20;
    const std::optional<std::string> obj = platform::ReadFile(objFile, nullptr, kMaxBytes);
    // An unreadable mesh ends the import with a message and an empty text, whereas an unreadable
    // or absent material file just leads to made-up colours.
    if (!obj) {
        ObjImport failed;
        failed.messages.push_back({"Fehler beim \xd6"
                                   "ffnen der obj-Datei.",
                                   platform::MB_OK});
        return failed;
    }
    std::optional<std::string> mtl;
    if (const auto mtlFile = FindMtlFile(objFile, *obj))
        mtl = platform::ReadFile(*mtlFile, nullptr, kMaxBytes);
    return ImportObjText(*obj, mtl ? &*mtl : nullptr, platform::ToFileName(objFile.filename()));
}

} // namespace formwerk::language

namespace formwerk::language {

// ---- window ----

WindowValues ParseWindowSetting(std::string_view value) {
    WindowValues v;
    // All 15 fields are scanned straight into the defaults; FormatWindowSetting writes them in the
    // same order, and both must change together.
    platform::ScanC(value, "%f,%f,%f,%i,%f,%f,%f,%f,%i,%i,%f,%f,%f,%f,%f", &v.x, &v.y, &v.z, &v.dir, &v.w,
                    &v.h, &v.fw, &v.ft, &v.nh, &v.nv, &v.rw, &v.rt, &v.sillD, &v.sillH, &v.wallT);
    // A thickness below 0.11 is replaced by 1. NaN compares false with everything, so it is caught
    // by the isfinite test.
    if (v.wallT < 0.11f || !std::isfinite(v.wallT))
        v.wallT = 1.0f;
    // WindowText uses dir as an index into tables of four entries and loops over nh and nv, so
    // these limits also bound its output.
    v.dir = std::clamp(v.dir, 0, 3);
    v.nh = std::clamp(v.nh, 0, 100);
    v.nv = std::clamp(v.nv, 0, 100);
    return v;
}

std::string FormatWindowSetting(const WindowValues& v) {
    return platform::FormatC("%f,%f,%f,%i,%f,%f,%f,%f,%i,%i,%f,%f,%f,%f,%f", v.x, v.y, v.z, v.dir, v.w, v.h,
                             v.fw, v.ft, v.nh, v.nv, v.rw, v.rt, v.sillD, v.sillH, v.wallT);
}

// Accepts a lower-case box with exactly six numbers. The corners are sorted, so that sizes
// computed as x2 - x1 are not negative: "box 5,1,0,1,4,3" gives the corners 1,1,0 and 5,4,3.
std::optional<WallBox> ParseWallBox(std::string_view line) {
    if (line.substr(0, 3) != "box")
        return std::nullopt;
    float f[6];
    int used = 0;
    if (platform::ScanC(line, "box %f,%f,%f,%f,%f,%f%n", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &used) !=
        6)
        return std::nullopt;
    // The %n position is set only when all six numbers were read, so it is used after the count
    // test. Anything but blanks behind it, such as a seventh parameter, refuses the line.
    for (char c : line.substr(static_cast<std::size_t>(used)))
        if (!IsBlank(c))
            return std::nullopt;
    for (float x : f)
        if (!std::isfinite(x))
            return std::nullopt;
    return WallBox{std::min(f[0], f[3]), std::min(f[1], f[4]), std::min(f[2], f[5]),
                   std::max(f[0], f[3]), std::max(f[1], f[4]), std::max(f[2], f[5])};
}

void PlaceOnWall(WindowValues& v, const WallBox& b, bool thicknessFromBox) {
    // Has to come before the switch, which uses the thickness. Directions 0 and 1 take it along x,
    // 2 and 3 along y.
    if (thicknessFromBox)
        v.wallT = v.dir < 2 ? b.x2 - b.x1 : b.y2 - b.y1;
    // Only the coordinate across the wall is set; the place along the wall and the height stay.
    // For a wall from x 100 to 130 and direction 0, x becomes 130 with the thickness from the box,
    // or 124 with a thickness of 24.
    switch (v.dir) {
    case 0:
        v.x = b.x1 + v.wallT;
        break;
    case 1:
        v.x = b.x2 - v.wallT;
        break;
    case 2:
        v.y = b.y1 + v.wallT;
        break;
    default:
        v.y = b.y2 - v.wallT;
        break;
    }
}

bool WindowSizesValid(const WindowValues& v) {
    const float all[] = {v.x, v.y, v.z, v.w, v.h, v.fw, v.ft, v.rw, v.rt, v.sillD, v.sillH, v.wallT};
    // Tested first because infinite sizes would pass several of the comparisons below.
    for (float f : all)
        if (!std::isfinite(f))
            return false;
    // The frame must leave an opening: with a frame width of 6, a window 12 wide is refused.
    return v.w > 0 && v.h > 0 && v.fw >= 0 && v.ft >= 0 && v.w > 2 * v.fw && v.h > 2 * v.fw && v.rw >= 0 &&
           v.rt >= 0 && v.sillD >= 0 && v.sillH >= 0 && v.wallT >= 0 && v.nh >= 0 && v.nv >= 0 &&
           v.dir >= 0 && v.dir <= 3;
}

bool WindowPositionValid(const WindowValues& v, const WallBox& b) {
    const float height = b.z2 - b.z1;
    const float base = v.z - b.z1;
    const float length = v.dir < 2 ? b.y2 - b.y1 : b.x2 - b.x1;
    // The window's coordinate along the wall is its centre, so half the width leads to its edge.
    // On a wall 400 long, a window 100 wide centred at 200 has offset 150 and passes, as 400 >
    // 250.99.
    const float offset = (v.dir < 2 ? v.y - b.y1 : v.x - b.x1) - v.w / 2;
    // A strip of wall of more than 0.99 must remain at either end, since WindowText writes both
    // side pieces unconditionally. Above and below, the window may touch the wall's edge.
    return offset > 0.99f && length > offset + v.w + 0.99f && base >= 0 && v.h + base <= height;
}

// With a wall, its box is replaced by up to four pieces round the opening; without one, just the
// window is written. The window itself is built in local coordinates: x is the depth, y runs along
// the wall from the window's centre, and z starts at its lower edge.
std::string WindowText(const WindowValues& v, const std::optional<WallBox>& wall, uint32_t frameColour,
                       uint32_t glassColour) {
    using platform::FormatC;
    const double hw = v.w / 2.0;
    const bool sill = v.sillH != 0 && v.sillD != 0;
    std::string text;
    if (wall) {
        WallBox b = *wall;
        // Cuts the copy down to wallT, measured from the same side as in PlaceOnWall, so that the
        // window's position lies on a face of the new wall.
        switch (v.dir) {
        case 0:
            b.x2 = b.x1 + v.wallT;
            break;
        case 1:
            b.x1 = b.x2 - v.wallT;
            break;
        case 2:
            b.y2 = b.y1 + v.wallT;
            break;
        default:
            b.y1 = b.y2 - v.wallT;
            break;
        }
        // With a sill, the lower piece ends at the sill's underside: z 90 and sillH 3 give 87,
        // leaving room for the sill box written further down.
        const double zb = sill ? double(v.z) - v.sillH : v.z;
        const bool thin = v.ft < v.wallT;
        // Pieces lower than 0.01 are left out, for instance below a window that starts at the
        // wall's foot.
        const bool below = zb - b.z1 > 0.01;
        const bool above = double(b.z2) - v.z - v.h > 0.01;
        static constexpr int kBase[4] = {8, 2, 1, 4};
        static constexpr int kReveal[4] = {5, 5, 10, 10};
        // The summands share no bits, so adding them equals combining flags. For direction 0 with
        // a frame shallower than the wall, the sides get 8 + 5 = 13, the upper piece 40 and the
        // lower one 24, or 8 with a sill.
        const int sideMask = kBase[v.dir] + (thin ? kReveal[v.dir] : 0);
        const int aboveMask = kBase[v.dir] + (thin ? 32 : 0);
        const int belowMask = kBase[v.dir] + (thin && !sill ? 16 : 0);
        const char* box = "box %g,%g,%g,%g,%g,%g, %i\r\n";
        if (v.dir < 2) {
            if (below)
                text += FormatC(box, b.x2, v.y - hw, b.z1, b.x1, v.y + hw, zb, belowMask);
            if (above)
                text += FormatC(box, b.x2, v.y - hw, double(v.z) + v.h, b.x1, v.y + hw, b.z2, aboveMask);
            // The side pieces run over the full height of the wall; the two pieces before them
            // fill just the width of the window.
            text += FormatC(box, b.x1, b.y1, b.z1, b.x2, v.y - hw, b.z2, sideMask);
            text += FormatC("box %g,%g,%g,%g,%g,%g, %i\r\n\r\n", b.x1, v.y + hw, b.z1, b.x2, b.y2, b.z2,
                            sideMask);
        } else {
            if (below)
                text += FormatC(box, v.x - hw, b.y2, b.z1, v.x + hw, b.y1, zb, belowMask);
            if (above)
                text += FormatC(box, v.x - hw, b.y2, double(v.z) + v.h, v.x + hw, b.y1, b.z2, aboveMask);
            text += FormatC(box, b.x1, b.y1, b.z1, v.x - hw, b.y2, b.z2, sideMask);
            text += FormatC("box %g,%g,%g,%g,%g,%g, %i\r\n\r\n", v.x + hw, b.y1, b.z1, b.x2, b.y2, b.z2,
                            sideMask);
        }
    }
    text += FormatC("// Fenster: %g,%g,%g, %i, %g,%g, %g,%g, %i,%i,%g,%g, %g,%g, %g\r\n", v.x, v.y, v.z,
                    v.dir, v.w, v.h, v.fw, v.ft, v.nh, v.nv, v.rw, v.rt, v.sillD, v.sillH, v.wallT);
    static constexpr int kAngle[4] = {180, 0, -90, 90};
    text += FormatC("drehen 0,0,0,0,0,%i\r\n", kAngle[v.dir]);
    // The shift follows the turn, so the position is expressed in turned axes. For direction 2,
    // turned by -90, x 3 and y 5 become -5 and 3, which the turn carries back to 3 and 5. A
    // changed angle needs a changed pair here.
    const double mx[4] = {-v.x, v.x, -v.y, v.y}, my[4] = {-v.y, v.y, v.x, -v.x};
    text += FormatC("verschieben %g,%g,%g\r\n", mx[v.dir], my[v.dir], v.z);
    text += "// Rahmen\r\n" + FormatColorStatement(frameColour);
    const char* frame = "box %g,%g,%g, %g,%g,%g, %i\r\n";
    // Lower and upper bar over the full width, then the two uprights over the full height. Lying
    // bars use 58 as last parameter and upright ones 15, here and for the glazing bars.
    text += FormatC(frame, 0.0, -hw, 0.0, v.ft, hw, v.fw, 58);
    text += FormatC(frame, 0.0, -hw, v.h, v.ft, hw, double(v.h) - v.fw, 58);
    text += FormatC(frame, 0.0, -hw, 0.0, v.ft, v.fw - hw, v.h, 15);
    text += FormatC(frame, 0.0, hw, 0.0, v.ft, hw - v.fw, v.h, 15);
    if (v.nv != 0 || v.nh != 0) {
        text += "// Sprossen\r\n";
        const double rw2 = v.rw / 2.0;
        // One bar width is added to the clear width so that all panes come out equal. With w 100,
        // fw 5, rw 2 and one bar, the span is 92 and the step 46; the bar sits at 0 and leaves 44
        // on each side.
        const double spanV = double(v.w) - 2.0 * v.fw + v.rw, stepV = spanV / (v.nv + 1);
        for (int i = 1; i <= v.nv; ++i) {
            const double c = -spanV / 2 + i * stepV;
            text += FormatC("box %.2f,%.2f,%.2f, %.2f,%.2f,%.2f, 15\r\n", 0.0, c - rw2, v.fw, v.rt, c + rw2,
                            double(v.h) - v.fw);
        }
        const double spanH = double(v.h) - 2.0 * v.fw + v.rw, stepH = spanH / (v.nh + 1);
        for (int i = 1; i <= v.nh; ++i) {
            // Measured from the window's lower edge, not from its centre: with h 100 and the other
            // values as before, a single bar lies at 5 - 1 + 46 = 50.
            const double c = v.fw - rw2 + i * stepH;
            text += FormatC("box %.2f,%.2f,%.2f, %.2f,%.2f,%.2f, 58\r\n", 0.0, v.fw - hw, c - rw2, v.rt,
                            hw - v.fw, c + rw2);
        }
    }
    // Goes down from the window's lower edge by sillH, filling the gap left above the lower wall
    // piece, and stands out by sillD at both ends and in front of the frame.
    if (sill)
        text += FormatC("// Sims\r\nbox %g,%g,%g, %g,%g,%g\r\n", 0.0, -hw - v.sillD, 0.0,
                        double(v.sillD) + v.ft, hw + v.sillD, -v.sillH);
    text += "// Glas\r\n" + FormatColorStatement(glassColour);
    text +=
        FormatC("box %g,%g,%g, %g,%g,%g, 2\r\n", 0.0, v.fw - hw, v.fw, 0.1, hw - v.fw, double(v.h) - v.fw);
    // Counterpart of the drehen above. It has to stay behind the glass, so that all boxes in local
    // coordinates lie between the two.
    text += "drehen 0\r\n// Fenster: Ende\r\n";
    return text;
}

} // namespace formwerk::language

namespace formwerk::language {

// ---- stairs ----

StairsValues ParseStairsSetting(std::string_view value) {
    StairsValues v;
    // The fifth and twelfth fields are read and dropped; FormatStairsSetting writes 0 in their
    // places, which keeps the later fields at their positions.
    float reserved1 = 0, reserved2 = 0;
    platform::ScanC(value, "%f,%f,%f,%f,%f,%f,%i,%f,%f,%f,%f,%f,%f,%i", &v.x, &v.y, &v.z, &v.length,
                    &reserved1, &v.height, &v.steps, &v.tread, &v.widthBelow, &v.widthTop, &v.depth,
                    &reserved2, &v.cheek, &v.dir);
    v.dir = std::clamp(v.dir, 0, 3);
    return v;
}

std::string FormatStairsSetting(const StairsValues& v) {
    return platform::FormatC("%f,%f,%f,%f,%f,%f,%i,%f,%f,%f,%f,%f,%f,%i", v.x, v.y, v.z, v.length, 0.0,
                             v.height, v.steps, v.tread, v.widthBelow, v.widthTop, v.depth, 0.0, v.cheek,
                             v.dir);
}

// An empty result means the values can be built. At least two steps are required because
// StairsText divides by steps - 1.
std::string StairsRefusal(const StairsValues& v) {
    const float all[] = {v.x,     v.y,          v.z,        v.length, v.height,
                         v.tread, v.widthBelow, v.widthTop, v.depth,  v.cheek};
    for (float f : all)
        if (!std::isfinite(f))
            return kStairsNegativeSize;
    if (v.length < 0 || v.height <= 0 || v.tread < 0 || v.widthBelow < 0 || v.widthTop < 0 || v.depth < 0 ||
        v.cheek < 0 || v.steps < 2 || v.dir < 0 || v.dir > 3)
        return kStairsNegativeSize;
    // The rise of a step must be at least the tread's thickness, or the treads would overlap:
    // height 200 with 10 steps allows a tread of 20, but not 25.
    if (v.height / v.steps < v.tread)
        return kStairsPitchTooSmall;
    return {};
}

std::string StairsText(const StairsValues& v) {
    using platform::FormatC;
    const int n = v.steps;
    // The length counts n - 1 runs and the height n rises, because the first tread already lies
    // one rise up. With length 280, height 300 and 15 steps both are 20, and the last tread ends
    // at x 280 with its top at 300.
    const double run = double(v.length) / (n - 1);
    const double rise = double(v.height) / n;
    const double dw = (double(v.widthTop) - v.widthBelow) / (n - 1);
    std::string text =
        FormatC("// Treppe: %g,%g,%g, %g,%g,%i,  %i,%g,%g,%g,%g, %g\r\n", v.x, v.y, v.z, v.length, v.height,
                v.dir, n, v.tread, v.widthBelow, v.depth, v.widthTop, v.cheek);
    // Shifting before the turn makes the stairs turn about their own foot, so the position needs
    // no conversion as it does in WindowText. The price is a second drehen, which the last line
    // has to count.
    text += FormatC("drehen 0,0,0,0,0,0\r\nverschieben %g,%g,%g\r\n", v.x, v.y, v.z);
    static constexpr int kAngle[4] = {180, 0, -90, 90};
    text += FormatC("drehen 0,0,0,0,0,%i\r\n", kAngle[std::clamp(v.dir, 0, 3)]);
    const char* faces = v.cheek > 0 ? ", 58" : "";
    for (int i = 0; i < n; ++i) {
        // Widths change evenly from widthBelow at the first step to widthTop at the last.
        const double w = v.widthBelow + i * dw;
        text += FormatC("box %.1f,%.1f,%.1f, %.1f,%.1f,%.1f%s\r\n", i * run, -w / 2, (i + 1) * rise,
                        i * run - v.depth, w / 2, (i + 1) * rise - v.tread, faces);
    }
    if (v.cheek > 0) {
        text += "// Wange\r\n";
        const double c = v.cheek, L = v.length, H = v.height;
        // The horizontal distance over which the stairs climb by one tread thickness. With tread
        // 4, H 300, rise 20 and L 280 it is 4. H - rise is positive for two or more steps.
        const double a = v.tread / (H - rise) * L;
        // The cheek's long edges run parallel to the stairs: one through the top edges of the
        // treads at x = i * run - depth, the other through their bottom edges at x = i * run. Both
        // are extended by one run below the first step, where they reach z 0.
        const double xb1 = -double(v.depth) - run, xb2 = a - run, xt1 = L - v.depth, xt2 = L + a;
        // Each pair holds the larger y of a cheek at the foot and at the top; the smaller is c
        // less. The foot lies one run before the first step, hence the width less dw. Cheeks stand
        // out 0.1 beyond the treads: width 100 and cheek 5 give 45.1 to 50.1 and -50.1 to -45.1.
        const double sides[2][2] = {{(v.widthBelow - dw) / 2 + 0.1, v.widthTop / 2.0 + 0.1},
                                    {(dw - v.widthBelow) / 2 + c - 0.1, -v.widthTop / 2.0 + c - 0.1}};
        for (const auto& side : sides) {
            const double yb = side[0], yt = side[1];
            // Four corners at the foot, then the four at the top in the same order, 24 numbers in
            // all; the two halves must keep the same sequence.
            text += FormatC("hexaeder %.1f,%.1f,%.1f, %.1f,%.1f,%.1f, %.1f,%.1f,%.1f, %.1f,%.1f,%.1f,", xb1,
                            yb, 0.0, xb1, yb - c, 0.0, xb2, yb - c, 0.0, xb2, yb, 0.0);
            text += FormatC(" %.1f,%.1f,%.1f, %.1f,%.1f,%.1f, %.1f,%.1f,%.1f, %.1f,%.1f,%.1f\r\n", xt1, yt, H,
                            xt1, yt - c, H, xt2, yt - c, H, xt2, yt, H);
        }
    }
    // The 2 matches the two drehen statements written at the start and has to follow any change in
    // their number.
    text += "drehen -2\r\n// Treppe: Ende\r\n";
    return text;
}

} // namespace formwerk::language
