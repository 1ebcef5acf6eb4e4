/*
 * Checks the rib drawing by its results: which lines, shapes, labels and clips reach a canvas, and
 * which text reaches the DXF writer. A canvas that records instead of painting stands in for a
 * device, so expected values can be given in drawing units. Most cases start from a fixture with
 * one 1,000 mm rib, a depth of 300 and ground of one height, where a height h lies at y = 10 h +
 * 300. They add ways or further ribs to its document, draw, and then compare positions, counts or
 * extents.
 */
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/rib_drawing.h"
#include "raumblick/scene/rib_dxf.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace raumblick {
namespace {

struct Line {
    RibPoint from, to;
    RibPen pen;
};
struct Shape {
    std::vector<RibPoint> points;
    uint32_t colour;
    bool outline;
};
struct Label {
    RibPoint at;
    std::string text;
    RibAlign align;
};

// Keeps what the drawing asked for.
class RecordingCanvas : public RibCanvas {
public:
    // Keeps the last fonts handed over, which is how a test can check the font sizes without a
    // device.
    void Begin(const RibFonts& f) override { fonts = f, ++begins; }
    void MoveTo(float x, float y) override { pen = {x, y}; }
    // Stores the stroke from the pen to the point and moves the pen there, so a chain of calls
    // gives joined lines as on a real device.
    void LineTo(float x, float y, RibPen p) override {
        lines.push_back({pen, {x, y}, p});
        pen = {x, y};
    }
    void Polygon(std::span<const RibPoint> points, uint32_t colour, bool outline) override {
        shapes.push_back({{points.begin(), points.end()}, colour, outline});
    }
    void Text(float x, float y, const std::string& text, RibAlign align) override {
        texts.push_back({{x, y}, text, align});
    }
    // Only the height is kept: it shows which highest terrain point a cut was drawn with.
    void ClipTo(int, int height) override { clipHeights.push_back(height); }
    void ClipToBox() override {}
    // A fixed height keeps text positions independent of any installed font.
    float TextHeight() const override { return 80; }
    void End() override {}

    int Count(RibPen p) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [p](const Line& l) { return l.pen == p; }));
    }

    RibFonts fonts;
    int begins = 0;
    RibPoint pen;
    std::vector<Line> lines;
    std::vector<Shape> shapes;
    std::vector<Label> texts;
    std::vector<int> clipHeights;
};

RibDef Rib(int x1, int y1, int x2, int y2, std::string name = {}) {
    RibDef r;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2, r.name = std::move(name);
    return r;
}

// Both ends get the same z, so the height at the crossing is z wherever the rib cuts the way.
Segment3D Way(uint8_t kind, float x1, float y1, float x2, float y2, float z) {
    Segment3D s;
    s.kind = kind, s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.z1 = z, s.z2 = z;
    s.gauge = 28;
    s.colour = 0x0000FF;
    return s;
}

// A document with one rib 1,000 mm along x and a road bed of 20 either side.
struct Fixture {
    CRaumblickDoc doc;
    // Depth 300 puts height 0 at y = 300. Labels are off so that the extent is the bare 10 x
    // highest ground + 300; tests of labels switch them on again. The context holds a reference to
    // the fixture's document, so the fixture must outlive it.
    RibContext Context(float ground) {
        RibContext c{doc, {}, 300, [ground](float, float) { return ground; }};
        c.options.dimensions = false;
        return c;
    }
    Fixture() {
        doc.m_ribs[0] = Rib(0, 0, 1000, 0);
        doc.m_ribCount = 1;
        doc.m_halfSizeValue = 20;
        doc.m_surfaceHeight[0] = 30;
    }
};

// Binary mode keeps CR LF as it stands in the file; a text mode could translate it and hide a
// difference.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RibDrawing, TheExampleRibSavesWithItsExtentCrLfLinesAndNoFinalLineEnd) {
    Fixture f;
    RibContext ctx = f.Context(0);
    // 10 everywhere, 20 at its highest point.
    ctx.ground = [](float x, float) { return x == 600 ? 20.0f : 10.0f; };
    // With neither a canvas nor a writer only the extent is worked out: 20 x 10 + 300 = 500, from
    // the single high point at 600 mm.
    EXPECT_EQ(DrawRibByIndex(ctx, nullptr, 0, false, nullptr), (RibExtent{10000, 500}));
    const std::string text = RibAsDxf(ctx, 0).Finished();
    // The writer adds one unit to each side before scaling: (10000 + 1) x 0.1 = 1000.10 and (500 +
    // 1) x 0.1 = 50.10.
    EXPECT_NE(text.find("$EXTMAX\r\n10\r\n1000.10\r\n20\r\n50.10\r\n"), std::string::npos);
    // The first entity is the profile's first step, starting at the rib's corner.
    const std::size_t first = text.find("0\r\nLINE\r\n");
    ASSERT_NE(first, std::string::npos);
    // Ground 10 lies at 10 x 10 + 300 = 400 units, which the file gives as 40.00 mm, so the first
    // stroke rises from the corner to the terrain.
    const std::string firstLine =
        "0\r\nLINE\r\n8\r\n0\r\n6\r\nCONTINUOUS\r\n62\r\n0\r\n10\r\n0.00\r\n20\r\n0.00\r\n"
        "30\r\n0\r\n11\r\n0.00\r\n21\r\n40.00\r\n31\r\n0\r\n";
    EXPECT_EQ(text.compare(first, firstLine.size(), firstLine), 0);
    EXPECT_NE(text.find("1\r\nPosition: 0/0 <-> 1000/0 (M1:1)\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 5), "\r\nEOF");
    int bareLineEnds = 0;
    // Counts each LF without a CR before it; the test for i == 0 keeps the index i - 1 inside the
    // text.
    for (std::size_t i = 0; i < text.size(); ++i)
        bareLineEnds += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    EXPECT_EQ(bareLineEnds, 0);

    const platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / "rib.dxf";
    ASSERT_TRUE(RibAsDxf(ctx, 0).Save(file));
    EXPECT_EQ(FileText(file), text);
    // The skip leaves the test at once, so it stands after the checks that need no Python and
    // drops only the reading by ezdxf.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "no ezdxf";
    // The profile of a 1,000 mm rib must give more than 1,000 lines, and the one text is the title
    // because labels are off. The script ends with 3 when a count is wrong; a file that cannot be
    // read also ends it with a value other than 0.
    const std::string check = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "m=d.modelspace(); sys.exit(0 if len(m.query('LINE'))>1000 and "
                              "len(m.query('TEXT'))==1 else 3)\" '" +
                              file.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST(RibDrawing, NoRibGivesAnEmptyExtentAndADrawingWithoutEntities) {
    Fixture f;
    const std::string text = RibAsDxf(f.Context(0), -1).Finished();
    // An extent of {0, 0} still gets the one unit of margin, hence 0.10 on both axes.
    EXPECT_NE(text.find("$EXTMAX\r\n10\r\n0.10\r\n20\r\n0.10\r\n"), std::string::npos);
    // The search is case-sensitive, so the "Solid Line" of the line type table does not count as
    // an entity.
    EXPECT_EQ(text.find("LINE"), std::string::npos);
}

TEST(RibDrawing, MarkLabelsFollowTheLayout) {
    struct Case {
        int layout;
        const char *side, *upper;
    } cases[] = {{0, "", "1234/56"}, {1, "1234/56", ""}, {2, "1234", "56"}};
    for (const Case& c : cases) {
        const RibLabels l = MarkLabels(c.layout, 1234, 56);
        EXPECT_EQ(l.side, c.side) << c.layout;
        EXPECT_EQ(l.upper, c.upper) << c.layout;
    }
}

// A track at 500 mm and height 10 with layout 2: the distance to the right of the mark, the
// height above it; the DXF places them as its own texts.
TEST(RibDrawing, MarkLabelsStandBesideAndAboveTheMark) {
    Fixture f;
    // The way runs across the rib at x = 500 from y = -100 to 100, so the mark stands at 5000
    // units and y = 10 x 10 + 300 = 400.
    f.doc.m_segments.push_back(Way(1, 500, -100, 500, 100, 10));
    RibContext ctx = f.Context(0);
    ctx.options.dimensions = true;
    ctx.options.labelLayout = 2;
    RecordingCanvas canvas;
    DrawRib(ctx, &canvas, f.doc.m_ribs[0], true, nullptr);
    ASSERT_GE(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, "500");
    EXPECT_EQ(canvas.texts[0].align, RibAlign::LeftTop);
    // The distance stands 45 units right of the mark and 5 below its height; the upper label
    // further down stands 2 above it.
    EXPECT_FLOAT_EQ(canvas.texts[0].at.x, 5045);
    EXPECT_FLOAT_EQ(canvas.texts[0].at.y, 395);
    EXPECT_EQ(canvas.texts[1].text, "10");
    EXPECT_EQ(canvas.texts[1].align, RibAlign::CentreBottom);
    EXPECT_FLOAT_EQ(canvas.texts[1].at.y, 402);
    const std::string text = RibAsDxf(ctx, 0).Finished();
    // Group 72 is the horizontal justification, 0 for left and 1 for centred. The writer's
    // positions differ from those on the canvas: 355 units instead of 395 for the side label, 410
    // instead of 402 for the upper one.
    EXPECT_NE(text.find("72\r\n0\r\n10\r\n504.50\r\n20\r\n35.50\r\n30\r\n0\r\n11\r\n504.50\r\n21\r\n35."
                        "50\r\n31\r\n0\r\n1\r\n500\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("72\r\n1\r\n10\r\n504.00\r\n20\r\n41.00\r\n"), std::string::npos);
}

TEST(RibDrawing, TitlesGiveThePlanCoordinatesAndTheScreenDropsTheScale) {
    CRaumblickDoc doc;
    // Rib coordinates are relative to the plan's minimum, and the title adds it back: 0 + 100 =
    // 100, 500 + 100 = 600, 10 - 50 = -40.
    doc.m_minX = 100, doc.m_minY = -50;
    EXPECT_EQ(RibTitle(doc, Rib(0, 10, 500, 10, "Nord"), 5),
              "Rib: Nord / Position: 100/-40 <-> 600/-40 (M1:5)");
    const std::string plain = RibTitle(doc, Rib(0, 10, 500, 10), 1);
    EXPECT_EQ(plain, "Position: 100/-40 <-> 600/-40 (M1:1)");
    EXPECT_EQ(ShortRibTitle(plain), "Position: 100/-40 <-> 600/-40");
}

// A zero-length rib has no profile to walk: its frame and zero level only.
TEST(RibDrawing, AZeroLengthRibDrawsOnlyItsFrame) {
    Fixture f;
    f.doc.m_ribs[0] = Rib(40, 40, 40, 40, "Punkt");
    // This track runs right through the rib's single point and still must not give a mark.
    f.doc.m_segments.push_back(Way(1, 40, 0, 40, 100, 5));
    RecordingCanvas canvas;
    const RibExtent e = DrawRibByIndex(f.Context(10), &canvas, 0, true, nullptr);
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(canvas.lines.size(), 3u);
    EXPECT_TRUE(canvas.shapes.empty());
    EXPECT_TRUE(canvas.texts.empty());
}

// A road cut under the ground gets its body and a mark, one above the ground only the mark; a
// track only its mark, and nothing that crosses before the rib's start.
TEST(RibDrawing, BodiesUnderTheGroundAndMarksOfWhatCrosses) {
    // Kind 2 is drawn as a road, kind 1 as a track; kind 3 gives neither a body nor a mark even
    // though it crosses the rib.
    struct Case {
        uint8_t kind;
        float x, z, ground;
        size_t bodies, marks;
    } cases[] = {
        {2, 500, 10, 50, 1, 1}, // 3 + 10 below 50
        {2, 500, 60, 50, 0, 1}, {1, 500, 10, 50, 0, 1}, {1, -300, 10, 50, 0, 0}, {3, 500, 10, 50, 0, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.doc.m_segments.push_back(Way(c.kind, c.x, -100, c.x, 100, c.z));
        RecordingCanvas canvas;
        DrawRibByIndex(f.Context(c.ground), &canvas, 0, true, nullptr);
        // A body is told from a mark by its four corners, so what remains of the shapes are the
        // marks.
        const auto bodies = std::count_if(canvas.shapes.begin(), canvas.shapes.end(),
                                          [](const Shape& s) { return s.points.size() == 4; });
        EXPECT_EQ(static_cast<size_t>(bodies), c.bodies) << int(c.kind) << " " << c.x << " " << c.z;
        EXPECT_EQ(canvas.shapes.size() - bodies, c.marks) << int(c.kind) << " " << c.x << " " << c.z;
    }
    // The body of the first case spans both edges of the bed, in light grey.
    Fixture f;
    f.doc.m_segments.push_back(Way(2, 500, -100, 500, 100, 10));
    RecordingCanvas canvas;
    DrawRibByIndex(f.Context(50), &canvas, 0, true, nullptr);
    ASSERT_EQ(canvas.shapes.size(), 2u);
    const Shape& body = canvas.shapes[0];
    EXPECT_EQ(body.colour, 0xC0C0C0u);
    // The bed reaches 20 either side of 500, so the left edge is 480 mm or 4800 units; the right
    // edge comes out 1 mm beyond 520.
    EXPECT_FLOAT_EQ(body.points[0].x, 4800);
    EXPECT_FLOAT_EQ(body.points[2].x, 5210);
    EXPECT_FLOAT_EQ(body.points[1].y, 400);
    EXPECT_FLOAT_EQ(body.points[0].y, 700);
    const Shape& mark = canvas.shapes[1];
    // The third point of the mark is its tip, on the crossing itself: 500 mm along and height 10,
    // y = 400.
    EXPECT_FLOAT_EQ(mark.points[2].x, 5000);
    EXPECT_FLOAT_EQ(mark.points[2].y, 400);
    EXPECT_TRUE(mark.outline);
}

// The two parallel cuts of a thick rib stand as high as the rib: on ground rising to one side
// they take the rib's own highest point, which is found before they are drawn.
TEST(RibDrawing, ParallelCutsOfAThickRibUseTheRibsHeight) {
    struct Case {
        float thickness;
        size_t clips;
    } cases[] = {{0.1f, 1}, {20, 3}};
    // A thickness of exactly 0.1 does not count as thicker, so one cut is drawn; 20 gives the rib
    // and two parallel cuts.
    for (const Case& c : cases) {
        Fixture f;
        f.doc.m_ribThickness = c.thickness;
        f.doc.m_segments.push_back(Way(2, 500, -100, 500, 100, 0));
        RibContext ctx = f.Context(0);
        // The middle cut sees 40 and so a height of 40 x 10 + 300 = 700. With their own ground the
        // sides would come to 90 x 10 + 300 = 1200 and 10 x 10 + 300 = 400, so a cut that ignored
        // the rib's height would show up in the clips.
        ctx.ground = [](float, float y) { return y > 5 ? 90.0f : y < -5 ? 10.0f : 40.0f; };
        RecordingCanvas canvas;
        const RibExtent e = DrawRibByIndex(ctx, &canvas, 0, true, nullptr);
        EXPECT_EQ(e.height, 700);
        ASSERT_EQ(canvas.clipHeights.size(), c.clips) << c.thickness;
        for (int h : canvas.clipHeights)
            EXPECT_EQ(h, 700) << c.thickness;
        // Each cut under the ground adds a body; only the rib itself a mark.
        EXPECT_EQ(canvas.shapes.size(), c.clips + 1) << c.thickness;
    }
}

TEST(RibDrawing, CrossingRibsDrawDottedLinesAndTheirNames) {
    Fixture f;
    f.doc.m_ribThickness = 20;
    f.doc.m_ribs[1] = Rib(300, -200, 300, 200, "Quer");
    // This rib crosses the line at -100 mm, before the drawn rib starts, so it must add neither
    // lines nor a name.
    f.doc.m_ribs[2] = Rib(-100, -200, -100, 200, "Davor");
    f.doc.m_ribCount = 3;
    RecordingCanvas canvas;
    DrawRib(f.Context(0), &canvas, f.doc.m_ribs[0], true, nullptr);
    // The dotted line is the middle of the one crossing rib; its two faces are dash-dotted.
    EXPECT_EQ(canvas.Count(RibPen::Dotted), 1);
    EXPECT_EQ(canvas.Count(RibPen::DashDot), 2);
    const auto name = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                   [](const Label& l) { return l.align == RibAlign::LeftBaseRotated; });
    ASSERT_NE(name, canvas.texts.end());
    EXPECT_EQ(name->text, "<Quer>");
    // The name stands 5 units left of the crossing at 300 mm.
    EXPECT_FLOAT_EQ(name->at.x, 2995);
    EXPECT_EQ(canvas.fonts.nameHeight, 100);
    // Faces of the crossing rib at 310 and 290 mm.
    std::vector<float> faces;
    for (const Line& l : canvas.lines)
        if (l.pen == RibPen::DashDot)
            faces.push_back(l.to.x);
    // The faces lie half the thickness of 20 either side of 300 mm, and the comparison also fixes
    // their order, the far one first.
    EXPECT_EQ(faces, (std::vector<float>{3100, 2900}));
}

// Room for the labels above the profile (D 300, highest point 20 mm: T0 500).
TEST(RibDrawing, LabelAllowanceByOutput) {
    // Above T0 = 500 a screen extent without drawing and the clipboard copy get 200, the printout
    // 250. A drawn screen rib gets 500 x 12 / 50 = 120 here, 620 in all.
    struct Case {
        RibOutput output;
        int scaleIndex;
        bool draw;
        int height;
    } cases[] = {
        {RibOutput::Screen, 0, false, 700},
        {RibOutput::Print, 2, true, 750},
        {RibOutput::Copy, 4, true, 700},
        {RibOutput::Screen, 0, true, 500 + 500 * 12 / 50},
    };
    for (const Case& c : cases) {
        Fixture f;
        RibContext ctx = f.Context(20);
        ctx.options.dimensions = true;
        ctx.options.output = c.output;
        ctx.options.scaleIndex = c.scaleIndex;
        ctx.options.clientWidth = 1000, ctx.options.clientHeight = 400;
        RecordingCanvas canvas;
        EXPECT_EQ(DrawRib(ctx, &canvas, f.doc.m_ribs[0], c.draw, nullptr).height, c.height) << c.height;
    }
}

TEST(RibDrawing, GridLinesEveryTenMillimetresThickEveryHundred) {
    Fixture f;
    RecordingCanvas canvas;
    DrawRibGrid(f.Context(0), canvas, 0);
    // W 10,000 and T 300: 100 verticals (10 thick), horizontals at 100 and 200.
    EXPECT_EQ(canvas.lines.size(), 102u);
    EXPECT_EQ(canvas.Count(RibPen::Solid), 10);
}

TEST(RibDrawing, DepthFromTheLowestSegmentAndTheExtraDepth) {
    // Each step of `plus` gives 100 units, and a lowest point below zero adds its depth: 20 x 10 +
    // 100 = 300. A lowest point above zero adds nothing, and neither does FLT_MAX.
    struct Case {
        float lowest;
        int base, plus, depth;
    } cases[] = {{50, 0, 1, 100}, {-20, 0, 1, 300}, {0, 0, 5, 500}, {0, 40, 1, 100}, {FLT_MAX, 0, 2, 200}};
    for (const Case& c : cases) {
        CRaumblickDoc doc;
        doc.m_fMinHoehe = c.lowest, doc.m_baseHeight = c.base;
        EXPECT_EQ(doc.GetSpantenUnterkante(c.plus), c.depth) << c.lowest << " " << c.base << " " << c.plus;
    }
}

} // namespace
} // namespace raumblick
