#include "platform/gdi/recording_device.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char arg0[] = "plan_drawing_test";
        static char* argv[] = {arg0, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};
const auto* const kQtEnv = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr platform::ColorRef kLayerColour = platform::Rgb(0, 160, 0);
constexpr QRgb kWhite = 0xFFFFFFFF;

// An application with the shipped 2-rail H0 library and a view of a fixed size over a plan.
class PlanDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"trix_h0c.trl", "general.trl", "basispl.trl"})
            std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name,
                                       app.ProgramDir() / name);
        app->AddInstalledSystem(1, "trix_h0c.trl", "C-track", 0);
        app->m_nSystem = 0;
        ASSERT_TRUE(app->LoadTrackLibrary());
        ASSERT_NE(app->FindGleisDef(32188), nullptr);
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        doc->m_layerColour.fill(kLayerColour);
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

    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    ViewSettings settings;
};

TEST_F(PlanDrawingTest, StraightIsDrawnInItsLayerColourOnWhite) {
    doc->AddElement(32188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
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

TEST_F(PlanDrawingTest, SavedPlanOpensAndDraws) {
    doc->AddElement(32188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->AddElement(32188, 0.0f, 300.0f, 1.5707964f, 0, 4, 0); // upright, x 0, y 300..488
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
    // The drawing recorded the ends of both pieces.
    EXPECT_NE(loaded.FindEndPosition(loaded.Elements().front().get(), 1), nullptr);
    EXPECT_NE(loaded.FindEndPosition(loaded.Elements().back().get(), 2), nullptr);
}

TEST_F(PlanDrawingTest, HiddenLayerAndClippedElementsAreNotDrawnButKeepTheirEnds) {
    CGleis* hidden = doc->AddElement(32188, 0.0f, 0.0f, 0.0f, 0, 5, 0);
    CGleis* far = doc->AddElement(32188, 5000.0f, 5000.0f, 0.0f, 0, 3, 0);
    doc->m_layerVisibility[5] = 0;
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
    CGleis* a = doc->AddElement(32188, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc->AddElement(32188, 0.0f, 100.0f, 0.0f, 0, 3, 0);
    auto view = MakeView(*doc);
    Show(*view, 2.0f, 94.0f, 50.0f);
    const std::string selectionPen = "SelectPen solid 4 0000FF"; // Strichdicke 2 x zoom 2, red
    auto pensOfPass = [&](bool marked, int slot) {
        a->m_bMarked = marked;
        platform::RecordingDevice dc;
        view->OnPrepareDC(dc);
        view->Mapping().m_zoomSlot = slot;
        view->OnUpdate(4);
        view->OnDrawForTest(dc);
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

} // namespace
