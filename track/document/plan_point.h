#pragma once
// A point of the plan in float millimetres, x right, y up.

struct PlanPointF {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const PlanPointF&) const = default;
};
