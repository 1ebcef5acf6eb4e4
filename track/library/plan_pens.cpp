#include "track/library/plan_pens.h"

#include <algorithm>

using platform::Pen;

namespace {
Pen Geometric(int width, platform::ColorRef colour, platform::PenCap cap) {
    Pen p = Pen::Solid(width, colour);
    p.geometric = true;
    p.cap = cap;
    return p;
}
} // namespace

void CPlanPens::CreateStandardPens(int lineWidth, platform::ColorRef penColour,
                                   platform::ColorRef fillColour) {
    m_standardPen = Pen::Solid(lineWidth, penColour);
    m_standardBrush = platform::Brush::SolidBrush(fillColour);
    m_fillPen = Geometric(1, fillColour, platform::PenCap::Round);
}

void CPlanPens::DeleteStandardPens() {
    m_standardPen.reset();
    m_standardBrush.reset();
    m_fillPen.reset();
    m_linePen.reset();
    m_flatPen.reset();
}

std::optional<Pen> CPlanPens::SelectLinePen(platform::Device& dc, int width, platform::ColorRef colour,
                                            int dashLength) {
    if (width == 0)
        width = 1;
    if (m_linePen && width == m_lineWidth && colour == m_lineColour && dashLength == m_lineDash)
        return std::nullopt;
    // The old pen may still be selected: put the null pen in before it goes.
    dc.SelectPen(Pen::NullPen());
    const Pen pen = MakeLinePen(width, colour, dashLength);
    m_linePen = pen;
    m_lineWidth = width;
    m_lineColour = colour;
    m_lineDash = dashLength;
    return dc.SelectPen(pen);
}

Pen CPlanPens::MakeLinePen(int width, platform::ColorRef colour, int dashLength) {
    width = std::max(1, width);
    Pen pen = Geometric(width, colour, platform::PenCap::Round);
    if (dashLength > 0) {
        pen.style = platform::PenStyle::UserStyle;
        pen.dashes = {dashLength, dashLength + width + 1};
    }
    return pen;
}

void CPlanPens::PrepareFlatPen(int width, platform::ColorRef colour) {
    if (width <= 0)
        width = 1;
    if (m_flatPen && width == m_flatWidth && colour == m_flatColour)
        return;
    m_flatPen = Geometric(width, colour, platform::PenCap::Flat);
    m_flatWidth = width;
    m_flatColour = colour;
    ++m_flatPenMade;
}
