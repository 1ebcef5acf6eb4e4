#pragma once
// Parallel track, bending about a joint and grades along a drawn path: the values their dialogs
// exchange and the pure geometry behind them. The commands themselves are CTrackDoc members
// (track_doc.h, parallel section).

#include "track/document/plan_point.h"
#include "track/document/verbind_pos.h"

#include <string>
#include <vector>

// What the parallel-track dialog shows and hands back.
struct ParallelTrackValues {
    float distance = 60.0f; // centre distance in mm
    int side = 0;           // 0 above (left), 1 below (right)
    bool useFlex = false;   // flex track where no library piece fits
    bool wholeSection = false;
    bool currentLayer = false;
    // Shown, not changed by the dialog: the radios read left/right, the source is a plate
    // edge (the three options are off and cannot be changed), the system has flex track.
    bool leftRight = false;
    bool plate = false;
    bool flexAvailable = false;
    // The library's standard spacings (its text parameter P), 0 when it names none.
    float preset1 = 0.0f;
    float preset2 = 0.0f;
};

// The side the parallel track was laid at last, for the run of the program.
int& RememberedParallelSide();

// Whether a track heading angle (radians) has its side choices read left and right instead of
// above and below: the eighths of the circle 1, 2, 5 and 6.
int ParallelOctant(float angle);
bool ParallelSidesAreLeftRight(int octant);

// One library spacing pair from the text parameter P ("%f,%f"): the count read (0 to 2).
int ReadParallelPresets(const std::string& text, float& first, float& second);

// What the bend dialog starts from and hands back. The joint (pivot) is copied, never pointed to.
struct BendValues {
    float angle = 0.0f; // degrees, -5 to 5, counter-clockwise
    CVerbindPos pivot;
};

// The offset point list of a parallel point-list flex piece: the description of the source (it
// holds ",F"), the centre distance and the piece's parameters' "B" code. Empty when the
// description holds no point list. `length` gets the polyline length of the new piece.
std::string ParallelPointListDescription(const std::string& source, float distance, int code, float* length);

// Subdivides and smooths a drawn path in place until it holds at least 40 points; paths of 2
// points or fewer stay as they are (3 points end with 65, 39 with 77).
void SmoothPath(std::vector<PlanPointF>& points);

// What the complex-slope dialog shows and hands back: the heights at both ends and the path's
// length (mm) shown, the grade in percent (-100 to 100) handed back.
struct ComplexSlopeValues {
    int startHeight = 0;
    int endHeight = 0;
    float length = 0.0f;
    float grade = 0.0f;
};
