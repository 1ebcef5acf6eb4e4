#pragma once
// The values of a helix, as the helix dialog hands them to CTrackDoc::InsertHelix: spirals of
// library curves or flex track at the current end, climbing by an even grade, each followed by
// an exit track, optionally with a second spiral beside the first.

#include "track/document/plan_point.h"
#include "track/document/verbind_pos.h"

#include <cstdint>
#include <vector>

struct HelixValues {
    int direction = 0;     // 0 to the left, 1 to the right
    bool parallel = false; // a second spiral follows
    // The track of the first spiral, the exit and the second spiral: a library piece (with the
    // half angle of a curve in radians, from its connection record) or 0 for flex track.
    uint16_t spiralKey = 0;
    float spiralHalfAngle = 0.0f;
    uint16_t exitKey = 0;
    uint16_t secondSpiralKey = 0;
    float secondSpiralHalfAngle = 0.0f;
    float radius1 = 400.0f; // flex spirals
    float radius2 = 400.0f;
    float exitLength = 100.0f; // flex exit
    int turns = 1;
    int quarterTurns = 2;
    int startHeight = 0;
    int endHeight = 0;
    int level = 9; // the layer the pieces go on; it becomes the current layer
    bool tunnel = true;
    // Where the second spiral starts: a free end the dialog found (copied), else a point.
    bool hasParallelEnd = false;
    CVerbindPos parallelEnd;
    PlanPointF parallelStart;
};

// The total angle of a helix in radians.
float HelixTotalAngle(const HelixValues& values);
// The length of a spiral as the grade is measured over: its total angle times its radius.
float HelixSpiralLength(const HelixValues& values, bool second);
// The sweeps in degrees of the flex pieces a spiral is made of: pieces of at most 345 degrees.
std::vector<float> HelixFlexSweeps(int turns, int quarterTurns);
// The helix dialog's values as the user left them last, kept for the run of the program.
HelixValues& RememberedHelixValues();
