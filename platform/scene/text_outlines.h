#pragma once
// Glyph outlines for texts built into a scene: the closed contours of a text in "Arial", laid
// into a box from (0, 0) (the base line's start) to (width, height), y upwards. Needs a running
// QGuiApplication (fonts need one); without one there are no outlines.

#include <array>
#include <string_view>
#include <vector>

namespace platform::scene {

using TextContour = std::vector<std::array<float, 2>>;

// `text` is cp1252. Contours of fewer than three points are left out.
std::vector<TextContour> ArialTextOutlines(std::string_view text, float width, float height, bool bold);

} // namespace platform::scene
