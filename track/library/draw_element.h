#pragma once

// Drawing one plan element with its definition, and in the electrical view the coloured circuit
// lines that the interpreter collected for the element's rail sections.

#include "platform/gdi/gdi_types.h"

#include <utility>
#include <vector>

namespace platform {
class Device;
}
class CGleisDef;
class IEndSink;
struct PlacedElement;

inline constexpr int kDrawingModeElectrical = 12;

// The circuit side of the electrical view: per rail section of the element being drawn, the
// segments collected while it was interpreted, and the colours of the section's circuit.
class IElementCircuitLines {
public:
    virtual ~IElementCircuitLines() = default;
    static constexpr int kSections = 6;
    using Segment = std::pair<platform::Point, platform::Point>;
    // The segments collected for the section (device units); they are discarded after drawing.
    virtual std::vector<Segment> TakeSegments(int section) = 0;
    // The circuit colour of the section and its second colour (kNoColour when none).
    virtual platform::ColorRef GetCircuitColour(int section, platform::ColorRef& secondColour) = 0;
    // Whether a circuit is highlighted and the section belongs to it.
    virtual bool IsHighlighted(int section) = 0;
};

// Draws the element with the null pen selected around the interpreter (no 3D export or DXF
// output); in the electrical view then the circuit lines of width round(lineWidth * zoom), doubled
// and at least 20 for a highlighted circuit, and a dashed second pass in the second colour.
void DrawElement(platform::Device& dc, int mode, const CGleisDef& def, const PlacedElement& element,
                 IEndSink* doc, float zoom, IElementCircuitLines* circuits, float lineWidth);
