// A definition chosen in the symbol bar goes into the plan: accessories at the current end,
// pieces at a free current end, in the place of the current element or instead of it. Each is one
// edit step; a refusal or a declined question leaves the plan as it was. Also what the bar's drag,
// the autosave and the Move dialog's preview do to the plan.

#include "platform/base/message_service.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

using plan_edit::LinkAt;
using Outcome = CTrackDoc::InsertOutcome;

namespace {

constexpr uint16_t kShowAccessories = 0x40; // display filter bit of symbols without ends

Outcome Refuse(CTrackDoc& doc) {
    doc.Beep();
    return Outcome::Refused;
}

char KindLetter(const CGleisDef& def) {
    return def.m_strKind.empty() ? '\0' : def.m_strKind.front();
}

// Curves, and accessories with one variant, take the plan's curve direction as their variant.
int VariantFor(const CTrackDoc& doc, const CGleisDef& def) {
    const char kind = KindLetter(def);
    if (kind == 'B' || (kind == 'A' && def.GetStatePartCount() == 1))
        return doc.m_bCurveDirection ? 1 : 0;
    return 0;
}

int JoinedEnds(const CGleis* e) {
    int n = 0;
    for (const CGleis* link : e->m_arrEndLinks)
        n += link != nullptr;
    return n;
}

void DuplicateOwnSymbol(CGleis* e) {
    if (HasTrackApp())
        TheTrackDocApp().DuplicateOwnSymbol(e);
}

Outcome InsertAccessory(CTrackDoc& doc, const CGleisDef& def, int variant) {
    if (KindLetter(def) != 'A')
        return Refuse(doc);
    const CVerbindPos* at = doc.HasCurrentEnd() ? doc.GetCurrentEnd() : nullptr;
    if (at == nullptr && doc.GetCurrentPos() != nullptr)
        at = doc.FindEndPosition(doc.GetCurrentPos(), 0);
    if (at == nullptr)
        return Refuse(doc);
    const CVerbindPos position = *at;
    PlanEdit edit(doc, UndoAction::AddTrack);
    int hint = 2;
    if ((doc.m_wDisplayFilter & kShowAccessories) == 0) {
        if (platform::ShowMessage(IDS_SHOW_ACCESSORIES, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return Outcome::Cancelled;
        doc.m_wDisplayFilter |= kShowAccessories;
        edit.Changed();
        hint = 0;
    }
    CGleis* e = doc.AddElement(def.m_nKey, position.m_x, position.m_y, position.m_angle, variant,
                               doc.GetCurrentLayer(), kFlagItemNumber);
    if (e == nullptr)
        return Outcome::Refused; // the plan is full; the user was told
    if (HasTrackApp() && TheTrackDocApp().DocksNewAccessories() && position.m_pElement != nullptr &&
        TheTrackApp().GetSymbolStateCount(position.m_pElement->m_nKey) > 0)
        e->m_pAnchor1 = position.m_pElement;
    DuplicateOwnSymbol(e);
    edit.Touch(e);
    doc.SetCurrentPos(e);
    return edit.Commit(hint) ? Outcome::Inserted : Outcome::Cancelled;
}

// Puts the piece at the free current end, or as the first piece at the origin, within the running
// edit. The views' hint, -1 when the piece does not fit there.
int InsertAtFreeEnd(CTrackDoc& doc, PlanEdit& edit, const CGleisDef& def, int variant) {
    if (!doc.HasCurrentEnd())
        doc.m_insertPoint = {0.0f, 0.0f, 0.0f};
    const int hint = doc.InsertElementAtCurrentEnd(def.m_nKey, variant, doc.GetCurrentLayer(), false);
    CGleis* e = doc.GetLastInserted();
    if (hint < 0 || e == nullptr)
        return -1;
    DuplicateOwnSymbol(e);
    edit.Touch(e);
    return hint;
}

} // namespace

Outcome CTrackDoc::InsertDefinition(const CGleisDef& def) {
    const int variant = VariantFor(*this, def);
    if (def.GetStateCount() == 0)
        return InsertAccessory(*this, def, variant);

    if (HasCurrentEnd() || GetElementCount() == 0) {
        // A joint takes no piece from the bar: it would open the plan at a place the user did not
        // choose to open.
        if (HasCurrentEnd() && LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr)
            return Refuse(*this);
        PlanEdit edit(*this, UndoAction::AddTrack);
        const int hint = InsertAtFreeEnd(*this, edit, def, variant);
        if (hint < 0)
            return Refuse(*this);
        return edit.Commit(hint) ? Outcome::Inserted : Outcome::Cancelled;
    }

    CGleis* current = GetCurrentPos();
    if (current == nullptr)
        return Refuse(*this);
    const int joined = JoinedEnds(current);
    if (joined == 1) {
        // The current element makes way for the new piece, once: should the piece still not fit,
        // the edit drops and the plan is as it was (deleting again could eat a whole branch).
        PlanEdit edit(*this, UndoAction::AddTrack);
        if (!DeleteSelected(false))
            return Outcome::Refused;
        edit.Changed();
        const int hint = HasCurrentEnd() ? InsertAtFreeEnd(*this, edit, def, variant) : -1;
        if (hint < 0)
            return Refuse(*this);
        return edit.Commit(hint) ? Outcome::Inserted : Outcome::Cancelled;
    }
    // A piece between two others is exchanged in place: its own step, "Insert track".
    if (joined == 2 && def.GetStateCount() == 2 && TheTrackApp().GetSymbolStateCount(current->m_nKey) == 2)
        return DeleteAndContinue(&def) ? Outcome::Inserted : Outcome::Cancelled;
    return Refuse(*this);
}

CGleis* CTrackDoc::PlaceDraggedDefinition(const CGleisDef& def, float x, float y) {
    CGleis* e = AddElement(def.m_nKey, x, y, 0.0f, 0, GetCurrentLayer(), kFlagItemNumber);
    if (e == nullptr)
        return nullptr;
    DuplicateOwnSymbol(e);
    RecalcElementEnds(e);
    UpdateAllViews(0);
    return e;
}

void CTrackDoc::DropDraggedDefinition() {
    RestoreLastStep();
}

bool CTrackDoc::SaveCopy(const std::filesystem::path& path) {
    const bool modified = IsModified();
    CTrackDocApp& app = TheTrackDocApp();
    const bool savedByUser = app.m_bSavedSinceStart;
    const bool saved = OnSaveDocument(path);
    app.m_bSavedSinceStart = savedByUser;
    SetModifiedFlag(modified);
    return saved;
}

void CTrackDoc::TakeAsRecovered(const std::string& title) {
    SetTitle(title);
    SetModifiedFlag(true);
}

void CTrackDoc::ShiftAtCurrentEnd(float dx, float dy, float angleDeg) {
    CVerbindPos& r = Current().end;
    const CVerbindPos target(r.m_x + dx, r.m_y + dy, r.m_angle + angleDeg * kDegToRad, r.m_nEnd,
                             r.m_pElement);
    AlignElementsToEnd(r.m_x, r.m_y, r.m_angle, &target, false);
    r.m_x = target.m_x, r.m_y = target.m_y, r.m_angle = target.m_angle;
}
