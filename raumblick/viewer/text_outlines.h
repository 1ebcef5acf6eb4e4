#pragma once
// The glyph outlines of TEXT statements in placed model files, from the 3D view's 2D font
// ("Arial", bold), laid into the box the statement gives.

#include "formwerk/language/text_outline.h"

namespace raumblick {

class ViewTextOutlines : public formwerk::language::TextOutlineSource {
public:
    // No outlines without a running Qt application (fonts need one).
    std::vector<formwerk::language::Contour> Outlines(std::string_view text, float width,
                                                      float height) const override;
};

} // namespace raumblick
