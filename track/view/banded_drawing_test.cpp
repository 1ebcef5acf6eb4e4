// The plan's picture drawn in bands on several threads is the picture drawn straight into it,
// bit for bit: at several zooms and places, with the grid, the track bed and labels.

#include "platform/gdi/deferred_device.h"
#include "platform/gdi/qt_test_environment.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"
#include "track/view/shipped_library_fixture.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class BandedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadShippedCTrackLibrary(app));
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        // Straights and curves at many angles on four layers, rows close enough that pieces
        // cross the borders of the bands wherever they lie.
        const uint16_t keys[] = {23188, 32130, 23188, 32130};
        for (int i = 0; i < 900; ++i) {
            const float x = static_cast<float>(i % 30) * 190.0f - 2800.0f;
            const float y = static_cast<float>(i / 30) * 95.0f - 1400.0f;
            ASSERT_NE(doc->AddElement(keys[i % 4], x, y, static_cast<float>(i % 11) * 0.57f, 0, i % 4, 0),
                      nullptr);
        }
        doc->RecalcAllEnds();
        doc->RecalcExtents();
        direct = MakeView(-1);
    }

    std::unique_ptr<CTrackView> MakeView(int threads) {
        auto v = std::make_unique<CTrackView>(doc.get());
        v->SetSettings(&settings);
        v->SetDrawingThreads(threads);
        v->resize(400, 300);
        v->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        v->OnInitialUpdate();
        return v;
    }

    QImage Render(CTrackView& v, float zoom, float x, float y) {
        // The sleepers' spacing runs on from piece to piece and from one picture into the next:
        // each picture starts afresh, so that the two views draw from the same state.
        app->m_interpreterState.sleeperPhase = -1.0f;
        return RenderViewAt(v, zoom, x, y);
    }

    // Every place looks the same in the banded views as in the direct one; returns how many
    // pictures were drawn in as many bands as asked for.
    int ExpectSamePictures() {
        struct Place {
            float zoom, x, y;
        };
        const Place places[] = {{0.08f, 0, 0},   {0.15f, 0, 0},     {0.15f, -900, 700}, {0.4f, 300, -200},
                                {1.0f, -40, 30}, {2.5f, 1200, 600}, {0.06f, 5000, 0}};
        int banded = 0;
        for (int threads : {0, 1, 3, 8}) {
            const std::unique_ptr<CTrackView> view = MakeView(threads);
            for (const Place& p : places) {
                SCOPED_TRACE(testing::Message()
                             << threads << " threads, zoom " << p.zoom << " at " << p.x << "," << p.y);
                const QImage expected = Render(*direct, p.zoom, p.x, p.y);
                EXPECT_EQ(direct->DrawingBands(), 0);
                EXPECT_TRUE(Render(*view, p.zoom, p.x, p.y) == expected);
                // Chosen by the machine, a view with one processor draws straight in.
                EXPECT_GE(view->DrawingBands(),
                          threads == 0 && platform::DeferredDevice::MachineBands() < 2 ? 0 : 1);
                banded += threads > 1 && view->DrawingBands() == threads;
            }
        }
        return banded;
    }

    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> direct;
};

TEST_F(BandedDrawingTest, BandsGiveThePictureOfTheDirectDrawing) {
    EXPECT_GE(ExpectSamePictures(), 6);
}

TEST_F(BandedDrawingTest, OtherDetailsTrackBedAndLabelsToo) {
    struct Variant {
        const char* name;
        int detail, trackBed, numbers;
        bool signs; // with text
    };
    const Variant variants[] = {{"outline", 0, 0, 0, false},
                                {"filled with bed", 4, 2, 0, false},
                                {"bed lines", 2, 1, 0, false},
                                {"numbered, with signs", 3, 0, 1, true}};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        settings.detail = v.detail;
        settings.trackBed = v.trackBed;
        doc->m_nItemNumberMode = v.numbers;
        if (v.signs) {
            for (int i = 0; i < 40; ++i)
                ASSERT_NE(doc->AddElement(2, static_cast<float>(i % 8) * 700.0f - 2800.0f,
                                          static_cast<float>(i / 8) * 500.0f - 1300.0f, 0.3f * i, 0, 1, 0),
                          nullptr);
            doc->RecalcExtents();
        }
        ExpectSamePictures();
    }
}

TEST_F(BandedDrawingTest, OneProcessorToRunOnDrawsStraightIn) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
    int first = 0;
    while (!CPU_ISSET(first, &saved))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
    const std::unique_ptr<CTrackView> view = MakeView(0);
    const QImage expected = Render(*direct, 0.15f, 0, 0);
    const QImage drawn = Render(*view, 0.15f, 0, 0);
    const int bands = view->DrawingBands();
    ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
    EXPECT_EQ(bands, 0);
    EXPECT_TRUE(drawn == expected);
}

} // namespace
