#pragma once
// Planning a flex connection between two free ends: one curve of the largest (or a given)
// radius between two straights, or an S-shape of arc, straight, reversed arc and compensation
// straight of which two values are found by a pattern search. Pure geometry: the dialog offers
// the forms, the document lays the pieces.

#include "track/document/verbind_pos.h"

#include <array>
#include <cfloat>

// A value the solver is to find holds this marker.
inline constexpr double kSoughtValue = FLT_MAX;

// One piece of the connection: a signed turn in radians (> 0 left, 0 a straight), the radius or
// a straight's length, and the length along the track.
struct RadiusSegment {
    float angle = 0.0f;
    float radius = 0.0f;
    float length = 0.0f;
};
using RadiusSegments = std::array<RadiusSegment, 4>;

// What the two ends tell: the start's point and direction, the direction the connection must
// arrive in at the target, the turn between them and, when the two end lines cross ahead of
// both ends, the legs to the crossing and the largest radius of a single curve.
struct RadiusGeometry {
    double a1 = 0, x1 = 0, y1 = 0;
    double a2 = 0, x2 = 0, y2 = 0;
    double turn = 0;     // a2 - a1 in (-pi, pi]
    bool right = false;  // the S-shape turns right first
    double angleMin = 0; // range of the first arc's signed angle
    double angleMax = 0;
    double endDistance = 0; // whole mm between the end points: the intermediate straight's bound
    double minRadius = 0;
    bool crossing = false; // a single curve is possible
    float maxRadius = 0.0f;
    float leg1 = 0.0f;    // start to the crossing
    float leg2 = FLT_MAX; // target to the crossing
};

RadiusGeometry MakeRadiusGeometry(const CVerbindPos& from, const CVerbindPos& to, double minRadius);

// The S-shape: first arc radius, reversed arc radius, intermediate straight, compensation
// straight, and the first arc's angle as a magnitude in radians (its side is the geometry's).
struct SShapeValues {
    double radius1 = 0;
    double radius2 = 0;
    double straight = 0;
    double comp = 0;
    double angle1 = 0;
    bool sameRadius = false;
};

// Upper bound of the radii and of the compensation straight.
inline constexpr double kRadiusSearchLimit = 10000.0;

// How far the S-shape's end misses the target end (mm); FLT_MAX with a marker left in.
double SShapeMiss(const RadiusGeometry& g, const SShapeValues& v);
// Finds the two values that hold kSoughtValue so that the S-shape ends within 0.5 mm of the
// target; false when the search gives up (the values then hold the best point it reached).
// Exactly two values must be sought.
bool SolveRadiusConnection(const RadiusGeometry& g, SShapeValues& v);
// The reversed arc's signed angle for a first arc of magnitude angle1.
double ReversedArcAngle(const RadiusGeometry& g, double angle1);
// Search: the largest radius, in 10 mm steps down from the limit, for which an S-shape of two
// equal radii without compensation straight reaches the target; angle and straight solved.
// False when no radius above the minimum works (the values then hold the last try).
bool SearchRadiusConnection(const RadiusGeometry& g, SShapeValues& v);

// The pieces of a solved S-shape, and of a single curve of the radius between its straights.
RadiusSegments SShapeSegments(const RadiusGeometry& g, const SShapeValues& v);
RadiusSegments SingleCurveSegments(const RadiusGeometry& g, float radius);

// The dialog's values: copies of the two ends, the smallest radius allowed and the remembered
// radii on the way in; the mode chosen and the pieces on the way out.
struct RadiusConnectionValues {
    CVerbindPos from;
    CVerbindPos to;
    float minRadius = 200.0f;
    float radius = 500.0f;  // the last single-curve radius
    float radius1 = 360.0f; // the last S-shape radii
    float radius2 = 360.0f;
    bool sameRadius = true;
    int mode = 0; // 0 largest radius, 1 the radius given, 2 S-shape
    RadiusSegments segments{};
};

// Pieces shorter than this are not laid.
inline constexpr float kShortestRadiusSegment = 0.5f;
