// Another piece at the free current end, as the double click and Enter put it: one like the
// piece that was current before, or the piece of the current end once more.

#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

bool CTrackDoc::InsertPieceAtCurrentEnd(uint16_t key, int variant) {
    if (!HasCurrentEnd() || !IsEndFree(GetCurrentEnd()))
        return false;
    PlanEdit edit(*this, UndoAction::AddTrack);
    const int hint = InsertElementAtCurrentEnd(key, variant, GetCurrentLayer(), false);
    CGleis* e = GetLastInserted();
    // A piece that does not go there leaves no step behind.
    if (hint < 0 || e == nullptr)
        return false;
    if (HasTrackApp())
        TheTrackDocApp().DuplicateOwnSymbol(e);
    edit.Touch(e);
    return edit.Commit(hint);
}

bool CTrackDoc::RepeatPieceAtCurrentEnd() {
    if (!HasCurrentEnd() || !IsEndFree(GetCurrentEnd()))
        return false;
    const CGleis* piece = GetCurrentEnd()->m_pElement;
    const CGleisDef* def = plan_edit::FindDef(piece->m_nKey);
    if (def == nullptr)
        return false;
    // A piece with variants of its own (a turnout's hands) starts from its first one.
    const int variant = def->GetStatePartCount() < 2 ? piece->m_nVariant : 0;
    return InsertPieceAtCurrentEnd(piece->m_nKey, variant);
}
