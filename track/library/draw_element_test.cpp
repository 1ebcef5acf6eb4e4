#include "platform/gdi/recording_device.h"
#include "track/library/draw_element.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using Segment = IElementCircuitLines::Segment;

class FakeCircuits : public IElementCircuitLines {
public:
    std::vector<Segment> TakeSegments(int section) override {
        auto it = segments.find(section);
        if (it == segments.end())
            return {};
        std::vector<Segment> out = std::move(it->second);
        segments.erase(it);
        return out;
    }
    platform::ColorRef GetCircuitColour(int section, platform::ColorRef& second) override {
        second = section == 1 ? 0x00FFFF : 0x1000000;
        return section == 0 ? 0x0000FF : 0x00FF00;
    }
    bool IsHighlighted(int section) override { return section == 1; }
    std::map<int, std::vector<Segment>> segments;
};

class DrawElementTest : public ::testing::Test {
protected:
    ScopedTrackApp<> m_app;
    CGleisDef m_def{3000, "g", "", "", "G", 1.0f, 100.0f, 0.0f, "t\n", "BL100,B", 0, 0, 0, 0, -1};
    PlacedElement m_element;
};

TEST_F(DrawElementTest, ElementIsDrawnUnderTheNullPenWhichIsRestored) {
    platform::RecordingDevice dc;
    dc.SelectPen(platform::Pen::Solid(3, 0x123456));
    DrawElement(dc, 2, m_def, m_element, nullptr, 1.0f, nullptr, 2.0f);
    const auto pens = dc.CallsStartingWith("SelectPen");
    ASSERT_GE(pens.size(), 3u);
    EXPECT_EQ(pens[1], "SelectPen " + platform::RecordingDevice::Describe(platform::Pen::NullPen()));
    EXPECT_EQ(dc.GetPen(), platform::Pen::Solid(3, 0x123456));
}

TEST_F(DrawElementTest, ElectricalViewDrawsCircuitLinesPerSection) {
    FakeCircuits circuits;
    circuits.segments[0] = {{{0, 0}, {10, 0}}};
    // a highlighted section with a second colour: 21 joined segments give polylines of 20 points and 3 points
    for (int i = 0; i < 21; ++i)
        circuits.segments[1].push_back({{i * 5, 5}, {i * 5 + 5, 5}});
    platform::RecordingDevice dc;
    DrawElement(dc, kDrawingModeElectrical, m_def, m_element, nullptr, 2.0f, &circuits, 3.0f);
    std::vector<std::string> lines = dc.CallsStartingWith("LineTo");
    EXPECT_GE(lines.size(), 22u);
    std::vector<std::string> polylines = dc.CallsStartingWith("Polyline");
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_EQ(std::count(polylines[0].begin(), polylines[0].end(), ' '), 20);
    EXPECT_EQ(std::count(polylines[1].begin(), polylines[1].end(), ' '), 3);
    // widths: round(3 * 2) = 6 for section 0; doubled and at least 20 for the highlighted one
    auto geometric = [](int width, platform::ColorRef colour) {
        platform::Pen pen = platform::Pen::Solid(width, colour);
        pen.geometric = true;
        return pen;
    };
    platform::Pen dashed = geometric(20, 0x00FFFF);
    dashed.style = platform::PenStyle::UserStyle;
    dashed.cap = platform::PenCap::Flat;
    dashed.dashes = {40, 80};
    const auto pens = dc.CallsStartingWith("SelectPen");
    for (const platform::Pen& pen : {geometric(6, 0x0000FF), geometric(20, 0x00FF00), dashed})
        EXPECT_NE(
            std::find(pens.begin(), pens.end(), "SelectPen " + platform::RecordingDevice::Describe(pen)),
            pens.end())
            << platform::RecordingDevice::Describe(pen);
    EXPECT_TRUE(circuits.segments.empty()); // collected segments are taken
    // other modes draw no circuit lines
    FakeCircuits unused;
    unused.segments[0] = {{{0, 0}, {10, 0}}};
    platform::RecordingDevice plain;
    DrawElement(plain, 2, m_def, m_element, nullptr, 2.0f, &unused, 3.0f);
    EXPECT_FALSE(unused.segments.empty());
}

} // namespace
