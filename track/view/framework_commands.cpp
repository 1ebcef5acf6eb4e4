// Insert/Framework side, Insert/Rib and Extras/Distance to framework side.

#include "platform/base/c_number.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <memory>

void CTrackView::OnInsertFrameworkSide() {
    BeginNewOperation();
    // The document refuses with its own message when the framework layer is hidden or no own
    // number is free. Returning before Arm then leaves no operation pending and the mouse
    // uncaptured.
    if (!m_pDoc->BeginFrameworkInput(CTrackDoc::FrameworkPiece::Side))
        return;
    Arm(std::make_unique<FrameworkSideOperation>(*m_pDoc, CTrackDoc::FrameworkPiece::Side,
                                                 TheTrackDocApp().FrameworkSidesByClicks()),
        true);
}

void CTrackView::OnInsertRib() {
    BeginNewOperation();
    if (!m_pDoc->BeginFrameworkInput(CTrackDoc::FrameworkPiece::Rib))
        return;
    // The fixed true makes a rib ignore the FrameworkSidesByClicks() setting that sides follow.
    Arm(std::make_unique<FrameworkSideOperation>(*m_pDoc, CTrackDoc::FrameworkPiece::Rib, true), true);
}

// The distance is empty when the current end lies past a side's extent, as x 2000 does for a side
// from -200 to 800.
void CTrackView::OnDistanceToFrameworkSide() {
    if (!m_pDoc->HasCurrentEnd())
        return m_pDoc->Beep();
    // Beside no side the status keeps what it showed.
    if (const auto distance = m_pDoc->DistanceToFrameworkSide())
        ShowStatus(platform::FormatC("%s: %.1f mm", "Clearence of tracks", *distance));
}
