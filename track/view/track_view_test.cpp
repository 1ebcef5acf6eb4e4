#include "platform/gdi/qt_test_environment.h"
#include "platform/gdi/recording_device.h"
#include "track/library/command_ids.h"
#include "track/library/scoped_track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

// A view of a fixed client size with no document.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<CTrackView>(nullptr);
        view->SetSettings(&settings);
        view->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        view->Mapping().SetClientSize(800, 600);
    }
    void SetZoom(float zoom) {
        view->Mapping().SetScreenZoom(zoom);
        view->Mapping().SetScrollSizes();
        view->Mapping().CenterOn(0.0f, 0.0f, true);
    }
    std::vector<std::string> Calls(const char* prefix) const { return dc.CallsStartingWith(prefix); }

    ScopedTrackApp<> m_app;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    platform::RecordingDevice dc;
};

TEST_F(ViewTest, PreparedDeviceMapsPlanPointsWhereTheMappingSays) {
    SetZoom(1.5f);
    view->Mapping().ScrollToDevicePosition({1234, 2345});
    view->OnPrepareDC(dc);
    const float pts[][2] = {{0, 0}, {100, 50}, {-2000, 1800}, {7000, -7000}};
    for (const auto& p : pts) {
        const platform::Point d =
            dc.LPtoDP({ViewMapping::RoundToInt(p[0] * 1.5f), ViewMapping::RoundToInt(p[1] * 1.5f)});
        const DevicePoint expected = view->Mapping().PlanToDevice(p[0], p[1]);
        EXPECT_NEAR(d.x, expected.x, 1) << p[0];
        EXPECT_NEAR(d.y, expected.y, 1) << p[1];
    }
    // y grows upwards: a point above lies at a smaller pixel row.
    EXPECT_LT(dc.LPtoDP({0, 100}).y, dc.LPtoDP({0, 0}).y);
}

struct GridCase {
    float zoom;
    int sizeIndex;
    int style;
    bool points;
    bool lines;
};

TEST_F(ViewTest, GridDrawsPointsAndLinesOnlyWhenLargeEnough) {
    const GridCase cases[] = {
        {0.2f, 0, 0, false, false}, // one step is one logical unit
        {2.0f, 0, 0, false, true},  // 3.8 px steps: no points; 10 steps are 38 px
        {2.0f, 1, 0, true, true},   // 7.6 px steps
        {2.0f, 1, 2, false, true},  // style 2 has no points
        {2.0f, 1, 1, true, true},
        {0.2f, 2, 3, false, true}, // 10 steps of 4 units are 15 px; style 3 has no points
    };
    for (const GridCase& c : cases) {
        settings.gridSizeIndex = c.sizeIndex;
        settings.gridStyle = c.style;
        settings.gridEvery = 10;
        SetZoom(c.zoom);
        dc.Clear();
        view->OnPrepareDC(dc);
        view->DrawGrid(dc);
        const bool lines = !Calls("LineTo").empty();
        const bool points = !Calls("Rectangle").empty();
        EXPECT_EQ(points, c.points) << c.zoom << " " << c.sizeIndex << " " << c.style;
        EXPECT_EQ(lines, c.lines) << c.zoom << " " << c.sizeIndex << " " << c.style;
        if (lines) {
            // Styles 0 and 2 dot the lines one pixel on, one off (3 units of 0.38 px), the others
            // draw them solid; both one pixel wide.
            const bool dotted = c.style == 0 || c.style == 2;
            const auto pens = Calls("SelectPen");
            EXPECT_EQ(std::count(pens.begin(), pens.end(),
                                 dotted ? "SelectPen user 0 808080 3 3" : "SelectPen solid 0 808080"),
                      1)
                << c.style;
        }
    }
}

TEST_F(ViewTest, GridLinesLieOnMultiplesOfTheMainStepAndCoverTheClip) {
    settings.gridSizeIndex = 1; // 10 mm
    settings.gridEvery = 5;
    settings.gridStyle = 1;
    SetZoom(2.0f); // main step 10 mm x 5 x zoom 2 = 100 logical units
    view->OnPrepareDC(dc);
    view->DrawGrid(dc);
    const platform::Rect clip = view->GetClipBox(dc);
    int vertical = 0;
    int horizontal = 0;
    const auto moves = Calls("MoveTo");
    const auto lines = Calls("LineTo");
    ASSERT_EQ(moves.size(), lines.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        int x0, y0, x1, y1;
        ASSERT_EQ(std::sscanf(moves[i].c_str(), "MoveTo %d,%d", &x0, &y0), 2);
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "LineTo %d,%d", &x1, &y1), 2);
        if (x0 == x1) {
            ++vertical;
            EXPECT_EQ(x0 % 100, 0) << moves[i];
            EXPECT_LE(std::min(y0, y1), clip.top);
            EXPECT_GE(std::max(y0, y1), clip.bottom);
        } else {
            ++horizontal;
            EXPECT_EQ(y0, y1);
            EXPECT_EQ(y0 % 100, 0) << moves[i];
        }
    }
    // 800 x 600 px are about 2117 x 1587 logical units: 21 or 22 columns, 15 or 16 rows.
    EXPECT_GE(vertical, 21);
    EXPECT_LE(vertical, 22);
    EXPECT_GE(horizontal, 15);
    EXPECT_LE(horizontal, 16);
    // Style 1 is a solid thin pen in the grid colour.
    EXPECT_EQ(Calls("SelectPen").front(), "SelectPen null"); // the grid points come first
    EXPECT_NE(std::find(Calls("SelectPen").begin(), Calls("SelectPen").end(), "SelectPen solid 0 808080"),
              Calls("SelectPen").end());
}

TEST_F(ViewTest, GuideLineReachesFiveMetresBothWaysOrAheadOnly) {
    SetZoom(2.0f);
    view->DrawGuideLine(dc, 10.0f, 20.0f, 0.0f, false);
    view->DrawGuideLine(dc, 10.0f, 20.0f, 3.14159265f / 2.0f, true);
    const std::vector<std::string> expected = {"MoveTo -9980,40", "LineTo 10020,40", "MoveTo 20,40",
                                               "LineTo 20,10040"};
    std::vector<std::string> drawn = Calls("MoveTo");
    const std::vector<std::string> lines = Calls("LineTo");
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(drawn[0], expected[0]);
    EXPECT_EQ(lines[0], expected[1]);
    EXPECT_EQ(drawn[1], expected[2]);
    EXPECT_EQ(lines[1], expected[3]);
    // A thin pen in the selection colour, and the previous pen back afterwards.
    EXPECT_EQ(Calls("SelectPen")[0], "SelectPen solid 1 0000FF");
    EXPECT_EQ(dc.GetPen(), platform::Pen{});
}

TEST_F(ViewTest, TextFontIsCachedAndRestoresTheFontBeforeIt) {
    SetZoom(2.0f);
    platform::Font original;
    original.face = "Courier";
    original.height = -20;
    dc.SelectFont(original);
    view->SelectTextFont(dc, 0.0f, 2.5f, 700, false);
    view->SelectTextFont(dc, 0.0f, 2.5f, 700, false);
    EXPECT_EQ(dc.GetFont().height, 15); // 2 x 2.5 x 3
    EXPECT_EQ(dc.GetFont().weight, 700);
    EXPECT_EQ(dc.GetFont().face, "Arial");
    view->SelectTextFont(dc, 3.14159265f / 2.0f, 2.5f, 400, true);
    EXPECT_EQ(dc.GetFont().escapement, 900);
    EXPECT_TRUE(dc.GetFont().italic);
    view->RestoreTextFont(dc);
    EXPECT_EQ(dc.GetFont(), original);
    // A second restore leaves the device alone.
    dc.SelectFont(platform::Font{});
    view->RestoreTextFont(dc);
    EXPECT_EQ(dc.GetFont(), platform::Font{});
}

TEST_F(ViewTest, InfoBoxLayout) {
    const std::string longText(200, 'W');
    const QRect wide =
        view->InfoBoxRect("Lots of words " + longText + " and more words to wrap", 400, 100, 500, 20);
    EXPECT_EQ(wide.width(), 300);          // laid out in 296 pixels, widened by 2 on each side
    EXPECT_EQ(wide.center().x(), 400 - 1); // centred on x
    EXPECT_EQ(wide.top(), 120);            // starts below y + height
    const QRect small = view->InfoBoxRect("Hi", 400, 100, 100, 0);
    EXPECT_LT(small.width(), 100);
    EXPECT_NEAR(small.center().x(), 400, 1);
    EXPECT_TRUE(view->InfoBoxRect("", 400, 100, 100, 0).isEmpty());
}

TEST_F(ViewTest, RenderedFrameShowsCrosshairAndInfoBoxOverThePlan) {
    view->resize(640, 480);
    settings.gridOn = false;
    view->OnInitialUpdate();
    QImage blank = view->RenderToImage();
    ASSERT_FALSE(blank.isNull());
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(blank.pixel(100, 100), white);
    DevicePoint p{50, 40};
    view->DrawCrosshair(&p);
    view->DrawInfoBox("Info", 200, 200, 100, 10);
    QImage frame = view->RenderToImage();
    EXPECT_EQ(frame.pixel(50, 100), qRgb(0, 0, 0)); // inverted white
    EXPECT_EQ(frame.pixel(120, 40), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(120, 100), white);
    const QRect box = view->GetInfoBoxRect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NE(frame.pixel(box.left() + 1, box.top() + 1), white);
    // The overlays went over a frame of their own, not over the picture handed out before.
    EXPECT_EQ(blank.pixel(50, 100), white);
    EXPECT_EQ(blank.pixel(box.left() + 1, box.top() + 1), white);
    // Erasing both restores the plan's picture.
    view->DrawCrosshair(nullptr);
    view->DrawInfoBox("", 0, 0, 0, 0);
    QImage again = view->RenderToImage();
    EXPECT_EQ(again.pixel(50, 100), white);
    EXPECT_EQ(again.pixel(box.left() + 1, box.top() + 1), white);
    // With nothing over it, a frame is the kept picture itself, not a copy of it.
    const QImage same = view->RenderToImage();
    EXPECT_EQ(same.constBits(), again.constBits());
    EXPECT_NE(frame.constBits(), again.constBits());
}

TEST_F(ViewTest, WheelScrollsAndZooms) {
    struct Case {
        QPoint angle;
        Qt::KeyboardModifiers mods;
        Qt::MouseButtons buttons;
        int dx; // in lines of 125 logical units (47 px at 96 dpi)
        int dy;
        float zoom;
    };
    const int line = view->Mapping().LineDevice();
    const int page = view->Mapping().PageDevice();
    const Case cases[] = {
        {{0, 120}, Qt::ShiftModifier, Qt::NoButton, -2 * line, 0, 1.0f},
        {{0, -120}, Qt::ShiftModifier, Qt::NoButton, 2 * line, 0, 1.0f},
        {{30, 0}, Qt::NoModifier, Qt::NoButton, -2 * line, 0, 1.0f}, // horizontal: like one notch
        {{0, 120}, Qt::ShiftModifier, Qt::MiddleButton, -page, 0, 1.0f},
        {{0, 60}, Qt::ShiftModifier, Qt::NoButton, -line, 0, 1.0f}, // half a notch: one line, not a page
        {{0, 0}, Qt::ControlModifier, Qt::NoButton, 0, 0, 1.0f},    // no notch: no zoom
        {{0, -120}, Qt::NoModifier, Qt::NoButton, 0, QApplication::wheelScrollLines() * line, 1.0f},
        {{0, 120}, Qt::ControlModifier, Qt::NoButton, 0, 0, 1.5f},
        {{0, -120}, Qt::ControlModifier, Qt::NoButton, 0, 0, 1.0f / 1.5f},
    };
    for (const Case& c : cases) {
        SetZoom(1.0f);
        view->Mapping().SetClientSize(800, 600);
        view->Mapping().ScrollToDevicePosition({2000, 2000});
        const DevicePoint before = view->Mapping().GetDeviceScrollPosition();
        QWheelEvent ev(QPointF(400, 300), QPointF(400, 300), QPoint(), c.angle, c.buttons, c.mods,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &ev);
        const DevicePoint after = view->Mapping().GetDeviceScrollPosition();
        EXPECT_FLOAT_EQ(view->GetZoom(), c.zoom) << c.angle.y();
        if (c.zoom == 1.0f) {
            EXPECT_EQ(after.x - before.x, c.dx) << c.angle.x() << "," << c.angle.y();
            EXPECT_EQ(after.y - before.y, c.dy) << c.angle.x() << "," << c.angle.y();
        }
    }
}

TEST_F(ViewTest, CommandsAndTheirMenuState) {
    auto state = [&](unsigned id) {
        platform::CommandUi ui;
        ui.id = id;
        EXPECT_TRUE(view->Commands().Update(ui)) << id;
        return ui;
    };
    SetZoom(6.0f);
    EXPECT_TRUE(state(ID_VIEW_ZOOM_IN).enabled);
    EXPECT_TRUE(view->Commands().Dispatch(ID_VIEW_ZOOM_IN));
    EXPECT_FLOAT_EQ(view->GetZoom(), 8.0f);
    EXPECT_FALSE(state(ID_VIEW_ZOOM_IN).enabled);
    SetZoom(0.1f);
    EXPECT_FALSE(state(ID_VIEW_ZOOM_OUT).enabled);
    EXPECT_TRUE(state(ID_VIEW_ZOOM_IN).enabled);

    // Zooming in forgets the cutout zoom.
    view->Mapping().RememberCutout();
    EXPECT_TRUE(state(ID_VIEW_ZOOM_OUT_CUTOUT).enabled);
    view->Commands().Dispatch(ID_VIEW_ZOOM_IN);
    EXPECT_FALSE(state(ID_VIEW_ZOOM_OUT_CUTOUT).enabled);

    EXPECT_EQ(state(ID_VIEW_PAGE_LAYOUT).checked, 0);
    view->Commands().Dispatch(ID_VIEW_PAGE_LAYOUT);
    EXPECT_EQ(state(ID_VIEW_PAGE_LAYOUT).checked, 1);
    EXPECT_FALSE(state(ID_VIEW_TRACKING).enabled); // no plan, no current end

    EXPECT_EQ(state(ID_INDICATOR_X).text, std::optional<std::string>("+00000"));
    // Moving the pointer writes its plan position, to the nearest mm, into the coordinate panes.
    SetZoom(1.0f);
    view->Mapping().CenterOn(-1234.0f, 567.0f, true);
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 300), QPointF(400, 300), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    const PlanPointF at = view->ClientToPlan(400, 300);
    char x[16];
    char y[16];
    std::snprintf(x, sizeof x, "%+06i", ViewMapping::RoundToInt(at.x));
    std::snprintf(y, sizeof y, "%+06i", ViewMapping::RoundToInt(at.y));
    EXPECT_EQ(state(ID_INDICATOR_X).text, std::optional<std::string>(x));
    EXPECT_EQ(state(ID_INDICATOR_Y).text, std::optional<std::string>(y));
    EXPECT_NEAR(at.x, -1234.0f, 3.0f);
    EXPECT_EQ(std::string(x).substr(0, 3), "-01");
    EXPECT_EQ(state(ID_INDICATOR_DISTANCE).text, std::optional<std::string>("<- ??? ->"));
}

} // namespace
