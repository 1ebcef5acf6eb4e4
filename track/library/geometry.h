#pragma once

// Small plan geometry shared by the interpreters, the document and the view: float points,
// rounding to device units and angle wrapping.

#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace platform {
struct Point;
}

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegToRad = 0.01745329f;
constexpr float kRadToDeg = 57.295776f;

// Rounds to the nearest integer, halves to even (the processor's default rounding mode);
// saturates at +-2147483520, NaN gives 0.
int RoundIntSaturated(float v);
inline int RoundInt(float v) {
#if defined(__SSE2__)
    // Inside the range the conversion rounds in the current mode, as nearbyint does.
    if (v > -2147483520.0f && v < 2147483520.0f)
        return _mm_cvtss_si32(_mm_set_ss(v));
#endif
    return RoundIntSaturated(v);
}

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
inline float NormWinkel(float angle) {
    if (angle > kPi)
        return angle - kTwoPi;
    if (angle <= -kPi)
        return angle + kTwoPi;
    return angle;
}
// The same in degrees, (-180, 180].
float NormWinkelGrad(float angle);
// a - b wrapped by NormWinkel.
inline float WinkelDiff(float a, float b) {
    return NormWinkel(a - b);
}

// The sine and cosine of one angle, as std::sin and std::cos give them.
struct SinCos {
    float sin = 0.0f;
    float cos = 1.0f;
    static SinCos Of(float angle) { return SinCos{std::sin(angle), std::cos(angle)}; }
};

// The sines and cosines of recent angles, one per slot of a table indexed by the angle's bits:
// a direction asked for again (the same float, bit for bit) is not computed again, and the
// values are exactly those of SinCos::Of. An angle that finds its slot taken replaces it.
class TrigCache {
public:
    SinCos Of(float angle) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(angle);
        Entry& e = m_entries[(bits * 0x9E3779B1u) >> (32 - kIndexBits)];
        if (e.bits != bits) {
            e.bits = bits;
            e.value = SinCos::Of(angle);
        }
        return e.value;
    }

private:
    static constexpr int kIndexBits = 8;
    // Every slot starts holding the angle +0 (sine 0, cosine 1), which only slot 0 is asked for.
    struct Entry {
        std::uint32_t bits = 0;
        SinCos value;
    };
    Entry m_entries[1 << kIndexBits];
};

// Moves (x, y) by distance in the direction whose sine and cosine are given.
inline void PolarStep(float* x, float* y, SinCos direction, float distance) {
    *x += direction.cos * distance;
    *y += direction.sin * distance;
}
inline void PolarStep(float* x, float* y, float angle, float distance) {
    PolarStep(x, y, SinCos::Of(angle), distance);
}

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
