#pragma once
// The pens and brush of one plan redraw, made from the settings before the drawing and dropped
// after it: the standard pen and brush, the one-pixel fill pen, and the line and flat pens, which
// are remade only when their width, colour or dash length change.

#include "platform/gdi/device.h"

#include <optional>

class CPlanPens {
public:
    // Makes the standard pen (solid, lineWidth, penColour), the standard brush and the fill pen
    // (both in fillColour).
    void CreateStandardPens(int lineWidth, platform::ColorRef penColour, platform::ColorRef fillColour);
    // Drops every pen of the redraw, also the line pen and the flat pen.
    void DeleteStandardPens();

    // Selects the line pen of that width (0 counts as 1), colour and dash length (above 0: a user
    // style with the entries dash and dash + width + 1). When the pen selected last has exactly these
    // values nothing is selected and nothing is returned; otherwise the pen is made anew and
    // selected, and the pen selected before it is returned.
    std::optional<platform::Pen> SelectLinePen(platform::Device& dc, int width, platform::ColorRef colour,
                                               int dashLength);
    // The line pen of that width (below 1 counts as 1), colour and dash length, as SelectLinePen makes it:
    // geometric with round ends; a dash length above 0 gives the dashes dash, dash + width + 1.
    static platform::Pen MakeLinePen(int width, platform::ColorRef colour, int dashLength);
    // Makes the flat pen (geometric, flat ends) for that width (0 or less counts as 1) and colour,
    // unless it already has them.
    void PrepareFlatPen(int width, platform::ColorRef colour);

    const std::optional<platform::Pen>& StandardPen() const { return m_standardPen; }
    const std::optional<platform::Brush>& StandardBrush() const { return m_standardBrush; }
    const std::optional<platform::Pen>& FillPen() const { return m_fillPen; }
    const std::optional<platform::Pen>& LinePen() const { return m_linePen; }
    const std::optional<platform::Pen>& FlatPen() const { return m_flatPen; }
    // How often the flat pen was made (tests see the cache work).
    int FlatPenMade() const { return m_flatPenMade; }

private:
    std::optional<platform::Pen> m_standardPen;
    std::optional<platform::Brush> m_standardBrush;
    std::optional<platform::Pen> m_fillPen;
    std::optional<platform::Pen> m_linePen;
    int m_lineWidth = 0;
    platform::ColorRef m_lineColour = 0;
    int m_lineDash = 0;
    std::optional<platform::Pen> m_flatPen;
    int m_flatWidth = 0;
    platform::ColorRef m_flatColour = 0;
    int m_flatPenMade = 0;
};
