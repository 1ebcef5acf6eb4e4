/*
 * Each test writes plan records byte by byte, reads them as a whole export into a CRaumblickDoc,
 * and checks the scene nodes, grid cells or structure lines that come out. An element record goes
 * first, because the lines after it take their base height, second value, width and kind from it;
 * a plate record goes between the element and its polyline. Two tests skip the reader and call the
 * classifying functions directly. Expected values lean on the fixture's header, such as its plan
 * origin of (-100, -50) and its model scale of 87.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/textured_structures.h"
#include "raumblick/scene/tr3_test_support.h"
#include "raumblick/scene/track_lines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace raumblick {
namespace {

using platform::scene::Mesh;
using platform::scene::NodeKind;
using platform::scene::Vec3;
using platform::scene::VisitedNode;

// The result is a copy, so it stays valid when the writer is changed or destroyed.
std::vector<uint8_t> Bytes(const platform::ArchiveWriter& w) {
    return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end());
}

// Writes record 0x00. The tests show what the fields do: `base` is the height the line stands at,
// `second` colours a road or is the rise of a terrain line, and `colour` is 0x00BBGGRR. The order
// and size of the writes are the record's layout, so a changed type here shifts everything read
// after it.
void Element(platform::ArchiveWriter& w, int base, int second, int colour, uint16_t width, uint8_t kind) {
    w.WriteByte(0x00);
    w.WriteInt(base);
    w.WriteInt(second);
    w.WriteInt(colour);
    w.WriteWord(width);
    w.WriteByte(kind);
    w.WriteByte(0);
}

// Writes record 0x0E, which turns the polyline after it into a raised plate. The low bits of
// `style` choose the look and bit 7 adds kerbs, so 0x81 is style 1 with kerbs.
void Plate(platform::ArchiveWriter& w, float height, int32_t style) {
    w.WriteByte(0x0E);
    w.WriteFloat(height);
    w.WriteByte(1);
    w.WriteInt(style);
}

// Points in absolute plan coordinates (the test plan's origin is (-100, -50)).
void Polyline(platform::ArchiveWriter& w, int32_t code,
              std::initializer_list<std::pair<float, float>> points) {
    w.WriteByte(0x02);
    w.WriteInt(code);
    // The count is a single byte, so a list of more than 255 points would wrap and the reader
    // would take the remaining points for records.
    w.WriteByte(static_cast<uint8_t>(points.size()));
    for (const auto& [x, y] : points) {
        w.WriteFloat(x);
        w.WriteFloat(y);
    }
}

// Writes a segment as seven floats: both ends, the direction in degrees, the length and a rise of
// 0. Unlike the points of Polyline, these coordinates are already relative to the plan origin: x =
// 0 stays 0 here but becomes 100 there. From (0, 0) to (100, 0) the direction is 0 and the length
// 100.
void Segment(platform::ArchiveWriter& w, uint8_t record, float x1, float y1, float x2, float y2) {
    w.WriteByte(record);
    for (float v :
         {x1, y1, x2, y2, std::atan2(y2 - y1, x2 - x1) * 57.29578f, std::hypot(x2 - x1, y2 - y1), 0.0f})
        w.WriteFloat(v);
}

// Reads the records into a document (landscape kind as given).
void Read(CRaumblickDoc& doc, const platform::ArchiveWriter& w, int landscape = 2) {
    // An ASSERT in a helper leaves only the helper. After a failed read the calling test still
    // runs on, with whatever the document then holds.
    test::Tr3TestHeader h;
    h.landscapeMode = landscape;
    ASSERT_TRUE(doc.ReadExport(test::MakeTr3(h, Bytes(w)), "lines.tr3"));
}

// The returned pointers point into `visits`, so the vector must outlive them and must not be
// changed meanwhile. That is why callers keep the result of Walk() in a variable instead of
// passing it in directly. The order of the walk is kept, which lets tests speak of the first face
// set.
std::vector<const VisitedNode*> Shapes(const std::vector<VisitedNode>& visits, NodeKind kind) {
    std::vector<const VisitedNode*> out;
    for (const VisitedNode& v : visits)
        if (v.node->kind == kind)
            out.push_back(&v);
    return out;
}

// Pins the borders between the classes. Codes from 0 up are colours, and -100 to -200 are
// structures numbered from 0, so -200 gives 100. Codes on both sides of that range are terrain
// lines whose number is the code negated. -255 is the exception among them: it is plain, while
// -254 and -256 are terrain lines.
TEST(TrackLines, CodesFallIntoTheirClasses) {
    struct Case {
        int32_t code;
        LineClass kind;
        // The code after classification. Plain and structure codes all turn into -255, while the
        // other classes keep the code they came with.
        int32_t used;
        int texture;
        float scale;
        bool colour;
        int structure, lineCode;
    };
    const Case cases[] = {
        {0, LineClass::Coloured, 0, -1, 0.1f, true, -1, 0},
        {0x00FF8040, LineClass::Coloured, 0x00FF8040, -1, 0.1f, true, -1, 0},
        {-1, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-3, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-8, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-9, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-11, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-13, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-23, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-32, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-255, LineClass::Plain, -255, -1, 0.1f, false, -1, 0},
        {-4, LineClass::Textured, -4, 4, 0.005f, false, -1, 0},
        {-5, LineClass::Textured, -5, 5, 0.005f, false, -1, 0},
        {-6, LineClass::Textured, -6, 6, 0.03f, false, -1, 0},
        {-7, LineClass::Textured, -7, 7, 0.03f, false, -1, 0},
        {-18, LineClass::Textured, -18, 18, 0.03f, false, -1, 0},
        {-22, LineClass::Textured, -22, 22, 0.03f, false, -1, 0},
        {-10, LineClass::Textured, -10, 10, 0.1f, false, -1, 0},
        {-15, LineClass::Textured, -15, 15, 0.1f, false, -1, 0},
        {-14, LineClass::Textured, -14, 14, 0.1f, true, -1, 0},
        {-16, LineClass::Textured, -16, 16, 0.1f, true, -1, 0},
        {-17, LineClass::Textured, -17, 17, 0.03f, true, -1, 0},
        {-100, LineClass::Structure, -255, -1, 0.1f, false, 0, 0},
        {-200, LineClass::Structure, -255, -1, 0.1f, false, 100, 0},
        {-33, LineClass::TerrainLine, -33, -1, 0.1f, false, -1, 33},
        {-99, LineClass::TerrainLine, -99, -1, 0.1f, false, -1, 99},
        {-201, LineClass::TerrainLine, -201, -1, 0.1f, false, -1, 201},
        {-254, LineClass::TerrainLine, -254, -1, 0.1f, false, -1, 254},
        {-256, LineClass::TerrainLine, -256, -1, 0.1f, false, -1, 256},
    };
    for (const Case& c : cases) {
        const LineCode got = ClassifyLineCode(c.code);
        EXPECT_EQ(got.kind, c.kind) << c.code;
        EXPECT_EQ(got.code, c.used) << c.code;
        EXPECT_EQ(got.texture, c.texture) << c.code;
        EXPECT_FLOAT_EQ(got.scaleFactor, c.scale) << c.code;
        EXPECT_EQ(got.colour.has_value(), c.colour) << c.code;
        EXPECT_EQ(got.structure, c.structure) << c.code;
        EXPECT_EQ(got.lineCode, c.lineCode) << c.code;
    }
    // The lowest byte is red: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF, which is 1. The
    // comparison is exact, so the classifier has to arrive at the very same floats.
    EXPECT_EQ(*ClassifyLineCode(0x00FF8040).colour, (std::array<float, 3>{0x40 / 255.0f, 0x80 / 255.0f, 1}));
    EXPECT_EQ(*ClassifyLineCode(-16).colour, (std::array<float, 3>{0.72f, 0.51f, 0.3f}));
}

// The same square is drawn in both directions. Without a correction for orientation, one of the
// two would get normals pointing down.
TEST(TrackLines, SquareAreasOfEitherOrientationFaceUp) {
    for (bool clockwise : {false, true}) {
        platform::ArchiveWriter w;
        Element(w, 10, 0, 0, 0, 1);
        if (clockwise)
            Polyline(w, 0x0000FF, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}});
        else
            Polyline(w, 0x0000FF, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
        CRaumblickDoc doc;
        Read(doc, w);
        const std::vector<VisitedNode> visits = doc.m_scene.Walk();
        const auto faces = Shapes(visits, NodeKind::FaceSet);
        ASSERT_EQ(faces.size(), 1u) << clockwise;
        const Mesh mesh = platform::scene::Tessellate(*faces[0]->node);
        ASSERT_EQ(mesh.Vertices(), 6u) << clockwise; // two triangles
        for (const Vec3& n : mesh.normals)
            EXPECT_GT(n.y, 0.99f) << clockwise;
        // These are the node's own points, before any transform, so the base height of 10 appears
        // unscaled and without a lift.
        for (const Vec3& p : mesh.positions)
            EXPECT_EQ(p.y, 10);
        // The area's own colour, then (landscape kind 2) the sand colour.
        EXPECT_EQ(faces[0]->colour, (std::array<float, 4>{0.9f, 0.78f, 0.3f, 1}));
    }
}

// Covers a single point, four copies of one point, and no points at all, each as a flat area and
// as a plate. None of them has a step with a direction.
TEST(TrackLines, PolylinesWithoutTwoDistinctPointsDrawNothing) {
    const std::vector<std::vector<std::pair<float, float>>> lines = {
        {{10, 10}}, {{10, 10}, {10, 10}, {10, 10}, {10, 10}}, {}};
    for (const auto& points : lines) {
        for (bool plate : {false, true}) {
            platform::ArchiveWriter w;
            Element(w, 10, 0, 0, 16, 1);
            if (plate)
                Plate(w, 5, 1);
            // The record is written by hand because Polyline takes an initializer list, and these
            // points come from a vector.
            w.WriteByte(0x02);
            w.WriteInt(0x0000FF);
            w.WriteByte(static_cast<uint8_t>(points.size()));
            for (const auto& [x, y] : points) {
                w.WriteFloat(x);
                w.WriteFloat(y);
            }
            CRaumblickDoc doc;
            Read(doc, w);
            const std::vector<VisitedNode> visits = doc.m_scene.Walk();
            for (const VisitedNode& v : visits)
                EXPECT_EQ(platform::scene::Tessellate(*v.node).Vertices() > 0,
                          v.node->kind == NodeKind::Mesh || v.node->kind == NodeKind::Tetragon)
                    << points.size();
            // A face set without vertices would pass the loop above, so this also demands that no
            // such node was added.
            EXPECT_TRUE(Shapes(visits, NodeKind::FaceSet).empty());
        }
    }
}

TEST(TrackLines, PlateWithoutARampDrawsNothing) {
    // Three points of a plate: the ramp would end at point 0 and divide by nothing.
    platform::ArchiveWriter w;
    Element(w, 0, 0, 0, 16, 1);
    Plate(w, 5, 1);
    Polyline(w, 0, {{100, 100}, {100, 0}, {0, 0}}); // in the order kept: not reversed
    CRaumblickDoc doc;
    Read(doc, w);
    const std::vector<VisitedNode> visits = doc.m_scene.Walk();
    // The transforms are checked as well as the shapes, because a division by zero can leave an
    // infinity or a NaN in a matrix without adding any face set.
    EXPECT_TRUE(Shapes(visits, NodeKind::FaceSet).empty());
    for (const VisitedNode& v : visits)
        for (float m : v.transform)
            EXPECT_TRUE(std::isfinite(m));
}

// The closed square has five points and therefore four steps, which is where the four kerb bands
// of style 0x81 come from. Its colour is that of style 1, since bit 7 does not take part in
// choosing it.
TEST(TrackLines, PlatesOfAStyleHaveTopSidesAndKerbs) {
    struct Case {
        int32_t style;
        std::size_t faceSets, kerbs;
        std::array<float, 3> colour;
    };
    const Case cases[] = {
        {0, 1, 0, {1, 1, 1}}, // style 0: sides and top in one face set
        {1, 2, 0, {0.7f, 0.7f, 0.7f}},
        {5, 2, 0, {0.45f, 0.22f, 0}},
        {0x81, 2, 4, {0.7f, 0.7f, 0.7f}}, // bit 7: a kerb band along each of the four steps
        {9, 1, 0, {1, 1, 1}},             // an unknown style counts as 0
    };
    for (const Case& c : cases) {
        platform::ArchiveWriter w;
        Element(w, 0, 0, 0, 0, 1);
        Plate(w, 5, c.style);
        Polyline(w, 0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
        CRaumblickDoc doc;
        Read(doc, w);
        const std::vector<VisitedNode> visits = doc.m_scene.Walk();
        const auto faces = Shapes(visits, NodeKind::FaceSet);
        ASSERT_EQ(faces.size(), c.faceSets) << c.style;
        EXPECT_EQ(Shapes(visits, NodeKind::Tetragon).size(), c.kerbs + 0) << c.style;
        // Styles 0 and 9 are left out here, as they have no colour of their own to compare; the
        // white in the table only fills the field.
        if (c.style != 0 && c.style != 9) {
            EXPECT_EQ(faces[0]->colour[0], c.colour[0]) << c.style;
            EXPECT_EQ(faces[0]->colour[2], c.colour[2]) << c.style;
        }
        // The sides reach from the plate's top (5 + 3 lift) down to the ground under it, which
        // is not known here: the plate stands at the element's base height 0.
        float top = -1e9f, bottom = 1e9f;
        for (const VisitedNode* f : faces) {
            for (const Vec3& p : f->node->points) {
                // The height is measured after the node's transform, since the scale of 0.01 lies
                // there and not in the points.
                const Vec3 at = platform::scene::TransformPoint(f->transform, p);
                top = std::max(top, at.y);
                bottom = std::min(bottom, at.y);
            }
        }
        const float size = 0.01f; // the scene's scale
        // Height 5 and lift 3 make 8 units, or 0.08 after scaling. The sides must span all of it,
        // down to the base height of 0.
        EXPECT_NEAR(top - bottom, (5 + 3) * size, 1e-4) << c.style;
        EXPECT_NEAR(bottom, 0, 1e-4) << c.style;
    }
}

TEST(TrackLines, TerrainLinesAreCutWhereTheyTurnBackAndMarkedAsBarriers) {
    platform::ArchiveWriter w;
    Element(w, 0, 7, 0, 0, 1);
    // Out along x, back along x (a turn of 180 degrees), then on: only the first step counts.
    Polyline(w, -40, {{0, 0}, {100, 0}, {50, 0}, {50, 100}, {0, 0}});
    Element(w, 30, 7, 0, 0, 1);
    Polyline(w, -41, {{0, 200}, {100, 200}, {100, 300}, {0, 200}});
    CRaumblickDoc doc;
    Read(doc, w, 0);
    // One entry comes from the first polyline and two from the second, whose closing step back to
    // its start adds none. The count is asserted because the entries are indexed below.
    ASSERT_EQ(doc.m_structureLines.size(), 3u);
    // After the read the structures' pass has moved the entries into grid coordinates (two
    // cells on in x, rows counted from the far side) and given them their true directions.
    const StructureLine& first = doc.m_structureLines[0];
    // Traced for the first step: x = 0 is 100 from the plan origin, and two cells of 10 make it
    // 120; the far end is 220 in the same way. y = 0 is 50 from the origin and becomes 470 when
    // counted from the far side. Sine 0 and cosine 1 are the direction along +x.
    EXPECT_EQ(std::vector<float>({first.xa, first.xb, first.ya, first.yb, first.sine, first.cosine}),
              std::vector<float>({120, 220, 470, 470, 0, 1}));
    EXPECT_EQ(first.cell, -1);
    EXPECT_EQ(doc.m_structureLines[1].xa, 120); // the second line's first piece, moved the same way
}

// A height h is stored in the grid as h - 10000. Base 30 with a rise of 7 must therefore give
// marks between -9970 and -9963, whereas base 0 gives the fixed mark -7777 and ignores the rise.
TEST(TrackLines, TerrainLinesMarkTheirBarrierHeight) {
    struct Case {
        int base;
        int32_t code;
        std::size_t lines;
        float low, high; // of the marked points
    };
    const Case cases[] = {
        {0, -40, 1, -7777, -7777},            // no height: the barrier mark, the second value not spread
        {30, -40, 1, 30 - 10000, 37 - 10000}, // a height encoded as a barrier height, rising by 7
        {30, -66, 0, 0, 0},                   // on the last model, and there is none: nothing at all
    };
    for (const Case& c : cases) {
        platform::ArchiveWriter w;
        Element(w, c.base, 7, 0, 0, 1);
        Polyline(w, c.code, {{0, 0}, {200, 0}, {0, 0}});
        CRaumblickDoc doc;
        Read(doc, w, 1); // terrain lines need a landscape of its own
        EXPECT_EQ(doc.m_structureLines.size(), c.lines) << c.code;
        // Counted because the range checks below run only for barrier cells: with none marked they
        // would all pass unnoticed. The final check ties the count to whether a line was kept.
        std::size_t marked = 0;
        for (int r = 0; r < doc.m_grid->Rows(); ++r) {
            for (int col = 0; col < doc.m_grid->Columns(); ++col) {
                if (doc.m_grid->Kind(col, r) != kCellBarrier)
                    continue;
                ++marked;
                EXPECT_GE(doc.m_grid->Height(col, r), c.low) << c.base;
                EXPECT_LE(doc.m_grid->Height(col, r), c.high) << c.base;
            }
        }
        EXPECT_EQ(marked > 0, c.lines > 0) << c.code;
    }
}

// For walls, the low byte of the code is the structure number plus 32 and the next byte is the
// thickness. Structure 5 at scale 87 gives 37 and 217.5, which rounds to 218. At scale 110 the
// thickness of 275 wraps to 19. Both railings share one code and differ only in `record`.
TEST(TrackLines, WallBandsTakeTheirStructureCode) {
    struct Case {
        int structure;
        float modelScale;
        uint32_t code;
        int record;
    };
    const Case cases[] = {
        // The thickness rounds as all the reader's roundings do: ties to even (2.5 gives 2).
        {19, 1, kStructureRailing, -1},
        {20, 1, kStructureRailing, -2},
        {0, 1, 2u << 8 | 32, -1},
        {5, 1, 2u << 8 | 37, -1},
        {5, 87, 218u << 8 | 37, -1},
        {100, 1, 2u << 8 | 132, -1},
        {18, 110, (275u % 256) << 8 | 50, -1}, // the thickness wraps within its byte
    };
    for (const Case& c : cases) {
        const WallBand band = WallBandOf(c.structure, c.modelScale);
        EXPECT_EQ(band.code, c.code) << c.structure << " " << c.modelScale;
        EXPECT_EQ(band.record, c.record) << c.structure << " " << c.modelScale;
    }
}

// The structure number is the negated code less 100, so -105 and -118 are walls 5 and 18, and -119
// and -120 are the railings 19 and 20. Only railings may bring cylinders, and the grey of -120 is
// what record -2 asks for.
TEST(TrackLines, PolylinesWithAStructureNumberBuildWallBands) {
    struct Case {
        int32_t code;
        float lift;  // of the body's top above the element's base, in model-scale units
        float rails; // red of the railing's rails and posts; 0: no railing
    };
    const Case cases[] = {{-105, 12, 0}, {-118, 12, 0}, {-119, 0, 0.4078f}, {-120, 0, 0.7f}};
    for (const Case& c : cases) {
        platform::ArchiveWriter w;
        Element(w, 30, 0, 0, 0, 1);
        Polyline(w, c.code, {{0, 0}, {200, 0}, {0, 0}}); // closed: one step out
        CRaumblickDoc doc;
        Read(doc, w);
        // The expected heights below are worked out with 87, so a fixture with another scale has
        // to stop the test here.
        ASSERT_EQ(doc.m_fModellMassstab, 87); // the fixture's header
        const std::vector<VisitedNode> visits = doc.m_scene.Walk();
        const auto sets = Shapes(visits, NodeKind::FaceSet);
        // Without a face set, the extremes below would keep their starting values and the later
        // checks would report nonsense.
        ASSERT_FALSE(sets.empty()) << c.code;
        float top = -1e9f, minX = 1e9f, maxX = -1e9f;
        for (const VisitedNode* v : sets)
            for (const Vec3& q : v->node->points) {
                top = std::max(top, q.y);
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
            }
        // Along the line (relative to the plan origin -100), up to its band's height.
        EXPECT_NEAR(minX, 100, 1) << c.code;
        EXPECT_NEAR(maxX, 300, 1) << c.code;
        // A wall's top is 30 + 12 * 87 = 1074. For a railing the lift is 0, so its face sets end
        // at the base height of 30.
        EXPECT_FLOAT_EQ(top, 30 + c.lift * 87) << c.code;
        std::size_t rails = 0;
        for (const VisitedNode* v : Shapes(visits, NodeKind::Cylinder)) {
            EXPECT_FLOAT_EQ(v->colour[0], c.rails) << c.code;
            ++rails;
        }
        EXPECT_EQ(rails > 0, c.rails > 0) << c.code;
    }
}

// The size factor is 1 in this fixture, so the run-in can be read straight from the coordinates.
// Record 0x01 reaches from -3 to 103, three sizes beyond both ends, while 0x0B starts at -1 and
// stops at the line's end, 100.
TEST(TrackLines, RoadPiecesRunInThreeSizesFromRecord01AndOneFrom0B) {
    struct Case {
        uint8_t record;
        float start, end;
    };
    for (const Case c : {Case{0x01, -3, 100}, Case{0x0B, -1, 100}}) {
        platform::ArchiveWriter w;
        Element(w, 0, 5, 0, 10040, 2); // a road 40 wide, coloured by its second value
        Segment(w, c.record, 0, 0, 100, 0);
        CRaumblickDoc doc;
        Read(doc, w);
        const std::vector<VisitedNode> visits = doc.m_scene.Walk();
        const auto pieces = Shapes(visits, NodeKind::Tetragon);
        ASSERT_EQ(pieces.size(), 1u);
        const std::vector<Vec3>& p = pieces[0]->node->points;
        // The corners are picked by index, so these checks depend on the order in which a road
        // piece lists its points. Here point 2 lies at the far end; in the simple lines of the
        // next test, point 1 does.
        EXPECT_FLOAT_EQ(p[0].x, c.start) << int{c.record};
        EXPECT_FLOAT_EQ(p[2].x, c.end + (c.record == 0x01 ? 3 : 0)) << int{c.record};
        EXPECT_FLOAT_EQ(p[1].z, 20);
        EXPECT_FLOAT_EQ(pieces[0]->colour[0], 5 / 255.0f);
    }
}

TEST(TrackLines, LandscapeKindFourDrawsSimpleLinesOfTheirWidth) {
    struct Case {
        uint16_t width;
        float half;
    };
    for (const Case c : {Case{1, 25}, Case{30, 15}, Case{0, 18}}) {
        platform::ArchiveWriter w;
        Element(w, 0, 0, 0x00FF0000, c.width, 1);
        Segment(w, 0x0B, 0, 0, 100, 0);
        CRaumblickDoc doc;
        Read(doc, w, 4);
        const std::vector<VisitedNode> visits = doc.m_scene.Walk();
        const auto lines = Shapes(visits, NodeKind::Tetragon);
        ASSERT_EQ(lines.size(), 1u) << c.width;
        EXPECT_FLOAT_EQ(lines[0]->node->points[0].z, c.half) << c.width;
        EXPECT_FLOAT_EQ(lines[0]->node->points[1].x, 101) << c.width; // one size factor past the end
        // The element's colour 0x00FF0000 has only its blue byte set, so the line is pure blue.
        EXPECT_EQ(lines[0]->colour, (std::array<float, 4>{0, 0, 1, 1}));
    }
}

} // namespace
} // namespace raumblick
