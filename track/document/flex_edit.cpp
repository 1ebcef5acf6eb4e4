// Editing generated flex symbols as a whole: bending a flexible turnout, replacing a flex symbol
// by the chosen flex track, dividing one in two and combining two into one.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/flex_builder.h"
#include "track/document/flex_points.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>

using plan_edit::FindDef;
using plan_edit::InPlan;
using plan_edit::LinkAt;
using plan_edit::SetLink;

namespace {

// The shapes of generated flex symbols, read from the head of their description.
enum class FlexShape { None, Curve, Straight, PointList };

// Read shape first: a description with a zero radius or length can leave numbers here although
// shape stays None, and a point list fills in no numbers at all.
struct FlexShapeValues {
    FlexShape shape = FlexShape::None;
    float radius = 0.0f;    // curve
    float halfAngle = 0.0f; // curve: minus half the angle, degrees
    float length = 0.0f;    // straight
};

// Tells the shape by trying the curve head, then the straight head, then the point list.
// "B16,Dp+,b,PNK-15.00,500.0," gives halfAngle -15 and radius 500, a curve of 30 degrees. Pieces
// without an own number, of another kind or without exactly two ends are None.
FlexShapeValues ReadFlexShape(const CGleisDef& def) {
    FlexShapeValues v;
    if (!CGleisDef::IsOwnNumber(def.m_nKey) || def.m_strKind != "F" || def.m_nEndCount != 2)
        return v;
    int code = 0;
    float half = 0.0f;
    // The count of converted values decides: where the text after the code differs, the scan stops
    // after one value and the next form is tried.
    if (platform::ScanC(def.m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &v.halfAngle, &v.radius) == 3) {
        if (v.radius > 0.0f && v.halfAngle != 0.0f)
            v.shape = FlexShape::Curve;
    } else if (platform::ScanC(def.m_strDescription, "B%i,Dp+,b,BL%f,", &code, &half) == 2) {
        // The description holds half the length, so "BL200.0," is a straight of 400 mm.
        v.length = 2.0f * half;
        if (v.length > 0.0f)
            v.shape = FlexShape::Straight;
    } else if (IsPointListFlex(def)) {
        v.shape = FlexShape::PointList;
    }
    return v;
}

// The points of a point-list piece as its description holds them, from the element's reference
// point: "F" n, the turn to the end direction, then per point the chord's direction (relative
// to the start) and length, then the tensions. Empty for a description this program did not
// write.
struct PointList {
    // In plan coordinates, in order of travel from the reference point; the angles are in radians.
    std::vector<PlanPointF> points;
    float startAngle = 0.0f, endAngle = 0.0f;
    float tension = 2.5f;
};

// With "F2,0.1,0.05,100,2.5," and a piece at angle 0, the second point lies 100 mm away in
// direction 0.05, the end angle is 0.1 and the tension 2.5. The caller must take an empty list as
// unreadable.
PointList ReadPointList(const CGleisDef& def, const CGleis& e) {
    PointList list;
    const std::string& d = def.m_strDescription;
    const size_t f = d.find(",F");
    int n = 0, used = 0;
    float turn = 0.0f;
    // used is set only if the scan got past the comma after the turn, so zero means that no point
    // data follows. The range check on n comes before the loop that relies on it.
    if (f == std::string::npos || platform::ScanC(d.c_str() + f + 2, "%i,%f,%n", &n, &turn, &used) < 2 ||
        used == 0 || n < 2 || n > FlexPointInput::kMaxPoints)
        return list;
    const char* at = d.c_str() + f + 2 + used;
    list.points.push_back({e.m_x, e.m_y});
    for (int i = 1; i < n; ++i) {
        float a = 0.0f, chord = 0.0f;
        int step = 0;
        // One unreadable pair discards the whole list; a shortened list would pass for a different
        // curve.
        if (platform::ScanC(at, "%f,%f,%n", &a, &chord, &step) < 2 || step == 0)
            return {};
        at += step;
        PlanPointF p = list.points.back();
        // The chord starts at the previous point, but its direction counts from the piece's start
        // angle and not from the previous chord.
        PolarStep(&p.x, &p.y, e.m_angle + a, chord);
        list.points.push_back(p);
    }
    float tension = 0.0f;
    int step = 0;
    // A missing tension leaves the default, and one out of range is brought to the nearest limit.
    if (platform::ScanC(at, "%f,%n", &tension, &step) == 1 && step > 0)
        list.tension = std::clamp(tension, FlexPointInput::kMinTension, FlexPointInput::kMaxTension);
    list.startAngle = e.m_angle;
    list.endAngle = NormWinkel(e.m_angle + turn);
    return list;
}

// The smooth curve through a point list sampled finely: its points with their direction of
// travel, distance along the curve and segment.
struct CurveSample {
    PlanPointF at;
    float direction = 0.0f;
    // A sum of the straight steps between samples, so a close approximation of the arc length in
    // mm.
    float along = 0.0f;
    int segment = 0;
};

// A list of n points gives (n - 1) * 100 + 1 samples, 201 for three points. Fewer than two points,
// as after a failed ReadPointList, give none.
std::vector<CurveSample> SampleCurve(const PointList& list) {
    constexpr int kSteps = 100; // per segment
    std::vector<CurveSample> samples;
    const int n = static_cast<int>(list.points.size());
    if (n < 2)
        return samples;
    std::vector<CFloatPoint> points;
    for (const PlanPointF& p : list.points)
        points.emplace_back(p.x, p.y);
    CTrackAppBase& app = TheTrackApp();
    const DrawEnv env{&app.m_interpreterState, nullptr, {}, app.GetGaugeRatio(), app.GetScaleRatio()};
    CSmoothCurve curve(env, app.m_fLibParam.data(), false, std::cos(list.startAngle),
                       std::sin(list.startAngle), 0, 1.0f, 0.0f, app.m_interpreterState.pens.trackPen,
                       list.tension, {});
    for (int i = 0; i + 1 < n; ++i) {
        curve.SetSegment(n, points, i, std::cos(list.endAngle), std::sin(list.endAngle));
        // Later segments skip j = 0, which is the end of the segment before; taking it again would
        // put two samples on one spot.
        for (int j = i == 0 ? 0 : 1; j <= kSteps; ++j) {
            const CFloatPoint p = curve.Evaluate(static_cast<float>(j) / kSteps);
            CurveSample s{{p.x, p.y}, 0.0f, 0.0f, i};
            if (!samples.empty()) {
                const CurveSample& prev = samples.back();
                s.along = prev.along + std::hypot(s.at.x - prev.at.x, s.at.y - prev.at.y);
            }
            samples.push_back(s);
        }
    }
    // Directions from the neighbours; the ends keep the curve's own.
    for (size_t i = 0; i < samples.size(); ++i) {
        // The loop writes directions but reads positions, so samples already handled do not
        // disturb the later ones. At the ends the sample itself stands in for the missing
        // neighbour.
        const CurveSample& a = samples[i == 0 ? 0 : i - 1];
        const CurveSample& b = samples[std::min(i + 1, samples.size() - 1)];
        samples[i].direction = std::atan2(b.at.y - a.at.y, b.at.x - a.at.x);
    }
    // With two points or more there are at least 101 samples, so front and back exist.
    samples.front().direction = NormWinkel(list.startAngle);
    samples.back().direction = NormWinkel(list.endAngle);
    return samples;
}

// The slot of b's link that names a, -1 when none does.
int SlotNaming(const CGleis* b, const CGleis* a) {
    // Callers pass the result of LinkAt directly, which is null at an open end.
    if (b == nullptr)
        return -1;
    for (size_t i = 0; i < b->m_arrEndLinks.size(); ++i)
        if (b->m_arrEndLinks[i] == a)
            return static_cast<int>(i);
    return -1;
}

// The end a two-end piece is referenced by (its variant; a negative one keeps the definition and
// counts as end 0).
int ReferenceEnd(const CGleis& e) {
    return e.m_nVariant == 1 ? 1 : 0;
}

// The smallest part a division leaves: shorter pieces could not be written or joined sensibly.
constexpr float kMinPartLength = 1.0f; // mm
// Tested for curves besides the length. At a radius of 500 mm, 0.1 degrees is about 0.9 mm and the
// length limit decides; above a radius of about 573 mm the angle limit is the stricter one.
constexpr float kMinPartAngle = 0.1f;  // degrees

} // namespace

// ---- Bend flex turnout ---------------------------------------------------------------------

CGleis* CTrackDoc::GetFlexTurnoutToBend() const {
    // The current end goes before the current position here; GetFlexToDivide asks in the opposite
    // order.
    CGleis* e = HasCurrentEnd() ? Current().end.m_pElement : GetCurrentPos();
    const CGleisDef* def = e != nullptr ? FindDef(e->m_nKey) : nullptr;
    return def != nullptr && def->IsFlexTurnout() ? e : nullptr;
}

// Moves the reference to a joined end so that this end stays put while the turnout bends. No undo
// step is opened here: the caller keeps the returned start and hands it to FinishFlexTurnoutBend
// or CancelFlexTurnoutBend.
std::optional<CTrackDoc::FlexTurnoutBendStart> CTrackDoc::BeginFlexTurnoutBend() {
    CGleis* e = GetFlexTurnoutToBend();
    if (e == nullptr) {
        Beep();
        return std::nullopt;
    }
    // Taken before anything moves, because these are the values a cancel writes back.
    FlexTurnoutBendStart start{e, e->m_x, e->m_y, e->m_angle, e->m_nVariant, e->m_fExtraFloat};
    EnsureEnds();
    const int reference = std::max(0, e->m_nVariant);
    for (int end = 0; end < 3; ++end) {
        // Takes the first joined end other than the reference, in the order 0, 1, 2. If there is
        // none, the turnout keeps its reference.
        if (end == reference || LinkAt(e, end) == nullptr)
            continue;
        // End positions are numbered from 1, links and variants from 0.
        const CVerbindPos* at = FindEndPosition(e, static_cast<uint8_t>(end + 1));
        if (at == nullptr)
            continue;
        e->m_x = at->m_x;
        e->m_y = at->m_y;
        // An end's angle points out of the piece and the element's angle into it, hence the half
        // turn.
        e->m_angle = NormWinkel(at->m_angle + kPi);
        e->m_nVariant = end;
        // The stored ends belong to the old reference and are computed anew. The pointer at is not
        // used after this, and the loop ends.
        RemoveEndPositions(e);
        RecalcElementEnds(e);
        break;
    }
    SetCurrentPos(e);
    return start;
}

// The element is looked for in the plan first, since it may have gone since the bend began.
bool CTrackDoc::FinishFlexTurnoutBend(const FlexTurnoutBendStart& start) {
    CGleis* e = start.element;
    if (!InPlan(*this, e))
        return false;
    if (e->m_fExtraFloat == start.bend) {
        // Not bent: the turnout goes back to its old reference, so nothing at all has changed.
        CancelFlexTurnoutBend(start);
        return false;
    }
    PlanEdit edit(*this, UndoAction::BendFlexTurnout);
    edit.Touch(e);
    return edit.Commit(0);
}

// Also serves FinishFlexTurnoutBend when the bend is unchanged. The ends are recomputed after all
// five fields are back, because they follow from them.
void CTrackDoc::CancelFlexTurnoutBend(const FlexTurnoutBendStart& start) {
    CGleis* e = start.element;
    if (!InPlan(*this, e))
        return;
    e->m_x = start.x;
    e->m_y = start.y;
    e->m_angle = start.angle;
    e->m_nVariant = start.variant;
    e->m_fExtraFloat = start.bend;
    RemoveEndPositions(e);
    RecalcElementEnds(e);
    UpdateAllViews(0);
}

// ---- Replace flex symbol -------------------------------------------------------------------

bool CTrackDoc::CanReplaceFlex() const {
    const CGleis* e = GetCurrentPos();
    const CGleisDef* def = e != nullptr ? FindDef(e->m_nKey) : nullptr;
    return def != nullptr && TheTrackApp().HasFlexTrack() && IsGeneratedFlex(*def);
}

// Rewrites the definition itself, not just the current piece, so all elements with the same key
// change with it.
bool CTrackDoc::ReplaceFlexSymbol() {
    if (!CanReplaceFlex()) {
        Beep();
        return false;
    }
    CGleis* e = GetCurrentPos();
    CGleisDef* def = FindDef(e->m_nKey);
    PlanEdit edit(*this, UndoAction::ReplaceFlexTrack);
    // The fields lie in groups of three per flex track: index 0 reads fields 0 to 2, index 1 reads
    // 3 to 5.
    const int i = TheTrackDocApp().CurrentFlexIndex();
    def->m_strDesignation = TheTrackApp().GetFlexTrackField(3 * i);
    def->m_strSecondName = TheTrackApp().GetFlexTrackField(3 * i + 1);
    def->m_strModelFile = TheTrackApp().GetFlexTrackField(3 * i + 2);
    // The description takes a whole number: a value of 16.4 gives "B16,".
    const int w = RoundInt(TheTrackApp().GetLibParam('c'));
    const std::string head = platform::FormatC("B%i,", w);
    int code = 0;
    float half = 0.0f;
    float radius = 0.0f;
    // The old dimensions are scanned before the description is overwritten, as they are stored
    // nowhere else here. Number 0 has MakeFlexSymbol rewrite def instead of adding a definition.
    if (platform::ScanC(def->m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &half, &radius) == 3) {
        def->m_strDescription = head;
        // The description holds minus half the angle: -15 becomes 30 degrees.
        MakeFlexSymbol(0, radius, std::fabs(2.0f * half), 0, 0, def);
    } else if (platform::ScanC(def->m_strDescription, "B%i,Dp+,b,BL%f,", &code, &half) == 2) {
        def->m_strDescription = head;
        MakeFlexSymbol(0, 2.0f * half, 0.0f, 0, 0, def);
    } else {
        // Everything after the "B" code's comma stays as it was.
        const size_t comma = def->m_strDescription.find(',');
        def->m_strDescription = head + def->m_strDescription.substr(comma + 1);
    }
    // Every piece of this definition takes the new shape.
    for (const auto& other : Elements())
        if (other->m_nKey == def->m_nKey)
            edit.Touch(other.get());
    return edit.Commit(0);
}

// ---- Divide flex symbol --------------------------------------------------------------------

CGleis* CTrackDoc::GetFlexToDivide() const {
    CGleis* e = GetCurrentPos();
    if (e == nullptr && HasCurrentEnd())
        e = Current().end.m_pElement;
    const CGleisDef* def = e != nullptr ? FindDef(e->m_nKey) : nullptr;
    return def != nullptr && ReadFlexShape(*def).shape != FlexShape::None ? e : nullptr;
}

// Finds the point of the piece closest to (x, y) without changing the plan. The result's along
// counts from the reference point in mm; a probe beyond an end gives that end. Anything but a
// readable flex symbol gives no point.
std::optional<CTrackDoc::FlexSplitPoint> CTrackDoc::NearestFlexPoint(const CGleis& element, float x,
                                                                     float y) const {
    const CGleisDef* def = FindDef(element.m_nKey);
    if (def == nullptr)
        return std::nullopt;
    const FlexShapeValues shape = ReadFlexShape(*def);
    const float x0 = element.m_x, y0 = element.m_y, a0 = element.m_angle;
    const float c = std::cos(a0), s = std::sin(a0);
    FlexSplitPoint p;
    switch (shape.shape) {
    case FlexShape::Straight: {
        // Projects the probe on the straight's direction and keeps it within the piece. On a 300
        // mm straight a probe 100 mm along and 40 mm aside gives along 100; on a 400 mm one a
        // probe at 900 mm gives 400.
        p.along = std::clamp((x - x0) * c + (y - y0) * s, 0.0f, shape.length);
        p.x = x0 + p.along * c;
        p.y = y0 + p.along * s;
        p.direction = a0;
        break;
    }
    case FlexShape::Curve: {
        // The side it turns to, from where its far end lies.
        const CVerbindPos* far =
            FindEndPosition(element.m_pos, static_cast<uint8_t>(2 - ReferenceEnd(element)));
        // The end was asked for by its number from 1: reference end 0 gives 2, reference end 1
        // gives 1. Without it the turning side cannot be told.
        if (far == nullptr)
            return std::nullopt;
        // The sign of the cross product of start direction and chord. For 500 mm radius and 30
        // degrees from angle 0, a far end at about (250, -67) gives -1, one at (250, 67) gives 1.
        const float turn = c * (far->m_y - y0) - s * (far->m_x - x0) >= 0.0f ? 1.0f : -1.0f;
        const float r = shape.radius;
        const float total = std::fabs(2.0f * shape.halfAngle) * kDegToRad;
        const float cx = x0 - turn * r * s, cy = y0 + turn * r * c;
        const float start = std::atan2(y0 - cy, x0 - cx);
        // phi is the angle travelled from the reference point, positive whichever way the curve
        // turns.
        auto at = [&](float phi, FlexSplitPoint& q) {
            const float a = start + turn * phi;
            q.x = cx + r * std::cos(a);
            q.y = cy + r * std::sin(a);
            q.direction = NormWinkel(a0 + turn * phi);
            q.along = phi * r;
        };
        float phi = turn * (std::atan2(y - cy, x - cx) - start);
        // fmod keeps the sign, so a negative rest gets a full turn added. A probe 0.5 radians
        // before the start becomes about 5.78, which on a short arc is beyond total and goes to
        // the nearer end.
        phi = std::fmod(phi, 2.0f * kPi);
        if (phi < 0.0f)
            phi += 2.0f * kPi;
        if (phi > total) {
            // Beyond the arc: the nearer of its ends.
            FlexSplitPoint a, b;
            at(0.0f, a);
            at(total, b);
            phi = std::hypot(a.x - x, a.y - y) <= std::hypot(b.x - x, b.y - y) ? 0.0f : total;
        }
        at(phi, p);
        break;
    }
    case FlexShape::PointList: {
        // A list that could not be read has no samples and ends as no point.
        const std::vector<CurveSample> samples = SampleCurve(ReadPointList(*def, element));
        if (samples.empty())
            return std::nullopt;
        // The result is a sample, not a point between two, so its accuracy is that of the
        // sampling; of equally near samples the first is taken.
        const auto nearest =
            std::min_element(samples.begin(), samples.end(), [&](const auto& a, const auto& b) {
                return std::hypot(a.at.x - x, a.at.y - y) < std::hypot(b.at.x - x, b.at.y - y);
            });
        p.x = nearest->at.x;
        p.y = nearest->at.y;
        p.direction = nearest->direction;
        p.along = nearest->along;
        p.segment = nearest->segment;
        break;
    }
    default:
        return std::nullopt;
    }
    p.distance = std::hypot(p.x - x, p.y - y);
    return p;
}

// The element becomes the first part, from its reference point to the split, and a new piece the
// second, joined to what followed. Refusals before the edit opens leave the plan alone; later
// failures return without Commit, and the edit restores the plan. The point must have been found
// with the element as it lies now.
bool CTrackDoc::DivideFlexAt(CGleis& element, const FlexSplitPoint& at) {
    CGleis* e = &element;
    CGleisDef* def = InPlan(*this, e) ? FindDef(e->m_nKey) : nullptr;
    const FlexShapeValues shape = def != nullptr ? ReadFlexShape(*def) : FlexShapeValues{};
    if (shape.shape == FlexShape::None) {
        Beep();
        return false;
    }
    // Kept because rebuilding the first part overwrites the definition's length, while the heights
    // need the old one.
    const float length = def->m_fLength;
    float first = 0.0f, second = 0.0f; // the parts: degrees of a curve, else mm
    PointList list;
    bool tooSmall = false;
    if (shape.shape == FlexShape::Curve) {
        const float total = std::fabs(2.0f * shape.halfAngle);
        // A curve is cut by the angle turned since the reference point, not by along: in the
        // middle of a 30 degree curve both parts get 15.
        first = std::fabs(NormWinkel(at.direction - e->m_angle)) * kRadToDeg;
        second = total - first;
        tooSmall = first < kMinPartAngle || second < kMinPartAngle ||
                   FlexCurveLength(shape.radius, first) < kMinPartLength ||
                   FlexCurveLength(shape.radius, second) < kMinPartLength;
    } else {
        first = at.along;
        second = (shape.shape == FlexShape::Straight ? shape.length : length) - first;
        tooSmall = first < kMinPartLength || second < kMinPartLength;
        if (shape.shape == FlexShape::PointList) {
            list = ReadPointList(*def, *e);
            // The split needs a list point on either side; the iterators built from segment below
            // rely on it.
            tooSmall = tooSmall || list.points.size() < 2 || at.segment < 0 ||
                       at.segment + 1 >= static_cast<int>(list.points.size());
        }
    }
    // A length of zero would also be a divisor in the heights.
    if (tooSmall || length <= 0.0f) {
        Beep();
        return false;
    }
    // Asked for before the edit opens, so a full number range leaves nothing to undo.
    const uint16_t number = TheTrackApp().FindFreeOwnNumber();
    if (number == 0) {
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return false;
    }
    PlanEdit edit(*this, UndoAction::DivideFlexTrack);
    // A point list is read from end 0, so its far end is end 1; the other shapes run from their
    // reference end.
    const int v = shape.shape == FlexShape::PointList ? 0 : ReferenceEnd(*e);
    const int k = 1 - v; // the far end
    const int h0 = e->m_nHeight0, h1 = e->m_nHeight1;
    const int farHeight = k == 0 ? h0 : h1;
    CGleis* neighbour = LinkAt(e, k);
    // The slot must be found while the neighbour still names this element; the new piece takes it
    // over at the end.
    const int neighbourSlot = SlotNaming(neighbour, e);
    SetLink(e, k, nullptr);
    if (neighbourSlot >= 0)
        SetLink(neighbour, neighbourSlot, nullptr);
    const FlexParams params = FlexParamsOfDefinition(*def, false);
    const PlanPointF splitAt{at.x, at.y};

    // The first part stays this element, its far end at the split point.
    if (shape.shape == FlexShape::Curve) {
        MakeFlexSymbol(0, shape.radius, first, 0, 0, def);
    } else if (shape.shape == FlexShape::Straight) {
        MakeFlexSymbol(0, first, 0.0f, 0, 0, def);
    } else {
        FlexPointInput part;
        // Takes points 0 to segment and then the split: with segment 3 that is four old points
        // plus the new one.
        part.points.assign(list.points.begin(), list.points.begin() + at.segment + 1);
        part.points.push_back(splitAt);
        part.startAngle = list.startAngle;
        part.endAngle = at.direction;
        part.tension = list.tension;
        // Naming the element makes the builder reshape it. The second part leaves this empty and
        // reads the new piece from it.
        part.edited = e;
        if (BuildFlexFromPoints(part, params, 100.0) == nullptr)
            return false; // the edit puts everything back
    }
    // The split is looked up among the ends, so they must first follow the shortened shape.
    RemoveEndPositions(e);
    RecalcElementEnds(e);
    edit.Touch(e);
    const CVerbindPos* split = FindEndPosition(e, static_cast<uint8_t>(k + 1));
    if (split == nullptr)
        return false;
    // The second piece is laid at the current end, which also joins it to the first.
    SetCurrentEnd(split);
    CGleis* piece = nullptr;
    if (shape.shape == FlexShape::PointList) {
        FlexPointInput part;
        // Starts at the end actually reached by the first part rather than at the requested point,
        // so that the two meet.
        part.points.push_back({split->m_x, split->m_y});
        part.points.insert(part.points.end(), list.points.begin() + at.segment + 1, list.points.end());
        part.startAngle = at.direction;
        part.endAngle = list.endAngle;
        part.tension = list.tension;
        if (BuildFlexFromPoints(part, params, 100.0) != nullptr)
            piece = part.edited;
    } else {
        // The curve is laid with the same reference end as the first part, so it goes on turning
        // to the same side.
        const int hint = shape.shape == FlexShape::Curve
                             ? MakeFlexSymbol(number, shape.radius, second, v, e->m_nLayer, def)
                             : MakeFlexSymbol(number, second, 0.0f, 0, e->m_nLayer, def);
        piece = hint >= 0 ? GetLastInserted() : nullptr;
    }
    if (piece == nullptr)
        return false;
    piece->m_nLayer = e->m_nLayer;
    const int pieceFar = 1 - ReferenceEnd(*piece);

    // Heights: in proportion to the lengths from end 0.
    const float fromEnd0 = k == 1 ? def->m_fLength : length - def->m_fLength;
    // If the element kept end 0, its new length is the distance from end 0; otherwise it is the
    // rest of the old length. Heights 0 and 90 on 300 mm, split at 100 mm, give 30. The clamp
    // keeps the split between the outer heights when the rebuilt length differs slightly.
    const int splitHeight =
        h0 + RoundInt(std::clamp(fromEnd0 / length, 0.0f, 1.0f) * static_cast<float>(h1 - h0));
    (k == 0 ? e->m_nHeight0 : e->m_nHeight1) = splitHeight;
    (pieceFar == 0 ? piece->m_nHeight1 : piece->m_nHeight0) = splitHeight;
    (pieceFar == 0 ? piece->m_nHeight0 : piece->m_nHeight1) = farHeight;
    // Both directions of the link are set, so that the neighbour names the new piece instead of
    // the shortened one.
    if (neighbour != nullptr) {
        SetLink(piece, pieceFar, neighbour);
        if (neighbourSlot >= 0)
            SetLink(neighbour, neighbourSlot, piece);
    }
    edit.Touch(piece);
    SetCircuitsDirty();
    return edit.Commit(0);
}

// ---- Combine flex symbols ------------------------------------------------------------------

std::pair<CGleis*, CGleis*> CTrackDoc::GetFlexPairToCombine() const {
    // Gives the pair in plan order; the first one is the piece that survives combining. A third
    // marked element, whatever its kind, rules the pair out.
    CGleis* a = nullptr;
    CGleis* b = nullptr;
    for (const auto& e : Elements()) {
        if (!e->m_bMarked)
            continue;
        if (a == nullptr)
            a = e.get();
        else if (b == nullptr)
            b = e.get();
        else
            return {nullptr, nullptr};
    }
    if (b == nullptr)
        return {nullptr, nullptr};
    const CGleisDef* da = FindDef(a->m_nKey);
    const CGleisDef* db = FindDef(b->m_nKey);
    // Each must name the other in its links; lying end to end is not enough.
    if (da == nullptr || db == nullptr || ReadFlexShape(*da).shape == FlexShape::None ||
        ReadFlexShape(*db).shape == FlexShape::None || SlotNaming(a, b) < 0 || SlotNaming(b, a) < 0)
        return {nullptr, nullptr};
    return {a, b};
}

// Rebuilds A as a point-list piece of three points and deletes B. The new end 0 lies at A's far
// end and end 1 at B's, whichever ends met at the joint.
bool CTrackDoc::CombineFlexSymbols() {
    const auto [a, b] = GetFlexPairToCombine();
    if (a == nullptr) {
        Beep();
        return false;
    }
    const int eA = SlotNaming(a, b), eB = SlotNaming(b, a);
    // The far end by its number from 1: a joint at end 1 gives 1, a joint at end 0 gives 2.
    const CVerbindPos* farA = LookupEndPosition(a, 2 - eA);
    const CVerbindPos* joint = LookupEndPosition(a, eA + 1);
    const CVerbindPos* farB = LookupEndPosition(b, 2 - eB);
    if (eA > 1 || eB > 1 || farA == nullptr || joint == nullptr || farB == nullptr) {
        Beep();
        return false;
    }
    // The curve runs from A's far end through the joint to B's far end.
    FlexPointInput input;
    // Copied by value now, since B is deleted and A rebuilt before the curve is complete.
    input.points = {{farA->m_x, farA->m_y}, {joint->m_x, joint->m_y}, {farB->m_x, farB->m_y}};
    // A's far end points out of the piece, against the travel, so it is turned round; B's far end
    // already points along it.
    input.startAngle = NormWinkel(farA->m_angle + kPi);
    input.endAngle = NormWinkel(farB->m_angle);
    input.reversed = eA == 0;
    input.edited = a;
    CGleis* beyond = LinkAt(b, 1 - eB);
    const int beyondSlot = SlotNaming(beyond, b);
    // The end of the piece beyond B becomes the target, so that the new piece is joined there
    // again.
    if (beyond != nullptr && beyondSlot >= 0)
        if (const CVerbindPos* target = LookupEndPosition(beyond, beyondSlot + 1))
            input.target = *target;
    // Read before the edit, because B's heights go with it and A's are overwritten.
    const int farHeightA = eA == 0 ? a->m_nHeight1 : a->m_nHeight0;
    const int farHeightB = eB == 0 ? b->m_nHeight1 : b->m_nHeight0;

    // One step: B's deletion and the rebuilt A are undone together.
    PlanEdit edit(*this, UndoAction::CombineFlexTrack);
    ReplaceDockAnchor(b, a);
    // A is marked as well; the marks are cleared and B made current so that the deletion takes B
    // alone.
    ClearMarks();
    SetCurrentPos(b);
    if (!DeleteSelected(false))
        return false;
    FlexParams params;
    GetFlexSymbolParams(&params, FindDef(a->m_nKey), input.reversed);
    if (BuildFlexFromPoints(input, params, 100.0) == nullptr)
        return false; // the edit puts B back
    a->m_nHeight0 = farHeightA;
    // With a target the height at end 1 stays as the builder left it; an open end gets B's old far
    // height.
    if (!input.target)
        a->m_nHeight1 = farHeightB;
    SetCurrentPos(a);
    edit.Touch(a);
    SetCircuitsDirty();
    return edit.Commit(0);
}
