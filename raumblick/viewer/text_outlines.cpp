/*
 * Hands the text and box size unchanged to the platform's Arial outline builder and returns its
 * contours; nothing is kept between calls.
 */
#include "raumblick/viewer/text_outlines.h"

#include "platform/scene/text_outlines.h"

namespace raumblick {

std::vector<formwerk::language::Contour> ViewTextOutlines::Outlines(std::string_view text, float width,
                                                                    float height) const {
    return platform::scene::ArialTextOutlines(text, width, height, true);
}

} // namespace raumblick
