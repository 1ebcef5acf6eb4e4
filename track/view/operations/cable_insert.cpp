// Insert/Cable: two clicks lay a cable between two terminals, or branch one off a cable.

#include "platform/base/message_service.h"
#include "track/dialogs/property_pages.h"
#include "track/document/cable_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <Qt>

namespace {

// Two presses lay a cable. The first stores a terminal in m_first; the second takes it out again
// and joins it to the terminal hit, branches a cable lying there, or hands AddCable a null far
// end. Moving changes nothing in the plan and only shows in the status line what lies under the
// pointer. The view methods further down work on the electric test: they reroute the clicked end
// of the current cable, and arm a single click that places a connection symbol.
std::optional<TerminalRef> TerminalAt(CTrackDoc& doc, PlanPointF at) {
    const CableTerminalSource* terminals = doc.GetCableTerminals();
    return terminals != nullptr ? terminals->Nearest(doc, at.x, at.y) : std::nullopt;
}

} // namespace

void CableOperation::Move(CTrackView& view, unsigned, DevicePoint point) {
    SetCursor(view, Qt::CrossCursor);
    CTrackDoc& doc = Doc(view);
    const PlanPointF at = PlanAt(view, point);
    const auto hit = TerminalAt(doc, at);
    if (hit) {
        ShowStatus(view, doc.GetCableTerminals()->Name(*hit));
        return;
    }
    // After the first terminal, a cable not laid from its element can be branched here.
    const CGleis* cable = m_first ? doc.NearestCablePoint(at.x, at.y).cable : nullptr;
    // The cable is looked up only once m_first is set, so a non-null cable also guarantees that
    // m_first may be dereferenced here.
    const bool branches =
        cable != nullptr && cable->m_pAnchor1 != m_first->element && cable->m_pAnchor2 != m_first->element;
    ShowStatus(view, branches ? "<- X ->" : "");
}

void CableOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    CTrackDoc& doc = Doc(view);
    const PlanPointF at = PlanAt(view, point);
    const auto hit = TerminalAt(doc, at);
    if (!m_first) {
        if (hit)
            m_first = hit;
        else if (!doc.ShowConnectionsOf(doc.HitTestElementOrigin(at.x, at.y)))
            doc.Beep();
        return;
    }
    // An element's reference point shows the element's connections; the cable still waits for
    // its far terminal.
    if (!hit && doc.ShowConnectionsOf(doc.HitTestElementOrigin(at.x, at.y)))
        return;
    // The start terminal is copied out before the reset because the calls below still need it.
    // Whatever they return, the next press begins a new cable.
    const TerminalRef from = *m_first;
    m_first.reset();
    ShowStatus(view, "");
    if (hit) {
        doc.AddCable(from, &*hit);
        return;
    }
    // Not on a terminal: a cable there is branched, else the far terminal is asked for.
    if (doc.BranchCable(from, at.x, at.y) == nullptr)
        doc.AddCable(from, nullptr);
}

int CTrackView::CurrentCableEndAt(PlanPointF plan) const {
    if (m_pDoc == nullptr || !m_pDoc->m_bElectricTest)
        return 0;
    const CGleis* current = m_pDoc->GetCurrentPos();
    if (current == nullptr || !IsLaidCable(*current))
        return 0;
    return m_pDoc->HitSelectedCableEnd(*current, plan.x, plan.y);
}

bool CTrackView::FlipCableEndAt(PlanPointF plan) {
    const int end = CurrentCableEndAt(plan);
    if (end == 0)
        return false;
    // A nonzero end proves that the document and its current element exist, so neither is tested
    // again.
    m_pDoc->RerouteSelectedCable(*m_pDoc->GetCurrentPos(), end);
    return true;
}

void CTrackView::ArmConnectionPlacement() {
    if (m_pDoc == nullptr)
        return;
    // The free number is checked before the display or the electric test is switched, so a refusal
    // changes nothing.
    if (TheTrackApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(IDS_LEGEND_MEMORY_FULL, platform::MB_OK);
        return;
    }
    TheTrackDocApp().SwitchOnConnectionDisplay();
    // This call toggles, so without the test it would switch off an electric test that is already
    // running.
    if (!m_pDoc->IsElectricTestOn())
        m_pDoc->ToggleElectricTest();
    CTrackDoc* doc = m_pDoc;
    SingleClickPlacement placement;
    placement.snap = true;
    placement.undoCode = UndoAction::InsertConnection;
    placement.place = [doc](PlanPointF at) {
        SheetRunner sheets;
        return AddConnectionSymbol(*doc, at.x, at.y, sheets) != nullptr;
    };
    ArmSingleClickPlacement(std::move(placement));
}
