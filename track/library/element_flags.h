#pragma once

// Bits of a plan element's flags word (CGleis::m_wFlags, PlacedElement::flags), named by what
// they mean. The values are those of the plan file.

#include <cstdint>

enum ElementFlag : std::uint16_t {
    kFlagTunnel = 0x0001,           // drawn as tunnel (dashed); on plates "only backdrop"
    kFlagItemNumber = 0x0002,       // the item number is shown beside the element
    kFlagItemNumberAbove = 0x0004,  // the item number on the other side; freehand lines: a 3D field
    kFlagAbsoluteHeight = 0x0008,   // symbols and freehand lines: the heights are absolute
    kFlagBridge = 0x0010,           // pieces: a bridge; freehand lines: used in the 3D view
    kFlagBridgeEndMarkers = 0x0020, // two-ended bridges: a marker at each end in the 3D export
    kFlagFixed = 0x0040,            // protected against unintended moving
    kFlagTerminals = 0x0080,        // carries electrical (feeder) terminals
    kFlagBothRails = 0x0100,        // both running rails are one conductor (three-rail track)
    kFlagMiddleRail = 0x0200,       // a middle rail (centre conductor) that carries circuits
    kFlagDeviceIds = 0x0400,        // cables: device and connection ids instead of the route;
                                    // pieces with ends: their coordinates are printed
    kFlagOwnCableColour = 0x0800,   // cables: the colour was chosen by the user
    kFlagAlignToGrade = 0x1000,     // own symbol of category 255: aligned to the track's grade
    kFlagFrameCutout = 0x2000,      // "frame cutout 'special'"
    kFlagFrameElement = 0x4000,     // own symbol of category 253: a frame element
};
