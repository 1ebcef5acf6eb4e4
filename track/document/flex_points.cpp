// Flex track through a list of points: the shape string, the builder at the current end or into
// the changed element, and the loading of an element for a change.

#include "track/document/flex_points.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/flex_builder.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/draw_mode.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/shape_interpreter.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using namespace plan_edit;

namespace {

constexpr float kNoRadius = 9999.9f;
// The tension the shape interpreter draws a point list with that gives none (transition curves).
constexpr float kUnwrittenTension = 3.0f;

// Radians from -pi to pi. Two equal points give 0, because atan2 of two zeros is 0.
float Direction(const PlanPointF& from, const PlanPointF& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

float Distance(const PlanPointF& a, const PlanPointF& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// What a point-list shape string "B..,Dp+,b,F n,e, a1,d1, .., t,t, .." holds, its points made
// from the start point and direction.
struct PointListShape {
    std::vector<PlanPointF> points; // empty when the string is none
    float turn = 0.0f;              // end direction relative to the start
    float tension = kUnwrittenTension;
};

// Rebuilds the points by walking the chords. Each chord angle is relative to the start direction,
// not to the chord before. From (0,0) at angle 0,
// "F3,1.57080,0.000000,100.0000,0.785398,141.4214," gives (0,0), (100,0) and (200,100), and a turn
// of a quarter circle. Callers recognise failure by the empty point list.
PointListShape ReadPointListShape(const std::string& shape, PlanPointF start, float startAngle) {
    PointListShape read;
    const size_t f = shape.find(",F");
    if (f == std::string::npos)
        return read;
    int n = 0;
    int used = 0;
    // %n does not count in the scan's result, so used still being 0 is what tells that the comma
    // after the turn is missing. Fewer than two points hold no chord.
    if (platform::ScanC(shape.c_str() + f + 2, "%i,%f,%n", &n, &read.turn, &used) < 2 || used == 0 || n < 2 ||
        n > ShapeInterpreter::kMaxCurvePoints)
        return read;
    // used counts from behind ",F", so this lands on the first chord's angle.
    const char* at = shape.c_str() + f + 2 + used;
    read.points.push_back(start);
    for (int i = 1; i < n; ++i) {
        float a = 0.0f;
        float d = 0.0f;
        int step = 0;
        // Returns a fresh result rather than read: the points already collected would pass for a
        // shorter but complete curve.
        if (platform::ScanC(at, "%f,%f,%n", &a, &d, &step) < 2 || step == 0)
            return {};
        at += step;
        PlanPointF p = read.points.back();
        PolarStep(&p.x, &p.y, startAngle + a, d);
        read.points.push_back(p);
    }
    // The tensions follow when the string gives them; the last one counts, as in the drawing.
    float tension = 0.0f;
    // There are two tensions for each chord, so three points have four. The value reaches
    // read.tension only after the whole row was read; a row that is absent or breaks off leaves
    // kUnwrittenTension. The digit test stops at the letter of the part that follows, and the cast
    // is needed because isdigit is undefined for negative char values.
    for (int i = 0; i < 2 * n - 2; ++i) {
        int step = 0;
        if (!std::isdigit(static_cast<unsigned char>(*at)) ||
            platform::ScanC(at, "%f,%n", &tension, &step) < 1 || step == 0)
            return read;
        at += step;
    }
    read.tension = tension;
    return read;
}

} // namespace

// Compares addresses only and never reads through element, so it can also be asked about a pointer
// kept from earlier whose element may be gone.
bool plan_edit::InPlan(const CTrackDoc& doc, const CGleis* element) {
    if (element == nullptr)
        return false;
    for (const auto& e : doc.Elements())
        if (e.get() == element)
            return true;
    return false;
}

namespace {

// Runs the smooth-curve drawer over the points (times scale) with or without a device.
FlexCurveMeasure RunFlexCurve(platform::Device* dc, std::span<const PlanPointF> points, float startAngle,
                              float endAngle, float tension, float scale) {
    FlexCurveMeasure measure;
    // Fewer than two points measure as length 0 and radius 0, not as a straight;
    // BuildFlexFromPoints turns such input away by its length.
    if (points.size() < 2)
        return measure;
    std::vector<CFloatPoint> curve;
    curve.reserve(points.size());
    for (const PlanPointF& p : points)
        curve.emplace_back(p.x * scale, p.y * scale);
    CTrackAppBase& app = TheTrackApp();
    InterpreterState& state = app.m_interpreterState;
    // The drawer works on the application's shared interpreter state, not on a copy: the paint
    // budget is handed to it there and the smallest radius comes back the same way.
    const DrawEnv env{&state, nullptr, {}, app.GetGaugeRatio(), app.GetScaleRatio()};
    // The curve must not be cut short by what is left of a drawing's budget.
    const long budget = state.paintBudget;
    state.paintBudget = -1;
    const SmoothCurveResult r = DrawSmoothCurve(env, app.m_fLibParam.data(), dc, startAngle, endAngle, curve,
                                                tension, scale, kDrawEndsOnly, 0.0f, {});
    // Put back so that a drawing already under way goes on with the budget it had.
    state.paintBudget = budget;
    measure.length = r.length;
    // Taken directly after the call, since the next curve run through the same state may replace
    // it.
    measure.smallestRadius = state.curve.smallestRadius;
    return measure;
}

} // namespace

FlexCurveMeasure MeasureFlexCurve(std::span<const PlanPointF> points, float startAngle, float endAngle,
                                  float tension) {
    // No device and a scale of 1, so the length and radius are in the units of the points, plan
    // millimetres.
    return RunFlexCurve(nullptr, points, startAngle, endAngle, tension, 1.0f);
}

void DrawFlexCurve(platform::Device& dc, std::span<const PlanPointF> points, float startAngle, float endAngle,
                   float tension, float scale) {
    // A scale of 0 would collapse all points onto the origin and a negative one would turn the
    // curve over, so both are drawn at 1.
    RunFlexCurve(&dc, points, startAngle, endAngle, tension, scale > 0.0f ? scale : 1.0f);
}

std::vector<PlanPointF> ThinFlexPoints(std::span<const PlanPointF> points, double minSpacing) {
    std::vector<PlanPointF> kept;
    if (points.empty())
        return kept;
    kept.push_back(points[0]);
    const size_t last = points.size() - 1;
    for (size_t i = 1; i < points.size(); ++i) {
        // Strictly greater, so a spacing of 0 drops just the points that repeat their predecessor.
        // With (0,0), (50,0), (150,0), (180,0) and a spacing of 100, the third point is exactly
        // 100 from the second and is dropped as well.
        if (static_cast<double>(Distance(points[i - 1], points[i])) > minSpacing)
            kept.push_back(points[i]);
        else if (i == last) {
            // With only the start kept, the end is appended, as replacing would lose the start. In
            // the example above this yields (0,0), (180,0).
            if (kept.size() == 1)
                kept.push_back(points[i]);
            else
                kept.back() = points[i];
        }
    }
    return kept;
}

// Writes what ReadPointListShape reads back and what IsPointListFlex recognises, so the three must
// change together. Positions are left out and angles are relative to startAngle, which lets the
// element's own position and angle place the piece.
std::string FlexPointsShape(const FlexParams& params, std::span<const PlanPointF> kept, float startAngle,
                            float endAngle, float tension) {
    const int n = static_cast<int>(kept.size());
    std::string shape =
        platform::FormatC("B%i,Dp+,b,F%i,%.5f,", FlexBCode(params), n, NormWinkel(endAngle - startAngle));
    // One angle and length pair per chord, so n points give n - 1 pairs. The chord from (100,0) to
    // (200,100) with a start angle of 0 becomes "0.785398,141.4214,".
    for (int i = 1; i < n; ++i) {
        const PlanPointF& a = kept[static_cast<size_t>(i - 1)];
        const PlanPointF& b = kept[static_cast<size_t>(i)];
        shape += platform::FormatC("%.6f,%.4f,", NormWinkel(Direction(a, b) - startAngle), Distance(a, b));
    }
    // The same tension twice per chord, rounded to two decimals: that rounded value is what a
    // later change loads.
    for (int i = 1; i < n; ++i)
        shape += platform::FormatC("%.2f,%.2f,", tension, tension);
    shape += "AZDp-,b,E#\n";
    return shape;
}

std::string FlexPointsTitle(float smallestRadius) {
    if (smallestRadius >= kNoRadius)
        return platform::FormatC("%s R-\n", "Flexgleis");
    return platform::FormatC("%s Rmin%.1f\n", "Flexgleis", smallestRadius);
}

// The angle shown is the absolute direction at the end, not the turn from start to end.
std::string FlexInputStatus(const FlexCurveMeasure& measure, float endAngle) {
    std::string text =
        "Flex track" + platform::FormatC(" %.1fmm, %.1f\xB0", measure.length, endAngle * kRadToDeg);
    if (measure.smallestRadius < 9999.1f)
        text += platform::FormatC("/Rmin=%.0fmm", measure.smallestRadius);
    return text;
}

bool IsPointListFlex(const CGleisDef& def) {
    int code = 0;
    int used = 0;
    // The scan already returns 1 once the number after B is read, whatever follows. Only used, set
    // when the text up to the F has matched, proves that this is a point list.
    return def.m_strKind == "F" &&
           platform::ScanC(def.m_strDescription, "B%i,Dp+,b,F%n", &code, &used) >= 1 && used > 0;
}

// Besides its shape, a definition must carry a key from the own-number range and have two ends,
// because a change rewrites the definition in place.
bool IsGeneratedFlex(const CGleisDef& def) {
    if (def.m_nKey < kFirstOwnNumber || def.m_nKey > kLastOwnNumber || def.m_strKind != "F" ||
        def.m_nEndCount != 2)
        return false;
    if (IsPointListFlex(def))
        return true;
    int code = 0;
    float a = 0.0f;
    float b = 0.0f;
    // The counts include the number after B: three values for the first form, two for the second.
    return platform::ScanC(def.m_strDescription, "B%i,Dp+,b,PNK%f,%f,", &code, &a, &b) == 3 ||
           platform::ScanC(def.m_strDescription, "B%i,Dp+,b,BL%f,", &code, &a) == 2;
}

// Link indices start at 0, so the far end is index 1, or index 0 for an element taken from its
// other side. A new piece has no far end to be joined yet.
bool FlexFarEndJoined(const FlexPointInput& input) {
    return input.edited != nullptr && LinkAt(input.edited, input.reversed ? 0 : 1) != nullptr;
}

bool FlexInputEndFree(const FlexPointInput& input) {
    return !input.target && !FlexFarEndJoined(input);
}

int NearestFlexPoint(const FlexPointInput& input, PlanPointF at, float within) {
    int nearest = -1;
    // Starts at the limit and shrinks with each hit. A point exactly at the limit does not count,
    // and of two equally near points the one with the lower index wins.
    float best = within;
    for (size_t i = 0; i < input.points.size(); ++i) {
        const float d = Distance(input.points[i], at);
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void WheelFlexInput(FlexPointInput& input, float notches, bool lastGrabbed, bool roundDegrees) {
    if (lastGrabbed && FlexInputEndFree(input)) {
        input.endAngle = NormWinkel(input.endAngle + notches * kDegToRad);
        // Rounds after the turn, so 12.4 degrees and one notch give 13, not 13.4.
        if (roundDegrees)
            input.endAngle = NormWinkel(std::round(input.endAngle * kRadToDeg) * kDegToRad);
        return;
    }
    // Also reached with the last point grabbed when its end is snapped or joined: the direction is
    // then fixed and the wheel changes the tension instead.
    input.tension =
        std::clamp(input.tension + notches * 0.1f, FlexPointInput::kMinTension, FlexPointInput::kMaxTension);
}

void AlignFlexEndAngle(FlexPointInput& input, bool roundDegrees) {
    const size_t c = input.points.size();
    if (c < 2)
        return;
    // The reference direction is the start angle for a single chord, otherwise the long chord over
    // the last three points, which on a circle with even spacing is the tangent at the middle one.
    const float e = c <= 2 ? input.startAngle : Direction(input.points[c - 3], input.points[c - 1]);
    // Mirrors the reference direction about the last chord, as a circular arc does with its
    // tangents: start 0 and a chord at 30 degrees give an end of 60. For (0,0), (100,0), (200,100)
    // the reference is 26.6 degrees and the last chord 45, so the end is 63.4.
    input.endAngle = NormWinkel(2.0f * Direction(input.points[c - 2], input.points[c - 1]) - e);
    if (roundDegrees)
        input.endAngle = NormWinkel(std::round(input.endAngle * kRadToDeg) * kDegToRad);
}

bool DeleteFlexPoint(FlexPointInput& input, int index) {
    if (index <= 0 || index + 1 >= static_cast<int>(input.points.size()))
        return false;
    input.points.erase(input.points.begin() + index);
    return true;
}

bool InsertFlexPoint(FlexPointInput& input) {
    const size_t c = input.points.size();
    if (c < 2 || c >= static_cast<size_t>(FlexPointInput::kMaxPoints))
        return false;
    const PlanPointF last = input.points[c - 1];
    const PlanPointF before = input.points[c - 2];
    // The midpoint overwrites the old last place and the end is appended again, so the end stays
    // last: (0,0), (100,0) becomes (0,0), (50,0), (100,0).
    input.points[c - 1] = {(last.x + before.x) / 2.0f, (last.y + before.y) / 2.0f};
    input.points.push_back(last);
    return true;
}

// ---- The document's side -----------------------------------------------------------------

CGleisDef* CTrackDoc::BuildFlexFromPoints(FlexPointInput& input, FlexParams params, double minSpacing) {
    // The action is chosen here, while input.edited still tells a new piece from a changed one;
    // further down it is set for new pieces too.
    PlanEdit edit(*this, input.edited != nullptr ? UndoAction::ChangeFlexTrack : UndoAction::AddTrack);
    if (input.points.size() < 2)
        return nullptr;
    const std::vector<PlanPointF> kept = ThinFlexPoints(input.points, minSpacing);
    // Measures the thinned points, the same ones the shape string lists, so that the stored length
    // and title fit the stored shape.
    const FlexCurveMeasure measure = MeasureFlexCurve(kept, input.startAngle, input.endAngle, input.tension);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(measure.length > 0.0f)) {
        Beep(); // the points lie on one another: a piece of no length is none
        return nullptr;
    }
    std::string shape = FlexPointsShape(params, kept, input.startAngle, input.endAngle, input.tension);
    std::string title = FlexPointsTitle(measure.smallestRadius);

    CGleis* element = input.edited;
    const bool isNew = element == nullptr;
    CGleisDef* def = nullptr;
    if (element != nullptr) {
        def = FindDef(element->m_nKey);
        if (def == nullptr)
            return nullptr; // nothing to rewrite: no change, no step
        def->m_strDescription = std::move(shape);
        def->m_strText = std::move(title);
        def->m_fLength = measure.length;
        // The new shape already holds the curve as it lies in the plan. Together with the
        // element's variant set to 0 below, this keeps a formerly mirrored piece from being
        // mirrored again.
        def->m_nVariantCount = 0;
        if (input.reversed) {
            // Both slots must exist before they can be swapped.
            if (element->m_arrEndLinks.size() < 2)
                element->m_arrEndLinks.resize(2, nullptr);
            // The points now run from the old end 1, so links and heights change places with them:
            // heights 10 and 20 become 20 and 10. The neighbours point to the element, not to one
            // of its ends, and need no change.
            std::swap(element->m_arrEndLinks[0], element->m_arrEndLinks[1]);
            std::swap(element->m_nHeight0, element->m_nHeight1);
        }
        // A changed piece starts at its first point (a turned piece, or a mirrored curve taken
        // from its other side, starts where it ended).
        element->m_x = kept.front().x;
        element->m_y = kept.front().y;
        element->m_angle = NormWinkel(input.startAngle);
        element->m_nVariant = 0;
        edit.Touch(element);
    } else {
        // 0 means that no own number is left.
        const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
        if (symbol == 0) {
            platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
            return nullptr;
        }
        CTrackAppBase& app = TheTrackApp();
        def = app.GetGleisList().Add(std::make_unique<CGleisDef>(
            symbol, params.designation, params.secondName, params.modelFile, "F", 0.0f, measure.length, 0.0f,
            std::move(title), std::move(shape), 2, 0, 0, 0, 0));
        // The insertion below is given only the number, so the definition has to be registered
        // under it first.
        app.m_mapKeyToDef[symbol] = def;
        const int hint = InsertElementAtCurrentEnd(symbol, 0, GetCurrentLayer(), false);
        element = hint < 0 ? nullptr : GetLastInserted();
        if (element == nullptr) {
            // Removes the definition only if the number still leads to the one added above.
            if (FindDef(symbol) == def)
                app.GetGleisList().RemoveByKey(symbol, false); // nothing took it: its number stays free
            return nullptr;
        }
        // Hands the new piece to the caller; building again from the same input would then change
        // this piece instead of adding another.
        input.edited = element;
        edit.Touch(element);
    }

    // The snapped end is joined when it is still a free end of another element of the plan.
    if (input.target && input.target->m_nEnd >= 1 && input.target->m_pElement != element &&
        InPlan(*this, input.target->m_pElement) && LinkAt(element, 1) == nullptr &&
        LinkAt(input.target->m_pElement, input.target->m_nEnd - 1) == nullptr) {
        CGleis* other = input.target->m_pElement;
        const int otherEnd = input.target->m_nEnd - 1;
        // A join is stored on both sides. Here ends are indexed from 0, while the target record
        // counts from 1, so a target end of 1 is link 0.
        SetLink(element, 1, other);
        SetLink(other, otherEnd, element);
        // The piece adopts the neighbour's height, so the neighbour itself keeps its own.
        element->m_nHeight1 = other->EndHeight(*this, otherEnd);
        edit.Touch(other);
    }
    if (!edit.Commit(isNew ? 2 : 0))
        return nullptr;
    return def;
}

bool CTrackDoc::FinishFlexInput(FlexPointInput& input) {
    if (input.points.size() < 2)
        return false;
    FlexParams params;
    if (input.edited != nullptr) {
        // The element may have left the plan since the input began, so this is checked before its
        // key is read.
        if (!InPlan(*this, input.edited))
            return false;
        GetFlexSymbolParams(&params, FindDef(input.edited->m_nKey), input.reversed);
    } else {
        // Checked again although BeginFlexInput did so, since the current end can have changed in
        // between.
        if (!HasCurrentEnd() || LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
            Beep(); // a new piece continues a free end only
            return false;
        }
        GetFlexTurnoutParams(&params, 0);
    }
    // A spacing of 0 drops only points that coincide with the one before: (200,0), (200,0),
    // (300,100) keeps two.
    return BuildFlexFromPoints(input, params, 0.0) != nullptr;
}

bool CTrackDoc::CanInputFlexByMouse() const {
    return TheTrackApp().HasFlexTrack();
}

namespace {

// The current element takes precedence; the owner of the current end is asked only when there is
// none. If the current element is no generated flex piece, the result is nullptr without trying
// the other.
CGleis* FlexElementToChange(const CTrackDoc& doc) {
    CGleis* element = doc.GetCurrentPos();
    if (element == nullptr && doc.HasCurrentEnd())
        element = doc.Current().end.m_pElement;
    if (element == nullptr)
        return nullptr;
    const CGleisDef* def = FindDef(element->m_nKey);
    return def != nullptr && IsGeneratedFlex(*def) ? element : nullptr;
}

} // namespace

bool CTrackDoc::CanChangeFlexSymbol() const {
    return FlexElementToChange(*this) != nullptr;
}

std::optional<FlexPointInput> CTrackDoc::BeginFlexInput() {
    if (!HasCurrentEnd() || LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // flex continues a free end only
        return std::nullopt;
    }
    const CVerbindPos& end = Current().end;
    FlexPointInput input;
    input.points.push_back({end.m_x, end.m_y});
    // Both angles start out as the direction of the current end. The input has only its start so
    // far, and FinishFlexInput refuses it until a second point is added.
    input.startAngle = input.endAngle = end.m_angle;
    return input;
}

std::optional<FlexPointInput> CTrackDoc::LoadFlexForChange() {
    CGleis* element = FlexElementToChange(*this);
    const CGleisDef* def = element != nullptr ? FindDef(element->m_nKey) : nullptr;
    // Lookup numbers ends from 1 and LinkAt from 0, so end0 is number 1 here and link 0 below.
    const CVerbindPos* end0 = element != nullptr ? LookupEndPosition(element, 1) : nullptr;
    const CVerbindPos* end1 = element != nullptr ? LookupEndPosition(element, 2) : nullptr;
    if (def == nullptr || end0 == nullptr || end1 == nullptr) {
        Beep();
        return std::nullopt;
    }
    FlexPointInput input;
    input.edited = element;
    // Makes the joined end the start, which leaves the open one to be moved. With both ends open
    // or both joined the element keeps its own direction.
    input.reversed = LinkAt(element, 0) == nullptr && LinkAt(element, 1) != nullptr;
    if (IsPointListFlex(*def)) {
        PointListShape shape =
            ReadPointListShape(def->m_strDescription, {element->m_x, element->m_y}, element->m_angle);
        std::vector<PlanPointF>& points = shape.points;
        if (points.size() < 2) {
            Beep(); // a description this program did not write
            return std::nullopt;
        }
        // At most 20 points after the start; the far end always stays.
        if (points.size() > FlexPointInput::kMaxLoadedPoints + 1) {
            // Copied before the resize discards it. Of 31 points, numbers 0 to 19 stay and number
            // 30 follows, 21 in all.
            const PlanPointF last = points.back();
            points.resize(FlexPointInput::kMaxLoadedPoints);
            points.push_back(last);
        }
        const float endDirection = NormWinkel(element->m_angle + shape.turn);
        if (input.reversed) {
            // Walking the curve backwards turns both directions by half a circle and exchanges
            // them: the old end direction becomes the start angle, the old start direction the end
            // angle.
            std::reverse(points.begin(), points.end());
            input.startAngle = NormWinkel(endDirection + kPi);
            input.endAngle = NormWinkel(element->m_angle + kPi);
        } else {
            input.startAngle = element->m_angle;
            input.endAngle = endDirection;
        }
        input.points = std::move(points);
        // The piece keeps its tension (within the range the wheel gives).
        input.tension = std::clamp(shape.tension, FlexPointInput::kMinTension, FlexPointInput::kMaxTension);
    } else {
        // A flex curve or straight runs between its two ends; a mirrored one is taken from the
        // end it would be drawn from unmirrored.
        const CVerbindPos* first = input.reversed ? end1 : end0;
        const CVerbindPos* second = input.reversed ? end0 : end1;
        input.points = {{first->m_x, first->m_y}, {second->m_x, second->m_y}};
        // End directions point out of the piece. At the first end this is against the direction of
        // travel and needs half a turn; at the second it already fits.
        input.startAngle = NormWinkel(first->m_angle + kPi);
        input.endAngle = NormWinkel(second->m_angle);
        // The tension falls with the turn between the ends: 3.2 for a straight, about 2.98 for 30
        // degrees, 1.9 for a half circle, all within the wheel's range.
        input.tension = 3.2f - std::fabs(NormWinkel(input.startAngle - input.endAngle)) * 1.3f / kPi;
    }
    return input;
}

bool CTrackDoc::SnapFlexEndToFreeEnd(FlexPointInput& input, PlanPointF& point) {
    // Cleared first, so every failed attempt below leaves the input unsnapped.
    input.target.reset();
    const CVerbindPos* hit = HitTestEnd(point.x, point.y, false, TheTrackDocApp().m_nPickRadius);
    if (hit == nullptr || hit->m_nEnd < 1 || !IsEndFree(hit))
        return false;
    const CGleis* owner = hit->m_pElement;
    if (HasCurrentEnd() && owner == Current().end.m_pElement)
        return false;
    // Rules out the changed piece itself and the neighbour at its start. The start is link 1 when
    // reversed, the opposite choice to FlexFarEndJoined.
    if (input.edited != nullptr &&
        (owner == input.edited || owner == LinkAt(input.edited, input.reversed ? 1 : 0)))
        return false;
    if (!HasCurrentEnd() && owner == GetCurrentPos())
        return false;
    float width = TheTrackApp().GetLibParam('c');
    // Without a usable width, this value makes the limit below equal to the pick radius: a radius
    // of 12 gives 8, and 1.5 times 8 is 12 again.
    if (!(width > 0.0f))
        width = static_cast<float>(TheTrackDocApp().m_nPickRadius) / 1.5f;
    if (Distance(point, {hit->m_x, hit->m_y}) >= 1.5f * width)
        return false;
    // Keeps a copy of the end's record, then moves the caller's point exactly onto that end. The
    // input's end angle is not changed here.
    input.target = *hit;
    point = {hit->m_x, hit->m_y};
    return true;
}
