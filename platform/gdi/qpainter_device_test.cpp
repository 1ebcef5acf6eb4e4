#include "platform/gdi/direct_dots.h"
#include "platform/gdi/qpainter_device.h"
#include "platform/gdi/qt_test_environment.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace platform {
namespace {

const bool kQtApp = InstallQtTestEnvironment<QGuiApplication>();

class QPainterDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_image = QImage(100, 100, QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    QRgb At(int x, int y) const { return m_image.pixel(x, y) & 0xFFFFFF; }

    QImage m_image;
};

TEST_F(QPainterDeviceTest, LineUsesPenColourAndMapping) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    // logical y up, origin at the bottom left of the picture
    dc.SetWindowExt({1, -1});
    dc.SetViewportExt({1, 1});
    dc.SetViewportOrg({0, 99});
    dc.SelectPen(Pen::Solid(3, Rgb(255, 0, 0)));
    dc.SetROP2(R2_COPYPEN);
    dc.MoveTo(10, 10);
    dc.LineTo(90, 10);
    painter.end();
    EXPECT_EQ(At(50, 89), 0xFF0000u); // QRgb is 0xRRGGBB
    EXPECT_EQ(At(50, 10), 0xFFFFFFu);
}

// The painter is set up again only when the state changed: every change between two primitives
// of the same kind still reaches the second one.
TEST_F(QPainterDeviceTest, StateChangedBetweenTwoLinesReachesTheSecond) {
    struct Case {
        const char* change;
        void (*apply)(Device&);
        int x, y;    // a pixel of the second line
        QRgb colour; // expected there
    };
    const Case cases[] = {
        {"pen", [](Device& dc) { dc.SelectPen(Pen::Solid(0, Rgb(0, 0, 255))); }, 50, 60, 0x0000FFu},
        {"raster operation", [](Device& dc) { dc.SetROP2(R2_BLACK); }, 50, 60, 0x000000u},
        {"mapping",
         [](Device& dc) {
             dc.SetViewportOrg({0, 20});
         },
         50, 80, 0xFF0000u},
        {"clip",
         [](Device& dc) {
             dc.SetClipRect({0, 0, 10, 10});
         },
         50, 60, 0xFFFFFFu},
        {"null pen", [](Device& dc) { dc.SelectPen(Pen::NullPen()); }, 50, 60, 0xFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        QPainterDevice dc(painter);
        dc.SelectPen(Pen::Solid(0, Rgb(255, 0, 0))); // one crisp pixel wide
        dc.MoveTo(0, 40);
        dc.LineTo(99, 40);
        c.apply(dc);
        dc.MoveTo(0, 60);
        dc.LineTo(99, 60);
        painter.end();
        EXPECT_EQ(At(50, 40), 0xFF0000u);
        EXPECT_EQ(At(c.x, c.y), c.colour);
    }
}

// The dots of a grid handed over at once look exactly as the same dots drawn one by one by the
// painter, at mappings that put their edges on and between pixels, on a plain and on a varied
// ground, on the whole picture and in a band of it, with and without a clip rectangle.
TEST_F(QPainterDeviceTest, DotGridLooksAsItsRectanglesOneByOne) {
    // The dots are filled straight into such pictures: the cases below compare that with the painter.
    ASSERT_TRUE(DirectDotsMatchPainter());
    struct Mapping {
        Size window, viewport;
        Point origin;
        int dot;
    };
    const Mapping mappings[] = {
        {{1, 1}, {1, 1}, {0, 0}, 1},         {{1, -1}, {1, 1}, {3, 97}, 2},
        {{254, -254}, {96, 96}, {7, 50}, 3}, {{1000, -1000}, {377, 377}, {-2, 61}, 3},
        {{10, 10}, {37, 37}, {1, 1}, 1},     {{1000, -1000}, {3779, 3779}, {-5, 120}, 1},
        {{10, 10}, {63, 63}, {0, 0}, 5},     {{10, 10}, {37, -21}, {4, 90}, 2}, // x and y scaled apart
    };
    struct Area {
        bool band;
        bool clip;
    };
    const Area areas[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    const auto ground = [](bool varied) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (varied)
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    image.setPixel(
                        x, y, qRgb((x * 29 + y * 7) & 0xff, (x * 3 + y * 53) & 0xff, (x + y * 17) & 0xff));
        return image;
    };
    std::vector<int> xs, ys;
    for (int i = -3; i < 40; ++i)
        xs.push_back(i * 7 + i / 3);
    for (int j = -40; j < 40; ++j)
        ys.push_back(j * 9);
    for (const Mapping& m : mappings)
        for (const Area& area : areas)
            for (bool varied : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << m.window.cx << "/" << m.viewport.cx << " band " << area.band << " clip "
                             << area.clip << " varied " << varied);
                QImage pictures[2];
                for (int k = 0; k < 2; ++k) {
                    pictures[k] = ground(varied);
                    QPainter painter(&pictures[k]);
                    QPainterDevice dc(painter);
                    if (area.band)
                        dc.SetDeviceBand(QRect(0, 23, 100, 41));
                    dc.SetWindowExt(m.window);
                    dc.SetViewportExt(m.viewport);
                    dc.SetViewportOrg(m.origin);
                    if (area.clip) {
                        const Point a = dc.DPtoLP({10, 15});
                        const Point b = dc.DPtoLP({80, 70});
                        dc.SetClipRect(Rect{a.x, a.y, b.x, b.y}.Normalized());
                    }
                    dc.SelectPen(Pen::NullPen());
                    dc.SelectBrush(Brush::SolidBrush(Rgb(0, 0, 0)));
                    if (k == 0) {
                        dc.DotGrid(xs, ys, m.dot, -m.dot);
                    } else {
                        for (int y : ys)
                            for (int x : xs)
                                dc.Rectangle({x, y, x + m.dot, y - m.dot});
                    }
                }
                EXPECT_TRUE(pictures[0] == pictures[1]);
                EXPECT_FALSE(pictures[0] == ground(varied)); // something was drawn
            }
}

TEST_F(QPainterDeviceTest, ArcRunsCounterClockwiseInLogicalCoordinates) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    // logical y up with the origin in the middle of the picture
    dc.SetWindowExt({1, -1});
    dc.SetViewportOrg({50, 50});
    dc.SelectPen(Pen::Solid(3, 0));
    // a quarter from the +x axis to the +y axis: through the upper right
    dc.Arc({-40, -40, 40, 40}, {40, 0}, {0, 40});
    painter.end();
    EXPECT_EQ(At(50 + 28, 50 - 28), 0x000000u);
    EXPECT_EQ(At(50 + 28, 50 + 28), 0xFFFFFFu);
    EXPECT_EQ(At(50 - 28, 50 - 28), 0xFFFFFFu);
}

TEST_F(QPainterDeviceTest, XorTwiceRestoresAndNotInverts) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SelectPen(Pen::Solid(5, Rgb(0, 255, 0)));
    dc.SetROP2(R2_XORPEN);
    for (int i = 0; i < 2; ++i) {
        dc.MoveTo(0, 50);
        dc.LineTo(99, 50);
    }
    dc.SetROP2(R2_NOT);
    dc.MoveTo(50, 0);
    dc.LineTo(50, 40);
    painter.end();
    EXPECT_EQ(At(30, 50), 0xFFFFFFu);
    EXPECT_EQ(At(50, 20), 0x000000u);
}

TEST_F(QPainterDeviceTest, PolygonFillsWithBrushAndNullPen) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SelectPen(Pen::NullPen());
    dc.SelectBrush(Brush::SolidBrush(Rgb(0, 0, 255)));
    Point pts[] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}};
    dc.Polygon(pts);
    dc.SelectBrush(Brush{BrushStyle::Pattern, 0, HatchStyle::Cross, 5}); // no provider: left empty
    Point pts2[] = {{70, 70}, {95, 70}, {95, 95}};
    dc.Polygon(pts2);
    painter.end();
    EXPECT_EQ(At(30, 30), 0x0000FFu);
    EXPECT_EQ(At(90, 75), 0xFFFFFFu);
}

// One device filling many shapes reuses its Qt brush; each fill still follows the brush, the raster
// operation and the pattern provider selected at that moment.
TEST_F(QPainterDeviceTest, ConsecutiveFillsFollowTheirBrush) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SelectPen(Pen::NullPen());
    auto square = [&](int x, int y) {
        Point pts[] = {{x, y}, {x + 20, y}, {x + 20, y + 20}, {x, y + 20}};
        dc.Polygon(pts);
    };
    dc.SelectBrush(Brush::SolidBrush(Rgb(0, 0, 255)));
    square(0, 0);
    dc.SelectBrush(Brush::SolidBrush(Rgb(255, 0, 0)));
    square(30, 0);
    dc.SetROP2(R2_BLACK);
    square(60, 0);
    dc.SetROP2(R2_COPYPEN);
    square(0, 30);
    const Image green{1, 1, {0xFF00FF00u}}, grey{1, 1, {0xFF808080u}};
    dc.SelectBrush(Brush{BrushStyle::Pattern, 0, HatchStyle::Cross, 7});
    dc.SetPatternProvider([&](int) { return green; });
    square(30, 30);
    dc.SetPatternProvider([&](int) { return grey; });
    square(60, 30);
    painter.end();
    EXPECT_EQ(At(10, 10), 0x0000FFu);
    EXPECT_EQ(At(40, 10), 0xFF0000u);
    EXPECT_EQ(At(70, 10), 0x000000u);
    EXPECT_EQ(At(10, 40), 0xFF0000u);
    EXPECT_EQ(At(40, 40), 0x00FF00u);
    EXPECT_EQ(At(70, 40), 0x808080u);
}

// Pattern fills of the program's surface numbers show the device's own two-colour tiles.
TEST_F(QPainterDeviceTest, StockPatternsFillWithoutProvider) {
    const int resources[] = {238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248,
                             249, 250, 251, 252, 253, 412, 413, 414, 415, 416, 417};
    std::vector<std::vector<std::uint32_t>> seen;
    for (int r : resources) {
        Image tile = QPainterDevice::StockPattern(r);
        ASSERT_EQ(tile.width, 8) << r;
        ASSERT_EQ(tile.pixels.size(), 64u) << r;
        std::vector<std::uint32_t> colours = tile.pixels;
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        EXPECT_EQ(colours.size(), 2u) << r;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), tile.pixels), seen.end()) << r << " repeats a tile";
        seen.push_back(tile.pixels);
    }
    for (int r : {0, 237, 254, 411, 418})
        EXPECT_TRUE(QPainterDevice::StockPattern(r).IsNull()) << r;

    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SelectPen(Pen::NullPen());
    dc.SelectBrush(Brush{BrushStyle::Pattern, 0, HatchStyle::Cross, 240});
    Point pts[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    dc.Polygon(pts);
    painter.end();
    Image grass = QPainterDevice::StockPattern(240);
    std::set<QRgb> inside;
    for (int y = 12; y < 48; ++y)
        for (int x = 12; x < 48; ++x)
            inside.insert(At(x, y));
    EXPECT_EQ(inside, (std::set<QRgb>{grass.pixels[0] & 0xFFFFFF, grass.pixels[9] & 0xFFFFFF}));
    EXPECT_EQ(At(70, 70), 0xFFFFFFu);
}

// A pattern tile covers 8 x 8 device pixels whatever the mapping, as on the original devices.
TEST_F(QPainterDeviceTest, PatternTilesKeepTheirPixelSizeUnderAMapping) {
    struct Case {
        Size windowExt, viewportExt;
    };
    const Case cases[] = {{{1, 1}, {1, 1}}, {{2540, 2540}, {960, -960}}, {{1, 1}, {3, -3}}};
    const Image tile = QPainterDevice::StockPattern(239); // lines along the tile's first row and column
    const QRgb ink = tile.pixels[0] & 0xFFFFFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewportExt.cx << "/" << c.windowExt.cx);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        QPainterDevice dc(painter);
        dc.SetWindowExt(c.windowExt);
        dc.SetViewportExt(c.viewportExt);
        dc.SetViewportOrg({0, c.viewportExt.cy < 0 ? 99 : 0});
        dc.SelectPen(Pen::NullPen());
        dc.SelectBrush(Brush{BrushStyle::Pattern, 0, HatchStyle::Cross, 239});
        Point far = dc.DPtoLP({99, c.viewportExt.cy < 0 ? 0 : 99});
        Point pts[] = {{0, 0}, {far.x, 0}, far, {0, far.y}};
        dc.Polygon(pts);
        painter.end();
        // along a row between the tile's lines, ink every 8 pixels
        int row = -1;
        for (int y = 10; y < 90 && row < 0; ++y)
            if (At(50, y) != ink && At(51, y) != ink && At(52, y) != ink)
                row = y;
        ASSERT_GE(row, 0);
        std::vector<int> inked;
        for (int x = 10; x < 90; ++x)
            if (At(x, row) == ink)
                inked.push_back(x);
        ASSERT_GE(inked.size(), 9u);
        for (size_t i = 1; i < inked.size(); ++i)
            EXPECT_EQ(inked[i] - inked[i - 1], 8) << inked[i];
    }
}

TEST_F(QPainterDeviceTest, TextAndImageDraw) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectFont(Font{-30, 0, 700, false, "Sans"});
    dc.TextOut(5, 5, "HH");
    Image img{2, 1, {0xFFFF0000u, 0xFF00FF00u}};
    dc.DrawImage({0, 80, 40, 100}, img);
    dc.DrawImage({0, 0, 10, 10}, Image{3, 3, {1}}); // inconsistent pixel count: ignored
    painter.end();
    int dark = 0;
    for (int y = 5; y < 40; ++y)
        for (int x = 5; x < 60; ++x)
            dark += At(x, y) != 0xFFFFFFu;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(At(10, 90), 0xFF0000u);
    EXPECT_EQ(At(30, 90), 0x00FF00u);
}

TEST_F(QPainterDeviceTest, OpaqueTextStandsOnTheBackgroundColour) {
    QPainter painter(&m_image);
    QPainterDevice dc(painter);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(Rgb(0, 0, 255));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectFont(Font{-30, 0, 400, false, "Sans"});
    dc.TextOut(5, 5, "i");
    painter.end();
    // The cell around the narrow letter is filled with the background colour.
    int blue = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 5; x < 10; ++x)
            blue += At(x, y) == 0x0000FFu;
    EXPECT_GT(blue, 20);
}

// A pen thinner than a device pixel still draws a solid one-pixel line.
TEST_F(QPainterDeviceTest, SubPixelPensDrawOnePixelLines) {
    struct Case {
        int width;
        int dash; // 0 solid
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{2, 20}}) {
        SCOPED_TRACE(c.width);
        m_image.fill(Qt::white);
        QPainter painter(&m_image);
        QPainterDevice dc(painter);
        dc.SetWindowExt({2540, 2540});
        dc.SetViewportExt({960, -960});
        dc.SetViewportOrg({0, 50});
        Pen pen = Pen::Solid(c.width, 0);
        pen.geometric = true;
        if (c.dash > 0) {
            pen.style = PenStyle::UserStyle;
            pen.dashes = {c.dash, c.dash};
        }
        dc.SelectPen(pen);
        dc.MoveTo(0, 0);
        dc.LineTo(250, 0); // about 94 pixels
        painter.end();
        // Columns covered by a whole pixel of ink (spread over two rows by the smoothing).
        int inked = 0;
        for (int x = 0; x < 100; ++x) {
            int ink = 0;
            for (int y = 45; y <= 55; ++y)
                ink += 255 - static_cast<int>(At(x, y) >> 16);
            inked += ink >= 200;
        }
        if (c.dash > 0) // dashes of 20 units, about 7.5 pixels, every 15 pixels
            EXPECT_NEAR(inked, 47, 8);
        else
            EXPECT_GE(inked, 90);
    }
}

} // namespace
} // namespace platform
