#include "platform/gdi/recording_device.h"
#include "track/library/plan_pens.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanPens, StandardPensFollowTheSettings) {
    CPlanPens pens;
    pens.CreateStandardPens(3, 0x00FF00, 0x60C7E6);
    ASSERT_TRUE(pens.StandardPen() && pens.StandardBrush() && pens.FillPen());
    EXPECT_EQ(pens.StandardPen()->width, 3);
    EXPECT_EQ(pens.StandardPen()->color, 0x00FF00u);
    EXPECT_FALSE(pens.StandardPen()->geometric);
    EXPECT_EQ(pens.StandardBrush()->color, 0x60C7E6u);
    EXPECT_TRUE(pens.FillPen()->geometric);
    EXPECT_EQ(pens.FillPen()->width, 1);
    EXPECT_EQ(pens.FillPen()->color, 0x60C7E6u);
    pens.PrepareFlatPen(4, 0);
    pens.DeleteStandardPens();
    EXPECT_FALSE(pens.StandardPen() || pens.StandardBrush() || pens.FillPen() || pens.FlatPen() ||
                 pens.LinePen());
}

TEST(PlanPens, LinePenIsMadeOnlyWhenItsValuesChange) {
    CPlanPens pens;
    platform::RecordingDevice dc;
    dc.SelectPen(platform::Pen::Solid(7, 0x123456));
    struct Case {
        int width, dash;
        platform::ColorRef colour;
        bool made;
        int madeWidth;
    };
    const Case cases[] = {
        {0, 0, 0x0000FF, true, 1},  // width 0 counts as 1
        {1, 0, 0x0000FF, false, 1}, // the same pen: nothing selected
        {1, 0, 0x00FF00, true, 1},  // another colour
        {2, 5, 0x00FF00, true, 2},  // dashed
        {2, 5, 0x00FF00, false, 2},
    };
    for (const Case& c : cases) {
        dc.Clear();
        const auto previous = pens.SelectLinePen(dc, c.width, c.colour, c.dash);
        EXPECT_EQ(previous.has_value(), c.made) << c.width << " " << c.dash;
        EXPECT_EQ(dc.CallsStartingWith("SelectPen").size(), c.made ? 2u : 0u);
        ASSERT_TRUE(pens.LinePen());
        EXPECT_EQ(pens.LinePen()->width, c.madeWidth);
        EXPECT_TRUE(pens.LinePen()->geometric);
        if (c.made && previous) {
            EXPECT_EQ(previous->style, platform::PenStyle::Null); // the null pen went in first
        }
    }
    EXPECT_EQ(pens.LinePen()->style, platform::PenStyle::UserStyle);
    EXPECT_EQ(pens.LinePen()->dashes, (std::vector<int>{5, 8}));
}

TEST(PlanPens, FlatPenIsCachedByWidthAndColour) {
    CPlanPens pens;
    pens.PrepareFlatPen(0, 0x10);
    pens.PrepareFlatPen(-3, 0x10); // also counts as 1: no new pen
    EXPECT_EQ(pens.FlatPenMade(), 1);
    EXPECT_EQ(pens.FlatPen()->width, 1);
    EXPECT_EQ(pens.FlatPen()->cap, platform::PenCap::Flat);
    pens.PrepareFlatPen(1, 0x20);
    pens.PrepareFlatPen(5, 0x20);
    EXPECT_EQ(pens.FlatPenMade(), 3);
    EXPECT_EQ(pens.FlatPen()->width, 5);
}

} // namespace
