#pragma once
// Where two ordinary tracks run side by side at about one height, the ground between them is
// marked as ballast, so that the terrain draws it with the ballast texture.

#include "raumblick/scene/raumblick_doc.h"

namespace raumblick {

// Where the line through (x0, y0) along (dx0, dy0) meets the stretch from (x1, y1) to
// (x1 + dx1, y1 + dy1): the parameter along the first line, and in t the one along the stretch
// (0..1). FLT_MAX when the two are parallel or they meet outside the stretch.
float IntersectParameter(float x0, float y0, float dx0, float dy0, float x1, float y1, float dx1, float dy1,
                         float* t);

// Marks ballast in the document's terrain grid between every two neighbouring ordinary tracks
// (kind 1, width code 0, not a narrow gauge) at most the header's ballast spacing apart and
// within two sizes in height, where the ground lies at track height.
void CalcBallastBetweenTracks(CRaumblickDoc& doc);

} // namespace raumblick
