/*
 * Turns the line records of an export into scene geometry, terrain marks and stored height data.
 * ClassifyLineCode sorts a raw line code into a class, and ReadPolyline reads a point list and, by
 * that class and the element state, marks the terrain grid, builds a wall band or draws an area or
 * plate. DrawSegmentLine draws straight pieces that are already decoded. Both rely on
 * context.element being filled beforehand, and ReadPolyline also changes its base height. Plan y
 * becomes scene -z throughout, and each exit after PushMatrix has to pop the matrix.
 */
#include "raumblick/scene/track_lines.h"

#include "platform/base/archive.h"
#include "platform/scene/scene_flags.h"
#include "raumblick/scene/cull_circles.h"
#include "raumblick/scene/export_records.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/textured_structures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace raumblick {

namespace {

using platform::scene::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
// atan2 gives radians, while the scene's Rotate is passed degrees in this code.
constexpr float kDegreesPerRadian = 57.29578f;
// A terrain line ends before a step that turns back by more than 160 degrees.
constexpr float kTerrainLineTurn = 2.7925265f;
// Stands in for a height on terrain lines whose base is exactly 0.
constexpr float kBarrierMark = -7777.0f;
constexpr int kTerrainLineMark = 4;
// The style number is added to this, so styles 1 to 5 ask for textures 24 to 28.
constexpr int kFirstPlateSideTexture = 23;

// Plate styles: side and bottom texture factors and the colour of the top.
struct PlateStyle {
    float side, bottom;
    std::array<float, 3> colour;
};
// Indexed by the low seven bits of the plate style. Entry 0 means no style and also serves numbers
// above 5.
constexpr PlateStyle kPlateStyles[6] = {
    {0, 0, {0, 0, 0}},
    {0.06f, 0.06f, {0.7f, 0.7f, 0.7f}},
    {0.06f, 0, {0.7f, 0.7f, 0.7f}},
    {0.1f, 0, {0.7f, 0.7f, 0.7f}},
    {0.04f, 0.04f, {0.7f, 0.7f, 0.7f}},
    {0.03f, 0.2f, {0.45f, 0.22f, 0}},
};

// Red sits in the low byte: 0x0000FF gives {1, 0, 0}.
std::array<float, 3> ColourOf(int32_t bgr) {
    return {static_cast<float>(bgr & 0xFF) / 255, static_cast<float>((bgr >> 8) & 0xFF) / 255,
            static_cast<float>((bgr >> 16) & 0xFF) / 255};
}

// Both bounds count, and for negative codes the lower one is the larger in size, as in -3 to -1.
bool In(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// A number outside the known roles gives 0, which the callers take as untextured.
uint32_t Texture(CRaumblickDoc& d, int number) {
    return number >= 0 && number < static_cast<int>(kTextureRoles)
               ? d.TextureId(static_cast<TextureRole>(number))
               : 0;
}

// A texture set already in the document stays; the options only fill an empty one. Both drawing
// functions call this before they ask for a texture.
void TakeTextures(RecordContext& context) {
    if (!context.doc.m_textures)
        context.doc.m_textures = context.options.textures;
}

} // namespace

// Codes from 0 up are colours, and the negative ones are split by range. What no earlier branch
// claims becomes a terrain line: -33 to -99, -201 to -254 and all below -255. A new code must
// therefore be added before the last branch.
LineCode ClassifyLineCode(int32_t code) {
    LineCode c;
    c.code = code;
    if (code >= 0) {
        c.kind = LineClass::Coloured;
        c.colour = ColourOf(code);
    } else if (In(code, -3, -1) || code == -8 || code == -9 || In(code, -13, -11) || In(code, -32, -23) ||
               code == -255) {
        // These codes are folded into one value, for which ReadPolyline builds no plate sides and
        // does not lower its ground marks.
        c.code = -255;
    } else if (code == -4 || code == -5 || code == -6 || code == -7 || In(code, -22, -18) || code == -10 ||
               code == -15 || code == -14 || code == -16 || code == -17) {
        c.kind = LineClass::Textured;
        c.texture = -code;
        // Codes -10, -14, -15 and -16 match neither case and keep the default factor.
        if (code == -4 || code == -5)
            c.scaleFactor = 0.005f;
        else if (code == -6 || code == -7 || In(code, -22, -18) || code == -17)
            c.scaleFactor = 0.03f;
        if (code == -14)
            c.colour = std::array<float, 3>{0.6f, 0.6f, 0.6f};
        else if (code == -16)
            c.colour = std::array<float, 3>{0.72f, 0.51f, 0.3f};
        else if (code == -17)
            c.colour = std::array<float, 3>{0.5f, 0.5f, 0.5f};
        // Colours set from codes -14, -16 and -17 give way to texture set 3; a colour given
        // directly by a code from 0 up does not.
        c.colourOnlyOutsideSet3 = c.colour.has_value();
    } else if (In(code, -200, -100)) {
        c.kind = LineClass::Structure;
        // Maps -100 to structure 0, -119 to 19 and -200 to 100.
        c.structure = -100 - code;
        c.code = -255;
    } else {
        c.kind = LineClass::TerrainLine;
        c.lineCode = -code;
    }
    return c;
}

WallBand WallBandOf(int structure, float modelScale) {
    if (structure == 19)
        return {kStructureRailing, -1};
    if (structure == 20)
        return {kStructureRailing, -2};
    // The band code holds the thickness in its second byte and the structure plus 32 in its
    // lowest. At model scale 4, structure 3 gives 10 and 35, packed as 0x0A23.
    const uint32_t thickness = static_cast<uint32_t>(RoundInt(2.5f * modelScale)) & 0xFF;
    return {thickness << 8 | (static_cast<uint32_t>(structure + 32) & 0xFF), -1};
}

void DrawSegmentLine(RecordContext& context, const SegmentLineRecord& line) {
    CRaumblickDoc& d = context.doc;
    const ElementState& e = context.element;
    if (e.kind < 1 || e.kind > 3 || (e.kind == 2 && d.m_landscapeMode == 1))
        return;
    // Mode 4 draws every width code as a flat strip; the other modes draw only codes from 10002
    // up, as roads.
    const bool simple = d.m_landscapeMode == 4;
    if (!simple && e.widthCode < 10002)
        return;
    TakeTextures(context);
    platform::scene::Scene& scene = d.m_scene;
    const float s = d.m_fGroesse;
    const float slope = std::atan2(line.rise, line.length) * kDegreesPerRadian;
    // ---- culling circles ----
    CullGroup piece(d);
    scene.PushMatrix();
    if (simple) {
        scene.Translate(0, line.x1, e.baseHeight, -line.y1);
        scene.Rotate(0, line.direction, 0, 1, 0);
        scene.Rotate(0, slope, 0, 0, 1);
        const std::array<float, 3> c = ColourOf(e.colour);
        scene.ColorRGB(0, c[0], c[1], c[2]);
        // Half the strip's width: code 0 takes the bed's, code 1 a fixed 25, and others half of
        // the code without its ten-thousands, so 70 and 10070 both give 35.
        float w = d.m_halfBedWidth;
        if (e.widthCode == 1)
            w = 25;
        else if (e.widthCode != 0)
            w = static_cast<float>(e.widthCode % 10000) * 0.5f;
        scene.Tetragon(
            0, {Vec3{-s, 0, w}, Vec3{line.length + s, 0, w}, Vec3{line.length + s, 0, -w}, Vec3{-s, 0, -w}});
        scene.PopMatrix();
        return;
    }
    // A road piece: its surface a little above the ground, overlapping the one before.
    const float lift = d.m_iDetail < 2 ? 1.0f : 0.6f;
    scene.Translate(0, line.x1, e.baseHeight + lift, -line.y1);
    scene.Rotate(0, line.direction, 0, 1, 0);
    scene.Rotate(0, slope, 0, 0, 1);
    // The piece is tilted by its slope, so it needs the sloping length: 30 along with a rise of 40
    // gives 50.
    float length = std::hypot(line.length, line.rise);
    float t = s;
    if (line.runIn3S) {
        t = 3 * s;
        length += 3 * s;
    }
    // The road width is the code less 10000, so 10070 gives a half width of 35.
    const float w = static_cast<float>(e.widthCode - 10000) * 0.5f;
    uint32_t texture = 0;
    float scale = 0;
    // The second value picks the surface: -2 is tinted and textured, 2 and above is a plain
    // colour, 0 is the unmarked road and the remaining values the marked one.
    if (e.secondValue == -2) {
        scene.ColorRGB(0, 0.87f, 0.77f, 0.36f);
        texture = d.TextureId(TextureRole::Road1);
        scale = 0.1f / s;
    } else if (e.secondValue >= 2) {
        const std::array<float, 3> c = ColourOf(e.secondValue);
        scene.ColorRGB(0, c[0], c[1], c[2]);
    } else {
        scene.ColorRGB(0, 1, 1, 1);
        texture = d.TextureId(e.secondValue == 0 ? TextureRole::Road2 : TextureRole::RoadMarked1);
        scale = 0.005f / s;
    }
    std::vector<float> uv;
    // The coordinates start from the piece's plan position and follow the corner order of the
    // Tetragon below. Without a texture the list stays empty.
    if (texture != 0) {
        const float x1 = line.x1, y1 = line.y1;
        uv = {(x1 - t) * scale,      y1 * scale,           (x1 - t) * scale,      (y1 - 2 * w) * scale,
              (x1 + length) * scale, (y1 - 2 * w) * scale, (x1 + length) * scale, y1 * scale};
    }
    scene.Tetragon(0, {Vec3{-t, 0, -w}, Vec3{-t, 0, w}, Vec3{length, 0, w}, Vec3{length, 0, -w}}, texture,
                   std::move(uv));
    // Kind 3 gets a rail along each edge, s thick and 2 * s high, lying outside the road surface
    // and starting 3 * s before the piece.
    if (e.kind == 3 && d.m_bridgeOption) {
        scene.ColorRGB(0, 0.6f, 0.6f, 0.6f);
        scene.Box(0, {-3 * s, 0, w}, {length, 2 * s, w + s}, platform::scene::kFlagOutside);
        scene.Box(0, {-3 * s, 0, -w}, {length, 2 * s, -(w + s)}, platform::scene::kFlagOutside);
    }
    scene.PopMatrix();
}

// The whole record is read before any return, so the archive stands at the next record even when
// nothing is drawn.
void ReadPolyline(RecordContext& context, platform::ArchiveReader& ar) {
    CRaumblickDoc& d = context.doc;
    ElementState& e = context.element;
    const int32_t rawCode = ar.ReadInt();
    const int count = ar.ReadByte();
    std::vector<Point3> p;
    p.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float x = context.RelX(ar.ReadFloat());
        const float y = context.RelY(ar.ReadFloat());
        const Point3 q{x, 0, -y};
        // Drops a point only if it equals the one before: A, A, B, A becomes A, B, A, and the
        // closing point survives.
        if (p.empty() || q.x != p.back().x || q.z != p.back().z)
            p.push_back(q);
    }
    int n = static_cast<int>(p.size());
    const LineCode code = ClassifyLineCode(rawCode);

    // Areas are registered for the height queries even when they draw nothing.
    if (e.widthCode != 0) {
        // The last point is left out, and the first entry carries the number of points in place of
        // a height. Five points give four entries with heights 4, base, base, base.
        for (int i = 0; i + 1 < n; ++i)
            d.m_areaPolygons.push_back(i == 0 ? Point3{p[i].x, static_cast<float>(n - 1), p[i].z}
                                              : Point3{p[i].x, e.baseHeight, p[i].z});
        // This is written to the shared element state and outlasts the call. The polygons stored
        // above keep the base from before it.
        e.baseHeight += d.m_plateLift - 0.05f;
    }
    for (Point3& q : p)
        q.height = e.baseHeight;
    bool reversed = false;
    if (code.kind == LineClass::TerrainLine || code.kind == LineClass::Structure) {
        // Only n shrinks while p keeps the point, so the code below must count by n and not by
        // p.size().
        --n; // the closing point
    } else if (e.secondValue == 0 && n >= 2) {
        // The sign of this sum tells which way round the outline runs. The closed square (0,0),
        // (1,0), (1,1), (0,1) in x and z sums to -2 and is reversed, so that areas share one
        // winding.
        float sum = 0;
        for (int i = 1; i < n; ++i)
            sum += (p[i].x - p[i - 1].x) * (p[i].z + p[i - 1].z);
        if (sum < 0) {
            std::reverse(p.begin(), p.begin() + n);
            reversed = true;
        }
    }
    if (n < 2)
        return; // nothing to draw: fewer than two distinct points
    std::vector<float> L(static_cast<std::size_t>(n), 0.0f);
    // L[i] is the distance from the first point along the line, measured in plan without heights.
    for (int i = 1; i < n; ++i)
        L[i] = L[i - 1] + std::hypot(p[i].x - p[i - 1].x, p[i].z - p[i - 1].z);
    // Points that all lie on one spot have no length to spread a value over.
    if (L[n - 1] <= 0)
        return;
    // The second value is the rise over the whole line: 20 over a length of 100 gives 0.2, so the
    // middle lies 10 higher. The return above keeps the divisor from being 0.
    float f = static_cast<float>(e.secondValue) / L[n - 1];
    // A local copy, so that a terrain line can turn off the area drawing below without touching
    // the element.
    int secondValue = e.secondValue;

    TakeTextures(context);
    platform::scene::Scene& scene = d.m_scene;
    TerrainGrid& grid = *d.m_grid;
    const float s = d.m_fGroesse;
    scene.PushMatrix();
    scene.ColorRGB(0, 1, 1, 1);
    const bool set3 = d.m_textureSet3;
    if (code.colour && !(code.colourOnlyOutsideSet3 && set3))
        scene.ColorRGB(0, (*code.colour)[0], (*code.colour)[1], (*code.colour)[2]);
    float direction = 0;
    if (e.plateFlag) {
        const int k = reversed ? 2 : 1;
        if (k >= n) {
            scene.PopMatrix();
            return;
        }
        // The plate's direction serves only to turn the texture on its top; code -22 does without
        // the quarter turn.
        direction = std::atan2(p[0].z - p[k].z, p[k].x - p[0].x);
        if (code.code != -22)
            direction += kPi / 2;
        // The plate rises along its ramp from the ground at its first point to the ground at
        // the ramp's end; a ramp without length or end point draws no plate.
        const int m = reversed ? n / 2 + 1 : (n - 1) / 2 - 1;
        // Reversing a list moves the ramp's end to another index, hence two formulas for m: with
        // nine points it is 3, or 5 when reversed, which is the same corner. An unreversed outline
        // of four points gives 0 and no plate.
        const float rx = m > 0 && m < n ? p[m].x - p[0].x : 0, rz = m > 0 && m < n ? p[m].z - p[0].z : 0;
        const float ramp2 = rx * rx + rz * rz;
        if (m <= 0 || m >= n || ramp2 <= 0) {
            scene.PopMatrix();
            return;
        }
        // Ground not known yet at a ramp end (no line burnt there) would sink the plate 8 m:
        // that end stays at the element's base height.
        float h0 = d.GetHoehe(p[0].x, -p[0].z, 0x02);
        // GetHoehe takes plan coordinates, so z changes its sign back.
        float h1 = d.GetHoehe(p[m].x, -p[m].z, 0x02);
        if (h0 == kUnknownHeight)
            h0 = e.baseHeight;
        if (h1 == kUnknownHeight)
            h1 = e.baseHeight;
        // Projects each point onto the ramp: 0 at its start, 1 at its end, with points beyond
        // carried on at the same slope. Between heights 10 and 30, a point halfway along gets 20.
        for (int i = 0; i < n; ++i)
            p[i].height = h0 + (h1 - h0) * ((p[i].x - p[0].x) * rx + (p[i].z - p[0].z) * rz) / ramp2;
        // The point heights are ground heights; this raises the drawing by the plate's thickness,
        // so the sides reach down to the ground.
        scene.Translate(0, 0, e.plateTop, 0);
    } else if (code.kind == LineClass::TerrainLine) {
        if (d.m_landscapeMode < 2) {
            int used = n;
            for (int i = 2; i < n; ++i) {
                const float a0 = std::atan2(p[i - 1].z - p[i - 2].z, p[i - 1].x - p[i - 2].x);
                const float a1 = std::atan2(p[i].z - p[i - 1].z, p[i].x - p[i - 1].x);
                if (std::fabs(NormWinkel(a1 - a0)) > kTerrainLineTurn) {
                    // Point i itself is left out, so the line ends at point i - 1.
                    used = i;
                    break;
                }
            }
            float base = e.baseHeight;
            bool skip = false;
            // Line code 66 is relative to the last model's height and is dropped when there is
            // none. A sum of exactly 0 is nudged to 0.001, because 0 selects the barrier mark
            // below.
            if (code.lineCode == 66) {
                if (e.lastModelHeight == kUnknownHeight)
                    skip = true;
                else if ((base += e.lastModelHeight) == 0)
                    base = 0.001f;
            }
            if (!skip) {
                // Other lines are marked at their height less kBarrierCodeOffset; with base 0 the
                // whole line carries the barrier mark without any slope.
                float h = base - kBarrierCodeOffset;
                float factor = f;
                if (base == 0) {
                    h = kBarrierMark;
                    factor = 0;
                }
                for (int i = 1; i < used; ++i) {
                    grid.MarkLinie(RoundInt(p[i - 1].x), RoundInt(-p[i - 1].z), RoundInt(p[i].x),
                                   RoundInt(-p[i].z), factor * L[i - 1] + h, (L[i] - L[i - 1]) * factor,
                                   kTerrainLineMark);
                    // Several fields carry other values than their names say: textureLength the
                    // second value, sine the line code and cosine the number of points used. Code
                    // that goes through m_structureLines must read them that way.
                    StructureLine line;
                    line.xa = p[i - 1].x, line.xb = p[i].x, line.ya = p[i - 1].z, line.yb = p[i].z;
                    line.height = base;
                    line.textureLength = static_cast<float>(e.secondValue);
                    line.sine = static_cast<float>(code.lineCode);
                    line.cosine = static_cast<float>(used);
                    line.cell = -1;
                    d.m_structureLines.push_back(line);
                }
            }
        }
        secondValue = 1; // a line, no area
    } else {
        // Kinds 2 and 3 leave the ground unmarked. For the others the marks follow the line's rise
        // and lie 0.1 below it, except for code -255.
        if (e.kind != 2 && e.kind != 3) {
            const float lower = code.code == -255 ? 0.0f : 0.1f;
            for (int i = 1; i < n; ++i)
                grid.MarkLinie(RoundInt(p[i - 1].x), RoundInt(-p[i - 1].z), RoundInt(p[i].x),
                               RoundInt(-p[i].z), f * L[i - 1] + e.baseHeight - lower, (L[i] - L[i - 1]) * f,
                               kLineNarrowFixed);
        }
        if (code.kind == LineClass::Structure) {
            // A wall band stands on the line's own heights; walls (not railings) start a
            // model-scale step up.
            const WallBand band = WallBandOf(code.structure, d.m_fModellMassstab);
            const float lift = code.structure < 19 ? d.m_fModellMassstab * 12 : 0;
            // The band is given plan coordinates, so z is negated back, and each point gets its
            // share of the rise.
            std::vector<PathPoint> bandPoints;
            for (int i = 0; i < n; ++i)
                bandPoints.push_back({p[i].x, f * L[i] + e.baseHeight + lift, -p[i].z});
            BuildTexturedStructures(d, context.options, bandPoints.data(), n, band.code, band.record);
        }
    }

    if (d.m_landscapeMode < 3 && secondValue == 0) {
        // ---- culling circles ----
        CullGroup area(d);
        uint32_t texture = code.kind == LineClass::Textured ? Texture(d, code.texture) : 0;
        const bool textured = code.kind == LineClass::Textured;
        const float scale = code.scaleFactor / s;
        // Mode 2 paints all areas in one colour, replacing the one set from the line code.
        if (d.m_landscapeMode == 2) {
            texture = 0;
            scene.ColorRGB(0, 0.9f, 0.78f, 0.3f);
        }
        // The low seven bits are the style and the top bit asks for the kerb: 0x83 is style 3 with
        // a kerb.
        const int styleIndex = (e.plateStyle & 0x7F) < 6 ? (e.plateStyle & 0x7F) : 0;
        const PlateStyle& style = kPlateStyles[styleIndex];
        // Sides of a raised plate: a band of quads from each point's top down by the plate's height.
        std::vector<Vec3> sidePoints;
        std::vector<float> sideUv;
        std::vector<int32_t> sideIndices;
        if (code.code != -255 && e.kind == 5 && e.plateTop > 0) {
            for (int i = 0; i < n; ++i) {
                sidePoints.push_back({p[i].x, p[i].height, p[i].z});
                sidePoints.push_back({p[i].x, p[i].height - e.plateTop, p[i].z});
                // The picture repeats along the edge: at factor 0.06, 50 units make 3 repeats.
                // Downwards, a bottom factor of 0 stretches it once over the full height.
                const float u = L[i] * style.side;
                sideUv.insert(sideUv.end(),
                              {u, 0.999f, u, style.bottom != 0 ? 0.999f - e.plateTop * style.bottom : 0.0f});
                // Each edge joins two top and bottom pairs; the first gives 0, 1, 3, 2, and -1
                // ends the face.
                if (i > 0)
                    sideIndices.insert(sideIndices.end(),
                                       {2 * (i - 1), 2 * (i - 1) + 1, 2 * i + 1, 2 * i, -1});
            }
        }
        std::vector<Vec3> topPoints;
        std::vector<float> topUv;
        std::vector<int32_t> topIndices;
        // A closed outline needs four entries for a triangle. Colour 0 fills an area only for kind
        // 5.
        if ((textured || code.code >= 1 || (code.code == 0 && e.kind == 5)) && n >= 4) {
            FaceBuffer faces;
            TriangulatePolygon(p.data(), n, faces);
            // Turns the plan position into texture coordinates. Without a plate the direction is
            // 0, so the first coordinate follows plan y and the second x.
            const float a = direction + kPi / 2, ca = std::cos(a), sa = std::sin(a);
            for (const Point3& q : faces.vertices) {
                topPoints.push_back({q.x, q.height, q.z});
                topUv.insert(topUv.end(), {(q.x * ca - q.z * sa) * scale, (q.x * sa + q.z * ca) * scale});
            }
            topIndices = std::move(faces.indices);
        }
        // A styled plate is drawn as two face sets, because its sides have a texture of their own.
        if (e.plateFlag && styleIndex != 0 && (!topIndices.empty() || !sideIndices.empty())) {
            scene.ColorRGB(0, style.colour[0], style.colour[1], style.colour[2]);
            if (!topIndices.empty())
                scene.IndexedFaceSet(0, std::move(topPoints), std::move(topIndices), {}, texture,
                                     texture ? std::move(topUv) : std::vector<float>{});
            if (!sideIndices.empty()) {
                const uint32_t sideTexture = Texture(d, kFirstPlateSideTexture + styleIndex);
                scene.IndexedFaceSet(0, std::move(sidePoints), std::move(sideIndices), {}, sideTexture,
                                     sideTexture ? std::move(sideUv) : std::vector<float>{});
            }
            if (e.plateStyle & 0x80) {
                // A kerb band along every step, on the plate's top beside its edge.
                for (int i = 1; i < n; ++i) {
                    const float dx = p[i].x - p[i - 1].x, dz = p[i].z - p[i - 1].z;
                    const float step = std::hypot(dx, dz);
                    if (step <= 0)
                        continue;
                    // A vector across the edge, 3 * s long. Thanks to the common winding it points
                    // into the area: an edge along +z gets a shift along +x.
                    const float wx = dz / step * 3 * s, wz = -dx / step * 3 * s;
                    const Vec3 a{p[i - 1].x, p[i - 1].height + 0.05f, p[i - 1].z};
                    const Vec3 b{p[i].x, p[i].height + 0.05f, p[i].z};
                    scene.Tetragon(0, {a, b, Vec3{b.x + wx, b.y, b.z + wz}, Vec3{a.x + wx, a.y, a.z + wz}});
                }
            }
        } else if (!topIndices.empty() || !sideIndices.empty()) {
            // One face set of sides and top, both with the area's texture.
            const int32_t offset = static_cast<int32_t>(topPoints.size());
            // The side points are appended behind the top's, so their indices move up: with six
            // top points 0, 1, 3, 2 becomes 6, 7, 9, 8. The -1 marks must stay.
            for (int32_t& i : sideIndices)
                if (i >= 0)
                    i += offset;
            topPoints.insert(topPoints.end(), sidePoints.begin(), sidePoints.end());
            topIndices.insert(topIndices.end(), sideIndices.begin(), sideIndices.end());
            // topPoints already includes the sides here, so the difference is the number of the
            // top's own points.
            if (topUv.empty())
                topUv.assign(2 * (topPoints.size() - sidePoints.size()), 0.0f);
            topUv.insert(topUv.end(), sideUv.begin(), sideUv.end());
            scene.IndexedFaceSet(0, std::move(topPoints), std::move(topIndices), {}, texture,
                                 texture ? std::move(topUv) : std::vector<float>{});
        }
    }
    scene.PopMatrix();
}

} // namespace raumblick
