#pragma once
// The helpers behind the isolation of joints and the cables' junction dots and hit test that
// are of use apart from a document (rail_isolation.cpp).

#include "track/document/plan_geometry.h"
#include "track/library/geometry.h"

#include <optional>

class CGleis;

// The distance of (x, y) from the element's own-description polyline (its position, then the
// points its turn-and-length steps reach), measured in floats; cables that show device ids are
// measured on their first and last segments only. FLT_MAX for fewer than two points. With
// `nearest`, the nearest segment is written there.
float PolylineDistanceOf(const CGleis& element, float x, float y, NearestPolylineSegment* nearest = nullptr);

// Where `cable` and `other` stop running together from an anchor they share (the same anchored
// element and end number): the point up to which each next point of one lies within 0.5 of the
// other. nullopt when they share no anchor or part within 1.0 of it.
std::optional<CFloatPoint> CableJunctionPoint(const CGleis& other, const CGleis& cable);
