/*
 * Copies the plan's 3D values into a flat struct for editing and writes them back as one undoable
 * step. Writing compares with a fresh copy first, so a new field has to be added to both
 * functions.
 */
#include "track/document/plan_3d_values.h"

#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"

#include <cstdint>

Plan3dValues GetPlan3dValues(const CTrackDoc& doc) {
    const Plan3dSettings& s = doc.Settings3d();
    Plan3dValues v;
    v.terrain = s.terrain;
    v.landscape = s.startOption;
    v.ribCutTracks = s.ribCutTracks;
    v.ribCutRoads = s.ribCutRoads;
    v.ribCutSpecial = s.ribCutSpecial;
    // The frame thickness lives in the document itself, not in its 3D settings.
    v.frameThickness = doc.m_nFrameThickness;
    v.ballastDistance = s.ballastDistance;
    v.referenceHeight = s.referenceHeight;
    v.createBridges = s.createBridges;
    return v;
}

bool ApplyPlan3dValues(CTrackDoc& doc, const Plan3dValues& values) {
    if (GetPlan3dValues(doc) == values)
        return false; // an unchanged sheet leaves the plan unmodified
    // Opened before the first assignment, so that the edit spans all the changes.
    PlanEdit edit(doc, UndoAction::Properties);
    Plan3dSettings& s = doc.Settings3d();
    // Stored in 8 bits: a value outside 0 to 255 would wrap.
    s.terrain = static_cast<uint8_t>(values.terrain);
    s.startOption = static_cast<uint8_t>(values.landscape);
    s.ribCutTracks = values.ribCutTracks;
    s.ribCutRoads = values.ribCutRoads;
    s.ribCutSpecial = values.ribCutSpecial;
    doc.m_nFrameThickness = values.frameThickness;
    s.ballastDistance = values.ballastDistance;
    s.referenceHeight = values.referenceHeight;
    s.createBridges = static_cast<uint8_t>(values.createBridges);
    edit.Changed();
    return edit.Commit(0);
}
