/*
 * Checks the state and the arithmetic that the base device keeps for its implementations: mapping,
 * selection and default text measuring. The null device serves where only results count; the
 * recording device turns calls into strings, so that their order and arguments can be compared.
 * Each test builds its own device and so starts from the default state, with both extents at 1,1
 * and both origins at zero.
 */
#include "platform/gdi/device.h"
#include "platform/gdi/null_device.h"
#include "platform/gdi/recording_device.h"

#include <gtest/gtest.h>
#include <limits>

namespace platform {
namespace {

TEST(DeviceTest, MappingRoundsAndInverts) {
    NullDevice dc;
    dc.SetWindowOrg({100, 50});
    dc.SetWindowExt({10, -10});
    dc.SetViewportExt({4, 4});
    dc.SetViewportOrg({7, 300});
    struct Case {
        Point logical, device;
    };
    // device = (l - org) * 4/10 (y flipped) + viewport origin, rounded half away from zero
    const Case cases[] = {{{100, 50}, {7, 300}},
                          {{110, 60}, {11, 296}},
                          {{101, 49}, {7, 300}},
                          {{102, 48}, {8, 301}},
                          {{95, 55}, {5, 298}}};
    for (const Case& c : cases) {
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << c.logical.x << "," << c.logical.y;
    }
    // Exact here because both offsets divide evenly: 4 * 10/4 + 100 = 110 and -4 * -10/4 + 50 =
    // 60. Rounded points don't come back: {101, 49} maps to {7, 300}, which inverts to {100, 50}.
    EXPECT_EQ(dc.DPtoLP({11, 296}), (Point{110, 60}));
    // the flipped y axis counts by its size; the smaller of the two axes wins
    EXPECT_DOUBLE_EQ(dc.LogicalToDeviceScale(), 0.4);
    // Only the viewport changes, so the axes now scale by 8/10 and 2/10.
    dc.SetViewportExt({8, 2});
    EXPECT_DOUBLE_EQ(dc.LogicalToDeviceScale(), 0.2);
}

// Coordinates anywhere in the int range map without overflow; a result past the range is held
// at its end (the difference to the origin alone may need 33 bits).
TEST(DeviceTest, MappingOfFarCoordinatesStaysInRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        Point windowOrg, viewportOrg;
        Size windowExt, viewportExt;
        Point logical, device;
    };
    // The third case rounds as well: kMin - kMax is -4294967295, half of it -2147483647.5, which
    // goes away from zero to kMin before the origin adds 100. In the fourth the scaled offset is
    // only 10000 and it is adding the origin that passes the range.
    const Case cases[] = {
        {{-1000000010, 0}, {0, 0}, {1, 1}, {1, 1}, {2147483520, 5}, {kMax, 5}},
        {{kMax, kMin}, {0, 0}, {1, 1}, {1, 1}, {kMin, kMax}, {kMin, kMax}},
        {{kMax, 0}, {100, 0}, {2, 1}, {1, 1}, {kMin, 0}, {kMin + 100, 0}},
        {{0, 0}, {kMax, kMin}, {1, 1}, {1000, 1000}, {10, -10}, {kMax, kMin}},
        {{0, 0}, {0, 0}, {-3, 7}, {kMax, kMax}, {kMin, 1}, {kMax, kMax / 7}},
    };
    for (const Case& c : cases) {
        NullDevice dc;
        dc.SetWindowOrg(c.windowOrg);
        dc.SetViewportOrg(c.viewportOrg);
        dc.SetWindowExt(c.windowExt);
        dc.SetViewportExt(c.viewportExt);
        EXPECT_EQ(dc.LPtoDP(c.logical), c.device) << c.logical.x << "," << c.logical.y;
    }
    // The inverse mapping is held in range too: the offsets are +4294967295 and -4294967295.
    NullDevice dc;
    dc.SetViewportOrg({kMin, kMax});
    EXPECT_EQ(dc.DPtoLP({kMax, kMin}), (Point{kMax, kMin}));
}

TEST(DeviceTest, ZeroExtentIsRefused) {
    NullDevice dc;
    dc.SetWindowExt({2, 2});
    // One zero refuses the whole size, so the valid 5 beside it isn't taken over either.
    dc.SetWindowExt({0, 5});
    dc.SetViewportExt({5, 0});
    EXPECT_EQ(dc.GetWindowExt(), (Size{2, 2}));
    EXPECT_EQ(dc.GetViewportExt(), (Size{1, 1}));
    EXPECT_EQ(dc.LPtoDP({4, 4}), (Point{2, 2}));
}

TEST(DeviceTest, SelectionReturnsPreviousAndGuardsRestore) {
    RecordingDevice dc;
    Pen red = Pen::Solid(3, Rgb(255, 0, 0));
    {
        PenGuard guard(dc, red);
        EXPECT_EQ(dc.GetPen(), red);
        EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
        EXPECT_EQ(dc.SetROP2(99), R2_NOT); // out of range: kept
        EXPECT_EQ(dc.GetROP2(), R2_NOT);
    }
    EXPECT_EQ(dc.GetPen(), Pen{});
    // The recorder writes the arguments as given, so the refused 99 appears too. The last entry is
    // the guard's destructor selecting the default pen again. Colours are written with red in the
    // low byte, hence 0000FF for red.
    std::vector<std::string> expected = {"SelectPen solid 3 0000FF", "SetROP2 6", "SetROP2 99",
                                         "SelectPen solid 1 000000"};
    EXPECT_EQ(dc.Calls(), expected);
}

TEST(DeviceTest, RecordingWritesPrimitives) {
    RecordingDevice dc;
    dc.MoveTo(1, 2);
    dc.LineTo(3, -4);
    Point pts[] = {{0, 0}, {5, 0}, {5, 5}};
    dc.Polygon(pts);
    dc.Arc({0, 0, 10, 10}, {10, 5}, {5, 0});
    dc.TextOut(2, 3, "Gleis");
    Pen geo = Pen::Solid(4, 0x16018F);
    geo.geometric = true;
    geo.cap = PenCap::Flat;
    geo.hatched = true;
    dc.SelectPen(geo);
    dc.SelectBrush(Brush{BrushStyle::Pattern, 0, HatchStyle::Cross, 241});
    std::vector<std::string> expected = {"MoveTo 1,2",
                                         "LineTo 3,-4",
                                         "Polygon 0,0 5,0 5,5",
                                         "Arc 0,0,10,10 10,5 5,0",
                                         "TextOut 2,3 \"Gleis\"",
                                         "SelectPen solid 4 16018F geometric flat hatch cross",
                                         "SelectBrush pattern 241"};
    EXPECT_EQ(dc.Calls(), expected);
    // LineTo moved the position to its end point; the polygon, arc and text after it left it
    // there.
    EXPECT_EQ(dc.GetCurrentPosition(), (Point{3, -4}));
    EXPECT_EQ(dc.CallsStartingWith("Select").size(), 2u);
}

TEST(DeviceTest, DefaultMetricsFollowFontHeight) {
    NullDevice dc;
    dc.SelectFont(Font{-10, 0, 400, false, "Arial"});
    // A negative height counts without the leading: 10 + 10/5 = 12. Each character is then (12 -
    // 2)/2 = 5 wide, so four give 20, and empty text still has the full line height.
    TextMetrics tm = dc.GetTextMetrics();
    EXPECT_EQ(tm.height, 12);
    EXPECT_EQ(tm.internalLeading, 2);
    EXPECT_EQ(dc.GetTextExtent("abcd"), (Size{20, 12}));
    EXPECT_EQ(dc.GetTextExtent(""), (Size{0, 12}));
}

} // namespace
} // namespace platform
