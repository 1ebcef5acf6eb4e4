// The transition curve: the clothoid search and the piece laid at the current end.

#include "track/document/transition_curve.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/flex_builder.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

using namespace plan_edit;

namespace {

// Widening to double before subtracting keeps the difference of two close float coordinates from
// being rounded again. The result is in radians between -pi and pi.
double Direction(const PlanPointF& from, const PlanPointF& to) {
    return std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
}

double Distance(const PlanPointF& a, const PlanPointF& b) {
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// The points of the piece's segments: fewer segments for a short piece.
std::vector<int> SegmentPoints(const TransitionShape& shape) {
    // Measured from the cut, not from index 0: the points before the cut are no part of the piece.
    const double chord = Distance(shape.points[static_cast<size_t>(shape.cut)], shape.points.back());
    const std::vector<int> percent = chord < 200.0   ? std::vector<int>{0, 100}
                                     : chord < 400.0 ? std::vector<int>{0, 40, 100}
                                                     : std::vector<int>{0, 10, 30, 60, 100};
    std::vector<int> points;
    const int p = shape.cut;
    // Spreads the percentages over the points from the cut to index 100. With a cut at 50, 40
    // percent gives 50 + 50 * 40 / 100 = 70. The division drops the remainder, so a cut near the
    // end yields equal neighbours: 98 with 10 percent stays 98.
    for (int bp : percent)
        points.push_back(p + (100 - p) * bp / 100);
    return points;
}

// Drops every ".0" of a name, so that whole numbers read without decimals.
std::string WithoutPointZero(std::string text) {
    // Relies on numbers printed with one decimal, where ".0" can only mean a whole number; with
    // two decimals 10.05 would turn into 105.
    for (size_t at = text.find(".0"); at != std::string::npos; at = text.find(".0", at))
        text.erase(at, 2);
    return text;
}

} // namespace

// Computes a clothoid that starts straight and tightens to the end radius, then finds the point
// where it has become as tight as the larger radius. What lies before that cut is not used. Type 2
// takes two radii in either order: the larger becomes the cut radius and the smaller the end
// radius, with t = 1 if the tighter one comes first.
TransitionShape ComputeTransitionShape(const TransitionValues& values) {
    TransitionShape shape;
    // Infinity means that there is no cut: the piece starts straight.
    double rs = std::numeric_limits<double>::infinity();
    double re = values.radiusEnd;
    int t = values.type;
    if (values.type == 1) {
        re = values.radiusStart;
    } else if (values.type == 2) {
        if (values.radiusStart < values.radiusEnd) {
            rs = values.radiusEnd;
            re = values.radiusStart;
            t = 1;
        } else {
            rs = values.radiusStart;
            re = values.radiusEnd;
            t = 0;
        }
    }
    shape.workingType = t;
    // A piece laid the other way round bends to the opposite side, so working type 1 reverses the
    // direction: 0 and 0 is not mirrored, 0 and 1 is, 1 and 1 is not.
    shape.mirrored = values.direction + t == 1;
    shape.hasCutRadius = std::isfinite(rs);
    shape.cutRadius = shape.hasCutRadius ? static_cast<float>(rs) : FLT_MAX;
    shape.endRadius = static_cast<float>(re);
    const double angle = values.angle * static_cast<double>(kDegToRad);
    const double sign = shape.mirrored ? -1.0 : 1.0;
    double theta = angle;
    double phi0 = 0.0;
    int p = 0;
    std::array<double, TransitionShape::kPoints> x{}, y{};
    // A pass that moves the cut turns the piece further; it is repeated until the cut stays
    // (at most kMaxPasses times: the cut need not settle).
    for (shape.passes = 1; shape.passes <= TransitionShape::kMaxPasses; ++shape.passes) {
        const double thetaAtStart = theta;
        // The scale of the curve. At the last point s = sqrt(2 * theta) * a = 2 * theta * re, the
        // length of a clothoid that turns by theta down to the radius re.
        const double a = std::sqrt(2.0 * theta) * re;
        for (size_t i = 0; i < x.size(); ++i) {
            const double tau = static_cast<double>(i) * 0.01 * theta;
            const double s = std::sqrt(2.0 * tau) * a;
            const double t2 = tau * tau;
            // The first four terms of the power series for the clothoid's coordinates, with tau as
            // the angle turned so far.
            x[i] = s * (1.0 - t2 / 10.0 + t2 * t2 / 216.0 - t2 * t2 * t2 / 9360.0);
            y[i] = sign * s *
                   (tau / 3.0 - tau * t2 / 42.0 + tau * t2 * t2 / 1320.0 - tau * t2 * t2 * t2 / 75600.0);
            if (i < 2 || !shape.hasCutRadius)
                continue;
            // Law of sines on the last three points: d is the side between the first two and a1 -
            // a2 the angle opposite to it at the third, so the circle through them has the radius
            // d / (2 * sin).
            const double d = std::hypot(x[i - 1] - x[i - 2], y[i - 1] - y[i - 2]);
            const double a1 = std::atan2(y[i] - y[i - 2], x[i] - x[i - 2]);
            const double a2 = std::atan2(y[i] - y[i - 1], x[i] - x[i - 1]);
            const double sn = std::sin(a1 - a2);
            // Three points in a line lie on a circle of no curvature.
            const double r = std::fabs(sn) < 1e-12 ? std::numeric_limits<double>::infinity() : 0.5 * d / sn;
            // Later points overwrite earlier ones, so p ends as the last point still flatter than
            // rs. The angle reached there is added to theta, because the part after the cut alone
            // has to turn by the requested angle.
            if (std::fabs(r) > rs) {
                p = static_cast<int>(i);
                phi0 = std::fabs(a1);
                theta = angle + std::fabs(a1);
            }
        }
        // Written as a negation so that a theta that is not a number also ends the loop.
        if (!(thetaAtStart < theta))
            break;
    }
    // When the passes run out, the loop leaves its counter one above the maximum.
    shape.passes = std::min(shape.passes, TransitionShape::kMaxPasses);
    if (shape.mirrored)
        phi0 = -phi0;
    // Turns the curve back by the direction at the cut, so that the piece sets off along the x
    // axis. The points are not shifted: the cut need not lie at (0, 0), and users of the shape
    // work with differences.
    const double c = std::cos(phi0);
    const double sn = std::sin(phi0);
    for (size_t i = 0; i < x.size(); ++i)
        shape.points[i] = {static_cast<float>(x[i] * c + y[i] * sn),
                           static_cast<float>(-x[i] * sn + y[i] * c)};
    shape.cut = p;
    shape.angle = static_cast<float>(angle);
    return shape;
}

// Writes the piece as straight segments, each with direction and length. There is no result if two
// neighbouring points are the same, which happens when the cut falls close to the end because the
// radii are nearly equal.
std::optional<std::string> TransitionDescription(const TransitionShape& shape, const FlexParams& params) {
    const std::vector<int> at = SegmentPoints(shape);
    // Packs two codes into one number: a width code of 5 and a kind code of 2 give 2005.
    const int code = static_cast<int>(params.widthCode) + static_cast<int>(params.kindCode) * 1000;
    const double turn = shape.mirrored ? -static_cast<double>(shape.angle) : shape.angle;
    std::string text = platform::FormatC("B%i,Dp+,b,F%i,%.5f,", code, static_cast<int>(at.size()), turn);
    for (size_t k = 1; k < at.size(); ++k) {
        if (at[k - 1] == at[k])
            return std::nullopt;
        const PlanPointF& a = shape.points[static_cast<size_t>(at[k - 1])];
        const PlanPointF& b = shape.points[static_cast<size_t>(at[k])];
        text += platform::FormatC("%.6f,%.4f,", Direction(a, b), Distance(a, b));
    }
    return text + "AZDp-,b,E#\n";
}

// Radii 1000 and 500 with 15 degrees read "Flexgleis R1000-500/15° TB"; without a cut radius the
// place after the hyphen stays blank. The degree sign is the single byte B0, not UTF-8.
std::string TransitionText(const TransitionShape& shape, float angleDeg) {
    const std::string name =
        shape.hasCutRadius
            ? platform::FormatC(" R%.1f-%.1f/%.1f\xB0 %s\n", shape.cutRadius, shape.endRadius, angleDeg, "TB")
            : platform::FormatC(" R%.1f- /%.1f\xB0 %s\n", shape.endRadius, angleDeg, "TB");
    return "Flexgleis" + WithoutPointZero(name);
}

// Adds up the same segments that the description draws, so the length fits the laid piece and is
// slightly below that of the true curve.
float TransitionLength(const TransitionShape& shape) {
    const std::vector<int> at = SegmentPoints(shape);
    double length = 0.0;
    for (size_t k = 1; k < at.size(); ++k)
        length +=
            Distance(shape.points[static_cast<size_t>(at[k - 1])], shape.points[static_cast<size_t>(at[k])]);
    return static_cast<float>(length);
}

// One set of values for the whole program, shared by all documents and returned by reference so
// that callers can change it.
TransitionValues& RememberedTransitionValues() {
    static TransitionValues values;
    return values;
}

CTrackDoc::TransitionOutcome CTrackDoc::InsertTransitionCurve(const TransitionValues& values) {
    // Ends are numbered from 1 and links from 0, hence the - 1. A plan without a current end
    // passes this check, unlike in OnInsertTransitionCurve.
    if (HasCurrentEnd() && LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // a transition curve continues a free end only
        return TransitionOutcome::Refused;
    }
    const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
    if (symbol == 0) {
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return TransitionOutcome::Refused;
    }
    const TransitionShape shape = ComputeTransitionShape(values);
    FlexParams params;
    GetFlexTurnoutParams(&params, shape.workingType);
    const std::optional<std::string> description = TransitionDescription(shape, params);
    if (!description) {
        const int answer =
            platform::ShowMessage(IDS_EASEMENT_RADII_TOO_CLOSE, platform::MB_YESNO | platform::MB_ICONERROR);
        return answer == platform::IDYES ? TransitionOutcome::Retry : TransitionOutcome::Ended;
    }
    // Begun only after the checks and the question above, so the early returns leave before an
    // edit exists.
    PlanEdit edit(*this, UndoAction::AddTrack);
    CTrackAppBase& app = TheTrackApp();
    // The list owns the definition and the map only points to it. Both are filled before the
    // insertion, which is given nothing but the number.
    CGleisDef* def = app.GetGleisList().Add(std::make_unique<CGleisDef>(
        symbol, params.designation, params.secondName, params.modelFile, "F", 0.0f, TransitionLength(shape),
        0.0f, TransitionText(shape, values.angle), *description, 2, 0, 0, 0, 0));
    app.m_mapKeyToDef[symbol] = def;
    const int hint = InsertElementAtCurrentEnd(symbol, 0, GetCurrentLayer(), false);
    CGleis* piece = hint < 0 ? nullptr : GetLastInserted();
    if (piece == nullptr) {
        // Takes the new definition back out, but only while its number still leads to it.
        if (FindDef(symbol) == def)
            app.GetGleisList().RemoveByKey(symbol, false);
        return TransitionOutcome::Refused;
    }
    if (shape.workingType == 1) {
        // Turned about: the curved end meets the end it continues, the straight end is free.
        SetLink(piece, 1, LinkAt(piece, 0));
        SetLink(piece, 0, nullptr);
        std::swap(piece->m_nHeight0, piece->m_nHeight1);
        const PlanPointF& from = shape.points[static_cast<size_t>(shape.cut)];
        const PlanPointF& to = shape.points.back();
        piece->m_angle += values.direction == 0 ? shape.angle : -shape.angle;
        // The direction has to be taken before the half turn below is added. Moving the origin
        // along it to the far end of the piece and then turning by pi puts the curved end where
        // the straight one was.
        const float along = static_cast<float>(Direction(from, to)) + piece->m_angle;
        const float distance = static_cast<float>(Distance(from, to));
        piece->m_x += distance * std::cos(along);
        piece->m_y += distance * std::sin(along);
        piece->m_angle = NormWinkel(piece->m_angle + kPi);
        // The piece has moved, so its ends are recorded anew before end 1, the free one, is looked
        // up as the new current end.
        Current().lastRecordedEnd = nullptr;
        RecalcElementEnds(piece);
        edit.Touch(piece);
        SetCurrentEnd(LookupEndPosition(piece, 1));
    }
    edit.Changed();
    return edit.Commit(shape.workingType == 1 ? 0 : hint) ? TransitionOutcome::Inserted
                                                          : TransitionOutcome::Refused;
}

// Type and direction come from the values remembered in memory, the angle and the two radii from
// the application's setting.
TransitionValues CTrackDoc::TransitionPreset() const {
    const TransitionValues& last = RememberedTransitionValues();
    const std::array<float, 3> setting = TheTrackDocApp().TransitionCurveSetting();
    TransitionValues values;
    values.type = last.type;
    values.direction = last.direction;
    values.angle = setting[0];
    values.radiusStart = setting[1];
    values.radiusEnd = setting[2];
    return values;
}

bool CTrackDoc::OnInsertTransitionCurve() {
    if (!HasCurrentEnd() || LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // a transition curve continues a free end
        return false;
    }
    if (TheTrackApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return false;
    }
    TransitionValues values = TransitionPreset();
    for (;;) {
        CEditPrompts* prompts = CurrentEditPrompts();
        // Without prompts the command ends as if the dialog had been cancelled.
        const bool ok = prompts != nullptr && prompts->RunTransitionCurveDialog(*this, values);
        // Called even after a cancel. The description separates its fields by commas, so a decimal
        // comma in a number would break it.
        platform::UseCNumericLocale();
        if (!ok)
            return false;
        TransitionValues& last = RememberedTransitionValues();
        // Stored before the insertion, so the input is kept even if the piece is refused. On a
        // retry the dialog opens again with these same values.
        last.type = values.type;
        last.direction = values.direction;
        TheTrackDocApp().SetTransitionCurveSetting({values.angle, values.radiusStart, values.radiusEnd});
        switch (InsertTransitionCurve(values)) {
        case TransitionOutcome::Inserted:
            return true;
        case TransitionOutcome::Retry:
            continue; // the user tries other radii
        case TransitionOutcome::Refused:
        case TransitionOutcome::Ended:
            return false;
        }
    }
}
