// The View menu's switches of what the plan shows: additional information, automatic tracking
// and 3D heights. They change how the plan is seen, not its elements, so they take no undo
// step; the plan file keeps them, so the plan counts as modified.
#include "platform/base/message_service.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"

void CTrackDoc::ToggleAdditionalInfo() {
    m_bAdditionalInfo = !m_bAdditionalInfo;
    SetModifiedFlag();
    UpdateAllViews(4);
}

bool CTrackDoc::ToggleAutoTracking() {
    m_bAutoTracking = !m_bAutoTracking;
    SetModifiedFlag();
    return m_bAutoTracking;
}

void CTrackDoc::Toggle3dHeights() {
    CTrackDocApp& app = TheTrackDocApp();
    // Height colours show on filled pieces only: switching on offers the filled detail.
    if (!m_b3dHeights && app.HeightColouringWantsFilledDetail() &&
        platform::ShowMessage(platform::LoadString(IDS_HEIGHTS_WANT_FILLED_DETAIL),
                              platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        app.UseFilledDetail();
    m_b3dHeights = !m_b3dHeights;
    SetModifiedFlag();
    UpdateAllViews(4);
}
