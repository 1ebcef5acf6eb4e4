// The plan side of placing catenary with the mouse: poles, arms and parts, the contact wires
// between poles, and the one step a run takes.

#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

#include <iterator>

// A docked part takes over bit 0 of its host's flags and stores the host's list position as its
// first anchor. With part flags 2 and host flags 5 the element gets 3.
CGleis* CTrackDoc::AddCatenaryPart(const CatenaryPart& part) {
    uint16_t flags = part.flags;
    if (part.dockTo != nullptr)
        flags = static_cast<uint16_t>(flags | (part.dockTo->m_wFlags & 0x0001));
    CGleis* element = AddElement(part.key, part.x, part.y, part.angle, 0, GetCurrentLayer(), flags);
    if (element == nullptr)
        return nullptr;
    if (part.dockTo != nullptr)
        element->m_pAnchor1 = part.dockTo->GetListPosition();
    RecalcElementEnds(element);
    SetCircuitsDirty();
    SetModifiedFlag();
    UpdateAllViews(2);
    return element;
}

// Scans in element order and returns the first wire anchored to the pole at either end, so a pole
// between two wires yields the earlier one.
CGleis* CTrackDoc::FindWireAt(const CGleis* pole) const {
    if (pole == nullptr)
        return nullptr;
    const POSITION pos = pole->GetListPosition();
    for (const auto& e : Elements()) {
        const CGleisDef* def = TheTrackApp().FindGleisDef(e->m_nKey);
        if (def != nullptr && def->IsCatenaryWire() && (e->m_pAnchor1 == pos || e->m_pAnchor2 == pos))
            return e.get();
    }
    return nullptr;
}

CGleis* CTrackDoc::AddCatenaryWire(const CatenarySpan& span) {
    uint32_t colour = span.defaultColour;
    // A wire at the from pole decides the colour before one at the to pole; the default is kept
    // when neither has one.
    for (const CGleis* pole : {span.from, span.to}) {
        if (const CGleis* wire = FindWireAt(pole); wire != nullptr) {
            colour = wire->m_colour;
            break;
        }
    }
    CGleis* wire = AddElement(span.key, span.x, span.y, span.angle, 0, GetCurrentLayer(), 2);
    if (wire == nullptr)
        return nullptr;
    wire->m_fExtraFloat = span.length;
    wire->m_nKindValue = span.kind;
    wire->m_colour = colour;
    wire->m_pAnchor1 = span.from != nullptr ? span.from->GetListPosition() : nullptr;
    wire->m_pAnchor2 = span.to != nullptr ? span.to->GetListPosition() : nullptr;
    // The first wire's key changes here as well, so its ends are recalculated along with those of
    // the new wire.
    if (span.firstWire != nullptr && span.firstWire != wire) {
        // The run's first wire carries the type; the ones that continue it are marked as such.
        span.firstWire->m_nKey = span.key;
        wire->m_nKey = kContinuingWireKey;
        RecalcElementEnds(span.firstWire);
    }
    // Bounds and ends come after length, anchors and key, so that they are worked out on the
    // finished wire.
    wire->CalcBounds();
    RecalcElementEnds(wire);
    SetCircuitsDirty();
    SetModifiedFlag();
    UpdateAllViews(2);
    return wire;
}

// Adds no element itself: it marks the plan as changed and commits that as one InsertCatenary
// action.
void CTrackDoc::FinishCatenaryRun() {
    PlanEdit edit(*this, UndoAction::InsertCatenary);
    edit.Changed();
    edit.Commit(0);
}

// Counts along the list comparing addresses only. The index is good for ElementAtIndex until the
// list's order or content changes.
int CTrackDoc::IndexOfElement(const CGleis* element) const {
    if (element == nullptr)
        return -1;
    int index = 0;
    for (const auto& e : Elements()) {
        if (e.get() == element)
            return index;
        ++index;
    }
    return -1;
}

CGleis* CTrackDoc::ElementAtIndex(int index) const {
    if (index < 0 || index >= GetElementCount())
        return nullptr;
    return std::next(Elements().begin(), index)->get();
}
