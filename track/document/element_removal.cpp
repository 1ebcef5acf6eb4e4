// Removing elements from the plan: many at once in time linear in the size of the plan, the
// elements docked to others collected by docking distance, and the deletion of what lies
// outside the planning area.

#include "platform/base/message_service.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"

#include <algorithm>

namespace {

// Bounds in plan units; `first` tells that `acc` holds nothing yet.
void Accumulate(platform::Rect* acc, bool* first, const platform::Rect& r) {
    if (*first) {
        *acc = r;
        *first = false;
        return;
    }
    *acc = {std::min(acc->left, r.left), std::min(acc->top, r.top), std::max(acc->right, r.right),
            std::max(acc->bottom, r.bottom)};
}

// Docked symbols reach their anchor through at most this many anchor steps (the anchor's own
// anchors counting as the first).
constexpr int kDockingReach = 17;

} // namespace

void CTrackDoc::RemoveElements(std::span<const POSITION> elements, bool recalcExtents) {
    size_t count = 0;
    for (POSITION e : elements) {
        if (e != nullptr && !e->m_bRemoving) {
            e->m_bRemoving = true;
            ++count;
        }
    }
    if (count == 0)
        return;
    auto IsBeingRemoved = [](const CGleis* element) { return element != nullptr && element->m_bRemoving; };
    // Nothing may keep pointing at an element once it is gone.
    for (auto& e : m_elements) {
        if (e->m_bRemoving) {
            if (e->m_bMarked && m_nMarkedCount > 0)
                --m_nMarkedCount;
            m_circuitModel.ForgetElement(e.get());
            continue;
        }
        for (POSITION& link : e->m_arrEndLinks)
            if (IsBeingRemoved(link))
                link = nullptr;
        if (IsBeingRemoved(e->m_pAnchor1))
            e->m_pAnchor1 = nullptr;
        if (IsBeingRemoved(e->m_pAnchor2))
            e->m_pAnchor2 = nullptr;
    }
    if (IsBeingRemoved(Current().element))
        SetCurrentPos(nullptr);
    if (IsBeingRemoved(Current().lastInserted))
        Current().lastInserted = nullptr;
    if (IsBeingRemoved(m_posDockTarget))
        m_posDockTarget = nullptr;
    if (IsBeingRemoved(m_pLastFound))
        m_pLastFound = nullptr;
    if (Current().lastRecordedEnd != nullptr && IsBeingRemoved(Current().lastRecordedEnd->m_pElement))
        Current().lastRecordedEnd = nullptr;
    if (IsBeingRemoved(Current().end.m_pElement))
        Current().end.m_pElement = nullptr;
    if (IsBeingRemoved(Current().secondEnd.m_pElement))
        Current().secondEnd.m_pElement = nullptr;
    std::erase_if(m_editTouched, IsBeingRemoved);
    // Their end records go too: a record of a deleted element would be a dangling position.
    std::erase_if(m_arrHitCandidates, [&](const CVerbindPos* p) { return IsBeingRemoved(p->m_pElement); });
    std::erase_if(m_endMap, [&](const auto& entry) { return IsBeingRemoved(entry.first.element); });
    m_endGrid.MarkStale();
    m_elements.remove_if([](const std::unique_ptr<CGleis>& e) { return e->m_bRemoving; });
    if (recalcExtents)
        RecalcExtents();
}

void CTrackDoc::LabelDockingSteps(int limit) {
    for (int step = 1; step <= limit; ++step) {
        bool grew = false;
        for (auto& e : m_elements) {
            if (e->m_nDockSteps >= 0)
                continue;
            const CGleis* a1 = e->m_pAnchor1;
            const CGleis* a2 = e->m_pAnchor2;
            if ((a1 != nullptr && a1->m_nDockSteps == step - 1) ||
                (a2 != nullptr && a2->m_nDockSteps == step - 1)) {
                e->m_nDockSteps = step;
                grew = true;
            }
        }
        if (!grew)
            break;
    }
}

platform::Rect* CTrackDoc::DeleteMarkedAndDocked(platform::Rect* out, POSITION anchor) {
    // With an anchor: what is docked to it goes with the marked elements; without one, what is
    // docked to a marked element.
    for (auto& e : m_elements)
        e->m_nDockSteps = anchor == nullptr && e->m_bMarked ? 0 : -1;
    if (anchor != nullptr)
        anchor->m_nDockSteps = 0;
    LabelDockingSteps(anchor != nullptr ? kDockingReach : kDockingReach - 1);
    auto docked = [anchor](const CGleis& e) {
        if (anchor == nullptr || &e != anchor)
            return e.m_nDockSteps >= 0;
        // The anchor itself only when it is docked to itself round a cycle.
        auto reaches = [](const CGleis* a) {
            return a != nullptr && a->m_nDockSteps >= 0 && a->m_nDockSteps < kDockingReach;
        };
        return reaches(e.m_pAnchor1) || reaches(e.m_pAnchor2);
    };
    std::vector<POSITION> doomed;
    bool first = true;
    platform::Rect acc;
    for (auto& e : m_elements) {
        if (docked(*e) && !e->m_bMarked) {
            e->m_bMarked = true;
            ++m_nMarkedCount;
        }
        if (!e->m_bMarked)
            continue;
        doomed.push_back(e.get());
        platform::Rect r;
        e->GetExtendedBounds(&r);
        Accumulate(&acc, &first, r.Normalized());
    }
    RemoveElements(doomed);
    *out = acc;
    return out;
}

bool CTrackDoc::DeleteElementsOutsideArea(bool doDelete) {
    const float half = static_cast<float>(m_nAreaLimit / 2);
    for (auto& e : m_elements)
        e->m_nDockSteps = -1;
    bool any = false;
    for (const auto& [key, p] : EndPositions()) {
        if (p->m_pElement == nullptr)
            continue;
        if (p->m_x < -half || p->m_x > half || p->m_y < -half || p->m_y > half) {
            if (!doDelete)
                return true;
            p->m_pElement->m_nDockSteps = 0;
            any = true;
        }
    }
    if (!any)
        return false;
    // The outside elements go with everything docked to them; the user's marks stay on the
    // elements that remain.
    LabelDockingSteps(kDockingReach);
    std::vector<POSITION> doomed;
    int marked = 0;
    for (auto& e : m_elements) {
        if (e->m_nDockSteps >= 0)
            doomed.push_back(e.get());
        else if (e->m_bMarked)
            ++marked;
    }
    RemoveElements(doomed);
    m_nMarkedCount = marked;
    return true;
}

CTrackDoc::AreaAnswer CTrackDoc::AskAboutElementsOutsideArea() {
    if (!DeleteElementsOutsideArea(false))
        return AreaAnswer::Inside;
    if (platform::ShowMessage(IDS_OUTSIDE_PLANNING_AREA,
                              platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION) != platform::IDOK)
        return AreaAnswer::Keep;
    DeleteElementsOutsideArea(true);
    m_nMarkedCount = 0;
    SetCurrentPos(nullptr);
    ClearEndPositions();
    RecalcAllEnds();
    return AreaAnswer::Deleted;
}
