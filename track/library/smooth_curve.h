#pragma once

// Smooth curves through a list of points: one cubic Bezier segment between neighbouring points
// with tangents from the neighbours, sampled into a polyline that is drawn, measured, picked,
// exported and tested against the minimum radius. CSmoothCurve holds the current segment;
// DrawSmoothCurve walks all segments of one curve.

#include "platform/gdi/device.h"
#include "track/library/drawing_primitives.h"
#include "track/library/geometry.h"

#include <span>

class ITr3Sink;
class IWireSink;

// Plan-unit bounds that grow by points; empty until the first point.
struct FloatBounds {
    bool valid = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    void Extend(float x, float y);
    void Reset() { valid = false; }
};

// Where the curve's samples go besides the device.
struct CurveOutputs {
    ITr3Sink* tr3 = nullptr;
    float lengthFactor = 1.0f;
    IWireSink* wires = nullptr;
    FloatBounds* bounds = nullptr; // the element's bounds, grown while drawing on a device
};

class CSmoothCurve {
public:
    static constexpr int kMaxSamples = 101;

    // The third offset is (ClampToGaugeSize(header 'c') x 0.3 - header 'z') x scale. Resets the
    // smallest radius, the nearest distance and the distance along the curve of the state.
    CSmoothCurve(const DrawEnv& env, const float* libParams, bool pick, float startCos, float startSin,
                 int mode, float scale, float halfWidth, const platform::Pen& pen, float smoothness,
                 CurveOutputs outputs);

    void SetSegment(int n, std::span<const CFloatPoint> points, int i, float endCos, float endSin);
    CFloatPoint Evaluate(float t) const;
    void DrawSegment(platform::Device* dc, int segmentIndex);

    float Length() const { return m_length; }
    const CFloatPoint* ControlPoints() const { return m_ctrl; }
    int Mode() const { return m_mode; }

private:
    DrawEnv m_env;
    CFloatPoint m_ctrl[4];
    float m_dirCos, m_dirSin;
    float m_startCos, m_startSin;
    int m_mode;
    float m_halfWidth;
    float m_thirdOffset;
    float m_scale;
    platform::Pen m_pen;
    float m_smoothness;
    bool m_pick;
    float m_length = 0.0f;
    float m_paramZ;
    CurveOutputs m_out;
};

// Draws the points at integer positions as one polyline of at most 101 points.
void DrawFloatPolyline(platform::Device& dc, std::span<const CFloatPoint> points);

struct SmoothCurveResult {
    CFloatPoint end;        // the last point, in the units of the given points
    float endDirection = 0; // radians
    float length = 0;       // plan units
};

// Draws (or, without device, measures) the curve through n points (units of the points =
// scale x plan units). Mode -1 is not accepted here: the caller passes its drawing mode.
SmoothCurveResult DrawSmoothCurve(const DrawEnv& env, const float* libParams, platform::Device* dc,
                                  float startDirection, float endDirection,
                                  std::span<const CFloatPoint> points, float tension, float scale, int mode,
                                  float halfWidth, CurveOutputs outputs, bool pick = false);
