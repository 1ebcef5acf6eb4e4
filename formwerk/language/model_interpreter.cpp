/*
 * Builds a scene from the text of a model, one line at a time. BuildModel scans and checks each
 * line and hands it to a Builder, which keeps the drawing state between lines: colour, texture,
 * open rotations, 2D position and the point where a chained body continues. Most statements draw
 * at once, but polygons gather in a batch that must be flushed before anything changes that state.
 * Results flow into a BuildResult: nodes by line, face count, notices, include text and the
 * generated 2D line. The editor stops at the first failure, whereas the 3D view skips the
 * statement and goes on.
 */
#include "formwerk/language/model_interpreter.h"

#include "formwerk/language/body_geometry.h"
#include "formwerk/language/model_scan.h"
#include "formwerk/language/model_statements.h"
#include "formwerk/language/model_strings.h"
#include "formwerk/language/text_outline.h"
#include "platform/base/c_number.h"
#include "platform/scene/scene_flags.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>

namespace formwerk::language {

namespace {

using platform::scene::NodeHandle;
using platform::scene::PrimitiveMode;
using platform::scene::Scene;

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;
constexpr int kMaxSegments = 360;
constexpr int kMaxDrawnSegments = 32;
constexpr int kTextureSlots = kFirstOwnTexture + kMaxOwnTextures; // 0 none, 1..23, 24..38

// Counts are truncated like a C cast; values beyond any sensible count saturate instead of
// overflowing the integer.
int Trunc(float v) {
    // The limit of 1e9 fits an int, so the cast cannot overflow. Fractions are cut towards zero:
    // 3.9 gives 3 and -3.9 gives -3.
    return static_cast<int>(std::clamp(v, -1e9f, 1e9f));
}

// Returns a view into the caller's characters, so it lives no longer than they do.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A failure may leave its text empty when the id is the one for wrong parameters; BuildModel then
// fills in the statement's syntax.
struct Failure {
    unsigned id = 0;
    std::string text;
};

// Holds references to the scene, options and result, which must outlive it. The caller has to
// flush a pending polygon batch before running any other statement and call Finish once at the
// end.
class Builder {
public:
    Builder(Scene& scene, const BuildOptions& options, BuildResult& result)
        : sc(scene), o(options), r(result) {
        // Slot 0 keeps the value 0, so texture number 0 means untextured without a special case.
        // Built-in pictures are shifted up by one and keep ratio 1.
        for (int i = 0; i < kBuiltInTextureCount; ++i)
            textures[i + 1] = o.builtInTextures[i];
        ratios.fill(1.0f);
    }

    std::optional<Failure> Run(int statement, const ScannedStatement& s, int line);
    void Flush();
    void Finish();
    bool PolygonPending() const { return !bv.empty(); }
    // Tested before a polygon is added, so a batch may pass the limits by the size of its last
    // polygon.
    bool BatchFull() const { return bv.size() >= kBatchVertexLimit || bi.size() >= kBatchIndexLimit; }
    // The snap piece comes first wherever its statement stood in the model.
    std::string Symbol() const { return snapPiece + collected; }

private:
    // ---- state helpers ----
    uint32_t Texture() const { return textures[textureNumber]; }
    TextureFrame Frame() const { return {texScale, ratios[textureNumber], quarterTurns}; }
    void Colour() { sc.ColorRGB(0, cr, cg, cb, ca); }
    // Untinted textures are drawn on white.
    void WhiteOn(bool textured) {
        if (textured && !tint)
            sc.ColorRGB(0, 1, 1, 1, ca);
    }
    void WhiteOff(bool textured) {
        if (textured && !tint)
            Colour();
    }
    // Issued as z, y, x so that a point is turned about x first. RotateZyx computes the same
    // result for a single point, and Torus depends on the two agreeing.
    void Rotations(float rx, float ry, float rz) {
        if (rz != 0)
            sc.Rotate(0, rz, 0, 0, 1);
        if (ry != 0)
            sc.Rotate(0, ry, 0, 1, 0);
        if (rx != 0)
            sc.Rotate(0, rx, 1, 0, 0);
    }
    // Returns 0 for an empty body, which Run takes as no node for the line. Texture coordinates
    // are passed on only together with a texture.
    NodeHandle FaceSet(FaceSetData&& data, uint32_t texture) {
        if (data.indices.empty())
            return 0;
        return sc.IndexedFaceSet(0, std::move(data.points), std::move(data.indices), {}, texture,
                                 texture ? std::move(data.texCoords) : std::vector<float>{});
    }
    NodeHandle CornerNode(const Corners& corners, int mask,
                          const std::optional<std::array<float, 2>>& origin) {
        const uint32_t texture = Texture();
        WhiteOn(texture != 0);
        NodeHandle node = texture ? FaceSet(TexturedCornerBody(corners, mask, Frame(), origin), texture)
                                  : FaceSet(CornerBody(corners, mask), 0);
        WhiteOff(texture != 0);
        return node;
    }
    // Packs red into the lowest byte, then green, then blue. The colour (1, 0.5, 0) gives channels
    // 255, 127 and 0, hence 255 + 256 * 127 = 32767.
    int32_t ColourCode() const {
        auto channel = [](float c) { return std::clamp(Trunc(c * 255), 0, 255); };
        return channel(cr) + 256 * channel(cg) + 65536 * channel(cb);
    }

    // ---- statements ----
    std::optional<Failure> Texture(const ScannedStatement& s);
    std::optional<Failure> HollowCylinderStatement(const ScannedStatement& s, NodeHandle& node);
    void Polygon(const ScannedStatement& s, int line);
    NodeHandle Torus(const ScannedStatement& s);
    NodeHandle Statement2d(Statement st, const ScannedStatement& s);
    void AddPiece(const std::string& piece);
    // One flag serves all callers, so a build reports at most one notice, the first.
    void Notice(unsigned id, const char* text) {
        if (limitShown)
            return;
        limitShown = true;
        r.notices.push_back({id, text});
    }
    int32_t BatchVertex(Vec3 p);

    Scene& sc;
    const BuildOptions& o;
    BuildResult& r;

    float cr = 1, cg = 1, cb = 1, ca = 1;
    int textureNumber = 0;
    bool tint = false;
    float texScale = 0.1f;
    int quarterTurns = 0;
    int axisCode = 0;
    bool numberedTextures = false; // COLOR ...,2 in snow: texture files are taken by number
    // In the editor the shifts add up all translations so far. The height rises by 0.2 with each
    // 2D element, which puts later ones above earlier ones.
    float factor2d = 1, shiftX = 0, shiftY = 0, height2d = -50;
    // Number of matrices pushed by rotation statements and not yet popped. It must match the
    // scene's stack, since both closing statements and Finish pop by this count.
    int openDrehen = 0;
    // Where the most recent torus arc began, or the origin before the first torus. A torus or
    // cylinder marked as a continuation is placed here instead of at its own coordinates.
    Vec3 continuation{};
    bool snapTaken = false, limitShown = false;
    std::string snapPiece, collected;
    std::array<uint32_t, kTextureSlots> textures{};
    std::array<float, kTextureSlots> ratios{};
    // The position of a name gives its slot, counted from kFirstOwnTexture, so entries must not be
    // removed or reordered.
    std::vector<std::string> ownNames;

    // The polygon batch, with a grid of merge-distance cells to find shared corners.
    std::vector<Vec3> bv;
    std::vector<int32_t> bi;
    std::vector<float> bt;
    // One entry per polygon, because the scene node that these lines share does not exist until
    // the flush.
    std::vector<int> batchLines;
    // Holds indices into bv and must be emptied together with it.
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;
};

// The grid cell of a coordinate; coordinates far out share the outermost cells, which only
// costs comparisons.
int64_t Cell(float v) {
    return static_cast<int64_t>(
        std::clamp(std::floor(static_cast<double>(v) / kVertexMergeDistance), -1e9, 1e9));
}
// Different cells may produce the same key. That only adds candidates, since BatchVertex compares
// the real distances before it merges.
uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
    const uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
    return h ^ (static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6)) ^
           (static_cast<uint64_t>(z) * 0x165667B19E3779F9ull);
}

// Returns the index of an existing corner within the merge distance on every axis, or appends a
// new one. Cells are as wide as that distance, so a match can lie in a neighbouring cell and all
// 27 are searched. The lowest matching index wins, which makes the result independent of the
// search order.
int32_t Builder::BatchVertex(Vec3 p) {
    const int64_t x = Cell(p.x), y = Cell(p.y), z = Cell(p.z);
    int32_t found = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                auto it = cells.find(CellKey(x + dx, y + dy, z + dz));
                if (it == cells.end())
                    continue;
                for (int32_t i : it->second) {
                    const Vec3& q = bv[static_cast<std::size_t>(i)];
                    if (std::abs(q.x - p.x) < kVertexMergeDistance &&
                        std::abs(q.y - p.y) < kVertexMergeDistance &&
                        std::abs(q.z - p.z) < kVertexMergeDistance && (found < 0 || i < found))
                        found = i;
                }
            }
    if (found >= 0)
        return found;
    const auto index = static_cast<int32_t>(bv.size());
    bv.push_back(p);
    cells[CellKey(x, y, z)].push_back(index);
    // Exactly one pair is added per new point, which holds because the texture cannot change while
    // a batch is pending. Coordinates count from the batch's first point, which therefore gets
    // (0.5, 0.5). Code 12 takes u from x and v from y and mirrors v.
    if (Texture()) {
        // Axis code: hundreds the u axis, tens the v axis (0 x, 1 y, 2 z), units bit 1 mirrors u,
        // bit 2 mirrors v. Digits above 2 take z.
        const int uAxis = std::min(axisCode / 100, 2), vAxis = std::min(axisCode % 100 / 10, 2);
        auto axis = [](const Vec3& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; };
        float u = (axis(p, uAxis) - axis(bv[0], uAxis)) * ratios[textureNumber];
        float v = axis(p, vAxis) - axis(bv[0], vAxis);
        if (axisCode % 10 & 1)
            u = -u;
        if (axisCode % 10 & 2)
            v = -v;
        bt.insert(bt.end(), {u * texScale + 0.5f, v * texScale + 0.5f});
    }
    return index;
}

void Builder::Polygon(const ScannedStatement& s, int line) {
    // Coordinates left over after the last full triple are ignored.
    const int points = s.count / 3;
    for (int k = 0; k < points; ++k)
        bi.push_back(BatchVertex({s.p[3 * k], s.p[3 * k + 1], s.p[3 * k + 2]}));
    bi.push_back(-1);
    batchLines.push_back(line);
}

// Draws the batch with the current colour, texture and transform, so it must run before a
// statement alters any of them. Calling it with nothing pending does nothing.
void Builder::Flush() {
    if (bv.empty())
        return;
    const uint32_t texture = Texture();
    WhiteOn(texture != 0);
    const NodeHandle node = sc.IndexedFaceSet(0, std::move(bv), std::move(bi), {}, texture,
                                              texture ? std::move(bt) : std::vector<float>{});
    WhiteOff(texture != 0);
    if (o.editor)
        sc.SelectableNode(node);
    // All lines of a batch get the same node, so a line cannot be told apart from its batch by
    // node alone.
    for (int line : batchLines)
        r.lineNodes[static_cast<std::size_t>(line)] = node;
    // The vectors were moved from and hold unspecified contents; clearing them makes them usable
    // for the next batch.
    bv.clear();
    bi.clear();
    bt.clear();
    batchLines.clear();
    cells.clear();
}

void Builder::Finish() {
    // Pending polygons belong inside the rotations still open, so they are drawn before the
    // matrices are popped.
    Flush();
    // Stored before the loop counts down to zero, so that the preview title can report how many
    // were left open.
    r.openDrehen = openDrehen;
    for (; openDrehen > 0; --openDrehen)
        sc.PopMatrix();
    // Restores full opacity so that a transparent last colour does not carry over to whatever is
    // drawn into the scene next.
    if (ca < 1) {
        ca = 1;
        Colour();
    }
}

std::optional<Failure> Builder::Texture(const ScannedStatement& s) {
    const int n = Trunc(s.p[0]);
    texScale = 0.1f;
    if (s.count >= 2) {
        // A size of exactly -0.00001 would divide by zero: it counts as no size.
        const float scale = 0.1f / (s.p[1] + 0.00001f);
        if (std::isfinite(scale))
            texScale = scale;
    }
    tint = s.count >= 3 && s.p[2] == 1;
    quarterTurns = 0;
    axisCode = 0;
    if (s.count >= 4) {
        // Quarter turns to the nearest, negative turns counted round the other way (-90 is 3).
        const double quarters = std::floor((static_cast<double>(s.p[3]) + 45) / 90);
        quarterTurns = static_cast<int>(quarters - 4 * std::floor(quarters / 4));
        // The axis code of polygons has three digits; anything else is the plain code 0.
        axisCode = s.p[3] >= 0 && s.p[3] < 1000 ? Trunc(s.p[3]) : 0;
    }
    // A file name is looked for only after exactly four parameters. Otherwise, or while textures
    // are taken by number, the first parameter selects the slot.
    const std::string file = s.count == 4 ? std::string(Trimmed(s.rest)) : std::string();
    if (!file.empty() && !numberedTextures) {
        // A file already loaded reuses its slot, so repeating a name neither loads it again nor
        // counts towards the limit.
        auto known = std::find(ownNames.begin(), ownNames.end(), file);
        if (known != ownNames.end()) {
            textureNumber = kFirstOwnTexture + static_cast<int>(known - ownNames.begin());
            return std::nullopt;
        }
        unsigned failure = 0;
        OwnTexture own;
        if (ownNames.size() >= kMaxOwnTextures)
            failure = kIdsTooManyOwnTextures;
        else {
            own = LoadOwnTexture(sc, o.modelFolder, file);
            failure = own.failure;
        }
        if (failure) {
            // The statement falls back to no texture in both modes. The name is not stored, so a
            // later line with the same file tries to load it again.
            textureNumber = 0;
            if (!o.editor)
                return std::nullopt; // the 3D view leaves the statement without texture
            const char* text = failure == kIdsTooManyOwnTextures ? kTextTooManyOwnTextures
                               : failure == kIdsModelNotSaved    ? kTextModelNotSaved
                               : failure == kIdsTextureMissing   ? kTextTextureMissing
                               : failure == kIdsTextureFormat    ? kTextTextureFormat
                                                                 : kTextTextureSize;
            return Failure{failure, text};
        }
        // The slot is computed before the name is appended, since the current size is the index
        // the new name will get.
        textureNumber = kFirstOwnTexture + static_cast<int>(ownNames.size());
        ownNames.push_back(file);
        textures[textureNumber] = own.texture;
        ratios[textureNumber] = own.ratio;
        return std::nullopt;
    }
    // Numbers outside the set and the own textures loaded so far mean none.
    const int loaded = kBuiltInTextureCount + static_cast<int>(ownNames.size());
    textureNumber = n >= 1 && n <= loaded ? n : 0;
    // In snow, a number without a picture draws white. Only the scene's colour changes; cr, cg and
    // cb keep theirs, and the next Colour call brings them back.
    if (o.snow && n > 0 && textures[textureNumber] == 0)
        sc.ColorRGB(0, 1, 1, 1, ca);
    return std::nullopt;
}

// Returns a failure without text when no face results. The body is computed before the matrix is
// pushed, so this early return leaves the stack balanced.
std::optional<Failure> Builder::HollowCylinderStatement(const ScannedStatement& s, NodeHandle& node) {
    HollowCylinderShape shape;
    const auto& p = s.p;
    shape.h = p[3];
    shape.rx0 = p[4];
    shape.ry0 = p[5];
    shape.w = p[6];
    shape.n = std::clamp(Trunc(p[7]), 3, kMaxSegments);
    // At most 32 segments are drawn, however fine the circle is: n = 360 and m = 360 give an arc
    // of 32 degrees.
    shape.m = std::clamp(Trunc(p[8]), 1, std::min(kMaxDrawnSegments, shape.n));
    shape.faces = s.count >= 13 ? Trunc(p[12]) : 31;
    if ((shape.faces & 31) == 0)
        shape.faces = 31;
    // Omitted parameters make a straight, flat body: the top takes the radii of the base, with no
    // displacement and no bend.
    shape.rx1 = s.count >= 14 ? p[13] : shape.rx0;
    shape.ry1 = s.count >= 15 ? p[14] : shape.ry0;
    shape.dx1 = s.count >= 16 ? p[15] : 0;
    shape.dy1 = s.count >= 17 ? p[16] : 0;
    shape.cb = s.count >= 18 ? p[17] : 0;
    shape.ct = s.count >= 19 ? p[18] : 0;
    // A wall as thick as the radius would turn the inner radius negative. It is cut to leave a
    // hole of 0.01: radius 5 with wall 8 becomes wall 4.99.
    if (shape.rx0 == shape.ry0 && shape.rx0 == shape.rx1 && shape.rx0 == shape.ry1 && shape.w >= shape.rx0) {
        shape.faces &= ~2; // solid: no inner wall
        shape.w = shape.rx0 - 0.01f;
    }
    const uint32_t texture = Texture();
    const TextureFrame frame = Frame();
    FaceSetData data = HollowCylinder(shape, texture ? &frame : nullptr);
    if (data.indices.empty())
        return Failure{kIdsWrongParameters, {}};
    sc.PushMatrix();
    sc.Translate(0, p[0], p[1], p[2]);
    Rotations(p[9], p[10], p[11]);
    WhiteOn(texture != 0);
    node = FaceSet(std::move(data), texture);
    WhiteOff(texture != 0);
    sc.PopMatrix();
    return std::nullopt;
}

// Draws an arc and remembers where it began, so that the next continued body can join on there. It
// is drawn without texture.
NodeHandle Builder::Torus(const ScannedStatement& s) {
    const auto& p = s.p;
    const Vec3 at = s.continuation ? continuation : Vec3{p[0], p[1], p[2]};
    TorusShape shape;
    shape.R = p[3];
    shape.r = p[4];
    shape.n = std::clamp(Trunc(p[5]), 3, kMaxSegments);
    shape.m = std::clamp(Trunc(p[6]), 1, std::min(kMaxDrawnSegments, shape.n));
    shape.k = std::clamp(Trunc(p[7]), 3, kMaxDrawnSegments);
    shape.j = s.count >= 9 ? std::clamp(Trunc(p[8]), 1, std::min(kMaxDrawnSegments, shape.k)) : shape.k;
    const bool centred = s.count >= 10 && p[9] == 1;
    const bool rotated = s.count >= 13;
    const float rx = rotated ? p[10] : 0, ry = rotated ? p[11] : 0, rz = rotated ? p[12] : 0;
    shape.start = s.count >= 14 ? p[13] : 0;
    shape.caps = s.count >= 15 ? Trunc(p[14]) : 0;
    // A shift of R puts the end of the arc on the given point. A continued arc always uses it,
    // because it has to meet the previous body even when centring was asked for.
    shape.shift = s.continuation || !centred ? shape.R : 0;
    sc.PushMatrix();
    sc.Translate(0, at.x, at.y, at.z);
    Rotations(rx, ry, rz);
    // The qualified name is needed because the member function Torus hides the free one.
    const NodeHandle node = FaceSet(language::Torus(shape), 0);
    sc.PopMatrix();
    // The start point goes through the same rotation and translation as the drawn arc. An
    // unrotated quarter arc of radius 10 placed at (0, 0, 0) leaves the continuation at (10, 10,
    // 0).
    const Vec3 start = RotateZyx(TorusArcStart(shape), rx, ry, rz);
    continuation = {start.x + at.x, start.y + at.y, start.z + at.z};
    r.faces += shape.m * shape.j;
    // Caps count only on an open arc, as a full ring has none. Two ring segments, four tube
    // segments and both caps add 10 faces.
    if (shape.m < shape.n)
        r.faces += ((shape.caps & 2) ? 1 : 0) + ((shape.caps & 1) ? 1 : 0);
    return node;
}

// A piece is added whole or not at all, so the text is never cut inside one. After a long piece is
// dropped, a shorter one may still fit.
void Builder::AddPiece(const std::string& piece) {
    if (collected.size() + piece.size() <= kMaxSymbolText)
        collected += piece;
    else
        Notice(kIdsTooManyElements2d, kTextTooManyElements2d);
}

// Draws the element in the scene and appends its textual counterpart to the generated line. Scene
// coordinates stay as written because the scene already holds the translations, while the text
// gets shift and factor applied by to2d.
NodeHandle Builder::Statement2d(Statement st, const ScannedStatement& s) {
    if (openDrehen > 0) {
        // A turned 2D element would not lie where the plan shows it.
        Notice(kIdsDrehenBefore2d, kTextDrehenBefore2d);
        return 0;
    }
    const auto& p = s.p;
    const float zd = height2d;
    height2d += 0.2f;
    auto to2d = [&](float x, float y) {
        return std::array<double, 2>{(static_cast<double>(x) + shiftX) * factor2d,
                                     (static_cast<double>(y) + shiftY) * factor2d};
    };
    // Leads from the origin to the first point: the direction, the distance, and the same angle
    // back, so the piece goes on with its original heading. The point (0, 10) gives
    // C90.00,10.0,-90.00.
    auto start = [&](double x, double y) {
        x += 0.0001;
        const double angle = std::atan2(y, x) * kDegreesPerRadian;
        return platform::FormatC("C%.2f,%.1f,%.2f,", angle, std::hypot(x, y), -angle);
    };
    // Changes only the scene's colour, so each use is followed by Colour to return to the model's
    // own.
    auto black = [&] { sc.ColorRGB(0, 0, 0, 0, 1); };
    NodeHandle node = 0;
    switch (st) {
    case Statement::Rechteck2d: {
        const float x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
        const bool fill = p[4] > 0;
        // The first line stands for the whole rectangle: only its node is returned and recorded.
        node = sc.Line(0, {x1, y1, zd}, {x2, y1, zd});
        sc.Line(0, {x2, y1, zd}, {x2, y2, zd});
        sc.Line(0, {x2, y2, zd}, {x1, y2, zd});
        sc.Line(0, {x1, y2, zd}, {x1, y1, zd});
        if (fill)
            FaceSet(CornerBody(BoxCorners({x1, y1, zd}, {x2, y2, zd + 0.1f}), 16 | 32), 0);
        const auto a = to2d(x1, y1), b = to2d(x2, y2);
        // The width allows for the small x offset that start adds. Both extents are signed, so
        // corners given in reverse order produce negative values.
        const double w = b[0] - (a[0] + 0.0001), h = b[1] - a[1];
        std::string piece =
            start(a[0], a[1]) + platform::FormatC("IL%.0f,ITp+,%.0f,ITp+,%.0f,ITp+,%.0f,", w, h, w, h);
        if (fill)
            piece += platform::FormatC("I%li,", ColourCode());
        AddPiece(piece);
        break;
    }
    case Statement::Kreis2d: {
        const float x = p[0], y = p[1], radius = p[2];
        const bool fill = p[3] > 0;
        sc.PushMatrix();
        sc.Translate(0, x, y, zd - 0.1f);
        black();
        node = sc.Cylinder(0, 0.1f, radius + 0.3f, radius - 0.3f, 0, 32, platform::scene::kFlagOutside);
        Colour();
        if (fill)
            sc.Cylinder(0, 0.1f, radius, 0, 2, 32, platform::scene::kFlagOutside);
        sc.PopMatrix();
        const auto c = to2d(x, y);
        // The text begins at the lowest point of the circle, not at its centre: centre (0, 20)
        // with radius 5 begins at (0, 15).
        const double r2 = static_cast<double>(radius) * factor2d;
        std::string piece = start(c[0], c[1] - r2) + platform::FormatC("R24,IK15,%.1f,R", r2);
        if (fill)
            piece += platform::FormatC("I%li,", ColourCode());
        AddPiece(piece);
        break;
    }
    case Statement::Anfasser2d: {
        black();
        node = sc.Box(0, {p[0] - 3, p[1] - 3, zd - 10}, {p[0] + 3, p[1] + 3, zd + 10}, 0);
        Colour();
        const auto a = to2d(p[0], p[1]);
        AddPiece(start(a[0], a[1]) + "A");
        break;
    }
    case Statement::Linie2d:
    case Statement::Polygon2d:
    case Statement::Loch: {
        std::vector<Vec3> points;
        for (int k = 0; k + 1 < s.count; k += 2)
            points.push_back({p[k], p[k + 1], zd});
        const bool closed = st != Statement::Linie2d;
        // A closed outline repeats its first point unless the model already did, so that the last
        // edge is drawn and also appears in the text.
        if (closed && (points.back().x != points.front().x || points.back().y != points.front().y))
            points.push_back(points.front());
        if (st == Statement::Polygon2d) {
            node = sc.Primitive(0, PrimitiveMode::TriangleFan, points);
            black();
            sc.Primitive(0, PrimitiveMode::LineStrip, points);
        } else {
            if (st == Statement::Loch)
                sc.ColorRGB(0, 0, 1, 0, 1);
            else
                black();
            node = sc.Primitive(0, PrimitiveMode::LineStrip, points);
        }
        Colour();
        std::vector<std::array<double, 2>> q;
        for (const Vec3& v : points)
            q.push_back(to2d(v.x, v.y));
        std::string piece = start(q[0][0], q[0][1]);
        double heading = 0;
        for (std::size_t k = 1; k < q.size(); ++k) {
            const double dx = q[k][0] - q[k - 1][0], dy = q[k][1] - q[k - 1][1];
            const double direction = std::atan2(dy, dx) * kDegreesPerRadian;
            // Turns are relative to the previous edge. From (0, 0) over (10, 0) to (10, 10) the
            // text gets IT0.0,10.0 and then IT90.0,10.0. The difference is not reduced to half a
            // turn: going from 180 to -90 writes -270.
            piece += platform::FormatC("IT%.1f,%.1f,", direction - heading, std::hypot(dx, dy));
            heading = direction;
        }
        if (st == Statement::Polygon2d)
            piece += platform::FormatC("I%li,", ColourCode());
        else if (st == Statement::Loch)
            piece += "I-67,";
        AddPiece(piece);
        break;
    }
    case Statement::Snap: {
        // Only the first snap statement counts; later ones draw nothing and leave the text
        // unchanged.
        if (snapTaken)
            break;
        snapTaken = true;
        const float a = p[0], b = p[1];
        black();
        node = sc.Line(0, {a, 0, 100}, {a, 0, -60});
        sc.Line(0, {b, 0, 100}, {b, 0, -60});
        Colour();
        snapPiece = platform::FormatC("NSlok,S%.1f,S%.1f,N", (static_cast<double>(b) + shiftX) * factor2d,
                                      (static_cast<double>(a) + shiftX) * factor2d);
        break;
    }
    default:
        break;
    }
    return node;
}

// Expects a parameter count already checked against the statement table, since it reads the
// required parameters without testing for them. A returned failure means that no node was recorded
// for the line.
std::optional<Failure> Builder::Run(int statement, const ScannedStatement& s, int line) {
    const auto st = static_cast<Statement>(statement);
    const auto& p = s.p;
    NodeHandle node = 0;
    switch (st) {
    case Statement::Color: {
        float red = p[0], green = p[1], blue = p[2], alpha = 1;
        numberedTextures = false;
        const std::array<float, 3> terrain =
            o.editor && o.snow ? std::array<float, 3>{1, 1, 1} : o.terrainColour;
        if (s.count == 4) {
            // A fourth value of 1, or 2 in snow, replaces the colour by that of the terrain; a
            // value strictly between 0 and 1 is the opacity. Anything else is ignored and the
            // colour stays opaque.
            if (p[3] == 1 || (p[3] == 2 && o.snow)) {
                red = terrain[0], green = terrain[1], blue = terrain[2];
                numberedTextures = p[3] == 2;
            } else if (p[3] > 0 && p[3] < 1) {
                alpha = p[3];
            }
        }
        cr = red, cg = green, cb = blue, ca = alpha;
        Colour();
        break;
    }
    case Statement::Faktor:
        // The editor scales its scene by the first factor and keeps the second for the 2D text.
        // The 3D view applies the second to the scene itself.
        if (o.editor) {
            sc.Scale(0, p[0], p[0], p[0]);
            factor2d = p[1];
        } else {
            sc.Scale(0, p[1], p[1], p[1]);
        }
        break;
    case Statement::Box: {
        const Vec3 a{p[0], p[1], p[2]}, b{p[3], p[4], p[5]};
        int mask = s.count >= 7 ? Trunc(p[6]) : 63;
        // 64: the one wall of side 8, seen from the front only.
        mask = mask == 64 ? 8 : mask & 63;
        r.faces += std::popcount(static_cast<unsigned>(mask));
        std::optional<std::array<float, 2>> origin;
        if (s.count >= 8)
            origin = std::array<float, 2>{p[7], s.count >= 9 ? p[8] : 0.0f};
        if (Texture())
            node = CornerNode(SortedBoxCorners(a, b), mask, origin);
        else if (mask == 63)
            node = sc.Box(0, a, b, 0);
        else
            node = FaceSet(CornerBody(BoxCorners(a, b), mask), 0);
        break;
    }
    // Returns early because the node comes later: Flush enters it for this line once the batch is
    // drawn.
    case Statement::Polygon:
        Polygon(s, line);
        r.faces += 1;
        return std::nullopt;
    case Statement::Streifen: {
        std::vector<Vec3> points;
        for (int k = 0; k + 2 < s.count; k += 3)
            points.push_back({p[k], p[k + 1], p[k + 2]});
        node = sc.Primitive(0, PrimitiveMode::TriangleStrip, std::move(points));
        break;
    }
    case Statement::Cylinder: {
        // A continued cylinder starts where the last torus arc began but does not move that point
        // itself.
        const Vec3 at = s.continuation ? continuation : Vec3{p[0], p[1], p[2]};
        const int n = std::clamp(Trunc(p[6]), 3, kMaxSegments);
        const int caps = s.count >= 11 ? Trunc(p[10]) & 3 : 3;
        sc.PushMatrix();
        sc.Translate(0, at.x, at.y, at.z);
        Rotations(p[7], p[8], p[9]);
        const uint32_t texture = Texture();
        WhiteOn(texture != 0);
        // The kit's cylinder carries no texture coordinates: a textured one is laid out here.
        node = texture ? FaceSet(TexturedCylinder(p[3], p[4], p[5], n, caps), texture)
                       : sc.Cylinder(0, p[3], p[4], p[5], caps, n, platform::scene::kFlagOutside);
        WhiteOff(texture != 0);
        sc.PopMatrix();
        // Each cap counts as n faces, so 8 segments with both caps add 24.
        r.faces += n * (1 + (caps & 1) + (caps >> 1 & 1));
        break;
    }
    case Statement::Pyramide:
        node = CornerNode(PyramidCorners(p[0], p[1], p[2], p[3], p[4], p[5]), 63, std::nullopt);
        break;
    case Statement::Kugel: {
        const float radius = p[3];
        // Written as a negated comparison so that NaN is rejected along with radii too small to
        // divide by below.
        if (!(radius > 0.001f))
            break;
        const int n = std::clamp(Trunc(p[4]), 3, 32);
        const int along = s.count >= 6 ? std::clamp(Trunc(p[5]), 0, n) : n;
        const int around = s.count >= 7 ? std::clamp(Trunc(p[6]), 0, n) : n;
        const float ry2 = s.count >= 11 ? p[10] : radius, rz2 = s.count >= 12 ? p[11] : radius;
        sc.PushMatrix();
        sc.Translate(0, p[0], p[1], p[2]);
        if (s.count >= 10)
            Rotations(p[7], p[8], p[9]);
        // Scaling comes after the rotations, so it stretches the sphere along its own axes. Radius
        // 2 with a y radius of 4 scales y by 2; x always keeps the given radius.
        if (ry2 != radius || rz2 != radius)
            sc.Scale(0, 1, ry2 / radius, rz2 / radius);
        const uint32_t texture = Texture();
        WhiteOn(texture != 0);
        node = along == n && around == n ? sc.Sphere(0, radius, n, n, texture)
                                         : FaceSet(PartialSphere(radius, n, along, around), texture);
        WhiteOff(texture != 0);
        sc.PopMatrix();
        r.faces += along * around;
        break;
    }
    case Statement::Hexaeder: {
        Corners corners;
        for (int k = 0; k < 8; ++k)
            corners[k] = {p[3 * k], p[3 * k + 1], p[3 * k + 2]};
        int mask = s.count >= 25 ? Trunc(p[24]) : 63;
        // Unlike a box, a mask of 0 or one out of range means all six sides.
        if (mask < 1 || mask > 63)
            mask = 63;
        node = CornerNode(corners, mask, std::nullopt);
        break;
    }
    case Statement::Verschieben:
        sc.Translate(0, p[0], p[1], p[2]);
        // Mirrors the translation for the 2D text. Taking p[2] off the height cancels the move
        // just made, so 2D elements keep their level: after a move by 10, -50 becomes -60 and is
        // still drawn at -50.
        if (o.editor) {
            shiftX += p[0];
            shiftY += p[1];
            height2d -= p[2];
        }
        break;
    case Statement::Text: {
        if (!o.textOutlines || !o.drawTexts)
            break;
        const float width = p[6], height = p[7];
        const auto triangles =
            TriangulateContours(o.textOutlines->Outlines(s.afterEighthComma, width, height));
        sc.PushMatrix();
        sc.Translate(0, p[0], p[1], p[2]);
        if (p[5] != 0)
            sc.Rotate(0, p[5], 0, 0, 1);
        if (p[4] != 0)
            sc.Rotate(0, p[4], 0, 1, 0);
        // Outlines lie in the x, y plane; the extra 90 degrees stand them upright. The shift by
        // half the width comes last, so the text is centred on its position along its own
        // direction.
        sc.Rotate(0, p[3] + 90, 1, 0, 0);
        sc.Translate(0, -width / 2, 0, 0);
        FaceSetData data;
        // Points come in threes, so a terminator after every third one makes each triangle a
        // polygon.
        for (const auto& t : triangles) {
            data.indices.push_back(static_cast<int32_t>(data.points.size()));
            data.points.push_back({t[0], t[1], 0});
            if (data.points.size() % 3 == 0)
                data.indices.push_back(-1);
        }
        node = FaceSet(std::move(data), 0);
        sc.PopMatrix();
        break;
    }
    case Statement::Texture:
        // With textures switched off the number stays 0, so every body takes its untextured path.
        if (!o.texturesOn)
            break;
        return Texture(s);
    case Statement::Drehen:
        // Six parameters open a rotation about a point: move there, turn, and move back. The
        // matrix stays pushed for the following statements until a closing statement or Finish
        // pops it.
        if (s.count == 6) {
            sc.PushMatrix();
            sc.Translate(0, p[0], p[1], p[2]);
            Rotations(p[3], p[4], p[5]);
            sc.Translate(0, -p[0], -p[1], -p[2]);
            ++openDrehen;
        } else {
            const int k = Trunc(p[0]);
            // A negative value closes that many rotations, any other closes one, and never more
            // than are open. With two open, -3 closes both.
            for (int close = std::min(k < 0 ? -k : 1, openDrehen); close > 0; --close, --openDrehen)
                sc.PopMatrix();
        }
        break;
    case Statement::Hohlcylinder:
        if (auto failure = HollowCylinderStatement(s, node))
            return failure;
        break;
    case Statement::Plusfwk:
        // The 3D view attaches the file from the include text; the editor shows where.
        if (o.editor) {
            sc.PushMatrix();
            sc.Translate(0, p[0], 0, 0);
            sc.ColorRGB(0, 1, 1, 1, 1);
            node = sc.Cylinder(0, 20, 4, 4, 3, 16, platform::scene::kFlagOutside);
            Colour();
            sc.PopMatrix();
        }
        break;
    case Statement::Torus:
        node = Torus(s);
        break;
    // The remaining statements are the 2D ones.
    default:
        node = Statement2d(st, s);
        break;
    }
    if (node) {
        if (o.editor)
            sc.SelectableNode(node);
        r.lineNodes[static_cast<std::size_t>(line)] = node;
    }
    return std::nullopt;
}

} // namespace

// Every line ends in one of three ways: drawn, skipped or failed. Line numbers in the result count
// from 0, and lineNodes keeps 0 for a line without a node.
BuildResult BuildModel(std::string_view text, Scene& scene, const BuildOptions& options) {
    BuildResult result;
    const std::vector<std::string_view> lines = SplitModelLines(text);
    result.lineCount = static_cast<int>(lines.size());
    result.lineNodes.assign(lines.size(), 0);
    Builder builder(scene, options, result);
    for (int i = 0; i < result.lineCount; ++i) {
        const std::string_view statement = StatementText(lines[static_cast<std::size_t>(i)]);
        if (statement.empty())
            continue;
        const ScannedStatement s = ScanStatement(statement);
        const int index = FindStatement(s.keyword);
        std::optional<Failure> failure;
        if (index < 0) {
            failure = Failure{kIdsUnknownStatement, kTextUnknownStatement};
            const std::string guess = LookupSyntax(std::string_view(s.keyword).substr(0, 3));
            if (!guess.empty())
                failure->text += platform::FormatC(kTextDidYouMean, guess);
        } else {
            const StatementSpec& entry = kStatementTable[static_cast<std::size_t>(index)];
            // Checked before Run, which relies on the parameter count. A statement not meant for
            // the 3D view is passed over here without flushing, so it does not split a polygon
            // batch.
            if (s.count < entry.minParams || s.count > entry.maxParams || s.notFinite)
                failure = Failure{kIdsWrongParameters, {}};
            else if (!options.editor && !entry.in3dView)
                continue;
        }
        if (!failure) {
            const bool polygon = index == static_cast<int>(Statement::Polygon);
            // The flush comes before Run because Run may change the colour, texture or transform
            // the waiting polygons were written under. Outside the normal view every polygon is
            // flushed on its own and so gets its own node.
            if (builder.PolygonPending() && (!options.normalView || !polygon || builder.BatchFull()))
                builder.Flush();
            failure = builder.Run(index, s, i);
            // The include text keeps the whole source line, not just the trimmed statement.
            if (!options.editor && index == static_cast<int>(Statement::Plusfwk))
                result.includeText += std::string(lines[static_cast<std::size_t>(i)]) + "\n";
        }
        if (!failure)
            continue;
        if (!options.editor)
            continue; // the 3D view skips what it cannot build
        // The index is valid here, because this id arises only after the keyword was found in the
        // table.
        if (failure->id == kIdsWrongParameters)
            failure->text =
                platform::FormatC(kTextWrongParameters, LookupSyntax(kStatementTable[index].keyword));
        result.stopped = true;
        result.errorLine = i;
        result.errorText = failure->text;
        break;
    }
    // Also runs after a stop, so the polygons read so far are drawn and no matrix stays pushed.
    builder.Finish();
    if (!result.stopped)
        result.generatedLine = kGeneratedLinePrefix + builder.Symbol();
    return result;
}

// Returns the node of the last scaling, below which the model is meant to be drawn. The grid is
// drawn under the first scaling by 0.1 and so reaches 1 unit each way; the second makes one model
// unit 0.01.
NodeHandle SetUpPreviewScene(Scene& scene) {
    scene.ProjectionMode(45, 0.1f, 200);
    scene.Background(0.733f, 0.945f, 0.96f);
    scene.LightDirection({0, -3, -5}); // shining from (0, 3, 5)
    scene.LightColor(0.7f, 0.7f, 0.7f, 0.3f);
    scene.Rotate(0, -90, 1, 0, 0); // the model's z up
    // Axis cross of length 3: x red, y green, z blue.
    scene.ColorRGB(0, 1, 0, 0);
    scene.Line(0, {0, 0, 0}, {3, 0, 0});
    scene.ColorRGB(0, 0, 1, 0);
    scene.Line(0, {0, 0, 0}, {0, 3, 0});
    scene.ColorRGB(0, 0, 0, 1);
    scene.Line(0, {0, 0, 0}, {0, 0, 3});
    scene.Scale(0, 0.1f, 0.1f, 0.1f);
    scene.ColorRGB(0, 0.5f, 0.5f, 0.5f);
    for (int i = -10; i <= 10; ++i) {
        const auto f = static_cast<float>(i);
        scene.Line(0, {f, -10, 0}, {f, 10, 0});
        scene.Line(0, {-10, f, 0}, {10, f, 0});
    }
    const NodeHandle root = scene.Scale(0, 0.1f, 0.1f, 0.1f);
    scene.ColorRGB(0, 1, 1, 1);
    return root;
}

// The split view has a fixed title without a face count. Otherwise rotations left open take
// precedence and are named next to the count.
std::string PreviewTitle(const BuildResult& result, bool normalView) {
    if (!normalView)
        return kTextPreviewTitleSplit;
    if (result.openDrehen > 0)
        return platform::FormatC(kTextPreviewTitleOpen, result.faces, result.openDrehen);
    return platform::FormatC(kTextPreviewTitle, result.faces);
}

} // namespace formwerk::language
