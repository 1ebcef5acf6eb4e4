#pragma once
// The transition curve (easement): a clothoid from straight into a curve, from a curve into
// straight or between two radii, laid as a flex piece whose shape is a short polyline. The
// document command is CTrackDoc::InsertTransitionCurve (track_doc.h, flex section).

#include "track/document/plan_point.h"

#include <array>
#include <optional>
#include <string>

struct FlexParams;

// What the transition-curve dialog hands back.
struct TransitionValues {
    int type = 0;        // 0 from straight into a curve, 1 from a curve into straight, 2 between two radii
    int direction = 0;   // 0 to the left, 1 to the right
    float angle = 30.0f; // degrees the curve turns by
    float radiusStart = 360.0f; // mm at its beginning
    float radiusEnd = 360.0f;   // mm at its end
};

// The clothoid as 101 points, from its straight start to its end radius.
struct TransitionShape {
    static constexpr int kPoints = 101;
    std::array<PlanPointF, kPoints> points{};
    int cut = 0;           // the first point of the piece: where the clothoid's radius reaches the cut radius
    int passes = 0;        // search passes it took (at most kMaxPasses)
    int workingType = 0;   // 1: the piece is laid turned about (its curved end first)
    bool mirrored = false; // y mirrored: the piece bends to the right of its start
    bool hasCutRadius = false;
    float cutRadius = 0.0f; // the radius the piece starts with when it does not start straight
    float endRadius = 0.0f;
    float angle = 0.0f; // radians the piece turns by after the cut
    static constexpr int kMaxPasses = 20;
};

// The clothoid of the values, cut where its radius falls below the larger radius of a pair and
// turned so that the tangent at the cut is the x axis.
TransitionShape ComputeTransitionShape(const TransitionValues& values);
// The shape string of the piece, or nothing when its segments collapse (the radii of a pair lie
// too close together); params give the "B" code.
std::optional<std::string> TransitionDescription(const TransitionShape& shape, const FlexParams& params);
// The piece's text: "Flexgleis R600-400/15° TB" with a line end, every ".0" dropped.
std::string TransitionText(const TransitionShape& shape, float angleDeg);
// The length of the piece's polyline in mm.
float TransitionLength(const TransitionShape& shape);

// The dialog's kind and direction as the user left them last (angle and radii are the
// application's setting, CTrackDocApp::TransitionCurveSetting).
TransitionValues& RememberedTransitionValues();
