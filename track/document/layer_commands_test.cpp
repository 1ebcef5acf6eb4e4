/*
 * Checks the layer visibility commands, the text search after its last hit has gone, the docking
 * commands and the simulation starting point. Three of the tests walk a table of cases over one
 * document, so each case first puts the layers, anchors or selection it relies on into a known
 * state. Besides the result, they check what is selected afterwards and which undo step was taken,
 * since a refused command must leave both alone.
 */
#include "track/document/plan_test_fixture.h"

#include <functional>

namespace {

// The current layer is 9 and all layers start visible. Tests put elements on other layers when
// they need to tell an element's own layer from the current one.
class LayerCommandsTest : public PlanTest {
protected:
    LayerCommandsTest() {
        doc.InitNewPlan();
        doc.m_nCurrentLayer = 9;
        doc.Layers().Fill(&PlanLayer::visibility, 1);
        // Cleared last, so the setup above does not count as a change to the plan.
        doc.SetModifiedFlag(false);
    }
    int Visibility(int layer) const { return doc.Layers()[std::size_t(layer)].visibility; }
    CTrackDoc doc;
};

TEST_F(LayerCommandsTest, LayerVisibilityCommands) {
    struct Case {
        const char* name;
        // Runs after the common reset of each case, with the fresh element on layer 5 already
        // selected.
        std::function<void(CTrackDoc&, CGleis*)> setUp;
        std::function<bool(CTrackDoc&)> run;
        bool result;
        int layer0, layer5, layer7, layer9; // visibility afterwards
        // Whether the fresh element is still the current one at the end. It is false as well when
        // setUp cleared the selection itself, as in the last case.
        bool keepsCurrent;
        bool step;   // one step "Layers", modified
        // The query is compared with the command: where it says 0, the hide command must return
        // false and take no step.
        int canHide; // what CanHideLayerOfCurrent said before; -1 not asked
    };
    const Case cases[] = {
        {"all layers: hidden and inactive ones shown, no step",
         [](CTrackDoc& d, CGleis*) {
             d.Layers()[5].visibility = 0;
             d.Layers()[0].visibility = 0;
             d.Layers()[7].visibility = 2;
         },
         [](CTrackDoc& d) {
             d.ShowAllLayers();
             return d.AreAllLayersVisible();
         },
         true, 1, 1, 1, 1, true, false, -1},
        {"hide the current element's layer", [](CTrackDoc&, CGleis*) {},
         [](CTrackDoc& d) { return d.HideLayerOfCurrentElement(); }, true, 1, 0, 1, 1, false, true, 1},
        {"the current layer is never hidden", [](CTrackDoc&, CGleis* e) { e->m_nLayer = 9; },
         [](CTrackDoc& d) { return d.HideLayerOfCurrentElement(); }, false, 1, 1, 1, 1, true, false, 0},
        {"a hidden layer is not hidden again", [](CTrackDoc& d, CGleis*) { d.Layers()[5].visibility = 0; },
         [](CTrackDoc& d) { return d.HideLayerOfCurrentElement(); }, false, 1, 0, 1, 1, true, false, 0},
        {"only the chosen layer and the element's", [](CTrackDoc&, CGleis*) {},
         [](CTrackDoc& d) { return d.ShowOnlyChosenLayer(); }, true, 1, 1, 0, 1, true, true, -1},
        {"only the chosen layer leaves the framework layer hidden",
         [](CTrackDoc& d, CGleis*) {
             d.Layers()[0].visibility = 0;
             d.SetCurrentPos(nullptr);
         },
         [](CTrackDoc& d) { return d.ShowOnlyChosenLayer(); }, true, 0, 0, 0, 1, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements and visibility are reset by hand because the document is shared by all cases; a
        // layer hidden by one case would otherwise be hidden in the next.
        while (doc.GetElementCount() > 0)
            doc.RemoveElement(doc.GetFirstElementPosition());
        doc.Layers().Fill(&PlanLayer::visibility, 1);
        CGleis* e = doc.AddElement(kStraight, 0, 0, 0, 0, 5, 0);
        doc.SetCurrentPos(e);
        // Puts a step other than Layers on top, so a Layers step found after the run can only come
        // from this case.
        doc.CheckPoint(UndoAction::InsertTrack);
        doc.SetModifiedFlag(false);
        c.setUp(doc, e);
        // Asked after setUp but before the command, which may clear the selection and so change
        // the answer.
        const int couldHide = doc.CanHideLayerOfCurrent() ? 1 : 0;
        EXPECT_EQ(c.run(doc), c.result);
        EXPECT_EQ(Visibility(0), c.layer0);
        EXPECT_EQ(Visibility(5), c.layer5);
        EXPECT_EQ(Visibility(7), c.layer7);
        EXPECT_EQ(Visibility(9), c.layer9);
        EXPECT_EQ(doc.GetCurrentPos() == e, c.keepsCurrent);
        EXPECT_EQ(doc.IsModified(), c.step);
        // Compared in both directions: a command that takes no step must leave InsertTrack as the
        // last action.
        EXPECT_EQ(doc.GetUndoAction() == UndoAction::Layers, c.step);
        if (c.canHide >= 0) {
            EXPECT_EQ(couldHide, c.canHide);
        }
    }
}

// The search remembers its last hit between calls. This test removes that hit in two ways, by
// deleting it and by undo, and expects the search to find its way without it.
TEST_F(LayerCommandsTest, SearchGoesOnAfterTheHitWasDeletedOrUndone) {
    CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 1, 0);
    CGleis* b = doc.AddElement(kStraight, 200, 0, 0, 0, 1, 0);
    CGleis* c = doc.AddElement(kStraight, 400, 0, 0, 0, 1, 0);
    a->m_strText = "Bahnhof Nord";
    b->m_strText = "Bahnhof Mitte";
    c->m_strText = "Bahnhof Sued";
    doc.CheckPoint(UndoAction::InsertTrack);
    // The lower-case text finds the capitalised names, and each call moves on from the hit before.
    ASSERT_EQ(doc.FindNextBySymbol("bahnhof", false, true), a);
    ASSERT_EQ(doc.FindNextBySymbol("bahnhof", false, true), b);
    // The hit goes; a new element may take its memory. The walk starts afresh at the head.
    doc.SetCurrentPos(b);
    doc.DeleteSelected(true);
    CGleis* d = doc.AddElement(kStraight, 600, 0, 0, 0, 1, 0);
    d->m_strText = "Bahnhof West";
    EXPECT_EQ(doc.FindNextBySymbol("bahnhof", false, true), a);
    // The next hit after a is now c, because b has been deleted; the walk does not stay at the
    // head.
    EXPECT_EQ(doc.FindNextBySymbol("bahnhof", false, true), c);
    // Undo puts other elements in the list: the remembered hit does not name one of them.
    doc.Undo();
    CGleis* first = doc.FindNextBySymbol("bahnhof", false, true);
    ASSERT_NE(first, nullptr);
    // Compared by text and not with a, because undo has put other element objects in the list.
    EXPECT_EQ(first->m_strText, "Bahnhof Nord");
    CGleis* second = doc.FindNextBySymbol("bahnhof", false, true);
    ASSERT_NE(second, nullptr);
    // A different element shows that the search moves on again after its fresh start.
    EXPECT_NE(second, first);
}

// Only an anchored symbol counts as docked. The cable has an anchor from the start, yet it must be
// neither detachable nor shown, and no case may change that anchor.
TEST_F(LayerCommandsTest, DetachAndShowDockingSymbol) {
    CGleis* track = doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    CGleis* house = doc.AddElement(kSymbol, 10, 10, 0, 0, 9, 0);
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 9, 0);
    cable->m_pAnchor1 = track;
    doc.CheckPoint(UndoAction::InsertTrack);
    struct Case {
        const char* name;
        CGleis* current;
        CGleis* anchor; // of the current element
        bool canDetach, canShow;
    };
    const Case cases[] = {
        {"a docked symbol", house, track, true, true},
        {"an undocked symbol", house, nullptr, false, false},
        {"a track is no docked symbol", track, nullptr, false, false},
        {"a cable's anchor is no docking", cable, track, false, false},
        {"nothing chosen", nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The anchor is set anew for each case, because the first case really detaches the house.
        // The cable keeps the anchor it was given above.
        house->m_pAnchor1 = c.current == house ? c.anchor : nullptr;
        doc.SetCurrentPos(c.current);
        EXPECT_EQ(doc.CanDetachDockedSymbols(), c.canDetach);
        EXPECT_EQ(doc.CanShowDockingSymbol(), c.canShow);
        if (c.canShow) {
            doc.OnShowDockingSymbol();
            EXPECT_EQ(doc.GetCurrentPos(), c.anchor);
            // Showing the docking symbol moved the selection to the track; the house must be
            // current again for the detach below to act on it.
            doc.SetCurrentPos(c.current);
        }
        if (c.canDetach) {
            doc.OnDetachDockedSymbols();
            EXPECT_EQ(house->m_pAnchor1, nullptr);
            EXPECT_EQ(doc.GetUndoAction(), UndoAction::DetachDockedSymbols);
            // With the anchor gone there is nothing left to detach, so the query turns false
            // although the house is still selected.
            EXPECT_FALSE(doc.CanDetachDockedSymbols());
        }
    }
    // The cable was the current element in one case and still kept its anchor.
    EXPECT_EQ(cable->m_pAnchor1, track);
}

// The new element takes its position from the chosen end but its layer from the document: the
// track lies on layer 5, the start goes on layer 9.
TEST_F(LayerCommandsTest, SimulationStartSitsAtTheEndItStartsFrom) {
    CGleis* track = doc.AddElement(kStraight, 100, 50, 0, 0, 5, 0);
    CGleis* house = doc.AddElement(kSymbol, 10, 10, 0, 0, 5, 0);
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::InsertTrack);
    doc.SetCurrentPos(track);
    // Tried before the definition is added, so a missing symbol is the only reason for the
    // refusal; the track itself has two ends.
    EXPECT_FALSE(doc.CanInsertSimulationStart()) << "the library lacks the symbol";
    EXPECT_EQ(doc.InsertSimulationStart(), nullptr);
    AddDef(3000, "Start", "", "", "S", 1, 0, "Start\n", "T0,5,", 0);
    app().RebuildSymbolMaps();
    ASSERT_NE(doc.FindEndPosition(track, 2), nullptr);
    // A copy, so the case table does not hold a pointer into the document's stored ends while
    // elements are being added.
    const CVerbindPos secondEnd = *doc.FindEndPosition(track, 2);
    struct Case {
        const char* name;
        // Called inside the loop and not while the table is built, since each successful insertion
        // selects the new start element and the next case has to choose afresh.
        std::function<void()> choose;
        bool can;
        float x, y;
    };
    const Case cases[] = {
        {"the current end", [&] { doc.SetCurrentEnd(&secondEnd); }, true, secondEnd.m_x, secondEnd.m_y},
        {"the current element's first end", [&] { doc.SetCurrentPos(track); }, true, 100, 50},
        {"an element without ends", [&] { doc.SetCurrentPos(house); }, false, 0, 0},
        {"nothing chosen", [&] { doc.SetCurrentPos(nullptr); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted per case, because the start elements of earlier cases stay in the plan.
        const int before = doc.GetElementCount();
        c.choose();
        EXPECT_EQ(doc.CanInsertSimulationStart(), c.can);
        CGleis* start = c.can ? doc.InsertSimulationStart() : nullptr;
        // The position is checked only where insertion is allowed, so the zeros in the refused
        // cases are never read.
        if (!c.can)
            continue;
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(doc.GetElementCount(), before + 1);
        EXPECT_EQ(start->m_nKey, 3000);
        EXPECT_FLOAT_EQ(start->m_x, c.x);
        EXPECT_FLOAT_EQ(start->m_y, c.y);
        EXPECT_EQ(start->m_nLayer, 9);
        EXPECT_EQ(start->m_wFlags, 2);
        // Both allowed cases start from an end of the same track, so the anchor is the track each
        // time.
        EXPECT_EQ(start->m_pAnchor1, track);
        EXPECT_EQ(doc.GetCurrentPos(), start);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertSimulationStart);
    }
}

} // namespace
