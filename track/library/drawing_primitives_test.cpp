#include "platform/gdi/qpainter_device.h"
#include "platform/gdi/qt_test_environment.h"
#include "platform/gdi/recording_device.h"
#include "track/library/drawing_primitives.h"
#include "track/library/dxf_sink.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/shape_interpreter.h"
#include "track/library/shape_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QGuiApplication>();

using platform::RecordingDevice;

TEST(DrawingPrimitivesTest, PenQueriesAndMarks) {
    EXPECT_EQ(GetCurrentPenWidth(nullptr), 0);
    RecordingDevice dc;
    dc.SelectPen(platform::Pen::NullPen());
    EXPECT_EQ(GetCurrentPenWidth(&dc), 1);
    EXPECT_TRUE(IsNullPenSelected(&dc));
    dc.SelectPen(platform::Pen::Solid(4, 0x123456));
    EXPECT_EQ(GetCurrentPenWidth(&dc), 4);
    EXPECT_EQ(GetCurrentPenColor(&dc), 0x123456u);
    EXPECT_EQ(RadiansToTenthDegrees(1.5707964f), -900);
    dc.Clear();
    DrawCircleMark(dc, 10, 10, 3, true, 0xFF, -1);
    DrawCircleMark(dc, 10, 10, 3, false, 0xFF, 2);
    std::vector<std::string> expected = {"SelectBrush solid 0000FF",  "SelectPen null",
                                         "Ellipse 7,7,13,13",         "SelectPen solid 4 123456",
                                         "SelectBrush solid FFFFFF",  "SelectPen solid 2 0000FF",
                                         "Arc 7,7,13,13 13,10 13,10", "SelectPen solid 4 123456"};
    EXPECT_EQ(dc.Calls(), expected);
}

TEST(DrawingPrimitivesTest, ArrowMarkInMarkerColour) {
    InterpreterState state;
    state.settings.markerColor = 0x00FF00;
    RecordingDevice dc;
    DrawArrowMark(state, dc, 0, 0, 1, false);
    ASSERT_FALSE(dc.Calls().empty());
    EXPECT_EQ(dc.Calls().front(), "SelectPen solid 5 00FF00");
    EXPECT_EQ(dc.Calls().back(), "SelectPen solid 1 000000");
    EXPECT_GE(dc.CallsStartingWith("LineTo").size(), 5u);
    dc.Clear();
    DrawArrowMark(state, dc, 0, 0, 2, true);
    EXPECT_EQ(dc.Calls().front(), "SelectPen dash 1 00FF00");
}

TEST(DrawingPrimitivesTest, RotatedTextBoxAndLines) {
    RecordingDevice dc;
    // size -2 at zoom 1: character height 6, cell 7, three units per character
    platform::Rect box = DrawRotatedText(dc, "AB", 10, 20, 0, 1, -2, 400, false, 1, "Arial");
    EXPECT_EQ(box, (platform::Rect{7, 19, 13, 26}));
    EXPECT_NE(std::find(dc.Calls().begin(), dc.Calls().end(), "TextOut 10,20 \"AB\""), dc.Calls().end());
    dc.Clear();
    // turned by 90 degrees, the second line sits one line height to the right
    box = DrawRotatedText(dc, "A\r\nBC", 10, 20, 1.5707964f, 1, -2, 700, true, 0, "Sans");
    auto calls = dc.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SelectFont -6 -900 700 italic Sans"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut 10,20 \"A\""), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TextOut 17,20 \"BC\""), calls.end());
    EXPECT_EQ(box, (platform::Rect{4, 20, 18, 26}));
    // inverted drawing shows the box and a line to its centre only
    dc.SetROP2(platform::R2_NOT);
    dc.Clear();
    DrawRotatedText(dc, "AB", 10, 20, 0, 1, -2, 400, false, 2, "Arial");
    EXPECT_TRUE(dc.CallsStartingWith("TextOut").empty());
    EXPECT_EQ(dc.CallsStartingWith("Polyline"),
              (std::vector<std::string>{"Polyline 4,26 10,26 10,19 4,19 4,26"}));
    EXPECT_EQ(dc.CallsStartingWith("LineTo"), (std::vector<std::string>{"LineTo 7,22"}));
}

// On screen the glyphs run along the text's direction, whether the mapping puts y upwards (the
// plan's) or downwards; with y upwards they stay inside the box the text reports.
TEST(DrawingPrimitivesTest, RotatedTextOnScreenFollowsItsDirection) {
    struct Case {
        int yExtent; // viewport y extent: -1 puts logical y upwards
        float degrees;
        int dx, dy; // sign of the ink's offset from the anchor on screen
    };
    const Case cases[] = {{-1, 0, 1, 0},   {-1, 90, 0, -1}, {-1, 180, -1, 0}, {-1, -90, 0, 1},
                          {-1, 45, 1, -1}, {1, 90, 0, 1},   {1, 0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y extent " << c.yExtent << ", " << c.degrees << " degrees");
        QImage image(240, 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QPainterDevice dc(painter);
        dc.SetViewportExt({1, c.yExtent});
        dc.SetViewportOrg({120, 120});
        platform::Rect box = DrawRotatedText(dc, "IIIIIIIIIIII", 0, 0, c.degrees * 0.01745329f, 1, 6, 700,
                                             false, 0, "DejaVu Sans");
        painter.end();
        platform::Point a = dc.LPtoDP({box.left, box.top}), b = dc.LPtoDP({box.right, box.bottom});
        const int left = std::min(a.x, b.x) - 2, right = std::max(a.x, b.x) + 2;
        const int top = std::min(a.y, b.y) - 2, bottom = std::max(a.y, b.y) + 2;
        long sumX = 0, sumY = 0, ink = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ++ink;
                    sumX += x - 120;
                    sumY += y - 120;
                    if (x < left || x > right || y < top || y > bottom)
                        ++outside;
                }
        ASSERT_GT(ink, 20);
        if (c.yExtent < 0) {
            EXPECT_EQ(outside, 0);
        }
        const double mx = static_cast<double>(sumX) / ink, my = static_cast<double>(sumY) / ink;
        auto sign = [](double v) { return v > 8 ? 1 : v < -8 ? -1 : 0; };
        EXPECT_EQ(sign(mx), c.dx) << mx;
        EXPECT_EQ(sign(my), c.dy) << my;
    }
}

// A straight of width 30 drawn on screen in the plan's mapping: the bed fills the band in the pen
// colour, the sleeper style shows sleepers and black rails, a pattern fill shows its tile.
TEST(DrawingPrimitivesTest, TrackStylesOnScreen) {
    struct Case {
        const char* desc;
        int mode;
        std::vector<QRgb> inside; // colours found in the band (QRgb 0xRRGGBB)
    };
    const Case cases[] = {
        {"B30,BL100,B", 3, {0x800000}},                 // pen colour 0x000080 as BGR
        {"B30,BL100,B", 4, {0x603000, 0x000000}},       // sleepers 0x003060, rails black
        {"IL100,ITp+,30,ITp+,100,I-3,", 2, {0x2E8B2E}}, // grass tile ink
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc);
        QImage image(140, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QPainterDevice dc(painter);
        dc.SetViewportExt({1, -1}); // y upwards
        dc.SetViewportOrg({20, 40});
        dc.SelectPen(platform::Pen::Solid(1, 0x000080));
        InterpreterState state;
        state.pens.trackPen = platform::Pen::Solid(1, 0x000080);
        LibParams params{};
        ShapeInterpreter interp(state, params, 1.0f, 1.0f);
        auto def = MakeDef(c.desc, 0);
        ShapeDrawArgs args;
        args.dc = &dc;
        args.mode = c.mode;
        args.draw = true;
        PlacedElement el;
        el.y = c.mode == 2 ? -15.0f : 0.0f; // the polygon runs from y -15 to 15 like the band
        interp.Draw(*def, el, args);
        painter.end();
        std::set<QRgb> inside;
        for (int y = 28; y <= 52; ++y)
            for (int x = 30; x <= 110; ++x)
                inside.insert(image.pixel(x, y) & 0xFFFFFF);
        for (QRgb want : c.inside)
            EXPECT_TRUE(inside.count(want)) << std::hex << want;
        // nothing beyond the band's half width of 15 (a pixel of smoothing aside)
        for (int x = 0; x < 140; ++x) {
            EXPECT_EQ(image.pixel(x, 40 - 18) & 0xFFFFFF, 0xFFFFFFu) << x;
            EXPECT_EQ(image.pixel(x, 40 + 18) & 0xFFFFFF, 0xFFFFFFu) << x;
        }
    }
}

// A picture ('G') stands upright on screen in the plan's mapping: its first row at the top.
TEST(DrawingPrimitivesTest, PictureUprightOnScreen) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QPainterDevice dc(painter);
    dc.SetViewportExt({1, -1});
    dc.SetViewportOrg({10, 90});
    InterpreterState state;
    // red above, blue below, left half, right half green
    state.loadPicture = [](const std::string&) {
        return platform::Image{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u}};
    };
    LibParams params{};
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    auto def = MakeDef("G80,60,0,1,bild.bmp,", 0);
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 2;
    args.draw = true;
    PlacedElement el;
    el.y = 70; // the picture hangs from y 70 down to y 10
    interp.Draw(*def, el, args);
    painter.end();
    EXPECT_EQ(image.pixel(25, 35) & 0xFFFFFF, 0xFF0000u); // top left
    EXPECT_EQ(image.pixel(25, 65) & 0xFFFFFF, 0x0000FFu); // bottom left
    EXPECT_EQ(image.pixel(75, 35) & 0xFFFFFF, 0x00FF00u); // right
}

// Sleepers continue at one spacing across the chords of an arc and across pieces.
TEST(DrawingPrimitivesTest, SleeperSpacingAcrossChordJoints) {
    InterpreterState state;
    LibParams params{};
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    auto def = MakeDef("B30,BK90,300,L40,B", 2);
    RecordingDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 4;
    args.draw = true;
    args.zoom = 10;
    interp.Draw(*def, PlacedElement{}, args);
    std::vector<CFloatPoint> centres;
    const auto& calls = dc.Calls();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        int x1, y1, x2, y2;
        if (std::sscanf(calls[i].c_str(), "MoveTo %d,%d", &x1, &y1) == 2 &&
            std::sscanf(calls[i + 1].c_str(), "LineTo %d,%d", &x2, &y2) == 2 &&
            std::fabs(std::hypot(x2 - x1, y2 - y1) - 300.0) < 3)
            centres.emplace_back((x1 + x2) / 20.0f, (y1 + y2) / 20.0f);
    }
    // arc length 471.24 + 40 = 511.24 at 7.95 spacing
    ASSERT_EQ(centres.size(), 64u);
    for (size_t i = 1; i < centres.size(); ++i)
        EXPECT_NEAR(centres[i].Distance(centres[i - 1].x, centres[i - 1].y), 7.95f, 0.1f) << i;
}

TEST(DrawingPrimitivesTest, ArcChordsToWires) {
    InterpreterState state;
    DrawEnv env{&state, nullptr, "", 1, 1};
    WireRecorder wires;
    PaintTrackArc(env, nullptr, 100, -0.1f, 0, 0, 0, 0.4998f, -0.004999f, 1, 2, &wires);
    // -0.1 rad = -5.73 degrees: chords at 1 and 3 degrees, then the rest
    ASSERT_EQ(wires.segments.size(), 3u);
    EXPECT_FLOAT_EQ(wires.segments[0][4], -0.0349048f);
    // the closing piece carries turned + sweep - 2 degrees, turned being 5 degrees when the loop ended
    EXPECT_NEAR(wires.segments[2][4], 5 * 0.01745329f - 0.1f - 2 * 0.01745329f, 1e-5f);
    EXPECT_FLOAT_EQ(wires.segments[2][2], 0.4998f);
}

// A 30-degree arc of radius 360 through the painter onto a recording device whose mapping shrinks
// by windowExt : viewportExt. The recorded calls are in logical units, so a different mapping
// changes them only where the painter chooses another path.
std::vector<std::string> ArcCalls(int style, int windowExt, int viewportExt, bool printing = false,
                                  DxfTextSink* dxf = nullptr) {
    InterpreterState state;
    state.DxfSink = dxf;
    DrawEnv env{&state, nullptr, "", 1, 1};
    RecordingDevice dc(printing);
    dc.SetWindowExt({windowExt, windowExt});
    dc.SetViewportExt({viewportExt, viewportExt});
    const float sweep = 30 * 0.01745329f;
    PaintTrackArc(env, &dc, 360, sweep, 0, 0, 0, 360 * std::sin(sweep), 360 * (1 - std::cos(sweep)), 1, style,
                  nullptr);
    return dc.Calls();
}

std::vector<std::string> Words(const std::string& call) {
    std::vector<std::string> words;
    for (size_t start = 0; start <= call.size();) {
        size_t space = call.find(' ', start);
        if (space == std::string::npos)
            space = call.size();
        words.push_back(call.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

// A curved body is one even band on screen: the smoothed edges of its chord pieces leave no
// lighter hairlines where the pieces meet.
TEST(DrawingPrimitivesTest, CurvedBodyHasNoSeamsOnScreen) {
    for (float scale : {0.5f, 0.3f, 0.2f}) {
        SCOPED_TRACE(scale);
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QPainterDevice dc(painter);
        const int ext = static_cast<int>(std::lround(100 * scale));
        dc.SetWindowExt({100, 100});
        dc.SetViewportExt({ext, -ext}); // y upwards
        dc.SetViewportOrg({10, 390});
        dc.SelectPen(platform::Pen::Solid(1, 0x000080));
        InterpreterState state;
        DrawEnv env{&state, nullptr, "", 1, 1};
        state.CurrentTrackWidth = 30;
        const float radius = 700;
        const float sweep = 90 * 0.01745329f;
        PaintTrackArc(env, &dc, radius, sweep, 0, 0, 0, radius * std::sin(sweep),
                      radius * (1 - std::cos(sweep)), 1, 3, nullptr);
        painter.end();
        // Along the middle of the band every pixel has the body's colour (0x000080 as BGR).
        int seams = 0;
        for (int i = 10; i < 890; ++i) {
            const double a = i * 0.1 * 0.01745329;
            const int px = 10 + static_cast<int>(std::lround(radius * std::sin(a) * scale));
            const int py = 390 - static_cast<int>(std::lround(radius * (1 - std::cos(a)) * scale));
            seams += (image.pixel(px, py) & 0xFFFFFF) != 0x800000u ? 1 : 0;
        }
        EXPECT_EQ(seams, 0);
    }
}

TEST(DrawingPrimitivesTest, SubPixelChordsArePaintedAsLongerPieces) {
    const std::vector<std::string> exact = ArcCalls(3, 1, 1);
    const std::vector<std::string> bands = Only(exact, "Polygon");
    ASSERT_EQ(bands.size(), 16u); // chords at 1, 3 ... 29 degrees and a closing sliver
    // chords of 2.5 pixels (scale 1/5), printers, and styles whose pieces leave the screen
    // (sleepers, circuit bands, DXF) keep every chord
    EXPECT_EQ(ArcCalls(3, 5, 1), exact);
    EXPECT_EQ(ArcCalls(3, 20, 1, true), exact);
    for (int style : {4, 12})
        EXPECT_EQ(ArcCalls(style, 20, 1), ArcCalls(style, 1, 1)) << style;
    DxfTextSink fine, coarse;
    EXPECT_EQ(ArcCalls(10, 1, 1, false, &fine), ArcCalls(10, 20, 1, false, &coarse));
    EXPECT_FALSE(fine.Text().empty());
    EXPECT_EQ(coarse.Text(), fine.Text());

    // scale 1/20: chords of 0.63 pixels are merged; the band still starts and ends where it did
    const std::vector<std::string> merged = Only(ArcCalls(3, 20, 1), "Polygon");
    ASSERT_GE(merged.size(), 2u);
    EXPECT_LE(merged.size(), 4u);
    const auto first = Words(bands.front()), last = Words(bands.back());
    const auto mFirst = Words(merged.front()), mLast = Words(merged.back());
    ASSERT_EQ(mFirst.size(), 5u);
    ASSERT_EQ(mLast.size(), 5u);
    EXPECT_EQ(mFirst[1], first[1]);
    EXPECT_EQ(mFirst[4], first[4]);
    EXPECT_EQ(mLast[2], last[2]);
    EXPECT_EQ(mLast[3], last[3]);
    // the pieces join (each starts where the one before ended) and their ends lie on the arc
    // around (0, 360)
    for (size_t i = 0; i < merged.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(Words(merged[i])[1], Words(merged[i - 1])[2]) << i;
            EXPECT_EQ(Words(merged[i])[4], Words(merged[i - 1])[3]) << i;
        }
        int px = 0, py = 0;
        ASSERT_EQ(std::sscanf(Words(merged[i])[2].c_str(), "%d,%d", &px, &py), 2);
        EXPECT_NEAR(std::hypot(px, py - 360.0), 360.0, 1.0) << merged[i];
    }

    // the line style likewise: fewer lines from the same start to the same end
    const std::vector<std::string> lines = Only(ArcCalls(2, 1, 1), "LineTo");
    const std::vector<std::string> coarseLines = Only(ArcCalls(2, 20, 1), "LineTo");
    EXPECT_EQ(lines.size(), 16u);
    EXPECT_LT(coarseLines.size(), 5u);
    EXPECT_EQ(coarseLines.back(), lines.back());
    EXPECT_EQ(Only(ArcCalls(2, 20, 1), "MoveTo").front(), Only(ArcCalls(2, 1, 1), "MoveTo").front());
}

// Ends and bounds of a curve do not depend on how finely it is painted.
TEST(DrawingPrimitivesTest, CoarsePaintingKeepsEndsAndBounds) {
    struct Result {
        std::vector<std::string> calls;
        EndRecorder doc;
        FloatBounds bounds;
    };
    auto draw = [](int windowExt) {
        InterpreterState state;
        LibParams params{};
        ShapeInterpreter interp(state, params, 1.0f, 1.0f);
        auto def = MakeDef("B28,Dp+,14,BK30,360,BDp-,14,E", 2);
        Result r;
        RecordingDevice dc;
        dc.SetWindowExt({windowExt, windowExt});
        ShapeDrawArgs args;
        args.dc = &dc;
        args.mode = 3;
        args.draw = true;
        args.doc = &r.doc;
        r.bounds = interp.Draw(*def, PlacedElement{}, args);
        r.calls = dc.Calls();
        return r;
    };
    Result fine = draw(1), coarse = draw(20);
    EXPECT_LT(Only(coarse.calls, "Polygon").size(), Only(fine.calls, "Polygon").size());
    ASSERT_TRUE(fine.bounds.valid && coarse.bounds.valid);
    EXPECT_EQ(coarse.bounds.minX, fine.bounds.minX);
    EXPECT_EQ(coarse.bounds.minY, fine.bounds.minY);
    EXPECT_EQ(coarse.bounds.maxX, fine.bounds.maxX);
    EXPECT_EQ(coarse.bounds.maxY, fine.bounds.maxY);
    ASSERT_EQ(fine.doc.ends.size(), 2u);
    ASSERT_EQ(coarse.doc.ends.size(), fine.doc.ends.size());
    for (const auto& [end, e] : fine.doc.ends) {
        const RecordedEnd& c = coarse.doc.ends.at(end);
        EXPECT_EQ(c.x, e.x) << end;
        EXPECT_EQ(c.y, e.y) << end;
        EXPECT_EQ(c.angle, e.angle) << end;
    }
    EXPECT_EQ(coarse.doc.extents.size(), fine.doc.extents.size());
}

TEST(DrawingPrimitivesTest, TrasseWidthFollowsTheTrackWidth) {
    InterpreterState state;
    DrawEnv env{&state, nullptr, "", 1, 1};
    state.CurrentTrackWidth = 40; // wider than 28: the plain bed width
    EXPECT_FLOAT_EQ(env.GetTrasseWidth(), 70);
    state.CurrentTrackWidth = 14;
    EXPECT_FLOAT_EQ(env.GetTrasseWidth(), 70 * 0.5f * (14.0f / 28 + 1));
    EXPECT_FLOAT_EQ(env.ClampToGaugeSize(45), 30);
    EXPECT_TRUE((DrawEnv{&state, nullptr, "18xw", 1, 1}).IsGeneratedTrack());
    EXPECT_FALSE((DrawEnv{&state, nullptr, "18xww", 1, 1}).IsGeneratedTrack());
}

} // namespace
