// Modules/Module transition: the transition dialog, and a transition line placed by two clicks
// when the plan has no free current end to put it at.

#include "platform/base/message_service.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <cmath>

void CTrackView::OnModuleTransition() {
    if (m_pDoc == nullptr)
        return;
    std::string profile;
    const bool go = m_pDoc->OnModuleTransitionCommand(&profile);
    m_pDoc->UpdateAllViews(0);
    if (go && !profile.empty())
        ArmModuleTransition(profile);
}

void CTrackView::ArmModuleTransition(const std::string& profile) {
    if (m_pDoc == nullptr)
        return;
    if (TheTrackApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(IDS_RIB_MEMORY_FULL, platform::MB_OK);
        return;
    }
    CTrackDoc* doc = m_pDoc;
    // The points snap to the framework's edges.
    doc->CollectFrameworkEdges(0.0f);
    TwoClickPlacement placement;
    placement.snapMode = 1;
    placement.undoCode = UndoAction::InsertModuleIntersection;
    placement.place = [doc, profile](PlanPointF first, float dx, float dy, float) {
        return doc->AddFreehandLine(0, profile, first.x, first.y, std::atan2(dy, dx));
    };
    BeginNewOperation();
    Arm(std::make_unique<TwoClickOperation>(std::move(placement)), true);
}
