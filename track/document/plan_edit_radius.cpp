// Connecting two free ends with flex track of a given radius: the dialog's values in, the pieces
// laid out as one step.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/radius_connection.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>

using namespace plan_edit;

namespace {

// Two free ends are connected in two stages: a dialog is filled from the stored radius settings
// and run, then its segments are laid as flex pieces inside one PlanEdit. Both stages check the
// two ends for themselves, so the laying can also be called without the dialog. Laying works from
// the plan's current end and hands each new piece on as the neighbour of the next, until the last
// one is joined to the target. Ends are numbered from 1 in the end records and from 0 as link
// slots, hence the many "- 1".
constexpr float kDegreesPerRadian = 57.295776f;

} // namespace

// Fills only the ends, the radii and the smallest radius; mode and segments keep the defaults of
// RadiusConnectionValues until the dialog sets them.
RadiusConnectionValues CTrackDoc::RadiusConnectionPreset(const CVerbindPos& from,
                                                         const CVerbindPos& to) const {
    RadiusConnectionValues values;
    values.from = from;
    values.to = to;
    // The limit follows the scale: a ratio of 0.5 gives 100.
    values.minRadius = 200.0f * TheTrackApp().GetScaleRatio();
    const CTrackDocApp::RadiusSetting setting = TheTrackDocApp().RadiusConnectionSetting();
    values.radius = setting.radius;
    values.radius1 = setting.radius1;
    values.radius2 = setting.radius2;
    values.sameRadius = setting.sameRadius;
    return values;
}

// Returns true only when the whole chain was laid, joined where both ends were still open, and
// committed. A false result does not prove an unchanged plan, since pieces laid before a failure
// may have been committed.
bool CTrackDoc::LayRadiusConnection(const CVerbindPos& from, const CVerbindPos& to,
                                    const std::array<RadiusSegment, 4>& segments) {
    const CVerbindPos* start = LookupEndPosition(from.m_pElement, from.m_nEnd);
    const CVerbindPos* target = LookupEndPosition(to.m_pElement, to.m_nEnd);
    if (start == nullptr || target == nullptr || from.m_nEnd < 1 || to.m_nEnd < 1 ||
        from.m_pElement == to.m_pElement || !IsEndFree(start) || !IsEndFree(target)) {
        Beep(); // two free ends of different elements
        return false;
    }
    CGleis* const first = from.m_pElement;
    CGleis* const goal = to.m_pElement;
    const int goalSlot = to.m_nEnd - 1;
    // Opened after the checks, so a refusal never starts an edit.
    PlanEdit edit(*this, UndoAction::Connect);
    const int h0 = first->EndHeight(*this, from.m_nEnd - 1);
    const int h1 = goal->EndHeight(*this, goalSlot);
    float total = 0.0f;
    for (const RadiusSegment& s : segments)
        total += std::max(s.length, 0.0f);
    // MakeFlexSymbol is given no position, so the chain's starting point has to be set as the
    // current end first.
    SetCurrentEnd(start);
    CGleis* last = first;
    int lastSlot = from.m_nEnd - 1;
    float along = 0.0f;
    bool complete = true;
    for (const RadiusSegment& s : segments) {
        // The negated test also skips a NaN length, which a plain "<" would let through.
        if (!(s.length >= kShortestRadiusSegment))
            continue;
        const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
        if (symbol == 0) {
            platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
            complete = false;
            break;
        }
        // The size of the angle goes in as degrees and its sign separately as 1 or 0: -0.5 rad
        // becomes about 28.65 degrees with 0. An angle of zero is a straight piece.
        const float degrees = s.angle == 0.0f ? 0.0f : std::fabs(s.angle) * kDegreesPerRadian;
        const int hint =
            MakeFlexSymbol(symbol, s.radius, degrees, s.angle > 0.0f ? 1 : 0, first->m_nLayer, nullptr);
        CGleis* piece = hint < 0 ? nullptr : GetLastInserted();
        if (piece == nullptr) {
            complete = false;
            break;
        }
        // The far end climbs by the piece's share of the difference; counted from the start so
        // that the chain ends at the target's height.
        along += s.length;
        // Whichever slot is linked to the previous piece is the near one, so the other carries the
        // chain on.
        const int farSlot = LinkAt(piece, 0) == last ? 1 : 0;
        // With h0 = 0, h1 = 30 and lengths 100 and 200, the far ends get 10 and then 30. Rounding
        // each height from h0 keeps the rounding errors from adding up.
        const int height = h0 + RoundInt(along / total * static_cast<float>(h1 - h0));
        (farSlot == 0 ? piece->m_nHeight0 : piece->m_nHeight1) = height;
        last = piece;
        lastSlot = farSlot;
    }
    // Join overwrites both slots without looking, so an existing link would be lost on one side
    // while the old neighbour still pointed here. If no segment was long enough, last is still the
    // first element and the two given ends are joined directly.
    if (complete && LinkAt(last, lastSlot) == nullptr && LinkAt(goal, goalSlot) == nullptr) {
        Join(last, lastSlot, goal, goalSlot);
        edit.Changed();
        SetCurrentPos(nullptr); // the chain is closed: no end of it goes on
    }
    if (!edit.HasChanged())
        return false;
    // Commit stands before complete so that it runs for a partial chain too.
    return edit.Commit(0) && complete;
}

// Asks for the radii and lays the result. The ends are checked before the dialog opens, so the
// user is not asked for values that cannot be used.
bool CTrackDoc::ConnectWithRadius(const CVerbindPos& from, const CVerbindPos& to) {
    const CVerbindPos* start = LookupEndPosition(from.m_pElement, from.m_nEnd);
    const CVerbindPos* target = LookupEndPosition(to.m_pElement, to.m_nEnd);
    if (start == nullptr || target == nullptr || from.m_nEnd < 1 || to.m_nEnd < 1 ||
        from.m_pElement == to.m_pElement || !IsEndFree(start) || !IsEndFree(target)) {
        Beep();
        return false;
    }
    // The dialog works on copies: the records may move while it is open.
    RadiusConnectionValues values = RadiusConnectionPreset(*start, *target);
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunRadiusConnectionDialog(*this, values);
    // Called before the result is looked at, so that it also runs after a cancelled dialog.
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    // Starts from the stored setting, so the radii of the mode not chosen keep their values. It is
    // stored before laying and therefore stays even if the laying fails.
    CTrackDocApp::RadiusSetting setting = TheTrackDocApp().RadiusConnectionSetting();
    if (values.mode == 1) {
        setting.radius = values.radius;
    } else if (values.mode == 2) {
        setting.radius1 = values.radius1;
        setting.radius2 = values.radius2;
        setting.sameRadius = values.sameRadius;
    }
    TheTrackDocApp().SetRadiusConnectionSetting(setting);
    return LayRadiusConnection(values.from, values.to, values.segments);
}

// An end without an element, or numbered below 1, clears the flag; draggedEnd is overwritten
// either way, so read it only while the flag is set.
void CTrackDoc::ChooseAlignmentEnd(const CVerbindPos& end) {
    m_alignMove.hasDraggedEnd = end.m_pElement != nullptr && end.m_nEnd >= 1;
    m_alignMove.draggedEnd = end;
}
