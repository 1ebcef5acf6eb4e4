// The symbol bar in a started planner over the shipped 2-rail library: the list, the search
// field, the drawn cells and inserting into the plan.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/base/test_folder.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/new_origin_dlg.h"
#include "track/dialogs/preview3d_panel.h"
#include "track/dialogs/property_pages.h"
#include "track/document/track_doc.h"
#include "track/document/turnout_accessories.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/symbol_grid.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kStraight = 24188;
constexpr uint16_t kCurve = 24130;
constexpr uint16_t kAccessory = 55555 - 100; // an own-range number is avoided: plain accessory key

class GleisBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"program", "data", "lock", "docs"})
            fs::create_directories(root.Path() / sub);
        for (const char* f : {"mae_h024.trl", "general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"})
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / f, root.Path() / "program" / f);
        TrackAppFolders folders{root.Path() / "program", root.Path() / "data", root.Path() / "lock",
                                root.Path() / "docs"};
        app = std::make_unique<CTrackApp>(folders, std::vector<std::string>{});
        app->m_bShowMainWindow = false;
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(app->m_pSymbolBar, nullptr);
        doc = app->Documents().front().get();
        app->m_pActiveDoc = doc;
        bar().resize(200, 600);
        bar().Grid().resize(190, 420);
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }
    CGleisBar& bar() { return *app->m_pSymbolBar; }
    // Shows the definition's type and selects it; false when the bar does not list it.
    bool Select(uint16_t key) {
        CGleisDef* def = app->FindGleisDef(key);
        if (!def)
            return false;
        bar().ShowDefinition(def);
        return bar().GetSelectedGleisDef() == def;
    }
    // A straight with an accessory record for a lamp, as a turnout has them.
    static constexpr uint16_t kLamp = 54901, kTurnoutKey = 54902; // below the own numbers: no private copies
    const CGleisDef* AddTurnoutWithLamp() {
        const CGleisDef* straight = app->FindGleisDef(kStraight);
        EXPECT_NE(straight, nullptr);
        CGleisList& list = app->GetGleisList();
        auto lamp = std::make_unique<CGleisDef>(kLamp, "Lampe", "L", "", "S", 1.0f, 0.0f, 0.0f, "Lamp\r\n",
                                                "T0,5,T90,5,", 0, 0, 0, 0, -1);
        list.InsertAt(GetKey999Index(list), std::move(lamp));
        auto turnout = std::make_unique<CGleisDef>(
            kTurnoutKey, straight->m_strDesignation, "WL", "", straight->m_strKind, straight->m_fFirstNumber,
            straight->m_fLength, 0.0f, "Straight with lamp\r\n",
            straight->m_strDescription + "~" + std::to_string(kLamp) + ",0,0,8,180,10,90,~\n",
            straight->GetStateCount(), 0, 0, 0, -1);
        const CGleisDef* def = list.InsertAt(GetKey999Index(list), std::move(turnout));
        app->RebuildSymbolMaps();
        bar().UpdateSymbolList(true);
        return def;
    }
    std::vector<uint16_t> ShownKeys() {
        std::vector<uint16_t> keys;
        for (uint16_t i : bar().ShownList())
            keys.push_back(app->GetGleisList().GetAt(i)->m_nKey);
        return keys;
    }

    platform::TestFolder root;
    platform::MessageRecorder messages;
    std::unique_ptr<CTrackApp> app;
    CTrackDoc* doc = nullptr;
};

TEST_F(GleisBarTest, TypesListTheirPiecesAndTheSystemComboOffersOtherGauges) {
    bar().OnBarCommand(kTypeStraight);
    std::vector<uint16_t> keys = ShownKeys();
    ASSERT_FALSE(keys.empty());
    for (uint16_t key : keys)
        EXPECT_EQ(app->FindGleisDef(key)->m_strKind, "G") << key;
    EXPECT_NE(std::find(keys.begin(), keys.end(), kStraight), keys.end());
    bar().OnBarCommand(kTypeCurve);
    for (uint16_t key : ShownKeys())
        EXPECT_EQ(app->FindGleisDef(key)->m_strKind, "B") << key;
    EXPECT_EQ(bar().CurrentType(), kTypeCurve);
    // The current system, then "all/other gauges...".
    ASSERT_GE(bar().SystemCombo().count(), 2);
    EXPECT_EQ(bar().SystemCombo().itemText(bar().SystemCombo().count() - 1), "all/other gauges...");
    EXPECT_EQ(bar().SystemCombo().currentData().toInt(), app->m_nSystem);

    // General symbols: the categories of the library plus the extra last one.
    bar().OnBarCommand(kTypeGeneral);
    EXPECT_TRUE(bar().CategoryCombo().isVisible() || bar().CategoryCombo().count() > 0);
    EXPECT_EQ(bar().CategoryCombo().itemText(bar().CategoryCombo().count() - 1),
              "Layout bench work RuvozEdav");
    bar().OnBarCommand(kTypeElectrical);
    EXPECT_EQ(bar().CategoryCombo().count(), 24);
    EXPECT_EQ(bar().CategoryCombo().itemText(1), "M\u00e4rklin/ Trix signals H0");
}

TEST_F(GleisBarTest, TypedSearchTextFindsByNumberAndByTitle) {
    QLineEdit& search = bar().SearchEdit();
    QTest::keyClicks(&search, "2418");
    std::vector<uint16_t> keys = ShownKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), kStraight), keys.end());
    EXPECT_EQ(bar().CategoryCombo().itemText(0), "Search results");
    EXPECT_FALSE(bar().CategoryCombo().isEnabled());
    EXPECT_EQ(bar().Grid().GetSelection(), 0); // the first match is selected

    // A title with a cp1252 letter, typed as the user types it.
    CGleisDef* straight = app->FindGleisDef(kStraight);
    straight->m_strText = "Gerade f\xFCr Bahnh\xF6"
                          "fe\r\n";
    search.clear();
    QTest::keyClicks(&search, QString::fromUtf8("BAHNHÖ"));
    EXPECT_EQ(ShownKeys(), (std::vector<uint16_t>{kStraight}));

    // Enter in the search field inserts the match and leaves the search for its type.
    QTest::keyClick(&search, Qt::Key_Return);
    EXPECT_EQ(doc->GetElementCount(), 1);
    EXPECT_TRUE(search.text().isEmpty());
    EXPECT_EQ(bar().CurrentType(), kTypeStraight);
    EXPECT_EQ(bar().GetSelectedGleisDef(), straight);
}

// The own-symbol file combo lists the ".tre" files the symbol folder holds when it is filled.
TEST_F(GleisBarTest, OwnSymbolFileComboRescansTheFolder) {
    ASSERT_FALSE(app->m_strSymbolDir.empty());
    const fs::path added = fs::path(app->m_strSymbolDir) / "weiche.tre";
    ASSERT_TRUE(fs::path(app->m_strSymbolDir).string().starts_with(root.Path().string()));
    bar().OnBarCommand(kTypeOwn);
    EXPECT_EQ(bar().CategoryCombo().findText("Weiche"), -1);
    { std::ofstream(added) << ""; }
    bar().OnBarCommand(kTypeStraight);
    bar().OnBarCommand(kTypeOwn);
    EXPECT_GE(bar().CategoryCombo().findText("Weiche"), 0);
    fs::remove(added);
    bar().OnBarCommand(kTypeStraight);
    bar().OnBarCommand(kTypeOwn);
    EXPECT_EQ(bar().CategoryCombo().findText("Weiche"), -1);
}

TEST_F(GleisBarTest, ColumnsAndSizeButtonsStayInTheirRanges) {
    for (int i = 0; i < 8; ++i)
        bar().OnBarCommand(738);
    EXPECT_EQ(bar().Settings().Spalten, 5);
    for (int i = 0; i < 8; ++i)
        bar().OnBarCommand(737);
    EXPECT_EQ(bar().Settings().Spalten, 0);
    // List mode: rows of text, the selected one a full cell.
    EXPECT_EQ(bar().Grid().Layout().GetColumns(), 1);
    EXPECT_LT(bar().Grid().Layout().GetRowHeight(), bar().Grid().Layout().GetSelectedRowHeight());
    bar().OnBarCommand(743);
    EXPECT_EQ(bar().Settings().ModusSize, 1);

    // The keys travel through "Gleisbar".
    bar().SaveBarSettings();
    EXPECT_EQ(app->Profile().GetInt("Gleisbar", "Spalten", -1), 0);
    EXPECT_EQ(app->Profile().GetInt("Gleisbar", "ModusSize", -1), 1);
}

// The bounds of the grey symbol pen's pixels (smoothed edges included) in an area.
QRect GreyPixels(const QImage& picture, const QRect& area, int* count) {
    int left = area.right(), right = area.left(), top = area.bottom(), bottom = area.top();
    *count = 0;
    for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() < 200) {
                ++*count;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The picture of the grid: each cell shows its own definition's shape, pieces to scale, so a
// blank cell or a cell drawn with another definition fails.
TEST_F(GleisBarTest, CellsShowTheirOwnSymbol) {
    bar().OnBarCommand(kTypeStraight);
    bar().OnBarCommand(737); // one column of large cells
    CSymbolGrid& grid = bar().Grid();
    grid.SetSelection(-1);
    ASSERT_EQ(bar().Settings().ModusSize, 2); // pieces with ends to scale
    QImage picture = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int shown = std::min<int>(int(bar().ShownList().size()), 6);
    ASSERT_GE(shown, 6);
    for (int i = 0; i < shown; ++i) {
        if (grid.GetCellRect(i).bottom() >= picture.height()) {
            grid.ScrollToTop(i);
            picture = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        const QRect cell = grid.GetCellRect(i);
        ASSERT_LT(cell.bottom(), picture.height());
        const QRect image(cell.left(), cell.top() + 13, cell.width() - 1, bar().ImageHeight());
        int grey = 0;
        const QRect drawn = GreyPixels(picture, image, &grey);
        ASSERT_GT(grey, 10) << "cell " << i << " shows no symbol";
        const CGleisDef* def = app->GetGleisList().GetAt(bar().ShownList()[std::size_t(i)]);
        // Drawn centred, as long as the piece at the cell's scale (or cut at the cell's edges).
        const float scale =
            float(cell.width()) * def->m_fFirstNumber * 0.0011f * float(app->m_settings.GroesseSymbole);
        const float expected = std::min(def->m_fLength * scale, float(image.width()));
        EXPECT_NEAR(drawn.width(), expected, 4.0) << "cell " << i << " of " << def->m_nKey;
        EXPECT_LT(drawn.height(), drawn.width() / 2) << "cell " << i;
        EXPECT_NEAR(drawn.center().x(), image.center().x(), 3.0) << "cell " << i;
    }
    // A curve bends: its cell is markedly higher than a straight's.
    bar().OnBarCommand(kTypeCurve);
    grid.SetSelection(-1);
    const QImage curves = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = grid.GetCellRect(0);
    int grey = 0;
    const QRect drawn =
        GreyPixels(curves, QRect(cell.left(), cell.top() + 13, cell.width() - 1, bar().ImageHeight()), &grey);
    EXPECT_GT(grey, 10);
    EXPECT_GT(drawn.height(), bar().ImageHeight() / 6);
}

TEST_F(GleisBarTest, ScrollingAPageRedrawsOnlyTheVisibleCells) {
    bar().OnBarCommand(kTypeStraight);
    CSymbolGrid& grid = bar().Grid();
    grid.grab();
    const auto [first, last] = grid.Layout().VisibleItems();
    EXPECT_LE(grid.CellsDrawnLastPaint(), last - first + 1);
}

// Three pieces through the bar's insert path into the empty plan: joined end to end, one undo
// step each, and so in the saved file.
TEST_F(GleisBarTest, ThreePiecesInsertedBySymbolBarAreInTheSavedPlan) {
    ASSERT_EQ(doc->GetElementCount(), 0);
    const size_t undoBefore = doc->UndoCount();
    ASSERT_TRUE(Select(kStraight));
    bar().InsertSelected(false);
    bar().InsertSelected(false);
    ASSERT_TRUE(Select(kCurve));
    bar().InsertSelected(false);
    ASSERT_EQ(doc->GetElementCount(), 3);
    EXPECT_EQ(doc->UndoCount(), undoBefore + 3);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack);

    const fs::path plan = root.Path() / "three.tra";
    ASSERT_TRUE(doc->DoSave(plan));
    CTrackDoc read;
    ASSERT_TRUE(read.OnOpenDocument(plan));
    std::vector<CGleis*> elements;
    for (const auto& e : read.Elements())
        elements.push_back(e.get());
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->m_nKey, kStraight);
    EXPECT_EQ(elements[1]->m_nKey, kStraight);
    EXPECT_EQ(elements[2]->m_nKey, kCurve);
    // Each joined to the next.
    EXPECT_GE(elements[1]->GetEndIndexTo(elements[0]), 0);
    EXPECT_GE(elements[2]->GetEndIndexTo(elements[1]), 0);
    EXPECT_EQ(elements[2]->GetEndIndexTo(elements[0]), -1);
    // The second straight continues the first along x by its length.
    EXPECT_NEAR(std::hypot(elements[1]->m_x - elements[0]->m_x, elements[1]->m_y - elements[0]->m_y), 188.3,
                0.5);

    // The cells compare the stock with the plan: two straights used, two in stock leave none.
    EXPECT_EQ(app->FindGleisDef(kStraight)->m_nUsageCount, 2);

    // One undo takes the last piece back.
    doc->Undo();
    EXPECT_EQ(doc->GetElementCount(), 2);
}

TEST_F(GleisBarTest, InsertRules) {
    // Nothing selected or no plan: a beep, nothing changes.
    bar().OnBarCommand(kTypeStraight);
    bar().Grid().SetSelection(-1);
    EXPECT_EQ(doc->BeepCount(), 0);
    bar().InsertSelected(false);
    EXPECT_EQ(doc->GetElementCount(), 0);

    // An accessory needs a current end or element.
    CGleisList& list = app->GetGleisList();
    auto acc = std::make_unique<CGleisDef>();
    acc->m_nKey = kAccessory;
    acc->m_strKind = "A";
    acc->m_strText = "Signal\r\n";
    acc->m_strDescription = "L10,#";
    const CGleisDef* accessory = list.InsertAt(GetKey999Index(list), std::move(acc));
    app->RebuildSymbolMaps();
    EXPECT_EQ(doc->InsertDefinition(*accessory), CTrackDoc::InsertOutcome::Refused);
    EXPECT_EQ(doc->BeepCount(), 1);
    EXPECT_EQ(doc->GetElementCount(), 0);

    // A curve takes the plan's current direction as its variant.
    doc->m_bCurveDirection = true;
    ASSERT_EQ(doc->InsertDefinition(*app->FindGleisDef(kCurve)), CTrackDoc::InsertOutcome::Inserted);
    EXPECT_EQ(doc->Elements().back()->m_nVariant, 1);

    // With accessories hidden the question comes first; Cancel stops, OK shows them and inserts.
    doc->m_wDisplayFilter &= ~0x40;
    messages.QueueAnswer(platform::IDCANCEL);
    EXPECT_EQ(doc->InsertDefinition(*accessory), CTrackDoc::InsertOutcome::Cancelled);
    EXPECT_EQ(doc->GetElementCount(), 1);
    messages.QueueAnswer(platform::IDOK);
    const size_t undo = doc->UndoCount();
    EXPECT_EQ(doc->InsertDefinition(*accessory), CTrackDoc::InsertOutcome::Inserted);
    EXPECT_EQ(doc->GetElementCount(), 2);
    EXPECT_NE(doc->m_wDisplayFilter & 0x40, 0);
    EXPECT_EQ(doc->UndoCount(), undo + 1);

    // The accessory is current now: a piece with ends has no end to join; the current element
    // has no connected end, so nothing is replaced either.
    EXPECT_EQ(doc->InsertDefinition(*app->FindGleisDef(kStraight)), CTrackDoc::InsertOutcome::Refused);
    EXPECT_EQ(doc->GetElementCount(), 2);
}

// A turnout put in from the bar offers its accessories, as one dropped by the mouse does; the
// accessories chosen are a step of their own.
TEST_F(GleisBarTest, ATurnoutFromTheBarOffersItsAccessories) {
    const CGleisDef* def = AddTurnoutWithLamp();
    ASSERT_TRUE(Select(kTurnoutKey));
    app->SetAccessoryDialogAfterInsert(true);
    ASSERT_NE(app->m_pActiveView, nullptr);
    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope(script);
    script.Push({kPropertiesSheetId,
                 {{platform::PageControlId(kPageAccessories, CWeichenzubehoerDlg::kFirstRow), "1"}},
                 platform::IDOK});
    const size_t undo = doc->UndoCount();
    bar().InsertSelected(false);
    ASSERT_EQ(script.Records().size(), 1u);
    EXPECT_EQ(script.Records()[0].error, "");
    ASSERT_EQ(doc->GetElementCount(), 2);
    const CGleis* placed = doc->Elements().front().get();
    EXPECT_EQ(placed->m_nKey, def->m_nKey);
    EXPECT_NE(FindAccessory(*doc, kLamp, placed, 0), nullptr);
    EXPECT_EQ(doc->UndoCount(), undo + 2);
    EXPECT_TRUE(doc->IsModified());
    doc->Undo();
    EXPECT_EQ(doc->GetElementCount(), 1);
}

// A current piece with one joined end is replaced by the new piece, once; with two joined ends
// only a two-ended piece replaces a two-ended one.
TEST_F(GleisBarTest, CurrentElementMakesWayOnce) {
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(doc->InsertDefinition(*app->FindGleisDef(kStraight)), CTrackDoc::InsertOutcome::Inserted);
    // The second piece becomes current (one joined end).
    CGleis* second = doc->Elements().back().get();
    doc->SetCurrentPos(second);
    ASSERT_FALSE(doc->HasCurrentEnd());
    const size_t undo = doc->UndoCount();
    EXPECT_EQ(doc->InsertDefinition(*app->FindGleisDef(kCurve)), CTrackDoc::InsertOutcome::Inserted);
    ASSERT_EQ(doc->GetElementCount(), 2);
    EXPECT_EQ(doc->Elements().back()->m_nKey, kCurve);
    EXPECT_EQ(doc->UndoCount(), undo + 1); // one step for delete and insert
    doc->Undo();
    EXPECT_EQ(doc->GetElementCount(), 2);
    EXPECT_EQ(doc->Elements().back()->m_nKey, kStraight);
}

// The bar opens no joint: at a joined current end a double click or Enter beeps and changes
// nothing.
TEST_F(GleisBarTest, JoinedCurrentEndTakesNoPiece) {
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(doc->InsertDefinition(*app->FindGleisDef(kStraight)), CTrackDoc::InsertOutcome::Inserted);
    CGleis* first = doc->Elements().front().get();
    doc->SetCurrentEnd(doc->LookupEndPosition(first, 2)); // the joint of the two straights
    ASSERT_TRUE(doc->HasCurrentEnd());
    const size_t undo = doc->UndoCount();
    const int beeps = doc->BeepCount();
    ASSERT_TRUE(Select(kCurve));
    bar().InsertSelected(false);
    QTest::keyClick(&bar().Grid(), Qt::Key_Return);
    EXPECT_EQ(doc->GetElementCount(), 2);
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_EQ(doc->BeepCount(), beeps + 2);
    EXPECT_EQ(messages.Count(), 0u); // no question either
}

} // namespace

namespace {

class GleisBarDragTest : public GleisBarTest {
protected:
    void SetUp() override {
        GleisBarTest::SetUp();
        app->GetMainFrame()->resize(1000, 700);
        app->GetMainFrame()->show();
        QApplication::processEvents();
        ASSERT_NE(app->m_pActiveView, nullptr);
        ASSERT_TRUE(Select(kStraight));
    }
    QPoint InView(int dx = 0) const {
        QWidget* area = app->m_pActiveView->viewport();
        return area->mapToGlobal(area->rect().center() + QPoint(dx, 0));
    }
    QPoint Outside() { return bar().mapToGlobal(QPoint(5, 5)); }
};

TEST_F(GleisBarDragTest, TheImageAreaFollowsTheWidthTheGridIsGiven) {
    // At start the bar is laid out before its grid has a width; the cells must not stay
    // without room for their symbol once the grid gets one.
    std::vector<int> heights;
    for (int gridWidth : {160, 260}) {
        bar().Grid().resize(gridWidth, 420);
        QApplication::processEvents();
        const int width = bar().Grid().GetUsableWidth();
        ASSERT_GT(width, 0);
        // Two columns, the image 40 % of a column wide by default.
        EXPECT_EQ(bar().ImageHeight(), width / 2 * 40 / 100) << gridWidth;
        const QRect cell = bar().Grid().GetCellRect(bar().Grid().GetSelection());
        EXPECT_GE(cell.height(), bar().ImageHeight() + 13) << gridWidth;
    }
}

TEST_F(GleisBarDragTest, ThePieceFollowsTheMouseOverTheViewAndStaysWhereReleased) {
    const size_t undo = doc->UndoCount();
    bar().BeginDrag(bar().Grid().GetSelection());
    bar().DragMove(Outside());
    EXPECT_EQ(doc->GetElementCount(), 0); // nothing before the view is reached
    bar().DragMove(InView());
    ASSERT_EQ(doc->GetElementCount(), 1);
    CGleis* e = bar().DraggedElement();
    const float x0 = e->m_x;
    // The view carries the drag on as for any piece: its ghost follows the mouse.
    CTrackView& view = *app->m_pActiveView;
    EXPECT_TRUE(view.HoldsCapture());
    EXPECT_EQ(view.Feedback().dragElement, e);
    bar().DragMove(InView(40));
    EXPECT_GT(view.Feedback().dragX, x0);
    EXPECT_FLOAT_EQ(e->m_x, x0);
    bar().EndDrag(InView(40), false); // no dialog runner: "New origin" is cancelled
    EXPECT_FALSE(view.HoldsCapture());
    EXPECT_EQ(doc->GetElementCount(), 1);
    EXPECT_EQ(doc->Elements().front()->m_nKey, kStraight);
    EXPECT_GT(e->m_x, x0); // it stays where it was released
    EXPECT_EQ(doc->UndoCount(), undo + 1);
    EXPECT_EQ(doc->GetUndoAction(), UndoAction::AddTrack);
    EXPECT_FALSE(bar().IsDragging());
}

TEST_F(GleisBarDragTest, ATurnoutDraggedInOffersItsAccessories) {
    const CGleisDef* def = AddTurnoutWithLamp();
    ASSERT_TRUE(Select(kTurnoutKey));
    app->SetAccessoryDialogAfterInsert(true);
    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope(script);
    script.Push({CNewOriginDlg::kId, {}, platform::IDCANCEL});
    script.Push({kPropertiesSheetId,
                 {{platform::PageControlId(kPageAccessories, CWeichenzubehoerDlg::kFirstRow), "1"}},
                 platform::IDOK});
    bar().BeginDrag(bar().Grid().GetSelection());
    bar().DragMove(InView());
    bar().EndDrag(InView(), false);
    ASSERT_EQ(script.Records().size(), 2u);
    EXPECT_EQ(script.Records()[1].dialogId, kPropertiesSheetId);
    EXPECT_EQ(script.Records()[1].error, "");
    ASSERT_EQ(doc->GetElementCount(), 2);
    const CGleis* placed = doc->Elements().front().get();
    EXPECT_EQ(placed->m_nKey, def->m_nKey);
    EXPECT_NE(FindAccessory(*doc, kLamp, placed, 0), nullptr);
}

TEST_F(GleisBarDragTest, ReleasedOutsideOrCancelledLeavesNothingBehind) {
    const size_t undo = doc->UndoCount();
    for (bool cancelled : {false, true}) {
        bar().BeginDrag(bar().Grid().GetSelection());
        bar().DragMove(InView());
        ASSERT_EQ(doc->GetElementCount(), 1);
        bar().EndDrag(cancelled ? InView() : Outside(), cancelled);
        EXPECT_EQ(doc->GetElementCount(), 0) << cancelled;
        EXPECT_EQ(doc->UndoCount(), undo) << cancelled;
        EXPECT_FALSE(app->m_pActiveView->HoldsCapture()) << cancelled;
    }
    // Esc while dragging ends it the same way.
    bar().BeginDrag(bar().Grid().GetSelection());
    bar().DragMove(InView());
    QTest::keyClick(&bar(), Qt::Key_Escape);
    EXPECT_FALSE(bar().IsDragging());
    EXPECT_EQ(doc->GetElementCount(), 0);
}

TEST_F(GleisBarDragTest, OwnSymbolsAreReorderedInsideTheGrid) {
    CGleisList& list = app->GetGleisList();
    for (uint16_t key : {55000, 55001, 55002}) {
        auto def = std::make_unique<CGleisDef>();
        def->m_nKey = key;
        def->m_strKind = "A";
        def->m_strDesignation = "Eigen" + std::to_string(key);
        def->m_strText = "Eigen " + std::to_string(key) + "\r\n";
        def->m_strDescription = "L20,#";
        list.InsertAt(GetKey999Index(list), std::move(def));
    }
    app->RebuildSymbolMaps();
    bar().OnBarCommand(kTypeOwn);
    ASSERT_EQ(ShownKeys(), (std::vector<uint16_t>{55000, 55001, 55002}));
    CSymbolGrid& grid = bar().Grid();
    bar().BeginDrag(0);
    // Onto itself: no target.
    const QRect first = grid.GetCellRect(0);
    bar().DragMove(grid.mapToGlobal(QPoint(first.left() + 5, first.center().y())));
    EXPECT_EQ(bar().DropTarget(), -1);
    // Behind the last cell.
    const QRect last = grid.GetCellRect(2);
    bar().DragMove(grid.mapToGlobal(QPoint(last.right() - 3, last.center().y())));
    EXPECT_EQ(bar().DropTarget(), 3);
    bar().EndDrag(grid.mapToGlobal(QPoint(last.right() - 3, last.center().y())), false);
    EXPECT_EQ(ShownKeys(), (std::vector<uint16_t>{55001, 55002, 55000}));
    EXPECT_EQ(bar().GetSelectedGleisDef()->m_nKey, 55000);
    EXPECT_TRUE(app->m_bOwnSymbolsModified);
    EXPECT_EQ(doc->GetElementCount(), 0);
}

} // namespace

namespace {

TEST_F(GleisBarTest, KeysStepTheTypeAndWholeListClicksFollowTheType) {
    bar().OnBarCommand(737);
    bar().OnBarCommand(737); // list mode: one column
    bar().OnBarCommand(kTypeStraight);
    QTest::keyClick(&bar().Grid(), Qt::Key_Right);
    EXPECT_EQ(bar().CurrentType(), kTypeCurve);
    QTest::keyClick(&bar(), Qt::Key_F11);
    EXPECT_EQ(bar().CurrentType(), kTypeStraight);
    QTest::keyClick(&bar(), Qt::Key_F11); // no type before the first
    EXPECT_EQ(bar().CurrentType(), kTypeStraight);

    // With the whole list a click on a curve switches the type button, not the list.
    app->m_settings.Gesamtliste = 1;
    bar().OnBarCommand(kTypeStraight);
    const std::vector<uint16_t> whole = bar().ShownList();
    const auto curve =
        std::find(whole.begin(), whole.end(),
                  static_cast<uint16_t>(app->GetGleisList().IndexOf(app->FindGleisDef(kCurve))));
    ASSERT_NE(curve, whole.end());
    const int item = static_cast<int>(curve - whole.begin());
    bar().Grid().SetSelection(item);
    bar().Grid().onClick(item, QPoint());
    EXPECT_EQ(bar().CurrentType(), kTypeCurve);
    EXPECT_EQ(bar().ShownList(), whole);
}

} // namespace

// Parallel track on a base plate takes the straight chosen in the bar: the document asks the
// bar's choice through the application.
TEST_F(GleisBarTest, ParallelTrackOnAPlateNeedsAStraightChosenInTheBar) {
    CGleisList& list = app->GetGleisList();
    auto plate = std::make_unique<CGleisDef>();
    plate->m_nKey = kAccessory;
    plate->m_strDesignation = "Platte";
    plate->m_strKind = "F";
    plate->m_strText = "Plate\r\n";
    plate->m_strDescription = "T400,200,Dp,500,";
    list.InsertAt(GetKey999Index(list), std::move(plate));
    app->RebuildSymbolMaps();
    doc->SetCurrentPos(doc->AddElement(kAccessory, 0, 0, 0, 0, 9, 0));

    ASSERT_TRUE(Select(kStraight));
    EXPECT_EQ(app->SymbolBarSelection(), app->FindGleisDef(kStraight));
    EXPECT_TRUE(doc->CanInsertParallel());
    ASSERT_TRUE(Select(kCurve));
    EXPECT_FALSE(doc->CanInsertParallel());
    bar().Grid().SetSelection(-1);
    EXPECT_EQ(app->SymbolBarSelection(), nullptr);
    EXPECT_FALSE(doc->CanInsertParallel());
}

// ---- embedded 3D previews ----

namespace {

// A stand-in 3D view: appends its arguments, one a line, answers with the text in "reply" (or as
// embedded in window 0000ABCD) and runs until it is ended.
constexpr const char* kPreviewStandIn =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$dir/args.txt\"\n"
    "reply=$(cat \"$dir/reply\" 2>/dev/null || echo 'embedded 0000ABCD')\n"
    "answer=\"$(dirname \"$1\")/~embed3d_${2#*/}.tmp\"\n"
    "printf '%s\\n' \"$reply\" > \"$answer.part\"\n"
    "mv \"$answer.part\" \"$answer\"\n"
    "exec sleep 30\n";

class GleisBarPreviewTest : public GleisBarTest {
protected:
    void SetUp() override {
        GleisBarTest::SetUp();
        const fs::path program = root.Path() / "program" / "raumblick";
        std::ofstream(program) << kPreviewStandIn;
        fs::permissions(program, fs::perms::owner_all);
        app->m_view3dProgram = program;
    }
    std::vector<std::string> Args() const {
        std::ifstream in(root.Path() / "program" / "args.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    CPreview3dPanel& panel() { return *bar().Preview3dPanel(); }
    // Waits for the stand-in's answer (a hang here fails by the test's timeout).
    void WaitForAnswer() {
        while (panel().Preview().Running() && panel().Preview().Report().state == Preview3dReport::kNone) {
            panel().PollReport();
            QTest::qWait(5);
        }
    }
    std::string Host() {
        char text[16];
        std::snprintf(text, sizeof text, "/%08X", static_cast<unsigned>(panel().winId()));
        return text;
    }
    static bool Alive(int pid) { return pid > 0 && ::kill(pid, 0) == 0; }
    std::string StatusText() { return panel().StatusText()->text().toStdString(); }
};

TEST_F(GleisBarPreviewTest, SwitchesFollowTheSettings) {
    ASSERT_TRUE(Select(kStraight));
    struct Case {
        int textures, focus;
        const char* switches;
    } cases[] = {{1, 0, "1119"}, {0, 1, "-118"}, {1, 1, "1118"}, {0, 0, "-119"}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        app->m_settings.TexturenGAWF = c.textures;
        app->m_settings.FocusGAWF = c.focus;
        bar().OnBarCommand(152); // on
        EXPECT_TRUE(bar().Preview3dButton()->isChecked());
        WaitForAnswer();
        EXPECT_TRUE(panel().Preview().Running());
        EXPECT_EQ(panel().Preview().Report().window, 0xABCDu);
        expected.push_back(app->GetDataDir() + "track.tr3");
        expected.push_back(c.switches + Host());
        bar().OnBarCommand(152); // off
        EXPECT_FALSE(panel().Preview().Running());
    }
    EXPECT_EQ(Args(), expected);
    EXPECT_TRUE(fs::exists(app->GetDataDir() + "track.tr3"));
}

TEST_F(GleisBarPreviewTest, EveryClickRestartsAndOffClosesIt) {
    ASSERT_TRUE(Select(kStraight));
    bar().OnBarCommand(152);
    EXPECT_EQ(bar().Settings().Offen3D, 1);
    EXPECT_FALSE(panel().isHidden());
    WaitForAnswer();
    const int first = panel().Preview().ProcessId();
    ASSERT_TRUE(Alive(first));
    // The same cell again: the old view goes before the new one comes.
    bar().Grid().onClick(bar().Grid().GetSelection(), QPoint());
    EXPECT_FALSE(Alive(first));
    WaitForAnswer();
    const int second = panel().Preview().ProcessId();
    EXPECT_TRUE(Alive(second));
    EXPECT_EQ(Args().size(), 4u);
    EXPECT_TRUE(panel().StatusText()->isHidden());
    bar().OnBarCommand(152);
    EXPECT_EQ(bar().Settings().Offen3D, 0);
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(panel().isHidden());
    EXPECT_EQ(StatusText(), "");
}

TEST_F(GleisBarPreviewTest, TextsInsteadOfAView) {
    // Without 3D data: text 26 and no start.
    CGleisList& list = app->GetGleisList();
    constexpr uint16_t kPlainSymbol = 40001;
    list.InsertAt(GetKey999Index(list),
                  std::make_unique<CGleisDef>(kPlainSymbol, "Zeichen", "Z", "", "S", 1.0f, 0.0f, 0.0f,
                                              "Sign\r\n", "T0,5,T90,5,", 0, 0, 0, 0, -1));
    app->RebuildSymbolMaps();
    bar().UpdateSymbolList(true);
    bar().OnBarCommand(152);
    ASSERT_TRUE(Select(kPlainSymbol));
    bar().Show3DPreview();
    EXPECT_EQ(StatusText(), "- No 3D data available -");
    EXPECT_FALSE(panel().StatusText()->isHidden());
    EXPECT_FALSE(panel().Preview().Running());
    // No selection: text 94.
    bar().Grid().SetSelection(-1);
    bar().Show3DPreview();
    EXPECT_EQ(StatusText(), ">No symbol choosen for 3D preview<");
    // A view that cannot live in the panel says so and is ended.
    std::ofstream(root.Path() / "program" / "reply") << "failed";
    ASSERT_TRUE(Select(kStraight));
    bar().Show3DPreview();
    WaitForAnswer();
    EXPECT_EQ(StatusText(), CPreview3dPanel::NoEmbeddingText());
    EXPECT_FALSE(panel().Preview().Running());
    // No view program: message 118 and text 26.
    fs::remove(root.Path() / "program" / "raumblick");
    messages.Clear();
    bar().Show3DPreview();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("raumblick.exe or components of it not found."), std::string::npos);
    EXPECT_EQ(StatusText(), "- No 3D data available -");
    EXPECT_EQ(Args().size(), 2u);
}

} // namespace
