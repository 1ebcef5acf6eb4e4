#pragma once

// Small plan geometry shared by the interpreters, the document and the view: float points,
// rounding to device units and angle wrapping.

#include <cmath>
#include <span>
#include <string>
#include <string_view>

namespace platform {
struct Point;
}

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegToRad = 0.01745329f;
constexpr float kRadToDeg = 57.295776f;

// Rounds to the nearest integer, halves to even (the processor's default rounding mode).
int RoundInt(float v);

class CFloatPoint {
public:
    CFloatPoint() = default;
    CFloatPoint(float x_, float y_) : x(x_), y(y_) {}
    float Distance(float px, float py) const { return std::hypot(x - px, y - py); }
    // Direction in radians from (px, py) to this point.
    float AngleFrom(float px, float py) const { return std::atan2(y - py, x - px); }
    platform::Point ToPoint() const;
    friend bool operator==(const CFloatPoint&, const CFloatPoint&) = default;

    float x = 0.0f;
    float y = 0.0f;
};

// A line segment of the electrical view's segment lists.
struct LineSegment {
    CFloatPoint start;
    CFloatPoint end;
};

// Wraps once into (-pi, pi]: subtracts 2 pi above pi, adds 2 pi at -pi or below.
float NormWinkel(float angle);
// The same in degrees, (-180, 180].
float NormWinkelGrad(float angle);
// a - b wrapped by NormWinkel.
inline float WinkelDiff(float a, float b) {
    return NormWinkel(a - b);
}
void PolarStep(float* x, float* y, float angle, float distance);

// The fourth character of a model name 'A'..'I' as 0..8; anything else 0.
int FlexIndexFromName(std::string_view name);
bool IsInsideConvexPolygon(float x, float y, const float xs[], const float ys[], int n);
void ReversePoints(std::span<CFloatPoint> points);

struct TurnoutArc {
    float radius = 0.0f;
    float lead = 0.0f;
    float tail = 0.0f;
};
// Arc of a turnout's diverging route from its length a, its offset b and its angle c (radians).
TurnoutArc TurnoutArcFromOffsets(float a, float b, float c);

// Short label of a terminal name: at most 7 characters.
std::string AbbreviateLabel(std::string_view name);
