#include "track/shell/symbol_insert.h"

#include "platform/base/message_service.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/shell/track_app.h"

namespace {

constexpr UndoAction kAddTrackAction = UndoAction::AddTrack;
constexpr UndoAction kInsertTrackAction = UndoAction::InsertTrack; // a piece put between two joined pieces
constexpr uint16_t kShowAccessories = 0x40; // display filter bit of symbols without ends

InsertOutcome Refuse(CTrackDoc& doc) {
    doc.Beep();
    return InsertOutcome::Refused;
}

int VariantFor(const CTrackDoc& doc, const CGleisDef& def) {
    const char kind = def.m_strKind.empty() ? '\0' : def.m_strKind.front();
    if (kind == 'B' || (kind == 'A' && def.GetStatePartCount() == 1))
        return doc.m_bCurveDirection ? 1 : 0;
    return 0;
}

InsertOutcome InsertAccessory(CTrackApp& app, CTrackDoc& doc, const CGleisDef& def, int variant) {
    const char kind = def.m_strKind.empty() ? '\0' : def.m_strKind.front();
    if (kind != 'A')
        return Refuse(doc);
    const CVerbindPos* at = doc.HasCurrentEnd() ? doc.GetCurrentEnd() : nullptr;
    if (at == nullptr && doc.GetCurrentPos() != nullptr)
        at = doc.FindEndPosition(doc.GetCurrentPos(), 0);
    if (at == nullptr)
        return Refuse(doc);
    const CVerbindPos position = *at;
    int hint = 2;
    if ((doc.m_wDisplayFilter & kShowAccessories) == 0) {
        if (platform::ShowMessage(IDS_SHOW_ACCESSORIES, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return InsertOutcome::Cancelled;
        doc.m_wDisplayFilter |= kShowAccessories;
        hint = 0;
    }
    CGleis* e = doc.AddElement(def.m_nKey, position.m_x, position.m_y, position.m_angle, variant,
                               doc.GetCurrentLayer(), kFlagItemNumber);
    if (e == nullptr)
        return InsertOutcome::Refused; // the plan is full; the user was told
    if (app.m_settings.AutoAndocken && position.m_pElement != nullptr &&
        app.GetSymbolEndCount(position.m_pElement->m_nKey) > 0)
        e->m_pAnchor1 = position.m_pElement;
    app.DuplicateOwnSymbol(e);
    doc.RecalcElementEnds(e);
    doc.SetCurrentPos(e);
    doc.SetCircuitsDirty();
    doc.UpdateAllViews(hint);
    doc.SetModifiedFlag();
    doc.CheckPoint(kAddTrackAction);
    return InsertOutcome::Inserted;
}

// Whether the current end is a joint, so that a piece inserted there goes between two pieces.
bool CurrentEndIsJoined(CTrackDoc& doc) {
    if (!doc.HasCurrentEnd())
        return false;
    const CVerbindPos& end = *doc.GetCurrentEnd();
    const std::size_t slot = static_cast<std::size_t>(end.m_nEnd - 1);
    return end.m_nEnd >= 1 && slot < end.m_pElement->m_arrEndLinks.size() &&
           end.m_pElement->m_arrEndLinks[slot] != nullptr;
}

// Inserts at the current end (or as the first piece), with the undo step: "Insert track" when
// the piece went between two joined pieces, else "Add track". A question the user declined
// inserts nothing and takes no step.
InsertOutcome InsertAtCurrentEnd(CTrackApp& app, CTrackDoc& doc, const CGleisDef& def, int variant) {
    if (!doc.HasCurrentEnd())
        doc.m_insertPoint = {0.0f, 0.0f, 0.0f};
    const bool between = CurrentEndIsJoined(doc);
    const int hint = doc.InsertElementAtCurrentEnd(def.m_nKey, variant, doc.GetCurrentLayer(), false);
    if (hint < 0)
        return InsertOutcome::Refused;
    CGleis* e = doc.GetLastInserted();
    if (e == nullptr)
        return InsertOutcome::Cancelled; // the user kept the joint closed
    doc.SetCircuitsDirty();
    doc.UpdateAllViews(hint);
    app.DuplicateOwnSymbol(e);
    doc.SetModifiedFlag();
    doc.CheckPoint(between ? kInsertTrackAction : kAddTrackAction);
    return InsertOutcome::Inserted;
}

int ConnectedEnds(const CGleis* e) {
    int n = 0;
    for (const CGleis* link : e->m_arrEndLinks)
        n += link != nullptr;
    return n;
}

} // namespace

InsertOutcome InsertDefinition(CTrackApp& app, CTrackDoc& doc, const CGleisDef& def) {
    const int variant = VariantFor(doc, def);
    if (def.GetStateCount() == 0)
        return InsertAccessory(app, doc, def, variant);

    if (doc.HasCurrentEnd() || doc.GetElementCount() == 0) {
        const InsertOutcome outcome = InsertAtCurrentEnd(app, doc, def, variant);
        return outcome == InsertOutcome::Refused ? Refuse(doc) : outcome;
    }

    CGleis* current = doc.GetCurrentPos();
    if (current == nullptr)
        return Refuse(doc);
    // The current element makes way for the new piece, once: should the piece still not fit,
    // the plan goes back to how it was (deleting again could eat a whole branch).
    const int connected = ConnectedEnds(current);
    if (connected == 1) {
        doc.Suspend();
        const bool removed = doc.DeleteSelected(false);
        doc.Resume();
        const InsertOutcome outcome = removed && doc.HasCurrentEnd()
                                          ? InsertAtCurrentEnd(app, doc, def, variant)
                                          : InsertOutcome::Refused;
        if (outcome == InsertOutcome::Inserted)
            return outcome;
        if (removed) {
            doc.RestoreCurrent();
            doc.UpdateAllViews(0);
        }
        return outcome == InsertOutcome::Cancelled ? outcome : Refuse(doc);
    }
    if (connected == 2 && def.GetStateCount() == 2 && app.GetSymbolEndCount(current->m_nKey) == 2) {
        CGleis* a = current->m_arrEndLinks[0];
        CGleis* b = current->m_arrEndLinks[1];
        doc.Suspend();
        const bool removed = doc.DeleteAndContinue();
        doc.Resume();
        if (!removed)
            return InsertOutcome::Cancelled; // refused with a beep, or the user said no
        // The two sides are joined now; the new piece goes into that joint.
        CGleis* moving = doc.GetCurrentPos();
        CGleis* other = moving == a ? b : a;
        const int slot = moving ? moving->GetEndIndexTo(other) : -1;
        InsertOutcome outcome = InsertOutcome::Refused;
        if (const CVerbindPos* joint = slot >= 0 ? doc.LookupEndPosition(moving, slot + 1) : nullptr) {
            doc.SetCurrentEnd(joint);
            outcome = InsertAtCurrentEnd(app, doc, def, variant);
            if (outcome == InsertOutcome::Inserted)
                return outcome;
        }
        doc.RestoreCurrent();
        doc.UpdateAllViews(0);
        return outcome == InsertOutcome::Cancelled ? outcome : Refuse(doc);
    }
    return Refuse(doc);
}
