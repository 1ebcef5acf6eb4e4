/*
 * Returns the application's own record by reference, so changes to it persist.
 */
#include "track/document/plan_geometry.h"

#include "track/document/track_doc_app.h"

NearestPolylineSegment& TheNearestPolylineSegment() {
    return TheTrackDocApp().m_nearestSegment;
}
