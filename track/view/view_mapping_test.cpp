#include "track/view/view_mapping.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

ViewMapping MakeMapping(float zoom, int w = 800, int h = 600) {
    ViewMapping m;
    m.SetAreaLimit(15000);
    m.SetScreenZoom(zoom);
    m.SetClientSize(w, h);
    m.SetScrollSizes();
    return m;
}

struct ZoomStep {
    float from;
    bool enabled;
    float to;
};

TEST(ViewMappingTest, ZoomInClampsToMaximum) {
    const ZoomStep cases[] = {
        {6.0f, true, 8.0f}, {5.0f, true, 7.5f}, {7.95f, true, 8.0f}, {1.0f, true, 1.5f}, {8.0f, false, 8.0f}};
    for (const ZoomStep& c : cases) {
        ViewMapping m = MakeMapping(c.from);
        EXPECT_EQ(m.ZoomIn(), c.enabled) << c.from;
        EXPECT_FLOAT_EQ(m.GetZoom(), c.to) << c.from;
    }
}

TEST(ViewMappingTest, ZoomOutClampsToMinimum) {
    const ZoomStep cases[] = {{0.12f, true, 0.1f}, {1.5f, true, 1.0f}, {0.1f, false, 0.1f}};
    for (const ZoomStep& c : cases) {
        ViewMapping m = MakeMapping(c.from);
        EXPECT_EQ(m.ZoomOut(), c.enabled) << c.from;
        EXPECT_FLOAT_EQ(m.GetZoom(), c.to) << c.from;
    }
}

TEST(ViewMappingTest, OriginTotalSizeAndPlanArea) {
    struct Case {
        float zoom;
        int total;
        int h;
    };
    const Case cases[] = {
        {0.2f, 3000, 1500}, {1.0f, 15000, 7500}, {0.666667f, 10000, 5000}, {0.666f, 9990, 4995}};
    for (const Case& c : cases) {
        ViewMapping m = MakeMapping(c.zoom);
        EXPECT_EQ(m.GetTotalSize(), c.total) << c.zoom;
        EXPECT_EQ(m.GetPlanOrigin(), (LogicalPoint{-c.h, c.h})) << c.zoom;
        EXPECT_TRUE(m.IsInPlanArea(c.h, -c.h)) << c.zoom;
        EXPECT_FALSE(m.IsInPlanArea(c.h + 1, 0)) << c.zoom;
        EXPECT_FALSE(m.IsInPlanArea(0, -c.h - 1)) << c.zoom;
    }
}

TEST(ViewMappingTest, DeviceAndPlanConvertBothWaysWithYUp) {
    ViewMapping m = MakeMapping(1.0f);
    m.CenterOn(0.0f, 0.0f, true);
    const DevicePoint centre = m.PlanToDevice(0.0f, 0.0f);
    EXPECT_NEAR(centre.x, 400, 1);
    EXPECT_NEAR(centre.y, 300, 1);
    // 100 mm up in the plan is 100 logical units (10 mm of screen) further up on the screen.
    const DevicePoint up = m.PlanToDevice(0.0f, 100.0f);
    EXPECT_EQ(up.x, centre.x);
    EXPECT_NEAR(centre.y - up.y, 100 * 96.0 / 254.0, 1.0);
    const PlanPointF back = m.DeviceToPlan(up);
    EXPECT_NEAR(back.x, 0.0f, 3.0f);
    EXPECT_NEAR(back.y, 100.0f, 3.0f);
    // The upper left corner of a scroll position of 0 is the plan square's corner.
    m.ScrollToDevicePosition({0, 0});
    EXPECT_EQ(m.DeviceToLogical({0, 0}), m.GetPlanOrigin());
}

TEST(ViewMappingTest, CenterOnIgnoresSmallMovesWithoutForce) {
    ViewMapping m = MakeMapping(1.0f);
    ASSERT_TRUE(m.CenterOn(100.0f, 100.0f, false));
    const DevicePoint before = m.GetDeviceScrollPosition();
    EXPECT_FALSE(m.CenterOn(100.5f, 100.0f, false));
    EXPECT_EQ(m.GetDeviceScrollPosition(), before);
    EXPECT_TRUE(m.CenterOn(100.5f, 100.0f, true));
    EXPECT_TRUE(m.CenterOn(300.0f, -200.0f, false));
    const DevicePoint c = m.PlanToDevice(300.0f, -200.0f);
    EXPECT_NEAR(c.x, 400, 1);
    EXPECT_NEAR(c.y, 300, 1);
}

TEST(ViewMappingTest, ScrollPositionIsClampedAndStoredWithNegativeY) {
    ViewMapping m = MakeMapping(1.0f);
    m.ScrollToPosition({2000, -3000});
    const LogicalPoint p = m.GetScrollPosition();
    EXPECT_NEAR(p.x, 2000, 3);
    EXPECT_NEAR(p.y, -3000, 3);
    m.ScrollToDevicePosition({-50, 1 << 30});
    EXPECT_EQ(m.GetDeviceScrollPosition().x, 0);
    EXPECT_EQ(m.GetDeviceScrollPosition().y, m.MaxScrollY());
    // A client larger than the plan square cannot scroll at all.
    ViewMapping small = MakeMapping(0.1f, 1000, 1000);
    small.ScrollToDevicePosition({100, 100});
    EXPECT_EQ(small.GetDeviceScrollPosition(), (DevicePoint{0, 0}));
}

TEST(ViewMappingTest, ZoomKeepsPlanPointInTheMiddle) {
    for (bool in : {true, false}) {
        ViewMapping m = MakeMapping(1.0f);
        m.CenterOn(1234.0f, -567.0f, true);
        const PlanPointF before = m.DeviceToPlan({400, 300});
        ASSERT_TRUE(in ? m.ZoomIn() : m.ZoomOut());
        const PlanPointF after = m.DeviceToPlan({400, 300});
        // one pixel at the coarser zoom plus truncation of the formula
        const float tol = 2.0f / (96.0f / 254.0f) / std::min(1.0f, m.GetZoom());
        EXPECT_NEAR(after.x, before.x, tol) << in;
        EXPECT_NEAR(after.y, before.y, tol) << in;
    }
}

TEST(ViewMappingTest, WheelZoomKeepsPlanPointUnderCursor) {
    const DevicePoint cursors[] = {{100, 50}, {700, 550}, {400, 300}};
    for (const DevicePoint cur : cursors) {
        for (int delta : {120, -120}) {
            ViewMapping m = MakeMapping(2.0f);
            m.CenterOn(500.0f, 500.0f, true);
            const PlanPointF before = m.DeviceToPlan(cur);
            m.WheelZoomAt(delta, cur);
            const PlanPointF after = m.DeviceToPlan(cur);
            // within one logical unit plus a pixel's rounding
            const float tol = (1.0f + 254.0f / 96.0f) / m.GetZoom();
            EXPECT_NEAR(after.x, before.x, tol) << cur.x << "," << delta;
            EXPECT_NEAR(after.y, before.y, tol) << cur.y << "," << delta;
            EXPECT_FLOAT_EQ(m.GetZoom(), delta > 0 ? 3.0f : 2.0f / 1.5f);
        }
    }
}

TEST(ViewMappingTest, WheelScrollDistance) {
    struct Case {
        int delta;
        int lines;
        int expected;
    };
    const Case cases[] = {
        {120, 2, -20}, {-120, 2, 20}, {240, 2, -40}, {1200, 2, -50}, {60, 2, -10},
        {-60, 2, 10},  {120, 3, -30}, {-40, 3, 10},  {1200, 3, -50}, {0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ViewMapping::WheelScrollDistance(c.delta, c.lines, 10, 50), c.expected)
            << c.delta << " " << c.lines;
}

TEST(ViewMappingTest, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(ViewMapping::MulDiv(-60, 2, 120), -1);
    EXPECT_EQ(ViewMapping::MulDiv(59, 2, 120), 1);
    EXPECT_EQ(ViewMapping::MulDiv(29, 2, 120), 0);
    EXPECT_EQ(ViewMapping::MulDiv(-30, 2, 120), -1);
    EXPECT_EQ(ViewMapping::MulDiv(1, 1, 0), -1);
}

TEST(ViewMappingTest, FitToWindowFillsClientAndCentres) {
    ViewMapping m = MakeMapping(1.0f);
    m.FitToWindow({-1000, 3000, -500, 500});
    const double ppu = 96.0 / 254.0;
    // width decides: 800 px = 2117 logical; 0.95 of it over 4000 mm
    const float expected = static_cast<float>(ViewMapping::RoundToInt(800 / ppu)) * 0.95f / 4000.0f;
    EXPECT_NEAR(m.GetZoom(), expected, 1e-5);
    const DevicePoint mid = m.PlanToDevice(1000.0f, 0.0f);
    EXPECT_NEAR(mid.x, 400, 1);
    EXPECT_NEAR(mid.y, 300, 1);
    const DevicePoint left = m.PlanToDevice(-1000.0f, 0.0f);
    EXPECT_NEAR(left.x, 400 - 0.95 * 400, 2);

    // Without extent the factor 1000 becomes the maximum zoom; a huge plan hits the minimum.
    ViewMapping empty = MakeMapping(1.0f);
    empty.FitToWindow({0, 0, 0, 0});
    EXPECT_FLOAT_EQ(empty.GetZoom(), 8.0f);
    ViewMapping huge = MakeMapping(1.0f);
    huge.FitToWindow({-7500000, 7500000, -10, 10});
    EXPECT_FLOAT_EQ(huge.GetZoom(), 0.1f);
}

TEST(ViewMappingTest, CutoutZoomIsForgottenByOtherZooms) {
    ViewMapping m = MakeMapping(1.0f);
    m.ScrollToPosition({1000, -1000});
    m.RememberCutout();
    ASSERT_TRUE(m.CanZoomOutCutout());
    const LogicalPoint saved = m.GetScrollPosition();
    m.SetScreenZoom(4.0f);
    m.SetScrollSizes();
    ASSERT_TRUE(m.ZoomOutCutout());
    EXPECT_FLOAT_EQ(m.GetZoom(), 1.0f);
    EXPECT_NEAR(m.GetScrollPosition().x, saved.x, 3);
    EXPECT_NEAR(m.GetScrollPosition().y, saved.y, 3);
    EXPECT_FALSE(m.CanZoomOutCutout());

    m.RememberCutout();
    m.ZoomIn();
    EXPECT_FALSE(m.CanZoomOutCutout());
    m.RememberCutout();
    m.FitToWindow({-100, 100, -100, 100});
    EXPECT_FALSE(m.CanZoomOutCutout());
    m.RememberCutout();
    m.ZoomOut();
    EXPECT_TRUE(m.CanZoomOutCutout());
}

TEST(ViewMappingTest, StoredZoomOfOldAndNewPlans) {
    struct Case {
        int stored;
        int gaugeClass;
        float zoom;
    };
    const Case cases[] = {{3, 0, 1.0f},  {0, 0, 0.2f},  {1, 0, 0.4f},   {150, 0, 1.5f},
                          {5, 0, 0.05f}, {-1, 2, 1.0f}, {-1, 0, 0.666f}};
    for (const Case& c : cases) {
        ViewMapping m = MakeMapping(0.2f);
        m.ApplyStoredZoom(c.stored, {3000, -2000}, c.gaugeClass);
        EXPECT_FLOAT_EQ(m.GetZoom(), c.zoom) << c.stored;
        if (c.stored >= 0 && c.zoom >= 0.4f) {
            EXPECT_NEAR(m.GetScrollPosition().x, 3000, 3) << c.stored;
            EXPECT_NEAR(m.GetScrollPosition().y, -2000, 3) << c.stored;
        }
    }
    // Without a stored zoom the plan origin comes to the middle.
    ViewMapping m = MakeMapping(0.2f);
    m.ApplyStoredZoom(-1, {}, 0);
    const DevicePoint o = m.PlanToDevice(0.0f, 0.0f);
    EXPECT_NEAR(o.x, 400, 1);
    EXPECT_NEAR(o.y, 300, 1);
}

} // namespace
