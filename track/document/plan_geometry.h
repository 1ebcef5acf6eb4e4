#pragma once
// The nearest segment of the last polyline measurement (CGleis::DistanceToPolyline): its foot
// point, its direction (from its second point to its first) and its index. Cable editing reads
// it.

struct NearestPolylineSegment {
    float footX = 0.0f;
    float footY = 0.0f;
    float angle = 0.0f;
    int index = -1;
};

// The application's record of it.
NearestPolylineSegment& TheNearestPolylineSegment();
