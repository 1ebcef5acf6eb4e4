#pragma once
// A rib as a DXF drawing of release 12 ("AC1009") in millimetres: the rib view's drawing units
// (tenths of a plan millimetre) times 0.1, lines and texts on layer "0", lines "CONTINUOUS" or
// "DOT" (crossing ribs). Lines end in CR LF; the closing "EOF" has no line end.

#include <filesystem>
#include <string>

namespace raumblick {

class RibDxfWriter {
public:
    // The header for a rib of the extent width x depth (drawing units).
    RibDxfWriter(int width, int depth);

    // A LINE from the pen to (x, y) when draw is set; the pen moves there either way.
    void LineTo(float x, float y, bool dotted = false, bool draw = true);
    void MoveTo(float x, float y) { LineTo(x, y, false, false); }
    // A TEXT of height 3 at (x, y); nothing for an empty text. Control characters become blanks.
    void Text(float x, float y, const std::string& text, int justification, int rotation);
    // The rib view's grid: verticals every 100 units, horizontals from firstLevel + 100 on.
    void Grid(int firstLevel);

    // The whole file as it is so far, closed.
    std::string Finished() const;
    // Writes the file whole or not at all; false after telling the user (32802).
    bool Save(const std::filesystem::path& path) const;

private:
    void Line(const std::string& text) { m_text += text + "\r\n"; }

    std::string m_text;
    int m_width, m_depth;
    float m_penX = 0, m_penY = 0; // millimetres
};

} // namespace raumblick
