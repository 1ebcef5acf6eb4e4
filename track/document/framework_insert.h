#pragma once
// Insert/Framework: the outline of a whole base plate (a rectangle, two L-shapes or a U-shape)
// from its edge lengths, placed as framework sides in one step.

#include <array>
#include <vector>

// What the framework dialog asks and hands back.
struct FrameworkInsertValues {
    static constexpr int kShapes = 4;
    static constexpr int kEdges = 6;
    // 0 rectangle (a, b), 1 L-shape (a to d), 2 L-shape notched on the other side (a to d), 3
    // U-shape (a to f).
    int shape = 0;
    // The edge lengths a to f in cm.
    std::array<int, kEdges> edges{};
    // Where the plan's 0/0 point lies: 0 the middle, 1 the top left corner, 2 the bottom left one.
    int origin = 0;
    // The largest edge the dialog takes (cm), given by the document.
    int maxEdge = 0;
};

// Whether the shape uses the edge (0 = a ... 5 = f): a rectangle a and b, the L-shapes a to d,
// the U-shape all six.
bool FrameworkShapeUsesEdge(int shape, int edge);

// Whether every edge lies between 0 and the largest edge, and every edge the shape uses is at
// least 1 (an edge of 0 gives no plate), for one of the four shapes.
bool FrameworkEdgesInRange(const FrameworkInsertValues& values);
// Why the edges give no outline of their shape: 0 when they do, else the id of the message that
// says so (the L-shapes need d < b, the U-shape d + e < b and f below a and c).
unsigned FrameworkShapeProblem(const FrameworkInsertValues& values);

// One side of the outline in plan mm, from (x0, y0) along (dx, dy); lengthLabel: labelled with
// its length, else without a label.
struct FrameworkSideSpec {
    float x0 = 0, y0 = 0, dx = 0, dy = 0;
    bool lengthLabel = false;
};

// The sides of the outline in the order they are placed (edges in cm, the sides in mm). A side
// of length 0 (an L whose c equals a) is left out: the outline closes without it.
std::vector<FrameworkSideSpec> FrameworkOutlineSides(const FrameworkInsertValues& values);
