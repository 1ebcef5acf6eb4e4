#pragma once
// Where the outlines of TEXT statements come from. The model language draws its texts with the
// host's font; the host (the editor's window side) supplies the glyph outlines, so the language
// itself needs no font library.

#include <array>
#include <string_view>
#include <vector>

namespace formwerk::language {

using Contour = std::vector<std::array<float, 2>>;

class TextOutlineSource {
public:
    virtual ~TextOutlineSource() = default;
    // Closed outlines of `text` (cp1252) filled by the even-odd rule, laid out from x = 0 to
    // `width` and from y = 0 (the base) to `height`.
    virtual std::vector<Contour> Outlines(std::string_view text, float width, float height) const = 0;
};

} // namespace formwerk::language
