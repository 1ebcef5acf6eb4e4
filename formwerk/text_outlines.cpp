#include "formwerk/text_outlines.h"

#include "platform/scene/text_outlines.h"

namespace formwerk {

std::vector<language::Contour> QtTextOutlines::Outlines(std::string_view text, float width,
                                                        float height) const {
    return platform::scene::ArialTextOutlines(text, width, height, false);
}

} // namespace formwerk
