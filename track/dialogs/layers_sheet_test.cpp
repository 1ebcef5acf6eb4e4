/*
 * Checks the layers sheet at three depths. The first tests drive a CEbenePage1 directly, with no
 * document or window, and look at its layers, selection and modified flag. The LayersSheetTest
 * cases call doc.EditLayers() under a scripted runner that acts as the user, then check what
 * reached the plan and its undo steps. The last one opens the real Qt form and works its controls
 * from inside the modal loop.
 */
#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/layers_sheet.h"
#include "track/document/plan_test_fixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

using Cell = CEbenePage1::Cell;

// A page over layers in number order, layer 9 current, all shown.
CEbenePage1 Page() {
    // Position and layer index are the same here, so the tests can pass one number for both. A
    // test that needs them apart swaps two order values itself.
    CEbenePage1 page;
    for (int i = 0; i < LayerSettings::kLayers; ++i) {
        page.layers[size_t(i)].order = uint8_t(i);
        page.layers[size_t(i)].name = "Layer " + std::to_string(i + 1);
    }
    page.currentLayer = 9;
    return page;
}

// Visibility is 0 for hidden, 1 for shown and 2 for inactive. Each case starts from `before`, runs
// one action and checks three things that must agree: the returned flag, the resulting visibility
// and the page's modified flag. A refused action therefore has to leave the page unmodified as
// well.
TEST(LayersPage, TheCurrentLayerCannotBeHiddenOrMadeInactive) {
    struct Case {
        const char* name;
        int layer;
        uint8_t before;
        std::function<bool(CEbenePage1&, int)> act;
        bool changed;
        uint8_t after;
    };
    const Case cases[] = {
        {"colour click on the current layer", 9, 1,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, false); }, false, 1},
        {"Alt click on the current layer", 9, 1,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, true); }, false, 1},
        {"Hidden on the current layer", 9, 1,
         [](CEbenePage1& p, int l) {
             // SetState takes no layer and works on the selection, so the row has to be selected
             // first.
             p.Select(l);
             return p.SetState(0);
         },
         false, 1},
        {"Inactive on the current layer", 9, 1,
         [](CEbenePage1& p, int l) {
             p.Select(l);
             return p.SetState(2);
         },
         false, 1},
        {"colour click hides another", 4, 1,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, false); }, true, 0},
        {"colour click shows a hidden one", 4, 0,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, false); }, true, 1},
        {"Alt click makes inactive", 4, 1,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, true); }, true, 2},
        {"Alt click shows an inactive one", 4, 2,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Colour, true); }, true, 1},
        {"a hidden layer made current is shown", 4, 0,
         [](CEbenePage1& p, int l) { return p.Click(l, Cell::Act, false); }, true, 1},
        {"layer 0 is never current", 0, 0, [](CEbenePage1& p, int l) { return p.Click(l, Cell::Act, false); },
         false, 0},
    };
    for (const Case& c : cases) {
        // A new page for each case, because an action may leave visibility, current layer and
        // modified changed.
        CEbenePage1 page = Page();
        page.layers[size_t(c.layer)].visibility = c.before;
        EXPECT_EQ(c.act(page, c.layer), c.changed) << c.name;
        EXPECT_EQ(page.layers[size_t(c.layer)].visibility, c.after) << c.name;
        EXPECT_EQ(page.modified, c.changed) << c.name;
    }
    // The state buttons depend on whether the selected layer is the current one. Layer 9 starts as
    // current, so they are off; once layer 4 becomes current, selecting 9 again finds them on.
    CEbenePage1 page = Page();
    page.Select(9);
    EXPECT_FALSE(page.StateButtonsEnabled());
    page.Click(4, Cell::Act, false);
    EXPECT_EQ(page.currentLayer, 4);
    page.Select(9);
    EXPECT_TRUE(page.StateButtonsEnabled());
}

// The two flags pull each other along: switching Sim on also switches 3D on, and switching 3D off
// also takes Sim off, so Sim without 3D can't arise from either click. `l` refers into the page,
// so it shows the result of every click.
TEST(LayersPage, SimNeedsThreeD) {
    CEbenePage1 page = Page();
    PlanLayer& l = page.layers[5];
    l.in3d = 0;
    l.sim = 0;
    ASSERT_TRUE(page.Click(5, Cell::Sim, false));
    EXPECT_EQ(l.sim, 1);
    EXPECT_EQ(l.in3d, 1);
    ASSERT_TRUE(page.Click(5, Cell::ThreeD, false));
    EXPECT_EQ(l.in3d, 0);
    EXPECT_EQ(l.sim, 0);
    // These two cells have no partner flag; one click on each is enough to set inMenu and fixed.
    ASSERT_TRUE(page.Click(5, Cell::El, false));
    ASSERT_TRUE(page.Click(5, Cell::Fixed, false));
    EXPECT_EQ(l.inMenu, 1);
    EXPECT_EQ(l.fixed, 1);
}

// Above means one position up in number, below one down. Position 0 neither moves nor gives way,
// so position 1 can't go below, and 98 is the last position, so it can't go above. The selection
// has to travel with the layer.
TEST(LayersPage, MovesKeepTheFirstPosition) {
    struct Case {
        int position;
        bool above;
        bool moved;
    } cases[] = {{0, true, false}, {0, false, false}, {1, false, false}, {98, true, false},
                 {1, true, true},  {2, false, true},  {97, true, true},  {98, false, true}};
    for (const Case& c : cases) {
        CEbenePage1 page = Page();
        page.Select(c.position);
        // Read before the move, so that the last check can tell that this very layer arrived at
        // the new position.
        const int layer = page.SelectedLayer();
        EXPECT_EQ(c.above ? page.MoveAbove() : page.MoveBelow(), c.moved) << c.position << c.above;
        // For {2, false, true} this gives 2 - 1 = 1; for the refused {98, true, false} it stays
        // 98.
        const int expected = c.moved ? c.position + (c.above ? 1 : -1) : c.position;
        EXPECT_EQ(page.selectedPosition, expected) << c.position << c.above;
        EXPECT_EQ(page.LayerAt(expected), layer) << c.position << c.above;
    }
}

// Elevations are limited to -1000 to 5000, so "99999" becomes 5000 and "-5000" becomes -1000. Text
// that is no number, or is empty, keeps the old 30, and typing the same 30 doesn't count as a
// change.
TEST(LayersPage, ElevationAndNameEdits) {
    struct Case {
        const char* text;
        int elevation;
        bool modified;
    } cases[] = {{"99999", 5000, true}, {"-5000", -1000, true}, {"120", 120, true},
                 {"abc", 30, false},    {"", 30, false},        {"30", 30, false}};
    for (const Case& c : cases) {
        CEbenePage1 page = Page();
        // Rows in another order than the layers': row 3 shows layer 7.
        std::swap(page.layers[3].order, page.layers[7].order);
        page.layers[7].elevation = 30;
        std::string shown;
        // The first argument is a row and the second a column: 7 is the elevation, 0 the name. Row
        // 3 must lead to layer 7 through the order values, or the edit would land on layer 3.
        ASSERT_EQ(page.BeginEdit(3, 7, &shown), CEbenePage1::EditMode::Elevation);
        EXPECT_EQ(shown, "30");
        page.EndEdit(c.text);
        EXPECT_EQ(page.layers[7].elevation, c.elevation) << c.text;
        EXPECT_EQ(page.modified, c.modified) << c.text;
    }
    CEbenePage1 page = Page();
    // Column 3 can't be edited as text. The EndEdit that follows a refused BeginEdit must change
    // nothing, and the out pointer may be null.
    EXPECT_EQ(page.BeginEdit(2, 3, nullptr), CEbenePage1::EditMode::Refused);
    page.EndEdit("x");
    EXPECT_FALSE(page.modified);
    ASSERT_EQ(page.BeginEdit(2, 0, nullptr), CEbenePage1::EditMode::Name);
    page.EndEdit("Bahnhof");
    EXPECT_EQ(page.layers[2].name, "Bahnhof");
    EXPECT_TRUE(page.modified);
}

// Member order matters: each scope object is declared after the object it refers to, so it is
// destroyed first and doesn't outlive it.
class LayersSheetTest : public PlanTest {
protected:
    LayersSheetTest() {
        doc.InitNewPlan();
        doc.m_nCurrentLayer = 9;
        // This step is the state an undo returns to. With it alone the tests expect CanUndo() to
        // be false, so a true value means that the sheet added a step.
        doc.CheckPoint(UndoAction::NewPlan);
        // Cleared last, so that IsModified() reports only what a test does afterwards.
        doc.SetModifiedFlag(false);
    }
    int immediate = 0, relative = 0;
    CEditDialogs dialogs{&immediate, &relative};
    ScopedEditPrompts prompts{dialogs};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope{runner};
    platform::MessageRecorder messages;
    CTrackDoc doc;
};

// The script applies two changes and then leaves with Cancel. EditLayers() returns false for that,
// yet the applied changes stay in the plan. Both must form a single undo step: one Undo() brings
// back visibility and current layer together, and nothing is left to undo.
TEST_F(LayersSheetTest, ApplyCloseAndOneUndoRestoresTheLayers) {
    const LayerSettings before = doc.GetLayerSettings();
    runner.Push({CEbeneDlg::kId, {}, platform::IDCANCEL}, [](platform::Dialog& d) {
        auto& sheet = static_cast<CEbeneDlg&>(d);
        sheet.attributes.Click(4, Cell::Colour, false); // layer 5 hidden
        sheet.attributes.Click(6, Cell::Act, false);    // layer 7 current
        sheet.Apply();
    });
    EXPECT_FALSE(doc.EditLayers());
    ASSERT_TRUE(runner.Exhausted());
    EXPECT_EQ(doc.Layers()[4].visibility, 0);
    EXPECT_EQ(doc.m_nCurrentLayer, 6);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Layers);
    doc.Undo();
    EXPECT_EQ(doc.Layers()[4].visibility, before.layers[4].visibility);
    EXPECT_EQ(doc.m_nCurrentLayer, before.currentLayer);
    EXPECT_FALSE(doc.CanUndo());
}

// Runs the sheet three times on one document: an edit left with Cancel, OK without an edit, and OK
// with edits on two pages. The first two must leave the plan unmodified and without an undo step,
// so the values saved at the top still hold for the third.
TEST_F(LayersSheetTest, OkAppliesThePagesAndCancelLeavesThePlan) {
    const std::uint16_t filter = doc.m_wDisplayFilter;
    const int catenary = doc.Layers().standardLayers[5];
    runner.Push(
        {CEbeneDlg::kId, {{platform::PageControlId(CEbenePage2::kId, 164), "0"}}, platform::IDCANCEL});
    EXPECT_FALSE(doc.EditLayers());
    EXPECT_EQ(doc.m_wDisplayFilter, filter);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    // OK without a change takes no step either.
    runner.Push({CEbeneDlg::kId, {}, platform::IDOK});
    EXPECT_TRUE(doc.EditLayers());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());
    // The two standard layer controls count differently. 309 shows the stored layer plus one, so
    // "0" stores -1, while 166 stores its number as it is, so "4" gives 4.
    runner.Push({CEbeneDlg::kId,
                 {{platform::PageControlId(CEbenePage2::kId, 164), "0"},
                  {platform::PageControlId(CEbenenDefDlg::kId, 309), "0"},
                  {platform::PageControlId(CEbenenDefDlg::kId, 166), "4"}},
                 platform::IDOK});
    EXPECT_TRUE(doc.EditLayers());
    // Must be an ASSERT, since index 2 below needs the third record to exist.
    ASSERT_EQ(runner.Records().size(), 3u);
    EXPECT_EQ(runner.Records()[2].shown.at(platform::PageControlId(CEbenenDefDlg::kId, 309)),
              std::to_string(catenary + 1));
    // Only bit 0x40 may go; the other filter bits keep their values.
    EXPECT_EQ(doc.m_wDisplayFilter, filter & ~0x40);
    EXPECT_EQ(doc.Layers().standardLayers[5], -1);
    EXPECT_EQ(doc.Layers().standardLayers[0], 4);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Layers);
}

// The answer No comes first, so that the track is still at 0 when Yes is tried. In the second
// round the layer already has 75, so only the track's height is left to change, and the last undo
// step is SetElevation.
TEST_F(LayersSheetTest, SetHeightAsksAndGivesTracksTheirLayersElevation) {
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 5, 0);
    doc.CheckPoint(UndoAction::InsertTrack);
    for (const int answer : {platform::IDNO, platform::IDYES}) {
        // Queued before the sheet runs, because ConfirmSetHeights() asks its question while
        // EditLayers() is still busy.
        messages.QueueAnswer(answer);
        runner.Push({CEbeneDlg::kId, {}, platform::IDOK}, [](platform::Dialog& d) {
            auto& sheet = static_cast<CEbeneDlg&>(d);
            sheet.attributes.BeginEdit(5, 7, nullptr);
            sheet.attributes.EndEdit("75");
            sheet.attributes.ConfirmSetHeights();
        });
        EXPECT_TRUE(doc.EditLayers());
        EXPECT_EQ(doc.Layers()[5].elevation, 75);
        EXPECT_EQ(track->m_nHeight0, answer == platform::IDYES ? 75 : 0) << answer;
    }
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::SetElevation);
}

} // namespace

namespace {

TEST_F(LayersSheetTest, FormShowsTheRowsInDisplayOrderAndApplies) {
    platform::QtModalRunner qt;
    RegisterLayersSheetForm(qt);
    // Takes over from the fixture's scripted runner until the end of this test.
    platform::ScopedModalRunner qtScope(qt);
    // Row 1 shows layer 3, row 2 layer 2.
    std::swap(doc.Layers()[1].order, doc.Layers()[2].order);
    // Index 2 is layer 3, which the swap puts in row 1; the name is read back from there.
    doc.Layers()[2].name = "Bahnhof";
    int rows = 0;
    QString secondRow, closeText;
    bool applyBefore = true, applyAfterClick = false;
    // Called with the finished form before it runs. The results go to variables of the test,
    // because the form's widgets can't be relied on after EditLayers() returns.
    qt.beforeExec = [&](QDialog& form) {
        auto* table =
            form.findChild<QTableWidget*>(QString::number(platform::PageControlId(CEbenePage1::kId, 390)));
        rows = table->rowCount();
        secondRow = table->item(1, 1)->text();
        auto* apply = form.findChild<QPushButton*>("apply");
        applyBefore = apply->isEnabled();
        // The clicks have to happen inside the modal loop, so they wait for its first turn.
        // `table` and `apply` are captured by value, as these locals are gone by then.
        QTimer::singleShot(0, &form, [&form, table, apply, &applyAfterClick, &closeText] {
            // The "Sim" cell of row 4 (layer 5) off, then Apply, then Close.
            emit table->cellClicked(4, 6);
            // Read between the cell click and Apply, the only moment that shows the edit enabling
            // the button.
            applyAfterClick = apply->isEnabled();
            apply->click();
            auto* cancel = form.findChild<QPushButton*>(QString::number(platform::IDCANCEL));
            closeText = cancel->text();
            cancel->click();
        });
    };
    // False because the form was left by the cancel button, although Apply has already stored the
    // Sim change.
    EXPECT_FALSE(doc.EditLayers());
    EXPECT_EQ(rows, 99);
    EXPECT_EQ(secondRow, "Bahnhof");
    EXPECT_FALSE(applyBefore);
    EXPECT_TRUE(applyAfterClick);
    EXPECT_EQ(closeText, "Close");
    EXPECT_EQ(doc.Layers()[4].sim, 0);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Layers);
}

} // namespace
