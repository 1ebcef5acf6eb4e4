// The layer visibility commands of the View menu, the simulation starting point, and the
// document side of the docking commands.

#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"

namespace {

// The library must hold a definition under this key, else the starting point can be neither
// offered nor placed.
constexpr uint16_t kSimulationStartKey = 3000;

} // namespace

// Any visibility other than 0 counts as visible here, so a layer holding 2 does not make the
// answer false.
bool CTrackDoc::AreAllLayersVisible() const {
    for (int i = 0; i < kLayers; ++i)
        if (Layers()[std::size_t(i)].visibility == 0)
            return false;
    return true;
}

void CTrackDoc::ShowAllLayers() {
    // Only what is seen changes, not the plan: no step and no modified flag.
    Layers().Fill(&PlanLayer::visibility, 1);
    UpdateAllViews(4);
}

bool CTrackDoc::CanHideLayerOfCurrent() const {
    const CGleis* e = Current().element;
    return e != nullptr && IsLayerNotHidden(e->m_nLayer) && e->m_nLayer != m_nCurrentLayer;
}

bool CTrackDoc::HideLayerOfCurrentElement() {
    if (!CanHideLayerOfCurrent())
        return false;
    PlanEdit edit(*this, UndoAction::Layers);
    // The layer is read before the selection is cleared; afterwards there is no current element to
    // ask.
    Layers()[std::size_t(Current().element->m_nLayer)].visibility = 0;
    SetCurrentPos(nullptr);
    edit.Changed();
    return edit.Commit(0);
}

// Hides first and then shows again what is needed. With current layer 9 and the current element on
// layer 5, layers 5 and 9 end up visible and layer 7 hidden.
bool CTrackDoc::ShowOnlyChosenLayer() {
    PlanEdit edit(*this, UndoAction::Layers);
    // The framework layer keeps its state.
    for (int i = 1; i < kLayers; ++i)
        Layers()[std::size_t(i)].visibility = 0;
    // A layer number out of range is skipped, so it never indexes past the table.
    const auto show = [this](int layer) {
        if (layer >= 0 && layer < kLayers)
            Layers()[std::size_t(layer)].visibility = 1;
    };
    show(m_nCurrentLayer);
    // A current end takes precedence over the current element.
    const CGleis* worked = HasCurrentEnd() ? Current().end.m_pElement : Current().element;
    if (worked != nullptr)
        show(worked->m_nLayer);
    edit.Changed();
    return edit.Commit(0);
}

// A current end is enough, but an element chosen as a whole must have exactly two ends.
// InsertSimulationStart tests only that end 1 exists, so the two-end rule is kept here.
bool CTrackDoc::CanInsertSimulationStart() const {
    if (plan_edit::FindDef(kSimulationStartKey) == nullptr)
        return false;
    return HasCurrentEnd() ||
           (Current().element != nullptr && plan_edit::EndCountOf(Current().element->m_nKey) == 2);
}

CGleis* CTrackDoc::InsertSimulationStart() {
    if (plan_edit::FindDef(kSimulationStartKey) == nullptr)
        return nullptr;
    // Held by value, so the position and angle do not depend on the stored end while the element
    // is added.
    CVerbindPos at;
    if (HasCurrentEnd()) {
        at = Current().end;
    } else if (Current().element != nullptr) {
        const CVerbindPos* first = FindEndPosition(Current().element, 1);
        if (first == nullptr)
            return nullptr;
        at = *first;
    } else {
        return nullptr;
    }
    // Opened after the refusals above, so they begin no edit.
    PlanEdit edit(*this, UndoAction::InsertSimulationStart);
    CGleis* start = AddElement(kSimulationStartKey, at.m_x, at.m_y, at.m_angle, 0, m_nCurrentLayer, 2);
    if (start == nullptr)
        return nullptr;
    // Anchors the symbol to the element whose end it sits at.
    start->m_pAnchor1 = at.m_pElement;
    edit.Touch(start);
    SetCurrentPos(start);
    return edit.Commit(2) ? start : nullptr;
}

// Passing false only asks: the anchors stay as they are.
bool CTrackDoc::CanDetachDockedSymbols() {
    return (MarkedCount() > 0 || Current().element != nullptr) && DetachMarkedSymbols(false);
}

// An element with its own description, such as a cable, can have an anchor without being docked,
// so it is left out.
bool CTrackDoc::CanShowDockingSymbol() const {
    const CGleis* e = Current().element;
    return e != nullptr && e->m_pAnchor1 != nullptr && !e->HasOwnDescription();
}
