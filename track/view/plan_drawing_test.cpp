#include "platform/base/message_service.h"
#include "platform/gdi/qt_test_environment.h"
#include "platform/gdi/recording_device.h"
#include "track/document/example_plan.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"
#include "track/view/shipped_library_fixture.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

constexpr platform::ColorRef kLayerColour = platform::Rgb(0, 160, 0);
constexpr QRgb kWhite = 0xFFFFFFFF;

// An application with the shipped 2-rail H0 library and a view of a fixed size over a plan.
class PlanDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadShippedCTrackLibrary(app));
        ASSERT_NE(app->FindGleisDef(23188), nullptr);
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        doc->Layers().Fill(&PlanLayer::colour, kLayerColour);
        settings.gridOn = false;
    }

    std::unique_ptr<CTrackView> MakeView(CTrackDoc& d) {
        auto v = std::make_unique<CTrackView>(&d);
        v->SetSettings(&settings);
        v->resize(640, 480);
        v->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        v->OnInitialUpdate();
        return v;
    }

    // Shows the plan point (x, y) in the middle of the window at the zoom.
    static void Show(CTrackView& v, float zoom, float x, float y) {
        v.Mapping().SetScreenZoom(zoom);
        v.Mapping().SetScrollSizes();
        v.Mapping().CenterOn(x, y, true);
        v.InvalidatePlan();
    }

    static QRgb PixelAt(CTrackView& v, const QImage& img, float x, float y) {
        const DevicePoint p = v.Mapping().PlanToDevice(x, y);
        return img.pixel(p.x, p.y);
    }

    // Own symbol 55001: a freehand line of two 100 mm strokes.
    void AddFreehandLineDefinition() {
        auto def = std::make_unique<CGleisDef>();
        def->m_nKey = 55001;
        def->m_strDesignation = "Line";
        def->m_strKind = "A";
        def->m_strDescription = "NPRL0,L100,L100,";
        ASSERT_TRUE(def->IsFreehandLine());
        app->GetGleisList().Add(std::move(def));
        app->RebuildSymbolMaps();
    }

    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    ViewSettings settings;
};

// One pass of the view's drawing into a recording device, as the screen or a printer would get it.
std::vector<std::string> RecordPass(CTrackView& view, bool printing, int hint, const char* prefix,
                                    const platform::Rect* clip = nullptr) {
    platform::RecordingDevice dc(printing);
    view.OnPrepareDC(dc);
    if (clip)
        dc.SetClipRect(*clip);
    view.OnUpdate(hint);
    view.DrawInto(dc);
    return dc.CallsStartingWith(prefix);
}

std::size_t CountContaining(const std::vector<std::string>& calls, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

TEST_F(PlanDrawingTest, StraightIsDrawnInItsLayerColourOnWhite) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    const QImage img = view->RenderToImage();
    // The body of the straight, 28 mm wide, runs from x 0 to 188.3 along y 0.
    for (float x : {20.0f, 60.0f, 130.0f, 170.0f})
        EXPECT_EQ(img.pixel(view->Mapping().PlanToDevice(x, 0.0f).x, view->Mapping().PlanToDevice(x, 0.0f).y),
                  QColor(0, 160, 0).rgb())
            << x;
    EXPECT_EQ(PixelAt(*view, img, 94.0f, 40.0f), kWhite);
    EXPECT_EQ(PixelAt(*view, img, -60.0f, 0.0f), kWhite);
    EXPECT_EQ(PixelAt(*view, img, 250.0f, 0.0f), kWhite);
    EXPECT_EQ(view->DrawnItemCount(), 1);
}

// Far out, where the line width times the zoom rounds to 0, the body is still filled: the line
// pen is never thinner than one unit, so the interpreter does not take it for an invisible pen.
TEST_F(PlanDrawingTest, StraightKeepsItsBodyWhenZoomedFarOut) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    for (float zoom : {2.0f, 0.2f, 0.1f}) {
        Show(*view, zoom, 94.0f, 0.0f);
        EXPECT_GE(RecordPass(*view, false, 4, "Polygon").size(), 1u) << zoom;
    }
}

// The current element is drawn again over the plan with its own body colour, not with that of
// the element drawn last.
TEST_F(PlanDrawingTest, CurrentElementKeepsItsBodyColour) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->AddElement(23188, 0.0f, 100.0f, 0.0f, 0, 4, 0);
    doc->Layers()[4].colour = platform::Rgb(0, 0, 200);
    doc->SetCurrentPos(a);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 50.0f);
    const QImage img = view->RenderToImage();
    EXPECT_EQ(PixelAt(*view, img, 40.0f, 0.0f), QColor(0, 160, 0).rgb());
    EXPECT_EQ(PixelAt(*view, img, 40.0f, 100.0f), QColor(0, 0, 200).rgb());
}

TEST_F(PlanDrawingTest, SavedPlanOpensAndDraws) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->AddElement(23188, 0.0f, 300.0f, 1.5707964f, 0, 4, 0); // upright, x 0, y 300..488
    const std::filesystem::path file = app.DataDir() / "plan.tra";
    {
        auto saver = MakeView(*doc);
        Show(*saver, 1.5f, 0.0f, 0.0f);
        ASSERT_TRUE(doc->OnSaveDocument(file));
    }

    CTrackDoc loaded;
    ASSERT_TRUE(loaded.OnOpenDocument(file));
    ASSERT_EQ(loaded.GetElementCount(), 2);
    auto view = MakeView(loaded);
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.5f); // the zoom the plan was saved with
    Show(*view, 1.0f, 100.0f, 200.0f);
    const QImage img = view->RenderToImage();
    EXPECT_EQ(PixelAt(*view, img, 60.0f, 0.0f), QColor(0, 160, 0).rgb());
    EXPECT_EQ(PixelAt(*view, img, 0.0f, 360.0f), QColor(0, 160, 0).rgb());
    EXPECT_EQ(PixelAt(*view, img, 200.0f, 200.0f), kWhite);
    // Opening the plan recorded the ends of both pieces.
    EXPECT_NE(loaded.FindEndPosition(loaded.Elements().front().get(), 1), nullptr);
    EXPECT_NE(loaded.FindEndPosition(loaded.Elements().back().get(), 2), nullptr);
}

TEST_F(PlanDrawingTest, EditsRefreshTheEndsAndViewsLeaveThemAlone) {
    auto view = MakeView(*doc); // never drawn
    CGleis* e = doc->AddElement(23188, 100.0f, 0.0f, 0.0f, 0, 3, 0);
    auto edit = [&](UndoAction action, int hint) {
        PlanEdit step(*doc, action);
        step.Touch(e);
        step.Commit(hint);
    };
    edit(UndoAction::AddTrack, 2);
    ASSERT_NE(doc->FindEndPosition(e, 2), nullptr);
    EXPECT_NEAR(doc->FindEndPosition(e, 2)->m_x, 288.3f, 0.5f);
    // Neither an update of the view nor its drawing records ends: the edit that moves a piece does.
    e->m_x = 0.0f;
    for (int hint : {4, 2, 0}) {
        view->OnUpdate(hint);
        view->RenderToImage();
        EXPECT_NEAR(doc->FindEndPosition(e, 2)->m_x, 288.3f, 0.5f) << hint;
    }
    edit(UndoAction::Scroll, 0);
    EXPECT_NEAR(doc->FindEndPosition(e, 2)->m_x, 188.3f, 0.5f);
}

TEST_F(PlanDrawingTest, OverlayIsDrawnInvertedOverTheCachedPlan) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    const QImage plain = view->RenderToImage();
    const CGleisDef* def = app->FindGleisDef(23188);
    ASSERT_NE(def, nullptr);
    // A rubber line across the straight and the white above it.
    view->SetOverlayPainter([](platform::Device& dc) {
        const int old = dc.SetROP2(platform::R2_NOT);
        const platform::PenGuard pen(dc, platform::Pen::Solid(20, 0));
        dc.MoveTo(120, -200);
        dc.LineTo(120, 200);
        dc.SetROP2(old);
    });
    const QImage fed = view->RenderToImage();
    const DevicePoint onTrack = view->Mapping().PlanToDevice(60.0f, 0.0f);
    const DevicePoint onWhite = view->Mapping().PlanToDevice(60.0f, 60.0f);
    EXPECT_EQ(fed.pixel(onTrack.x, onTrack.y), plain.pixel(onTrack.x, onTrack.y) ^ 0x00FFFFFFu);
    EXPECT_EQ(fed.pixel(onWhite.x, onWhite.y), 0xFF000000u);
    view->SetOverlayPainter(nullptr);
    EXPECT_EQ(view->RenderToImage(), plain); // the plan itself was never touched
}

// Reddish pixels (the selection colour, also where its edges are smoothed) inside a plan rectangle.
int RedPixels(CTrackView& view, const QImage& img, float x0, float y0, float x1, float y1) {
    const DevicePoint a = view.Mapping().PlanToDevice(x0, y1);
    const DevicePoint b = view.Mapping().PlanToDevice(x1, y0);
    int n = 0;
    for (int y = std::max(0, a.y); y <= std::min(img.height() - 1, b.y); ++y)
        for (int x = std::max(0, a.x); x <= std::min(img.width() - 1, b.x); ++x)
            n += qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 100 && qBlue(img.pixel(x, y)) < 100
                     ? 1
                     : 0;
    return n;
}

TEST_F(PlanDrawingTest, HighlightFollowsTheCurrentElementAndTheHoveredCandidate) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* b = doc->AddElement(23188, 0.0f, 100.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 50.0f);
    EXPECT_EQ(RedPixels(*view, view->RenderToImage(), 0, -30, 188, 30), 0);
    doc->SetCurrentPos(a);
    view->OnUpdate(1);
    QImage img = view->RenderToImage();
    EXPECT_GT(RedPixels(*view, img, 0, -30, 188, 30), 50);
    EXPECT_EQ(RedPixels(*view, img, 0, 70, 188, 130), 0);
    // Another current element: the old highlight goes although only the overlays were asked for.
    doc->SetCurrentPos(b);
    view->OnUpdate(1);
    img = view->RenderToImage();
    EXPECT_EQ(RedPixels(*view, img, 0, -30, 188, 30), 0);
    EXPECT_GT(RedPixels(*view, img, 0, 70, 188, 130), 50);
    // A hovered candidate stands out, and stops doing so.
    doc->SetCurrentPos(nullptr);
    view->SetHoverHighlight(a, nullptr);
    EXPECT_GT(RedPixels(*view, view->RenderToImage(), 0, -30, 188, 30), 50);
    view->SetHoverHighlight(nullptr, nullptr);
    EXPECT_EQ(RedPixels(*view, view->RenderToImage(), 0, -30, 188, 30), 0);
}

// Records the orientations the application is asked to give the printer.
class OrientationApp : public CTrackDocApp {
public:
    using CTrackDocApp::CTrackDocApp;
    void SetPrintOrientation(bool portrait) override { asked.push_back(portrait); }
    std::vector<bool> asked;
};

TEST(ViewFocus, AnotherPlansViewMakesItsPlanCurrent) {
    ScopedTrackApp<OrientationApp> app;
    CTrackDoc first;
    CTrackDoc second;
    second.m_bPortrait = true;
    CTrackView a(&first);
    CTrackView b(&second);
    app->m_pCurrentDoc = &first;
    app->asked.clear();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(&b, &in);
    EXPECT_EQ(app->m_pCurrentDoc, &second);
    EXPECT_EQ(app->asked, std::vector<bool>{true});
    QApplication::sendEvent(&b, &in); // already current: nothing more
    EXPECT_EQ(app->asked.size(), 1u);
    QApplication::sendEvent(&a, &in);
    EXPECT_EQ(app->m_pCurrentDoc, &first);
    EXPECT_EQ(app->asked, (std::vector<bool>{true, false}));
}

TEST_F(PlanDrawingTest, FlexTurnoutBendsByWheelNotchesWithinItsLimits) {
    // A flexible turnout that bends between -1 and 2 degrees.
    app->GetGleisList().Add(
        std::make_unique<CGleisDef>(55123, "FW1", "", "", "W", 1.0f, 200.0f, 0.0f, "Flex turnout\n",
                                    "B16,NSflexweiche-1;2;1;200;0;0;200;20;10,#", 3, 1, 0, 0, -1));
    app->RebuildSymbolMaps();
    CGleis* turnout = doc->AddElement(55123, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    turnout->m_nVariant = -1; // keeps its definition
    CGleis* straight = doc->AddElement(23188, 0.0f, 300.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    std::string status;
    view->SetStatusSink([&](const std::string& text) { status = text; });
    doc->SetCurrentPos(straight);
    EXPECT_FALSE(view->BendFlexTurnout(120));
    doc->SetCurrentPos(turnout);
    struct Step {
        int delta;
        float bend;
    };
    const Step steps[] = {{120, 0.1f}, {600, 0.6f}, {60, 0.6f}, {-1200, -0.4f}, {-1200, -1.0f}, {4800, 2.0f}};
    for (const Step& st : steps) {
        ASSERT_TRUE(view->BendFlexTurnout(st.delta));
        EXPECT_NEAR(turnout->m_fExtraFloat, st.bend, 1e-4) << st.delta;
    }
    EXPECT_EQ(status.rfind("Curvature: 2.000000\xB0, Radius; ", 0), 0u) << status;
    // A bend that comes back to nearly straight is straight.
    turnout->m_fExtraFloat = 0.105f;
    view->BendFlexTurnout(-120);
    EXPECT_EQ(turnout->m_fExtraFloat, 0.0f);
}

TEST_F(PlanDrawingTest, TrackBedPassDrawsUnderTheLayersPieces) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* bridge = doc->AddElement(23188, 0.0f, 100.0f, 0.0f, 0, 3, kFlagBridge);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 50.0f);
    auto primitives = [&] {
        platform::RecordingDevice dc;
        view->OnPrepareDC(dc);
        view->OnUpdate(4);
        view->DrawInto(dc);
        return dc.Calls().size();
    };
    bridge->m_wFlags = 0;
    const std::size_t without = primitives();
    settings.trackBed = 2;
    const std::size_t withBed = primitives();
    EXPECT_GT(withBed, without);
    // A bridge gets no bed of its own, but its own bridge pass.
    bridge->m_wFlags = kFlagBridge;
    EXPECT_NE(primitives(), withBed);
}

TEST_F(PlanDrawingTest, HiddenLayerAndClippedElementsAreNotDrawnButKeepTheirEnds) {
    CGleis* hidden = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 5, 0);
    CGleis* far = doc->AddElement(23188, 5000.0f, 5000.0f, 0.0f, 0, 3, 0);
    doc->Layers()[5].visibility = 0;
    doc->RecalcAllEnds(); // as the edits that placed them did
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    const QImage img = view->RenderToImage();
    EXPECT_EQ(PixelAt(*view, img, 94.0f, 0.0f), kWhite);
    ASSERT_NE(doc->FindEndPosition(hidden, 2), nullptr);
    ASSERT_NE(doc->FindEndPosition(far, 2), nullptr);
    EXPECT_NEAR(doc->FindEndPosition(far, 2)->m_x, 5188.3f, 0.5f);
    // A repaint (no recompute) skips the far piece, whose bounds miss the window.
    view->OnUpdate(4);
    view->RenderToImage();
    EXPECT_EQ(view->DrawnItemCount(), 1); // the hidden one is still walked
}

TEST_F(PlanDrawingTest, MarkedElementUsesSelectionColourAndSlotNineSkipsUnmarked) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->AddElement(23188, 0.0f, 100.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 50.0f);
    const std::string selectionPen =
        "SelectPen solid 4 0000FF geometric round"; // Strichdicke 2 x zoom 2, red
    auto pensOfPass = [&](bool marked, int slot) {
        a->m_bMarked = marked;
        platform::RecordingDevice dc;
        view->OnPrepareDC(dc);
        view->Mapping().m_zoomSlot = slot;
        view->OnUpdate(4);
        view->DrawInto(dc);
        view->Mapping().m_zoomSlot = 0;
        const auto pens = dc.CallsStartingWith("SelectPen");
        return std::count(pens.begin(), pens.end(), selectionPen);
    };
    EXPECT_EQ(pensOfPass(false, 0), 0);
    EXPECT_GE(pensOfPass(true, 0), 1);
    EXPECT_EQ(view->DrawnItemCount(), 2);
    // The marked-items picture draws only the marked one, and not in the selection colour.
    EXPECT_EQ(pensOfPass(true, 9), 0);
    EXPECT_EQ(view->DrawnItemCount(), 1);
}

// The line pen: geometric, at least one unit wide; tunnel pieces at the detailed levels dashed with
// gaps as long as the dash plus the pen width and one.
TEST_F(PlanDrawingTest, LinePenOfPlainTunnelAndDockedElements) {
    CGleis* e = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    struct Case {
        uint16_t flags;
        int variant;
        int detail;
        bool dashed;
        const char* pen;
    };
    const Case cases[] = {
        {0, 0, 3, true, "SelectPen solid 4 000000 geometric round"},
        {kFlagTunnel, 0, 3, true, "SelectPen user 4 000000 geometric round 8 13"}, // dash 4 x zoom 2
        {kFlagTunnel, 0, 3, false, "SelectPen solid 4 000000 geometric round"},
        {kFlagTunnel, 0, 1, true, "SelectPen solid 4 000000 geometric round"}, // not at the outline levels
        {0, 250, 3, true, "SelectPen solid 1 000000 geometric round"},         // docked: width 0 counts as 1
    };
    for (const Case& c : cases) {
        e->m_wFlags = c.flags;
        e->m_nVariant = c.variant;
        settings.detail = c.detail;
        settings.tunnelDashed = c.dashed;
        settings.tunnelOutlineInLayerColour = false;
        settings.tunnelIntensity = 10; // the tunnel keeps its layer colour
        doc->Layers().Fill(&PlanLayer::colour, 0);
        const auto pens = RecordPass(*view, false, 4, "SelectPen");
        EXPECT_GE(std::count(pens.begin(), pens.end(), c.pen), 1) << c.pen;
        if (std::string_view(c.pen).find("user") == std::string_view::npos) {
            EXPECT_EQ(CountContaining(pens, "SelectPen user"), 0u) << c.pen;
        }
    }
}

// Horizontal item numbers stay at angle 0; numbers along the piece turn with it but never read
// upside down.
TEST_F(PlanDrawingTest, ItemNumberAngleFollowsThePieceUnlessHorizontal) {
    CGleis* e = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, kFlagItemNumber);
    doc->m_nItemNumberMode = 3;
    auto view = MakeView(*doc);
    struct Case {
        float angle; // degrees
        int alignment;
        int escapement; // tenths of degrees
    };
    const Case cases[] = {
        {30.0f, 1, 300}, {30.0f, 0, 0}, {160.0f, 1, -200}, {-150.0f, 2, 300}, {100.0f, 1, 1000}};
    for (const Case& c : cases) {
        e->m_angle = c.angle / 57.2957795f;
        settings.itemNumberAlignment = c.alignment;
        Show(*view, 2.0f, 0.0f, 0.0f);
        const auto fonts = RecordPass(*view, false, 0, "SelectFont");
        const std::string face = " " + settings.itemNumberFace;
        bool found = false;
        for (const std::string& f : fonts) {
            int height = 0;
            int escapement = 0;
            if (f.ends_with(face) && std::sscanf(f.c_str(), "SelectFont %d %d", &height, &escapement) == 2 &&
                height < -2 && height != -100)
                found = found || std::abs(escapement - c.escapement) <= 1;
        }
        EXPECT_TRUE(found) << c.angle << " " << c.alignment;
    }
}

// The current element publishes its reshaping points: a freehand line gets a square at each point
// and a half-size one between each two, drawn inverted.
TEST_F(PlanDrawingTest, CurrentFreehandLineShowsItsPointHandles) {
    AddFreehandLineDefinition();
    CGleis* line = doc->AddElement(55001, 10.0f, 20.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 100.0f, 20.0f);
    const auto pass = [&] {
        platform::RecordingDevice dc;
        view->OnPrepareDC(dc);
        view->OnUpdate(4);
        view->DrawInto(dc);
        return dc.CallsStartingWith("Rectangle");
    };
    EXPECT_EQ(view->HandleCount(), 0);
    pass();
    EXPECT_EQ(view->HandleCount(), 0); // not current: no handles
    doc->SetCurrentPos(line);
    const auto rects = pass();
    ASSERT_EQ(view->HandleCount(), 2);
    EXPECT_FLOAT_EQ(view->HandlePoint(0).x, 110.0f);
    EXPECT_FLOAT_EQ(view->HandlePoint(1).x, 210.0f);
    EXPECT_FLOAT_EQ(view->HandlePoint(1).y, 20.0f);
    EXPECT_EQ(view->ExtraHandles(), 1);
    EXPECT_FLOAT_EQ(view->HandlePoint(2).x, 160.0f); // the midpoint
    // r = max(8, 3 x zoom 2) around the points (logical x 2 zoom), r / 2 around the midpoints.
    EXPECT_EQ(CountContaining(rects, "Rectangle 212,48,228,32"), 1u);
    EXPECT_EQ(CountContaining(rects, "Rectangle 316,44,324,36"), 1u);
}

TEST_F(PlanDrawingTest, ItemNumbersFollowZoomPrintingAndMode) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, kFlagItemNumber);
    const std::string number = "\"" + app->FindGleisDef(23188)->m_strDesignation + "\"";
    auto view = MakeView(*doc);
    struct Case {
        float zoom;
        bool printing;
        int mode;
        bool shown;
    };
    const Case cases[] = {{0.39f, false, 1, false}, {0.39f, true, 1, true},  {0.4f, false, 1, true},
                          {1.0f, false, 0, false},  {1.0f, false, 2, false}, {1.0f, false, 3, true}};
    for (const Case& c : cases) {
        doc->m_nItemNumberMode = c.mode;
        Show(*view, c.zoom, 94.0f, 0.0f);
        const auto texts = RecordPass(*view, c.printing, 0, "TextOut");
        EXPECT_EQ(CountContaining(texts, number) > 0, c.shown)
            << c.zoom << " " << c.printing << " " << c.mode;
    }
}

// The label face is measured (a font of height -100) by the first number of a pass that shows
// numbers, once per pass; a pass without numbers resolves no label face at all.
TEST_F(PlanDrawingTest, LabelFaceIsMeasuredOnlyByPassesWithNumbers) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, kFlagItemNumber);
    doc->AddElement(23188, 0.0f, 60.0f, 0.0f, 0, 3, kFlagItemNumber);
    auto view = MakeView(*doc);
    const std::string probe = "SelectFont -100 ";
    for (int mode : {0, 1, 0}) {
        doc->m_nItemNumberMode = mode;
        Show(*view, 1.0f, 94.0f, 30.0f);
        const auto fonts = RecordPass(*view, false, 0, "SelectFont");
        EXPECT_EQ(CountContaining(fonts, probe), mode == 0 ? 0u : 1u) << mode;
        const auto texts = RecordPass(*view, false, 0, "TextOut");
        EXPECT_EQ(texts.size(), mode == 0 ? 0u : 2u) << mode;
    }
}

TEST_F(PlanDrawingTest, ElementOnTheClipBorderIsDrawn) {
    CGleis* e = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 1.0f, 94.0f, 0.0f);
    RecordPass(*view, false, 0, "LineTo"); // records ends and bounds
    platform::Rect b;
    e->GetExtendedBounds(&b);
    b = b.Normalized();
    ASSERT_LT(b.left, b.right);
    for (int shift : {0, 1}) {
        const platform::Rect clip{b.right + shift, b.top, b.right + shift + 100, b.bottom};
        RecordPass(*view, false, 4, "LineTo", &clip);
        EXPECT_EQ(view->DrawnItemCount(), shift == 0 ? 1 : 0) << shift;
    }
}

TEST_F(PlanDrawingTest, OpenEndsAndIsolationsAreMarked) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* b = doc->AddElement(23188, 188.3f, 0.0f, 0.0f, 0, 3, 0);
    doc->RecalcAllEnds();
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 188.0f, 0.0f);
    const std::string openEndPen = "SelectPen solid 1 00FFFF"; // yellow
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SelectPen"), openEndPen), 4u);
    a->m_arrEndLinks[1] = b;
    b->m_arrEndLinks[0] = a;
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SelectPen"), openEndPen), 2u);
    // No marks on a printout.
    EXPECT_EQ(CountContaining(RecordPass(*view, true, 0, "SelectPen"), openEndPen), 0u);

    const std::string isolationPen = "SelectPen solid 4 FF0000"; // Strichdicke x zoom, blue
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SelectPen"), isolationPen), 0u);
    const std::size_t linesWithout = RecordPass(*view, false, 0, "LineTo").size();
    a->m_endAttr[1] = 1;
    EXPECT_GE(CountContaining(RecordPass(*view, false, 0, "SelectPen"), isolationPen), 1u);
    EXPECT_GT(RecordPass(*view, false, 0, "LineTo").size(), linesWithout); // the mark's strokes
    settings.showConnections = false;
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SelectPen"), isolationPen), 0u);
}

TEST_F(PlanDrawingTest, ElementsOutsideThePlanningSquareAreAskedAboutAfterTheEditNotByDrawing) {
    const std::string question =
        "Tracks/symbols out of range of planning area !\n\n Clic 'OK' to delete this "
        "tracks/symbols.\nClick 'Cancel' to undo last move.";
    for (int answer : {platform::IDOK, platform::IDCANCEL}) {
        doc->OnNewDocument();
        doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
        CGleis* moved = doc->AddElement(23188, 500.0f, 0.0f, 0.0f, 0, 3, 0);
        doc->RecalcAllEnds();
        doc->CheckPoint(UndoAction::AddTrack);
        auto view = MakeView(*doc);
        platform::MessageRecorder messages;
        messages.QueueAnswer(answer);
        // The far end sticks out of the 60 m square: the drop of the piece asks.
        doc->DropElementByMouse(moved, 29950.0f, 0.0f, 0.0f, false, false, {}, {});
        ASSERT_EQ(messages.Count(), 1u) << answer;
        EXPECT_EQ(messages.Last().text, question);
        EXPECT_EQ(messages.Last().flags & platform::MB_TYPEMASK, platform::MB_OKCANCEL);
        if (answer == platform::IDOK) {
            ASSERT_EQ(doc->GetElementCount(), 1);
            EXPECT_FLOAT_EQ(doc->Elements().front()->m_x, 0.0f);
            EXPECT_EQ(doc->GetUndoAction(), UndoAction::Scroll);
        } else {
            ASSERT_EQ(doc->GetElementCount(), 2);
            EXPECT_FLOAT_EQ(doc->Elements().back()->m_x, 500.0f);
            EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack); // the move left no step
        }
        // Drawing asks nothing.
        view->RenderToImage();
        EXPECT_EQ(messages.Count(), 1u);
    }

    // A plan opened with a piece outside asks once it is shown, not when it is drawn; Cancel
    // keeps the piece.
    const std::filesystem::path file = app.DataDir() / "outside.tra";
    doc->OnNewDocument();
    doc->AddElement(23188, 29950.0f, 0.0f, 0.0f, 0, 3, 0);
    {
        auto saver = MakeView(*doc);
        ASSERT_TRUE(doc->OnSaveDocument(file));
    }
    for (int answer : {platform::IDOK, platform::IDCANCEL}) {
        CTrackDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(file));
        auto view = MakeView(opened);
        platform::MessageRecorder messages;
        messages.QueueAnswer(answer);
        view->RenderToImage();
        EXPECT_EQ(messages.Count(), 0u);
        opened.CheckPlanningAreaAfterOpen();
        ASSERT_EQ(messages.Count(), 1u) << answer;
        EXPECT_EQ(messages.Last().text, question);
        EXPECT_EQ(opened.GetElementCount(), answer == platform::IDOK ? 0 : 1);
    }
    std::filesystem::remove(file);
}

TEST_F(PlanDrawingTest, HeightsAtEndsShowDisagreeingJointsInRed) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* b = doc->AddElement(23188, 188.3f, 0.0f, 0.0f, 0, 3, 0);
    a->m_arrEndLinks[1] = b;
    b->m_arrEndLinks[0] = a;
    a->m_nHeight1 = 12;
    b->m_nHeight0 = 12;
    b->m_nHeight1 = 30;
    doc->m_b3dHeights = true;
    doc->RecalcAllEnds();
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 188.0f, 0.0f);
    const auto texts = RecordPass(*view, false, 0, "TextOut");
    EXPECT_EQ(CountContaining(texts, "\"12\""), 2u);
    EXPECT_EQ(CountContaining(texts, "\"30\""), 1u);
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SetTextColor"), "0000FF"), 0u);
    // The figure stands on white, centred on the joint: the track does not show through there
    const QImage img = view->RenderToImage();
    // (white or the blue-green of the figure; the track and its joint stroke have no blue)
    for (float dy : {-6.0f, 0.0f, 6.0f})
        EXPECT_GT(qBlue(PixelAt(*view, img, 188.3f, dy)), 0) << dy;
    EXPECT_EQ(PixelAt(*view, img, 120.0f, 0.0f), QColor(0, 160, 0).rgb());
    b->m_nHeight0 = 14; // 2 mm apart at the joint
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "SetTextColor"), "0000FF"), 2u);
    settings.heightsMode = 1; // heights not shown
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "TextOut"), "\"14\""), 0u);
}

// A freehand line placed in height shows its height and rise at its position and in the status
// text; the rise is stored as such, or as an absolute height 10000 up.
TEST_F(PlanDrawingTest, FreehandLineInHeightShowsHeightAndRise) {
    AddFreehandLineDefinition();
    CGleis* line = doc->AddElement(55001, 10.0f, 20.0f, 0.0f, 0, 3, 0);
    doc->m_b3dHeights = true;
    auto view = MakeView(*doc);
    std::string status;
    view->SetStatusSink([&](const std::string& text) { status = text; });
    doc->SetCurrentPos(line);
    struct Case {
        uint16_t flags;
        int h0;
        int h1;
        const char* figure; // nullptr: none
        const char* detail;
    };
    const Case cases[] = {
        {0x0008, 40, 0, "\"40\"", "/h=40/"},
        {0x0008, 40, 12, "\"40 /+12\"", "/h=40+12/"},
        {0x0008, 40, 10030, "\"40 /-10\"", "/h=40-10/"},
        {0, 40, 12, nullptr, "Line/4-"},
    };
    doc->Layers()[3].name = "Scenery";
    for (const Case& c : cases) {
        line->m_wFlags = c.flags;
        line->m_nHeight0 = c.h0;
        line->m_nHeight1 = c.h1;
        Show(*view, 2.0f, 100.0f, 20.0f);
        const auto texts = RecordPass(*view, false, 4, "TextOut");
        if (c.figure)
            EXPECT_EQ(CountContaining(texts, c.figure), 1u) << c.figure;
        else
            EXPECT_EQ(CountContaining(texts, "\"40"), 0u);
        view->OnUpdate(4);
        view->RenderToImage();
        EXPECT_NE(status.find(c.detail), std::string::npos) << status;
    }
}

TEST_F(PlanDrawingTest, PrintedCoordinatesOnlyOnPrintoutsOfFlaggedPieces) {
    doc->AddElement(23188, 1234.4f, -567.6f, 0.0f, 0, 3, kFlagDeviceIds);
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    settings.printCoordinates = true;
    auto view = MakeView(*doc);
    Show(*view, 1.0f, 600.0f, -300.0f);
    EXPECT_EQ(CountContaining(RecordPass(*view, true, 0, "TextOut"), "\"1234\""), 1u);
    EXPECT_EQ(CountContaining(RecordPass(*view, true, 0, "TextOut"), "\"-568\""), 1u);
    EXPECT_EQ(CountContaining(RecordPass(*view, true, 0, "TextOut"), "\"0\""), 0u);
    EXPECT_EQ(CountContaining(RecordPass(*view, false, 0, "TextOut"), "\"1234\""), 0u);
    settings.printCoordinates = false;
    EXPECT_EQ(CountContaining(RecordPass(*view, true, 0, "TextOut"), "\"1234\""), 0u);
}

TEST_F(PlanDrawingTest, CurrentEndAndElementGiveTheStatusText) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* b = doc->AddElement(23188, 188.3f, 0.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    std::string status;
    view->SetStatusSink([&](const std::string& text) { status = text; });
    Show(*view, 1.0f, 188.0f, 0.0f);
    doc->RecalcAllEnds();

    const CVerbindPos* end = doc->FindEndPosition(b, 2);
    ASSERT_NE(end, nullptr);
    doc->Current().end = *end;
    doc->Current().endSet = true;
    view->OnUpdate(4);
    view->RenderToImage();
    EXPECT_EQ(status, "x=376.6, y=0.0/ 0.0\xB0/ h=0");
    // Tracking brings the current end to the middle of the window.
    ASSERT_TRUE(view->CanTrack());
    view->OnTracking();
    const DevicePoint mid = view->Mapping().PlanToDevice(376.6f, 0.0f);
    EXPECT_NEAR(mid.x, view->Mapping().ClientWidthPx() / 2, 1);
    EXPECT_NEAR(mid.y, view->Mapping().ClientHeightPx() / 2, 1);

    const CVerbindPos* joint = doc->FindEndPosition(a, 2);
    ASSERT_NE(joint, nullptr);
    a->m_arrEndLinks[1] = b;
    b->m_arrEndLinks[0] = a;
    doc->Current().end = *joint;
    view->OnUpdate(4);
    view->RenderToImage();
    EXPECT_EQ(status, "x=188.3, y=0.0/ 0.0\xB0 (180.0)/ h=0");

    doc->SetCurrentPos(a);
    const std::string name = app->FindGleisDef(23188)->m_strDesignation + "/";
    view->OnUpdate(4);
    view->RenderToImage();
    EXPECT_EQ(status.rfind(name, 0), 0u) << status;
    EXPECT_TRUE(status.ends_with("/Layer 4")) << status; // the name already holds " 4"
    doc->Layers()[3].name = "Station";
    view->OnUpdate(4);
    view->RenderToImage();
    EXPECT_TRUE(status.ends_with("/4-Station")) << status;
}

TEST_F(PlanDrawingTest, TheGridIsDrawnInFrontOfItsLayer) {
    doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    settings.gridOn = true;
    settings.gridStyle = 1;
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    for (int gridLayer : {0, 3, 50}) {
        settings.gridLayer = gridLayer;
        platform::RecordingDevice dc;
        view->OnPrepareDC(dc);
        view->OnUpdate(4);
        view->DrawInto(dc);
        const auto& calls = dc.Calls();
        const auto gridPen = std::find(calls.begin(), calls.end(), "SelectPen solid 0 808080");
        const auto trackPen = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.rfind("SelectPen solid 4 000000", 0) == 0; // the piece's line pen
        });
        ASSERT_NE(gridPen, calls.end()) << gridLayer;
        ASSERT_NE(trackPen, calls.end()) << gridLayer;
        EXPECT_EQ(gridPen < trackPen, gridLayer <= 3) << gridLayer;
    }
}

TEST_F(PlanDrawingTest, AdditionalInformationBoxShowsTheTextHead) {
    CGleis* e = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    e->SetText("Signal A\\shown as label");
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 0.0f);
    struct Case {
        bool docFlag;
        std::string text;
        std::size_t boxes;
    };
    const Case cases[] = {{true, "Signal A\\shown as label", 1},
                          {false, "Signal A\\tail", 0},
                          {true, "\\only a tail", 0},
                          {true, "Only a head", 1}};
    for (const Case& c : cases) {
        doc->m_bAdditionalInfo = c.docFlag;
        e->m_strText = c.text;
        const std::string head = c.text.substr(0, c.text.find('\\'));
        const auto texts = RecordPass(*view, false, 0, "TextOut");
        EXPECT_EQ(CountContaining(texts, "\"" + head + "\""), c.boxes) << c.text;
        // The tail is the piece's label while additional information is on.
        const std::size_t slash = c.text.find('\\');
        if (slash != std::string::npos) {
            EXPECT_EQ(CountContaining(texts, "\"" + c.text.substr(slash + 1) + "\""), c.docFlag ? 1u : 0u)
                << c.text;
        }
    }
    // The current element's box is kept for dragging, 20 mm from the label point.
    doc->m_bAdditionalInfo = true;
    e->m_strText = "Signal A";
    doc->SetCurrentPos(e);
    RecordPass(*view, false, 0, "TextOut");
    EXPECT_EQ(view->GetInfoBox().element, e);
    EXPECT_GT(view->GetInfoBox().width, 0.0f);
}

// Gauge class 15 has its own grid: a line every 100 mm, the horizontal ones 50 mm off the axis.
TEST(GridOfGaugeClass15, HundredMillimetreLinesWithShiftedRows) {
    ScopedTrackApp<CTrackDocApp> app;
    app->AddInstalledSystem(9, "none.trl", "Wide gauge", 15);
    app->m_nSystem = 0;
    ASSERT_EQ(app->GetGaugeClass(), 15);
    ViewSettings settings;
    settings.gridEvery = 10;
    settings.gridSizeIndex = 0;
    settings.gridStyle = 1;
    CTrackView view(nullptr);
    view.SetSettings(&settings);
    view.Mapping().SetPixelsPerUnit(96.0 / 254.0);
    view.Mapping().SetClientSize(800, 600);
    view.Mapping().SetScreenZoom(1.0f);
    view.Mapping().SetScrollSizes();
    view.Mapping().CenterOn(0.0f, 0.0f, true);
    platform::RecordingDevice dc;
    view.OnPrepareDC(dc);
    view.DrawGrid(dc);
    int vertical = 0;
    int horizontal = 0;
    for (const std::string& m : dc.CallsStartingWith("MoveTo")) {
        int x = 0;
        int y = 0;
        ASSERT_EQ(std::sscanf(m.c_str(), "MoveTo %d,%d", &x, &y), 2);
        if (x % 100 == 0 && (y % 100 != 50 && y % 100 != -50)) {
            ++vertical;
        } else {
            EXPECT_TRUE(y % 100 == 50 || y % 100 == -50) << m;
            ++horizontal;
        }
    }
    EXPECT_GE(vertical, 20); // 2117 logical units across
    EXPECT_GE(horizontal, 15);
    EXPECT_TRUE(dc.CallsStartingWith("Rectangle").empty()); // every step is a line: no points
}

// The shipped example plan opens through the document's reader and is drawn: the middle of every
// straight is track, the inside of the oval and the margin are background.
TEST(ExamplePlanDrawing, ShippedExampleIsDrawnAtFitToWindow) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brambel-view-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dataDir = pattern;
    {
        platform::MessageRecorder messages;
        CTrackDocApp app(BRAMBEL_DATA_DIR, dataDir);
        ASSERT_TRUE(LoadExampleLibrary(app));
        CTrackDoc doc;
        ASSERT_TRUE(
            doc.OnOpenDocument(std::filesystem::path(BRAMBEL_DATA_DIR) / "examples" / "beispiel.tra"));
        ViewSettings settings;
        settings.gridOn = false;
        CTrackView view(&doc);
        view.SetSettings(&settings);
        view.resize(800, 600);
        view.Mapping().SetPixelsPerUnit(96.0 / 254.0);
        view.OnInitialUpdate();
        view.RenderToImage(); // records the ends and the extents
        doc.RecalcExtents();
        view.OnZoomFullscreen();
        view.RenderToImage();
        EXPECT_EQ(view.DrawnItemCount(), doc.GetElementCount());
        // What the window shows, grabbed from the painted widget and read back from a PNG file.
        view.show();
        const std::filesystem::path png = dataDir / "plan.png";
        ASSERT_TRUE(view.viewport()->grab().save(QString::fromStdString(png.string()), "PNG"));
        const QImage img(QString::fromStdString(png.string()));
        ASSERT_EQ(img.size(), QSize(view.Mapping().ClientWidthPx(), view.Mapping().ClientHeightPx()));
        EXPECT_EQ(messages.Count(), 0u);

        float sx = 0.0f;
        float sy = 0.0f;
        int n = 0;
        int straights = 0;
        for (const auto& e : doc.Elements()) {
            const CVerbindPos* a = doc.FindEndPosition(e.get(), 1);
            ASSERT_NE(a, nullptr) << e->m_nKey;
            const CVerbindPos* b = doc.FindEndPosition(e.get(), 2);
            sx += a->m_x;
            sy += a->m_y;
            ++n;
            const CGleisDef* def = app.FindGleisDef(e->m_nKey);
            if (b == nullptr || def->GetStateCount() != 2 || def->m_strKind != "G")
                continue;
            // A third of the way along, away from the anchor square in the middle.
            const DevicePoint p = view.Mapping().PlanToDevice(a->m_x + (b->m_x - a->m_x) / 3.0f,
                                                              a->m_y + (b->m_y - a->m_y) / 3.0f);
            EXPECT_NE(img.pixel(p.x, p.y), 0xFFFFFFFFu) << e->m_nKey << " at " << p.x << "," << p.y;
            ++straights;
        }
        EXPECT_GE(straights, 4);
        const DevicePoint centre = view.Mapping().PlanToDevice(sx / n, sy / n);
        EXPECT_EQ(img.pixel(centre.x, centre.y), 0xFFFFFFFFu);
        EXPECT_EQ(img.pixel(3, 3), 0xFFFFFFFFu);
    }
    std::filesystem::remove_all(dataDir);
}

} // namespace

TEST_F(PlanDrawingTest, AutomaticTrackingFollowsTheCurrentEndAfterAnUpdateNotADrawing) {
    CGleis* a = doc->AddElement(23188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->RecalcAllEnds();
    auto view = MakeView(*doc);
    Show(*view, 1.0f, 188.3f, 0.0f);
    doc->m_bAutoTracking = true;
    doc->SetCurrentEnd(doc->FindEndPosition(a, 2));
    const DevicePoint middle = view->Mapping().GetDeviceScrollPosition();
    doc->UpdateAllViews(1);
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition(), middle); // in the middle: it stays
    // The window moved on so that the end lies in its left sixth.
    const float width = view->ClientToPlan(view->Mapping().ClientWidthPx(), 0).x - view->ClientToPlan(0, 0).x;
    view->CenterOn(188.3f + 0.4f * width, 0.0f, true);
    const DevicePoint away = view->Mapping().GetDeviceScrollPosition();
    view->RenderToImage();
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition(), away); // a drawing scrolls nothing
    doc->UpdateAllViews(1);
    const DevicePoint end = view->Mapping().PlanToDevice(188.3f, 0.0f);
    EXPECT_NEAR(end.x, view->Mapping().ClientWidthPx() / 2, 1);
    EXPECT_NEAR(end.y, view->Mapping().ClientHeightPx() / 2, 1);
    // Without tracking an update leaves the window where it is.
    doc->m_bAutoTracking = false;
    view->CenterOn(188.3f + 0.4f * width, 0.0f, true);
    doc->UpdateAllViews(1);
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition(), away);
}
