#include "track/library/smooth_curve.h"

#include "track/library/dxf_sink.h"
#include "track/library/end_sink.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using platform::Device;

void FloatBounds::Extend(float x, float y) {
    if (!valid) {
        valid = true;
        minX = maxX = x;
        minY = maxY = y;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

void DrawFloatPolyline(Device& dc, std::span<const CFloatPoint> points) {
    platform::Point pts[CSmoothCurve::kMaxSamples];
    size_t n = std::min(points.size(), static_cast<size_t>(CSmoothCurve::kMaxSamples));
    for (size_t i = 0; i < n; ++i)
        pts[i] = points[i].ToPoint();
    dc.Polyline(std::span<const platform::Point>(pts, n));
}

CSmoothCurve::CSmoothCurve(const DrawEnv& env, const float* libParams, bool pick, float startCos,
                           float startSin, int mode, float scale, float halfWidth, const platform::Pen& pen,
                           float smoothness, CurveOutputs outputs)
    : m_env(env), m_dirCos(startCos), m_dirSin(startSin), m_startCos(startCos), m_startSin(startSin),
      m_mode(mode), m_halfWidth(halfWidth), m_scale(scale), m_pen(pen), m_smoothness(smoothness),
      m_pick(pick), m_out(outputs) {
    const PlacedElement* el = env.element;
    if (m_mode == kDrawLines && el && (el->flags & kFlagTunnel) && env.state->settings.tunnelFarbIntens == 0)
        m_mode = kDrawOutlines;
    float c = libParams ? libParams['c' - 'a'] : 0.0f;
    m_paramZ = libParams ? libParams['z' - 'a'] : 0.0f;
    m_thirdOffset = (env.ClampToGaugeSize(c) * 0.3f - m_paramZ) * scale;
    // a zero or negative tension would make the tangents infinite
    if (!(m_smoothness > 0.0f))
        m_smoothness = 3.0f;
    if (!(m_scale > 0.0f))
        m_scale = 1.0f;
    SmoothCurveState& cs = env.state->curve;
    cs.smallestRadius = 100000000.0f;
    cs.nearestDistance = FLT_MAX;
    cs.distanceAlong = 0.0f;
}

void CSmoothCurve::SetSegment(int n, std::span<const CFloatPoint> points, int i, float endCos, float endSin) {
    if (i < 0 || i + 1 >= static_cast<int>(points.size()))
        return;
    float ex = endCos, ey = endSin;
    if (i < n - 2 && i + 2 < static_cast<int>(points.size())) {
        ex = points[i + 2].x - points[i].x;
        ey = points[i + 2].y - points[i].y;
        float len = std::hypot(ex, ey);
        if (len > 0.1f) {
            ex /= len;
            ey /= len;
        }
    }
    const CFloatPoint& a = points[i];
    const CFloatPoint& b = points[i + 1];
    float d = std::hypot(b.x - a.x, b.y - a.y) / m_smoothness;
    m_ctrl[0] = a;
    m_ctrl[1] = CFloatPoint(a.x + d * m_dirCos, a.y + d * m_dirSin);
    m_ctrl[2] = CFloatPoint(b.x - d * ex, b.y - d * ey);
    m_ctrl[3] = b;
    m_startCos = m_dirCos;
    m_startSin = m_dirSin;
    m_dirCos = ex;
    m_dirSin = ey;
}

CFloatPoint CSmoothCurve::Evaluate(float t) const {
    CFloatPoint p[4] = {m_ctrl[0], m_ctrl[1], m_ctrl[2], m_ctrl[3]};
    for (int level = 3; level >= 1; --level)
        for (int k = 0; k < level; ++k)
            p[k] = CFloatPoint(p[k].x + (p[k + 1].x - p[k].x) * t, p[k].y + (p[k + 1].y - p[k].y) * t);
    return p[0];
}

namespace {
float Dist(const CFloatPoint& a, const CFloatPoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}
float Dir(const CFloatPoint& from, const CFloatPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}
} // namespace

void CSmoothCurve::DrawSegment(Device* dc, int segmentIndex) {
    InterpreterState& st = *m_env.state;
    SmoothCurveState& cs = st.curve;
    const CFloatPoint& P0 = m_ctrl[0];
    const CFloatPoint& P3 = m_ctrl[3];
    // far-off or broken coordinates (overflowed arithmetic) are not sampled
    for (const CFloatPoint& p : m_ctrl)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e9f || std::fabs(p.y) > 1e9f)
            return;
    if (Dist(P0, P3) < 0.1f)
        return;

    // step count: one per degree of turning, fewer for short segments, 3..50 plus one
    float a0 = Dir(m_ctrl[0], m_ctrl[1]), a1 = Dir(m_ctrl[1], m_ctrl[2]), a2 = Dir(m_ctrl[2], m_ctrl[3]);
    int k =
        static_cast<int>((std::fabs(NormWinkel(a0 - a1)) + std::fabs(NormWinkel(a1 - a2))) * kRadToDeg) + 1;
    float sc = m_scale < 1.0f ? 1.0f : m_scale;
    int L = static_cast<int>(std::min(Dist(P0, P3) / sc, 1.0e9f));
    if (L / k < 40)
        k = std::max(L / 40, k / 2);
    k = std::clamp(k, 3, 50) + 1;
    if (m_pick)
        k = 100;

    CFloatPoint kept[kMaxSamples];
    int count = 1;
    kept[0] = P0;
    CFloatPoint previous = P0;
    for (int j = 1; j <= k; ++j) {
        CFloatPoint q = Evaluate(static_cast<float>(j) / static_cast<float>(k));
        m_length += Dist(previous, q) / m_scale;
        previous = q;
        if (m_length < cs.targetLength) {
            cs.pointAtLength = CFloatPoint(q.x / m_scale, q.y / m_scale);
            cs.directionAtLength = Dir(kept[count - 1], q);
        }
        // the end point is always kept so that consecutive segments join
        if (Dist(kept[count - 1], q) > 1.0f || j == k) {
            if (j == k && count > 1 && Dist(kept[count - 1], q) <= 1.0f)
                --count;
            kept[count++] = q;
        }
        if (dc && m_out.bounds)
            m_out.bounds->Extend(q.x / m_scale, q.y / m_scale);
    }
    std::span<const CFloatPoint> pts(kept, static_cast<size_t>(count));

    if (m_pick) {
        CFloatPoint target(static_cast<float>(cs.targetX) / m_scale,
                           static_cast<float>(cs.targetY) / m_scale);
        int nearestIndex = -1;
        for (int i = 1; i < count; ++i) {
            CFloatPoint p(kept[i].x / m_scale, kept[i].y / m_scale);
            float d = Dist(target, p);
            if (d < cs.nearestDistance) {
                cs.nearestDistance = d;
                cs.nearestSegment = segmentIndex;
                cs.nearestPoint = p;
                cs.nearestDirection = Dir(kept[i - 1], kept[i]);
                nearestIndex = i;
                cs.distanceAlong += Dist(kept[i - 1], kept[i]) / m_scale;
            }
        }
        if (st.settings.flexgleisWinkelRunden)
            cs.nearestDirection = std::round(cs.nearestDirection * kRadToDeg) * kDegToRad;
        if (nearestIndex > 0) {
            float p = std::cos(cs.nearestDirection) * (target.x - cs.nearestPoint.x) +
                      std::sin(cs.nearestDirection) * (target.y - cs.nearestPoint.y);
            bool atStart = nearestIndex == 1 && p < 0;
            bool atEnd = nearestIndex == count - 1 && p >= 0;
            if (!atStart && !atEnd) {
                cs.nearestPoint.x += std::cos(cs.nearestDirection) * p;
                cs.nearestPoint.y += std::sin(cs.nearestDirection) * p;
                cs.distanceAlong += p < 0 ? -std::fabs(p) : std::fabs(p);
            }
        }
    }

    for (int i = 1; i < count; ++i) {
        float x1 = kept[i - 1].x / m_scale, y1 = kept[i - 1].y / m_scale;
        float x2 = kept[i].x / m_scale, y2 = kept[i].y / m_scale;
        float len = std::hypot(x2 - x1, y2 - y1);
        if (m_out.tr3)
            m_out.tr3->SegmentRecord(1, x1, y1, x2, y2, std::atan2(y2 - y1, x2 - x1) * kRadToDeg, len,
                                     len * m_out.lengthFactor);
        if (m_out.wires)
            m_out.wires->AddSegment(x1, y1, x2, y2, 0.0f);
    }

    if (dc) {
        auto emit = [&](std::span<const CFloatPoint> line) {
            if (st.DxfSink) {
                CFloatPoint plan[kMaxSamples];
                for (size_t i = 0; i < line.size(); ++i)
                    plan[i] = CFloatPoint(line[i].x / m_scale, line[i].y / m_scale);
                DxfWritePolyline(st, dc, std::span<const CFloatPoint>(plan, line.size()));
            } else {
                DrawFloatPolyline(*dc, line);
            }
        };
        if (m_mode == kDrawEndsOnly) {
            emit(pts);
        } else {
            float dirs[kMaxSamples];
            for (int i = 0; i < count; ++i) {
                if (i == 0)
                    dirs[i] = std::atan2(m_startSin, m_startCos);
                else if (i == count - 1)
                    dirs[i] = std::atan2(m_dirSin, m_dirCos);
                else
                    dirs[i] = Dir(kept[i - 1], kept[i + 1]);
            }
            if (m_mode >= kDrawFilled) {
                platform::PenGuard pen(*dc, m_pen);
                const float overlap = JoinOverlap(dc, m_scale, m_mode);
                for (int i = 1; i < count; ++i)
                    PaintTrackSegment(m_env, dc, kept[i - 1].x / m_scale, kept[i - 1].y / m_scale,
                                      kept[i].x / m_scale, kept[i].y / m_scale, Dir(kept[i - 1], kept[i]),
                                      m_scale, m_mode, dirs[i - 1], dirs[i], i + 1 < count ? overlap : 0.0f);
            }
            auto offsetLine = [&](float off) {
                CFloatPoint line[kMaxSamples];
                for (int i = 0; i < count; ++i) {
                    float s = std::sin(dirs[i]), c = std::cos(dirs[i]);
                    line[i] = CFloatPoint(kept[i].x + s * off, kept[i].y - c * off);
                }
                emit(std::span<const CFloatPoint>(line, static_cast<size_t>(count)));
            };
            offsetLine(m_halfWidth);
            offsetLine(-m_halfWidth);
            if (m_paramZ != 0)
                offsetLine(-m_thirdOffset);
        }
        if (dc->GetROP2() != platform::R2_NOT)
            return;
    }

    // radius check
    float limit = m_env.gaugeRatio * static_cast<float>(st.settings.flexRadius);
    for (int i = 0; i + 2 < count; ++i) {
        const CFloatPoint &A = kept[i], &B = kept[i + 1], &C = kept[i + 2];
        float h = Dist(A, C) / 2;
        float e = Dir(A, C);
        float s = std::fabs(std::sin(e) * (A.x - B.x) + std::cos(e) * (B.y - A.y));
        float radius = s < 0.005f ? 9999.9f : (s + h * h / s) * 0.5f / m_scale;
        if (dc && radius < limit) {
            bool suppressed =
                st.drawingView && (st.drawingView->movingElements || st.drawingView->suppressMarkers);
            if (!suppressed) {
                int r = RoundInt(m_halfWidth / 2);
                dc->Ellipse(platform::Rect{RoundInt(B.x) - r, RoundInt(B.y) - r, RoundInt(B.x) + r,
                                           RoundInt(B.y) + r});
            }
        }
        cs.smallestRadius = std::min(cs.smallestRadius, radius);
    }
}

SmoothCurveResult DrawSmoothCurve(const DrawEnv& env, const float* libParams, Device* dc,
                                  float startDirection, float endDirection,
                                  std::span<const CFloatPoint> points, float tension, float scale, int mode,
                                  float halfWidth, CurveOutputs outputs, bool pick) {
    SmoothCurveResult result;
    if (points.empty())
        return result;
    CSmoothCurve curve(env, libParams, pick, std::cos(startDirection), std::sin(startDirection), mode, scale,
                       halfWidth, env.state->pens.trackPen, tension, outputs);
    int n = static_cast<int>(points.size());
    float ec = std::cos(endDirection), es = std::sin(endDirection);
    for (int i = 0; i + 1 < n; ++i) {
        if (!SpendPaint(*env.state, 1))
            break;
        curve.SetSegment(n, points, i, ec, es);
        curve.DrawSegment(dc, i);
    }
    result.end = points.back();
    result.endDirection = endDirection;
    result.length = curve.Length();
    env.state->curve.curveLength = result.length;
    return result;
}
