#pragma once
// Small text, path and geometry helpers of the planner that the document, the view and the
// shell share.

#include <string>
#include <string_view>

// Field n (from 0) of a comma-separated text without its commas; "" when there are fewer fields.
std::string GetCommaField(std::string_view text, int n);
// The file name with its extension: drive and folders ('\\' or '/') removed.
std::string GetPathFileName(std::string_view path);
// The drive and folder part ending in its separator; "" when the path has none.
std::string GetPathFolder(std::string_view path);

// Distance from the point (px, py) to the segment (x1, y1)-(x2, y2); the foot point is written
// back into (px, py). With clamp the foot lies on the segment; without it the point snaps to
// the nearer end point.
float PointSegmentDistance(float x1, float y1, float x2, float y2, float& px, float& py, bool clamp);
