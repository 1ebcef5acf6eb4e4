#pragma once
// The outlines of TEXT statements from the editor's 2D font ("Arial", 18 pixels, weight 400),
// laid into the box the statement gives.

#include "formwerk/language/text_outline.h"

namespace formwerk {

class QtTextOutlines : public language::TextOutlineSource {
public:
    std::vector<language::Contour> Outlines(std::string_view text, float width, float height) const override;
};

} // namespace formwerk
