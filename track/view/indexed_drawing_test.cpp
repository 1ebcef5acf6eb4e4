// A part of the plan drawn from the element index looks exactly like the same part drawn by
// testing every element: at several zooms and places, and after every kind of change of the
// plan, including changes that only ask for a repaint.

#include "platform/gdi/qt_test_environment.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"
#include "track/view/shipped_library_fixture.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class IndexedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadShippedCTrackLibrary(app));
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        settings.gridOn = false;
        // Rows of straights, curves and signs on three layers; some labelled, so that the label
        // margins of the extended bounds count.
        const uint16_t keys[] = {23188, 32130, 2};
        for (int i = 0; i < 240; ++i) {
            const float x = static_cast<float>(i % 16) * 230.0f - 1800.0f;
            const float y = static_cast<float>(i / 16) * 150.0f - 1100.0f;
            CGleis* e = doc->AddElement(keys[i % 3], x, y, static_cast<float>(i % 7) * 0.4f, 0, i % 3, 0);
            ASSERT_NE(e, nullptr);
            if (i % 5 == 0)
                e->SetText("Label " + std::to_string(i));
        }
        // A piece whose definition the library does not hold (yet): it draws nothing.
        ASSERT_NE(doc->AddElement(kLateKey, -40.0f, 10.0f, 0.0f, 0, 1, 0), nullptr);
        doc->m_nItemNumberMode = 1;
        doc->RecalcAllEnds();
        doc->RecalcExtents();
        indexed = MakeView(true);
        scanned = MakeView(false);
    }

    std::unique_ptr<CTrackView> MakeView(bool useIndex) {
        auto v = std::make_unique<CTrackView>(doc.get());
        v->SetSettings(&settings);
        v->Painter().SetUseIndex(useIndex);
        v->resize(320, 240);
        v->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        v->OnInitialUpdate();
        return v;
    }

    // The two views agree everywhere; returns how many places the index drew from a part of
    // the plan.
    int ExpectSamePictures() {
        struct Place {
            float zoom, x, y;
        };
        const Place places[] = {{0.3f, 0, 0},       {1.0f, 0, 0},      {1.0f, -1700, -1000}, {2.5f, 600, 400},
                                {2.5f, 1700, 1000}, {6.0f, -230, 150}, {6.0f, 3000, 3000},   {0.12f, 0, 0}};
        int partial = 0;
        for (const Place& p : places) {
            SCOPED_TRACE(testing::Message() << "zoom " << p.zoom << " at " << p.x << "," << p.y);
            // The first drawing after a change measures what has no bounds yet; the second view
            // then finds them measured: the index is asked twice, before and after.
            const QImage first = RenderViewAt(*indexed, p.zoom, p.x, p.y);
            const QImage b = RenderViewAt(*scanned, p.zoom, p.x, p.y);
            const QImage a = RenderViewAt(*indexed, p.zoom, p.x, p.y);
            EXPECT_EQ(indexed->DrawnItemCount(), scanned->DrawnItemCount());
            EXPECT_TRUE(first == b);
            EXPECT_TRUE(a == b);
            EXPECT_EQ(scanned->Painter().IndexCandidates(), -1);
            const int offered = indexed->Painter().IndexCandidates();
            EXPECT_GE(offered, indexed->DrawnItemCount());
            partial += offered >= 0 && offered < doc->GetElementCount();
        }
        return partial;
    }

    static constexpr uint16_t kLateKey = 55002;
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> indexed;
    std::unique_ptr<CTrackView> scanned;
};

TEST_F(IndexedDrawingTest, PartsOfThePlanLookAsWhenEveryElementIsTested) {
    EXPECT_GE(ExpectSamePictures(), 4);
}

TEST_F(IndexedDrawingTest, ChangesOfThePlanAreFollowedEvenUnderARepaint) {
    ExpectSamePictures();
    auto element = [this](int n) {
        auto it = doc->Elements().begin();
        std::advance(it, n);
        return it->get();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"added", [&] { doc->AddElement(32130, 620.0f, 380.0f, 1.0f, 0, 1, 0); }},
        {"moved",
         [&] {
             CGleis* e = element(40);
             e->m_x = 1650.0f;
             e->m_y = 990.0f;
             e->m_rcBounds = platform::Rect{}; // measured again when drawn, as moves leave it
         }},
        {"turned",
         [&] {
             doc->SetCurrentPos(element(41));
             doc->RotateCurrentElement();
             doc->SetCurrentPos(nullptr);
         }},
        {"label grown", [&] { element(42)->SetText("A much longer label than before"); }},
        {"removed", [&] { doc->RemoveElement(element(43)); }},
        {"to the back", [&] { doc->MoveElementInZOrder(element(100), false); }},
        {"undone", [&] { doc->Undo(); }},
        {"definition added",
         [&] {
             auto def = std::make_unique<CGleisDef>();
             def->m_nKey = kLateKey;
             def->m_strDesignation = "Line";
             def->m_strKind = "A";
             def->m_strDescription = "L100,Tp+,60,";
             app->GetGleisList().Add(std::move(def));
             app->RebuildSymbolMaps();
         }},
        {"loaded",
         [&] {
             const std::filesystem::path file = app.ProgramDir() / "indexed.tra";
             ASSERT_TRUE(doc->OnSaveDocument(file));
             ASSERT_TRUE(doc->OnOpenDocument(file));
             std::filesystem::remove(file);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        ExpectSamePictures();
    }
}

// The elements per layer that a drawing counts (the layer menu and the plan file show them)
// cover the whole plan, also when the index offers only a part and only an element's layer
// changed, which files nothing anew.
TEST_F(IndexedDrawingTest, LayerCountsFollowALayerChangeUnderARepaint) {
    auto expectCounts = [this] {
        std::array<int, CTrackDoc::kLayers> counts{};
        for (const auto& e : doc->Elements())
            ++counts[static_cast<std::size_t>(e->m_nLayer)];
        EXPECT_TRUE(doc->Layers().Column(&PlanLayer::count) == counts);
    };
    RenderViewAt(*indexed, 6.0f, -230, 150);
    RenderViewAt(*indexed, 6.0f, -230, 150);
    ASSERT_GE(indexed->Painter().IndexCandidates(), 0);
    ASSERT_LT(indexed->Painter().IndexCandidates(), doc->GetElementCount());
    expectCounts();
    doc->Elements().back()->m_nLayer = 5;
    doc->Elements().front()->m_nLayer = 7;
    RenderViewAt(*indexed, 6.0f, -230, 150);
    EXPECT_LT(indexed->Painter().IndexCandidates(), doc->GetElementCount());
    expectCounts();
}

} // namespace
