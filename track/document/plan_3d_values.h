#pragma once
// The values of a plan that the screen sheet's 3D page edits: terrain and landscape, the rib
// cut-outs, frame, ballast, reference height and the automatic bridges.

class CTrackDoc;

struct Plan3dValues {
    int terrain = 0;
    int landscape = 0;
    int ribCutTracks = 0;
    int ribCutRoads = 0;
    int ribCutSpecial = 0;
    int frameThickness = 0;
    int ballastDistance = 0;
    int referenceHeight = 0;
    int createBridges = 0;
    bool operator==(const Plan3dValues&) const = default;
};

Plan3dValues GetPlan3dValues(const CTrackDoc& doc);
// Stores the values as one step; nothing (and false) when none of them differs from the plan's.
bool ApplyPlan3dValues(CTrackDoc& doc, const Plan3dValues& values);
