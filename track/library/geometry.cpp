#include "track/library/geometry.h"

#include "platform/gdi/gdi_types.h"

#include <algorithm>

int RoundIntSaturated(float v) {
    float r = std::nearbyint(v);
    if (!(r > -2147483520.0f && r < 2147483520.0f))
        return std::isnan(r) ? 0 : (r < 0 ? -2147483520 : 2147483520);
    return static_cast<int>(r);
}

platform::Point CFloatPoint::ToPoint() const {
    return platform::Point{RoundInt(x), RoundInt(y)};
}

float NormWinkelGrad(float angle) {
    if (angle > 180.0f)
        return angle - 360.0f;
    if (angle <= -180.0f)
        return angle + 360.0f;
    return angle;
}

int FlexIndexFromName(std::string_view name) {
    if (name.size() < 4 || name[3] < 'A' || name[3] > 'I')
        return 0;
    return name[3] - 'A';
}

bool IsInsideConvexPolygon(float x, float y, const float xs[], const float ys[], int n) {
    for (int i = 0; i < n; ++i) {
        int next = (i + 1) % n;
        int after = (i + 2) % n;
        if ((xs[next] - xs[after]) * (x - xs[i]) + (ys[next] - ys[after]) * (y - ys[i]) > 0)
            return false;
    }
    return true;
}

void ReversePoints(std::span<CFloatPoint> points) {
    std::reverse(points.begin(), points.end());
}

TurnoutArc TurnoutArcFromOffsets(float a, float b, float c) {
    TurnoutArc r;
    r.radius = b / (1.0f - std::cos(c));
    r.lead = a - std::sin(c) * r.radius;
    if (r.lead < 0) {
        r.tail = -r.lead;
        r.lead = 0;
        r.radius = (a - std::cos(c) * r.tail) / std::sin(c);
    }
    return r;
}

std::string AbbreviateLabel(std::string_view name) {
    if (name.size() <= 5)
        return std::string(name);
    size_t blank = name.rfind(' ');
    if (blank == std::string_view::npos)
        return std::string(name.substr(0, 7));
    std::string out(name.substr(0, 2));
    if (blank > 2)
        out += '.';
    else
        out += name[2];
    out += name.substr(blank + 1);
    return out.substr(0, 7);
}
