#pragma once

// The drawing modes of the shape interpreter: what one pass over a description outputs, and the
// style in which it paints track bodies. The plan view passes its detail level (0 to 4) or one
// of its special passes (10 and above); the collecting passes (3D export, terminals, catenary
// wires) run with outlines.

enum DrawMode : int {
    kDrawEndsOnly = 0,       // nothing drawn: ends, reference point and edit data only
    kDrawOutlines = 1,       // outlines; track bodies hidden
    kDrawLines = 2,          // track bodies as lines in the current pen
    kDrawFilled = 3,         // track bodies as bands in the pen colour (pattern fills for water)
    kDrawSleepers = 4,       // sleepers and rails
    kDrawTrackBed = 10,      // the track-bed pass; the first of the special passes
    kDrawBridge = 11,        // the bridge pass: the bands' sides
    kDrawElectrical = 12,    // the electrical view: the bands' sides collected per circuit
    kDrawOwnColour = 13,     // the bands in the element's own colour
    kDrawDistanceProbe = 14, // nothing drawn: the body's distance from the probe point
};

// The special passes draw only track bodies: no texts, pictures, masts or frames.
constexpr bool IsSpecialPass(int mode) {
    return mode >= kDrawTrackBed;
}
