// Catenary placed with the mouse: a run of poles along a track with the contact wire spanned
// from pole to pole, or single poles, arms on masts and parts on tubes. The catenary helper
// knows the wires, spans and lines; the pole dialog (CEditPrompts) chooses each part.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/gdi/device.h"
#include "track/document/edit_prompts.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QKeyEvent>
#include <cfloat>
#include <cmath>

namespace {

// The generic poles that become the pole of their side of the wire.
constexpr uint16_t kGenericPole = 37017, kGenericPoleBase = 37000;
// PlacePart never passes the generic arm on as it is: 37320 becomes 37301 facing along the wire,
// and 37300 against it or where the part is not placed by side.
constexpr uint16_t kGenericArm = 37320, kGenericArmBase = 37300;
// Added to the longest span in a run, and used alone around the pointer otherwise, as half the
// side of the square in which wires are collected.
constexpr float kCollectMargin = 20.0f;

// Rounds outwards so that the whole square is covered: with p.x at 10.4 and r at 20, left is -10
// and right is 31.
platform::Rect Around(PlanPointF p, float r) {
    return platform::Rect{static_cast<int>(std::floor(p.x - r)), static_cast<int>(std::floor(p.y - r)),
                          static_cast<int>(std::ceil(p.x + r)), static_cast<int>(std::ceil(p.y + r))};
}

float Distance(PlanPointF a, PlanPointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

const CGleisDef* FindDef(uint16_t key) {
    return TheTrackApp().FindGleisDef(key);
}

} // namespace

CatenaryOperation::CatenaryOperation(int mode, CatenarySetting setting)
    : m_mode(mode), m_setting(std::move(setting)) {
    // A slot holds the index of a pole's element in the document, and -1 means that the slot has
    // no pole yet.
    m_poles.fill(-1);
}

// ---- pointer ----------------------------------------------------------------------------------

void CatenaryOperation::Move(CTrackView& view, unsigned flags, DevicePoint point) {
    // Key and WheelTurned replay this position and these flags, so a changed wire type or step
    // shows without a mouse movement.
    m_lastDevice = point;
    m_lastFlags = flags;
    SetCursor(view, Qt::CrossCursor);
    const PlanPointF plan = PlanAt(view, point);
    if (m_step == 2)
        MoveRun(view, flags, plan);
    else
        MoveFree(view, flags, plan);
    Repaint(view);
}

// Seeks the next pole's place, starting from m_first. It is valid only if the helper finds a pole
// position, the span's length is accepted and the line runs under the wire. Otherwise m_pointer
// falls back to m_first, which PressRun takes as the end of the run.
void CatenaryOperation::MoveRun(CTrackView& view, unsigned flags, PlanPointF plan) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    // The wire type is picked from the pointer's distance before the span limits are read for the
    // search square and the length test.
    helper.AutoSelectWireType(Distance(m_first, plan));
    helper.CollectWires(Doc(view), Around(m_first, helper.GetMaxSpan() + kCollectMargin), 0);
    helper.SetActive((flags & CTrackView::kMouseShift) == 0);
    PlanPointF at = plan;
    m_valid = false;
    // Cleared on each move, or a pole snapped to at an earlier pointer position would be reused
    // for this one.
    m_poles[static_cast<std::size_t>(m_state)] = -1;
    if (helper.FindPolePosition(m_first.x, m_first.y, at.x, at.y)) {
        helper.FindNearestWire(at.x, at.y);
        // The result can be set and still hold a null pointer. Such a snap belongs to no element,
        // so the slot stays -1 and a new pole is placed.
        const std::optional<CGleis*> line = helper.SnapToLine(at.x, at.y);
        const float span = Distance(m_first, at);
        if (IsSpanAccepted(span, helper.GetMinSpan(), helper.GetMaxSpan()) &&
            helper.IsLineUnderWire(m_first.x, m_first.y, at.x, at.y)) {
            m_valid = true;
            helper.SetSpan(span);
            // A pole the pointer snapped to stands there already.
            if (line && *line != nullptr)
                m_poles[static_cast<std::size_t>(m_state)] = Doc(view).IndexOfElement(*line);
        }
    }
    m_pointer = m_valid ? at : m_first;
    MouseFeedback& feedback = Feedback(view);
    feedback.rubber = true;
    feedback.rubberStyle = 0;
    feedback.rubberFrom = m_first;
    feedback.rubberTo = m_pointer;
    m_wireShown = !helper.Wires().empty();
    m_uncovered.clear();
    std::string text;
    if (m_valid) {
        // FLT_MAX in m_lastAngle means that no wire has been met yet, so there is no turn to show.
        if (m_lastAngle != FLT_MAX && helper.FindNearestWire(m_pointer.x, m_pointer.y)) {
            // the turn of the wire since the last pole, folded into 0-90 degrees
            float turn = std::fabs(WinkelDiff(helper.WireAngle(), m_lastAngle)) * kRadToDeg;
            // The turn is shown without regard to which way the wire runs: 170 degrees reads as
            // 10.
            if (turn > 90.0f)
                turn = 180.0f - turn;
            text = platform::FormatC("/%.1f\xB0", turn);
        }
        text += " ->";
        if (!m_wireShown) {
            // marks every 30 units of the drawing along the span where no wire is above it
            const float zoom = Map(view).GetZoom();
            auto logical = [zoom](PlanPointF p) {
                return platform::Point{ViewMapping::RoundToInt(p.x * zoom),
                                       ViewMapping::RoundToInt(p.y * zoom)};
            };
            m_uncovered = helper.UncoveredMarks(zoom, logical(m_first), logical(m_pointer));
        }
    }
    const std::string label = helper.FormatSpanLabel() + text;
    ShowStatus(view, label);
    // the span's text at the middle of its line
    const DevicePoint mid =
        Map(view).PlanToDevice((m_first.x + m_pointer.x) / 2, (m_first.y + m_pointer.y) / 2);
    view.DrawInfoBox(label, mid.x + 16, mid.y + 16, 0, 0);
}

// Finds the place for a run's first pole (m_mode 0) or for a single part. A mast under the pointer
// is accepted at once. Any other point may first snap to a line; it is then valid if no wire was
// collected or it lies under one, and failing that it is moved beside the nearest wire. In a run,
// a pole snapped to goes into slot 0 and is reused as the first pole.
void CatenaryOperation::MoveFree(CTrackView& view, unsigned flags, PlanPointF plan) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    CTrackDoc& doc = Doc(view);
    const bool shift = (flags & CTrackView::kMouseShift) != 0;
    helper.CollectWires(doc, Around(plan, kCollectMargin), 0);
    PlanPointF at = plan;
    m_valid = false;
    bool mast = false;
    std::string caption;
    if (m_mode >= 1) {
        CVerbindPos* tube = nullptr;
        // Only a mast makes the point valid here. A tube is left to PressSingle, which repeats the
        // hit test at the click.
        if (doc.HitTestCatenaryMast(plan.x, plan.y, &tube) != nullptr) {
            m_valid = true;
            mast = true;
        } else {
            helper.BuildSpanLines(m_lastPole.x, m_lastPole.y, m_lastAngle == FLT_MAX ? 0.0f : m_lastAngle,
                                  plan.x, plan.y);
            if (!shift && helper.SnapToLine(at.x, at.y))
                caption = helper.GetSelectedLineCaption();
        }
    } else {
        helper.SetActive(!shift);
        const std::optional<CGleis*> line = helper.SnapToLine(at.x, at.y);
        m_poles[0] = line && *line != nullptr ? doc.IndexOfElement(*line) : -1;
        if (!line)
            helper.SetActive(true);
    }
    if (!m_valid) {
        if (helper.Wires().empty() || helper.IsUnderWire(at.x, at.y, 0.0f)) {
            m_valid = true;
        } else if (helper.FindNearestWire(at.x, at.y)) {
            m_valid = true;
            helper.GetPointBesideWire(helper.Offset(), at.x, at.y);
        }
    }
    MouseFeedback& feedback = Feedback(view);
    feedback.rubber = false;
    // An invalid position leaves m_step and m_pointer as they were, which is why Press has to test
    // m_valid as well.
    if (!m_valid)
        return;
    m_pointer = at;
    m_step = 1;
    // The distance shown is the projection on the last angle, not the straight line: from (0, 0)
    // at angle 0, the position (30, 4) reads 30.0. A mast is left out because the arm takes its
    // place from the mast.
    if (!mast && m_lastPole.x != FLT_MAX && m_lastAngle != FLT_MAX) {
        // how far along the wire the position lies from the last pole
        const float along =
            (at.x - m_lastPole.x) * std::cos(m_lastAngle) + (at.y - m_lastPole.y) * std::sin(m_lastAngle);
        ShowStatus(view, platform::FormatC("<- %.1f%s ->", std::fabs(along), caption.c_str()));
    }
}

// ---- clicks ----------------------------------------------------------------------------------------

void CatenaryOperation::Press(CTrackView& view, unsigned flags, DevicePoint point) {
    // Repeating the move makes the position, the snapped pole and m_valid belong to this click and
    // not to an earlier pointer event.
    Move(view, flags, point);
    // Without a position for the next pole the pointer rests on the last one: a click there
    // ends the run.
    if (m_step < 1 || (!m_valid && m_step != 2))
        return Doc(view).Beep();
    if (m_mode >= 1)
        PressSingle(view, flags);
    else
        PressRun(view, flags);
}

// Asks for a part and keeps the key, distance and repeat choice only on OK, so a cancelled dialog
// leaves the earlier choice in force. The side and the wish to end stay in values for the caller.
// Without prompts the answer is cancel, which ends the operation.
int CatenaryOperation::AskPole(CTrackView& view, int step, bool allowLast, CatenaryDialogValues& values) {
    values.step = step;
    values.poleSystem = m_setting.poleSystem;
    values.filter = m_setting.filter;
    values.allowLast = allowLast;
    view.DrawInfoBox("", 0, 0, 0, 0);
    CEditPrompts* prompts = CurrentEditPrompts();
    const int result =
        prompts == nullptr ? kCatenaryDialogCancel : prompts->RunCatenaryDialog(Doc(view), values);
    platform::UseCNumericLocale();
    if (result == kCatenaryDialogOk) {
        m_poleKey = values.key;
        m_distance = values.distance;
        m_showAgain = values.showAgain;
        // PressSingle compares this with the kind of part under the next click, to tell whether
        // the key in hand was chosen for that kind.
        m_lastDialogStep = step;
    }
    return result;
}

// The first click of a run only records a position and a side. Each later click places the pole
// there, and the first pole too if it is still missing, then spans the wire from the previous
// position. Placing can add elements, so poles and the first wire are remembered by index.
void CatenaryOperation::PressRun(CTrackView& view, unsigned flags) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    CTrackDoc& doc = Doc(view);
    const bool shift = (flags & CTrackView::kMouseShift) != 0;
    if (m_step == 1) {
        CatenaryDialogValues values;
        if (m_state == 0) {
            const int result = AskPole(view, 0, false, values);
            if (result == kCatenaryNoPole)
                return; // stays armed
            if (result != kCatenaryDialogOk)
                return End(view);
            m_firstSide = values.side;
        }
        // From here on m_state is the slot of the next pole, and m_step 2 sends pointer moves to
        // MoveRun.
        m_state = 1;
        m_polePlan[0] = m_pointer;
        m_step = 2;
        AfterRunClick();
        return;
    }
    // A click on the last pole's spot, or one pole more than a run holds, ends the run.
    if (Distance(m_pointer, m_first) < 0.01f || m_state >= kMaxPoles)
        return End(view);
    const std::size_t slot = static_cast<std::size_t>(m_state);
    bool last = false;
    int side = 0;
    // A pole that already stands there needs no choice, and a key chosen before is reused unless
    // the dialog is to be shown again or shift is held. Skipping leaves side at 0 and last at
    // false, so the run goes on.
    const bool skipDialog = m_poles[slot] >= 0 || (m_poleKey != 0 && !m_showAgain && !shift);
    if (!skipDialog) {
        CatenaryDialogValues values;
        const int result = AskPole(view, 0, true, values);
        if (result == kCatenaryNoPole)
            return;
        if (result != kCatenaryDialogOk)
            return End(view);
        last = values.last;
        side = values.side;
    }
    // Tested before anything is placed, so a missing wire type leaves no poles without a wire.
    const ContactWireType* type = helper.Selected();
    if (type == nullptr)
        return doc.Beep();
    const uint16_t wireKey = type->key;
    const float direction = std::atan2(m_pointer.y - m_first.y, m_pointer.x - m_first.x);
    const float length = Distance(m_first, m_pointer);
    // Must be set before the poles are placed: PlacePart takes the span's direction from these two
    // points to choose the side and the facing.
    m_spanFrom = m_first;
    m_spanTo = m_pointer;
    // The run's first pole goes in with the second, once the span's direction is known.
    CGleis* previous = Pole(view, static_cast<int>(slot) - 1);
    if (previous == nullptr && slot == 1) {
        previous = PlaceRunPole(view, m_polePlan[0], direction, m_firstSide, nullptr);
        m_poles[0] = doc.IndexOfElement(previous);
    }
    CGleis* pole = Pole(view, static_cast<int>(slot));
    if (pole == nullptr) {
        // Where no wire gives it one, the pole docks where the previous one did.
        CGleis* dock = previous != nullptr ? previous->m_pAnchor1 : nullptr;
        pole = PlaceRunPole(view, m_pointer, direction, side, dock);
        m_poles[slot] = doc.IndexOfElement(pole);
    }
    m_polePlan[slot] = m_pointer;
    // The wire is measured between the clicked positions, not between the pole elements, which can
    // stand m_distance beside it.
    CTrackDoc::CatenarySpan span;
    span.key = wireKey;
    span.x = m_first.x;
    span.y = m_first.y;
    span.angle = direction;
    span.length = length;
    span.kind = m_setting.wireKind;
    span.defaultColour = m_setting.wireColour;
    span.from = previous;
    span.to = pole;
    // The first wire laid in the run is passed with each later span; m_firstWire is below 0 until
    // there is one.
    span.firstWire = doc.ElementAtIndex(m_firstWire);
    CGleis* wire = doc.AddCatenaryWire(span);
    if (wire != nullptr) {
        m_placed = true;
        if (m_firstWire < 0)
            m_firstWire = doc.IndexOfElement(wire);
    }
    // Over a road curve the offset carries on from span to span; over anything else the next span
    // starts without it.
    if (helper.WireElement() != nullptr && doc.IsRoadCurve(helper.WireElement()->GetListPosition()))
        helper.AddOffset(length);
    else
        helper.ResetOffset();
    // Advanced before AfterRunClick, which empties the slot that m_state names. In the other order
    // the pole just recorded would be lost.
    ++m_state;
    AfterRunClick();
    if (last)
        End(view);
}

// Makes the clicked position the start of the next span. The wire's own point and angle there
// become the reference for the turn shown by MoveRun; with no wire near, the older reference
// stays.
void CatenaryOperation::AfterRunClick() {
    CCatenaryHelper& helper = TheCatenaryHelper();
    if (helper.FindNearestWire(m_pointer.x, m_pointer.y)) {
        helper.GetPointBesideWire(0.0f, m_lastPole.x, m_lastPole.y);
        m_lastAngle = helper.WireAngle();
    }
    m_first = m_pointer;
    m_poles[static_cast<std::size_t>(std::min(m_state, kMaxPoles))] = -1;
    platform::UseCNumericLocale();
}

// Places one part, chosen by what lies under the click: an arm on a mast, a part on the end of a
// tube, or a free pole. The operation stays armed for more until the dialog is cancelled or
// answered as the last.
void CatenaryOperation::PressSingle(CTrackView& view, unsigned flags) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    CTrackDoc& doc = Doc(view);
    const bool shift = (flags & CTrackView::kMouseShift) != 0;
    const PlanPointF at = m_pointer;
    CVerbindPos* tube = nullptr;
    const CVerbindPos* mastEnd = doc.HitTestCatenaryMast(at.x, at.y, &tube);
    // copies: the hit records go when the plan changes
    std::optional<CVerbindPos> mast, tubeEnd;
    if (mastEnd != nullptr)
        mast = *mastEnd;
    else if (tube != nullptr)
        tubeEnd = *tube;
    // The mode doubles as the dialog step: 2 for a mast, 3 for a tube end, 1 for neither.
    m_mode = mast ? 2 : tubeEnd ? 3 : 1;
    bool last = false;
    int side = 0;
    // The last choice is reused only for the same kind of part, since a key picked for a free pole
    // says nothing about an arm on a mast.
    if (m_showAgain || m_state == 0 || shift || m_mode != m_lastDialogStep) {
        CatenaryDialogValues values;
        const int result = AskPole(view, m_mode, true, values);
        if (result == kCatenaryNoPole) {
            m_mode = 1;
            return;
        }
        if (result != kCatenaryDialogOk)
            return End(view);
        last = values.last;
        side = values.side;
    }
    // Collected again around the final position, which snapping may have moved away from the
    // pointer used in MoveFree.
    helper.CollectWires(doc, Around(at, kCollectMargin), 0);
    float x = at.x, y = at.y, angle = 0.0f;
    int kind = 2;
    CGleis* dock = nullptr;
    if (mast) {
        // The arm turns to the side of the mast nearest to the pointer.
        const CGleisDef* mastDef = FindDef(mast->m_pElement->m_nKey);
        const CGleisDef* armDef = FindDef(m_poleKey);
        const float toPointer = std::atan2(at.y - mast->m_y, at.x - mast->m_x);
        float direction = mast->m_angle, nearest = FLT_MAX;
        // With the mast at 0 degrees and the pointer at 100, the candidates 0, 90, 180 and 270 are
        // 100, 10, 80 and 170 off, so 90 wins. The strict comparison keeps the earlier candidate
        // on a tie.
        for (int k = 0; k < 4; ++k) {
            const float candidate = NormWinkel(mast->m_angle + static_cast<float>(k) * kHalfPi);
            const float off = std::fabs(WinkelDiff(toPointer, candidate));
            if (off < nearest) {
                nearest = off;
                direction = candidate;
            }
        }
        x = mast->m_x;
        y = mast->m_y;
        // The arm is set off from the mast's centre by the sum of both parts' values; a part
        // without a definition counts as 0.
        const float out = (mastDef != nullptr ? GetPoleValue(*mastDef, true) : 0.0f) +
                          (armDef != nullptr ? GetPoleValue(*armDef, false) : 0.0f);
        PolarStep(&x, &y, direction, out);
        angle = NormWinkel(direction + kHalfPi);
        kind = 3;
        dock = mast->m_pElement;
    } else if (tubeEnd) {
        x = tubeEnd->m_x;
        y = tubeEnd->m_y;
        angle = tubeEnd->m_angle;
        kind = 3;
        dock = tubeEnd->m_pElement;
    } else {
        angle = helper.FindNearestWire(x, y) ? helper.WireAngle() : 0.0f;
        // With side 1 the part follows the last one placed instead of the wire here, once there is
        // such an angle.
        if (side == 1 && m_lastAngle != FLT_MAX)
            angle = m_lastAngle;
    }
    const uint16_t partFlags = mast || tubeEnd ? 6 : 2;
    CGleis* part = PlacePart(view, x, y, angle, m_distance, m_poleKey, kind, partFlags, dock);
    if (part != nullptr) {
        m_placed = true;
        ++m_state;
        // An arm does not become the reference for the next distance; that stays with the last
        // pole or tube part.
        if (!mast) {
            m_lastPole = {part->m_x, part->m_y};
            m_lastAngle = part->m_angle;
        }
    }
    // Back to the free state: the next press finds its own position through Move and decides the
    // mode afresh.
    m_step = 0;
    m_mode = 1;
    if (last)
        End(view);
}

// Places one part; kind says how its position and angle come about. Kinds 0 and 1 stand on one or
// the other side of the nearest wire, 2 stands across the wire, 3 takes position and angle as
// given, and 4 and 5 face along or against the span without a wire. The offset counts only for
// kinds 0 to 2. Null comes back when kind 0 or 1 finds no wire, or when the document adds nothing.
CGleis* CatenaryOperation::PlacePart(CTrackView& view, float x, float y, float angle, float offset,
                                     uint16_t key, int kind, uint16_t flags, CGleis* dockFallback) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    CGleis* dock = nullptr;
    const float spanDirection = std::atan2(m_spanTo.y - m_spanFrom.y, m_spanTo.x - m_spanFrom.x);
    if (kind == 0 || kind == 1) {
        if (!helper.FindNearestWire(x, y))
            return nullptr;
        helper.GetPointBesideWire(0.0f, x, y);
        angle = helper.WireAngle();
        // A wire may run against the span. Turning its angle, such as 170 degrees against a span
        // at 0 to 350, keeps kind 0 on the same side for the whole run.
        if (std::fabs(WinkelDiff(angle, spanDirection)) > kHalfPi)
            angle = NormWinkel(angle + kPi);
        // The far side: turned about, its mast stands across the wire.
        if (kind == 1)
            angle = NormWinkel(angle + kPi);
        // The offset is stepped off a quarter turn from the angle: for a wire at angle 0 through
        // (0, 0) and an offset of 30, kind 0 lands at (0, 30) and kind 1 at (0, -30).
        PolarStep(&x, &y, angle + kHalfPi, offset);
        dock = helper.WireElement();
        // the generic pole of the side it stands on: 1 facing along the wire, 0 against it
        const uint16_t s = std::fabs(WinkelDiff(angle, helper.WireAngle())) < kHalfPi ? 1 : 0;
        if (key == kGenericPole)
            key = static_cast<uint16_t>(kGenericPoleBase + s);
        else if (key == kGenericArm)
            key = static_cast<uint16_t>(kGenericArmBase + s);
    } else {
        if (kind == 2) {
            // The part stands across the wire of that direction, docked to the wire's element.
            helper.AlignAngles(x, y, NormWinkel(angle + kHalfPi));
            helper.GetPointBesideWire(offset, x, y);
            // Takes off the quarter turn added for AlignAngles, so a wire at 90 degrees gives a
            // part at 0.
            angle = NormWinkel(helper.WireAngle() - kHalfPi);
            dock = helper.WireElement();
        } else if (kind >= 4) {
            angle = kind == 4 ? spanDirection : NormWinkel(spanDirection + kPi);
        }
        if (key == kGenericPole)
            key = kGenericPoleBase;
        else if (key == kGenericArm)
            key = kGenericArmBase;
    }
    // The wire's element comes first; the caller's choice serves where no wire was used or the
    // wire has no element.
    if (dock == nullptr)
        dock = dockFallback;
    CTrackDoc::CatenaryPart part;
    part.key = key;
    part.x = x;
    part.y = y;
    part.angle = angle;
    part.flags = flags;
    part.dockTo = dock;
    CGleis* element = Doc(view).AddCatenaryPart(part);
    // A pole alone is enough for Finish to close the run as a step, even if no wire follows it.
    if (element != nullptr)
        m_placed = true;
    return element;
}

CGleis* CatenaryOperation::PlaceRunPole(CTrackView& view, PlanPointF at, float direction, int side,
                                        CGleis* dockFallback) {
    // Beside the wire where there is one; where none is near, along the span.
    CGleis* pole = nullptr;
    // Side 1, for example, is tried as kind 1 beside the wire and then as kind 5, facing against
    // the span.
    if (!TheCatenaryHelper().Wires().empty())
        pole = PlacePart(view, at.x, at.y, direction, m_distance, m_poleKey, side, 2, dockFallback);
    if (pole == nullptr)
        pole = PlacePart(view, at.x, at.y, direction, m_distance, m_poleKey, side + 4, 2, dockFallback);
    return pole;
}

// Looks the element up anew at each call. A slot out of range gives null, so callers may ask for
// the slot before the current one without a test.
CGleis* CatenaryOperation::Pole(CTrackView& view, int slot) const {
    if (slot < 0 || slot > kMaxPoles)
        return nullptr;
    return Doc(view).ElementAtIndex(m_poles[static_cast<std::size_t>(slot)]);
}

// ---- keys and ending -----------------------------------------------------------------------------

bool CatenaryOperation::KeyFirst(const QKeyEvent& event) const {
    // These are the four keys that Key handles; the two lists have to stay in step.
    const int key = event.key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool CatenaryOperation::Key(CTrackView& view, const QKeyEvent& event) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    switch (event.key()) {
    case Qt::Key_Up:
        helper.StepWireType(1);
        break;
    case Qt::Key_Down:
        helper.StepWireType(-1);
        break;
    case Qt::Key_PageUp:
        helper.StepPlacementStep(1);
        break;
    case Qt::Key_PageDown:
        helper.StepPlacementStep(-1);
        break;
    default:
        return false;
    }
    Move(view, m_lastFlags, m_lastDevice);
    return true;
}

bool CatenaryOperation::WheelTurned(CTrackView& view, int delta) {
    CCatenaryHelper& helper = TheCatenaryHelper();
    // The wheel steps the wire type in a run and the placement step for single parts. Only whole
    // notches of 120 count: 240 gives 2 steps, 60 gives none.
    if (m_mode == 0)
        helper.StepWireType(delta / 120);
    else
        helper.StepPlacementStep(delta / 120);
    Move(view, m_lastFlags, m_lastDevice);
    return true;
}

// Shared by End and Cancel. It resets the common helper, so nothing of this operation carries over
// into the next, and clears m_placed so that a second call does not close the same run twice.
void CatenaryOperation::Finish(CTrackView& view) {
    m_step = -1;
    CCatenaryHelper& helper = TheCatenaryHelper();
    helper.Clear();
    helper.ResetStep();
    helper.ResetOffset();
    // What the operation laid stays, as one step.
    if (m_placed)
        Doc(view).FinishCatenaryRun();
    m_placed = false;
    m_uncovered.clear();
}

void CatenaryOperation::End(CTrackView& view) {
    Finish(view);
    view.DrawInfoBox("", 0, 0, 0, 0);
    ShowStatus(view, "");
    ReleaseCapture(view);
}

void CatenaryOperation::Cancel(CTrackView& view) {
    Finish(view);
    view.DrawInfoBox("", 0, 0, 0, 0);
}

void CatenaryOperation::DrawFeedback(CTrackView& view, platform::Device& dc) {
    if (m_step < 1 || !m_valid)
        return;
    const float zoom = Map(view).GetZoom();
    // Inverting the pixels keeps the marks visible on any background, and the pen's colour does
    // not matter.
    const int old = dc.SetROP2(platform::R2_NOT);
    const platform::PenGuard pen(dc, platform::Pen::Solid(0, platform::Rgb(0, 0, 0)));
    const platform::Brush brush = dc.SelectBrush(platform::Brush::NullBrush());
    const int x = ViewMapping::RoundToInt(m_pointer.x * zoom),
              y = ViewMapping::RoundToInt(m_pointer.y * zoom);
    // The cross grows with the zoom, 3 units at zoom 0.5, while the circles below keep a radius of
    // 10 in drawing units.
    const int s = ViewMapping::RoundToInt(6.0f * zoom);
    dc.MoveTo(x - s, y - s);
    dc.LineTo(x + s, y + s);
    dc.MoveTo(x - s, y + s);
    dc.LineTo(x + s, y - s);
    // the stretches of the span not under a wire
    constexpr int r = 10;
    for (const platform::Point& p : m_uncovered)
        dc.Ellipse({p.x - r, p.y + r, p.x + r, p.y - r});
    dc.SelectBrush(brush);
    dc.SetROP2(old);
}

// ---- the commands ----------------------------------------------------------------------------------

void CTrackView::StartCatenary(int mode) {
    BeginNewOperation();
    // The helper and the operation get the same setting. If the helper cannot be initialised,
    // nothing is armed.
    const CatenarySetting setting = TheTrackDocApp().CatenarySettings();
    if (!TheCatenaryHelper().Init(setting, TheTrackApp().GetScaleRatio())) {
        platform::ShowMessage("OL.Init() fehlgeschlagen: keine Fahrdr\xE4hte vorhanden !");
        return;
    }
    Arm(std::make_unique<CatenaryOperation>(mode, setting), true);
}
