// A kept drawing, drawn later in bands on several threads, gives the picture that drawing
// straight into it gives, bit for bit.

#include "platform/gdi/deferred_device.h"
#include "platform/gdi/qpainter_device.h"
#include "platform/gdi/qt_test_environment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <sched.h>
#include <vector>

namespace platform {
namespace {

const bool kQtApp = InstallQtTestEnvironment<QGuiApplication>();

struct Mapping {
    const char* name;
    Size windowExt, viewportExt;
    Point windowOrg, viewportOrg;
};

// Plan-like mappings: y up, 0.1 mm units at a few zooms, one of them mirrored in x.
constexpr Mapping kMappings[] = {
    {"fit", {254, 254}, {96, -96}, {-4000, 3000}, {0, 0}},
    {"close", {254, 254}, {960, -960}, {-300, 200}, {0, 0}},
    {"far", {2540, 2540}, {91, -91}, {-30000, 25000}, {3, -7}},
    {"mirrored", {-254, 254}, {300, -300}, {400, 1000}, {0, 0}},
};

// With flatEnds, some wide pens have flat ends, which the painter cuts at a clip before drawing.
Pen MakePen(int kind, ColorRef colour, bool flatEnds) {
    Pen p = Pen::Solid(0, colour);
    switch (kind % 7) {
    case 1:
        p.width = 12; // a few pixels at most zooms
        break;
    case 2:
        p.width = 40;
        p.geometric = true;
        p.cap = flatEnds ? PenCap::Flat : PenCap::Round;
        break;
    case 3:
        p.style = PenStyle::UserStyle;
        p.dashes = {6, 6};
        break;
    case 4:
        p.style = PenStyle::Dot;
        break;
    case 5:
        p.width = 25;
        p.hatched = true;
        p.hatch = HatchStyle::DiagCross;
        break;
    case 6:
        p.style = PenStyle::Null;
        break;
    default:
        break; // a one-pixel line
    }
    return p;
}

Brush MakeBrush(int kind, ColorRef colour) {
    switch (kind % 4) {
    case 1:
        return Brush{BrushStyle::Hatched, colour, HatchStyle::Cross, 0};
    case 2:
        return Brush{BrushStyle::Pattern, colour, HatchStyle::Cross, 240};
    case 3:
        return Brush::NullBrush();
    default:
        return Brush::SolidBrush(colour);
    }
}

// Many primitives of every kind over the whole picture, many of them long and shallow so that
// they cross the borders of the bands, outlines of filled shapes in one-pixel pens among them;
// with changing raster operations (the inverting ones show any pixel drawn twice or by the
// wrong band), a clip rectangle for a while and a change of the mapping half-way.
struct Content {
    bool text = false;
    bool flatEnds = false;
};

void Scene(Device& dc, const Mapping& m, Content content) {
    dc.SetWindowExt(m.windowExt);
    dc.SetViewportExt(m.viewportExt);
    dc.SetWindowOrg(m.windowOrg);
    dc.SetViewportOrg(m.viewportOrg);
    std::mt19937 random(7);
    // Logical points that map into the picture and a little beyond it.
    const Point a = dc.DPtoLP({-20, -20});
    const Point b = dc.DPtoLP({260, 220});
    auto coord = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(std::min(lo, hi), std::max(lo, hi))(random);
    };
    auto point = [&] { return Point{coord(a.x, b.x), coord(a.y, b.y)}; };
    auto colour = [&] { return Rgb(coord(0, 255), coord(0, 255), coord(0, 255)); };
    const int rops[] = {R2_COPYPEN, R2_COPYPEN, R2_COPYPEN, R2_XORPEN, R2_NOT, R2_NOP, R2_COPYPEN};
    for (int i = 0; i < 700; ++i) {
        if (i % 50 == 0)
            dc.SetROP2(rops[(i / 50) % 7]);
        if (i == 200)
            dc.SetClipRect(Rect{dc.DPtoLP({30, 40}).x, dc.DPtoLP({30, 40}).y, dc.DPtoLP({200, 170}).x,
                                dc.DPtoLP({200, 170}).y});
        if (i == 320)
            dc.ClearClip();
        if (i == 450) {
            dc.SetViewportOrg({m.viewportOrg.x + 17, m.viewportOrg.y - 9});
            dc.SetPolyFillMode(WINDING);
        }
        if (i % 9 == 0)
            dc.SelectPen(MakePen(i / 9, colour(), content.flatEnds));
        if (i % 13 == 0)
            dc.SelectBrush(MakeBrush(i / 13, colour()));
        const Point p = point();
        switch (i % 11) {
        case 0:
        case 1:
        case 2: { // long shallow lines
            const Point q = point();
            dc.MoveTo(p.x, p.y);
            dc.LineTo(q.x, p.y + (q.y - p.y) / 9);
            break;
        }
        case 3: {
            Point poly[5] = {p, point(), point(), point(), point()};
            dc.Polyline(poly);
            break;
        }
        case 4:
        case 5: { // small bands of a track and large fills
            const int s = i % 11 == 4 ? 60 : 900;
            Point band[4] = {
                p, {p.x + s, p.y + s / 3}, {p.x + s - s / 4, p.y - s / 2}, {p.x - s / 5, p.y - s / 3}};
            dc.Polygon(band);
            break;
        }
        case 6:
            dc.Rectangle(Rect{p.x, p.y, p.x + coord(-600, 600), p.y + coord(-600, 600)});
            break;
        case 7:
            dc.Ellipse(Rect{p.x, p.y, p.x + coord(20, 900), p.y - coord(20, 900)});
            break;
        case 8: {
            const Rect box{p.x, p.y, p.x + coord(50, 1500), p.y - coord(50, 1500)};
            if (i % 3 == 0)
                dc.Arc(box, point(), point());
            else if (i % 3 == 1)
                dc.Pie(box, point(), point());
            else
                dc.Chord(box, point(), point());
            break;
        }
        case 9: {
            std::vector<int> xs, ys;
            for (int k = 0; k < 12; ++k) {
                xs.push_back(p.x + k * 90);
                ys.push_back(p.y - k * 70);
            }
            dc.DotGrid(xs, ys, 12, -12);
            break;
        }
        default:
            if (content.text) {
                Font f;
                f.height = -coord(40, 200);
                f.escapement = coord(0, 3600);
                dc.SelectFont(f);
                dc.SetTextColor(colour());
                dc.TextOut(p.x, p.y, "Km 12,5 \xE4");
            } else if (i % 4 == 0) {
                Image image{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}};
                dc.DrawImage(Rect{p.x, p.y, p.x + 300, p.y - 200}, image);
            }
            break;
        }
    }
}

QImage Blank() {
    QImage image(240, 197, QImage::Format_RGB32); // a height no number of bands divides evenly
    image.fill(QColor(250, 248, 240));
    return image;
}

QImage Direct(const Mapping& m, Content content) {
    QImage image = Blank();
    QPainter painter(&image);
    QPainterDevice dc(painter);
    Scene(dc, m, content);
    painter.end();
    return image;
}

TEST(DeferredDeviceTest, BandsOnThreadsDrawThePictureOfTheDirectDrawing) {
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.name);
        const QImage direct = Direct(m, {});
        DeferredDevice kept;
        Scene(kept, m, {});
        ASSERT_GT(kept.CommandCount(), 600u);
        for (int threads : {1, 2, 3, 5, 8}) {
            SCOPED_TRACE(threads);
            QImage banded = Blank();
            EXPECT_EQ(kept.Render(banded, threads), threads);
            EXPECT_TRUE(banded == direct);
        }
        // Drawn again into a device as it was kept.
        QImage replayed = Blank();
        QPainter painter(&replayed);
        QPainterDevice dc(painter);
        kept.Replay(dc);
        painter.end();
        EXPECT_TRUE(replayed == direct);
    }
}

// Text, and wide lines with flat ends, which the painter cuts at a clip before drawing them,
// would come out otherwise where a band's border cuts them: one band draws those on the whole
// picture while the others wait.
TEST(DeferredDeviceTest, TextAndLinesWithFlatEndsAreDrawnOnTheWholePicture) {
    const Content contents[] = {{true, false}, {false, true}, {true, true}};
    for (const Mapping& m : kMappings) {
        for (const Content& content : contents) {
            SCOPED_TRACE(testing::Message() << m.name << (content.text ? " text" : "")
                                            << (content.flatEnds ? " flat ends" : ""));
            const QImage direct = Direct(m, content);
            DeferredDevice kept;
            Scene(kept, m, content);
            EXPECT_GT(kept.ClipBoundCount(), 0u);
            for (int threads : {1, 4}) {
                QImage image = Blank();
                EXPECT_EQ(kept.Render(image, threads), threads);
                EXPECT_TRUE(image == direct);
            }
        }
    }
}

// The bands of a stream draw while the drawing is still being made.
TEST(DeferredDeviceTest, AStreamDrawsThePictureOfTheDirectDrawing) {
    const Content contents[] = {{false, false}, {true, true}, {true, false}, {false, true}};
    for (const Mapping& m : kMappings) {
        for (const Content& content : contents) {
            SCOPED_TRACE(testing::Message() << m.name << (content.text ? " text" : "")
                                            << (content.flatEnds ? " flat ends" : ""));
            const QImage direct = Direct(m, content);
            for (int threads : {2, 7}) {
                QImage image = Blank();
                DeferredDevice kept;
                kept.Stream(image, threads);
                Scene(kept, m, content);
                EXPECT_EQ(kept.Finish(), threads);
                EXPECT_TRUE(image == direct);
            }
        }
    }
    // A picture too small for bands is drawn at the end.
    QImage small(40, 20, QImage::Format_RGB32);
    small.fill(Qt::white);
    QImage expected = small;
    {
        QPainter painter(&expected);
        QPainterDevice dc(painter);
        Scene(dc, kMappings[0], {});
    }
    DeferredDevice kept;
    kept.Stream(small, 4);
    Scene(kept, kMappings[0], {});
    EXPECT_EQ(kept.Finish(), 1);
    EXPECT_TRUE(small == expected);
}

TEST(DeferredDeviceTest, MeasuresTextAsThePainterDevice) {
    QImage image = Blank();
    QPainter painter(&image);
    QPainterDevice direct(painter);
    DeferredDevice kept;
    Font f;
    f.height = -37;
    f.weight = 700;
    direct.SelectFont(f);
    kept.SelectFont(f);
    EXPECT_EQ(kept.GetTextExtent("Weiche 12"), direct.GetTextExtent("Weiche 12"));
    EXPECT_EQ(kept.GetTextMetrics().ascent, direct.GetTextMetrics().ascent);
    EXPECT_EQ(kept.GetTextMetrics().height, direct.GetTextMetrics().height);
    EXPECT_TRUE(kept.SmoothsEdges());
}

TEST(DeferredDeviceTest, AnEmptyDrawingLeavesThePictureAlone) {
    DeferredDevice kept;
    kept.SelectPen(Pen::Solid(3, 0));
    kept.MoveTo(5, 5);
    Point one[1] = {{3, 3}};
    kept.Polyline(one); // too short to draw
    QImage image = Blank();
    const QImage before = image;
    EXPECT_EQ(kept.Render(image, 3), 0);
    EXPECT_TRUE(image == before);
}

// Puts the processors the test thread may run on back as they were.
struct AffinityGuard {
    cpu_set_t saved{};
    bool ok = sched_getaffinity(0, sizeof(saved), &saved) == 0;
    ~AffinityGuard() {
        if (ok)
            sched_setaffinity(0, sizeof(saved), &saved);
    }
};

TEST(DeferredDeviceTest, BandsFollowTheProcessorsTheProcessMayRunOn) {
    AffinityGuard guard;
    ASSERT_TRUE(guard.ok);
    const int usable = CPU_COUNT(&guard.saved);
    EXPECT_EQ(DeferredDevice::MachineBands(), std::clamp(usable, 1, 8));

    DeferredDevice kept;
    kept.SelectPen(Pen::Solid(1, 0));
    for (int i = 0; kept.CommandCount() < DeferredDevice::kBandedFrom; ++i) {
        kept.MoveTo(i % 240, 0);
        kept.LineTo((i * 7) % 240, 196);
    }
    ASSERT_LE(kept.ClipBoundCount(), DeferredDevice::kMostWhole);
    int first = 0;
    while (!CPU_ISSET(first, &guard.saved))
        ++first;
    cpu_set_t limited;
    CPU_ZERO(&limited);
    for (int cpus : {1, 2}) {
        SCOPED_TRACE(cpus);
        CPU_SET(first, &limited);
        for (int cpu = first + 1; CPU_COUNT(&limited) < cpus && cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &guard.saved))
                CPU_SET(cpu, &limited);
        if (CPU_COUNT(&limited) < cpus)
            break; // a machine with one processor
        ASSERT_EQ(sched_setaffinity(0, sizeof(limited), &limited), 0);
        EXPECT_EQ(DeferredDevice::MachineBands(), cpus);
        QImage image = Blank();
        EXPECT_EQ(kept.Render(image, 0), cpus);
    }
}

} // namespace
} // namespace platform
