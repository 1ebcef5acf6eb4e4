#pragma once

// What the shape interpreter reads of one placed plan element. The plan document fills it from
// its element (position, angle, variant, layer, flags, colour, own description, heights) so that
// the library code does not depend on the document's classes.

#include "platform/gdi/gdi_types.h"
#include "track/library/element_flags.h"

#include <cstdint>
#include <string>

struct PlacedElement {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;      // radians
    int variant = 0;         // variant byte; 250 and above are accessories (drawn as variant 0)
    int layer = 0;           // 0-based; DXF layers are layer + 1
    std::uint32_t flags = 0; // ElementFlag bits
    platform::ColorRef color = 0;
    bool hasOwnDescription = false; // key 999: the text below is the description
    std::string ownText;
    float height1 = 0.0f; // first height, written with end 1 into the 3D export
    float height2 = 0.0f; // second height (cables: the terminal number at the second anchor)
    // Cables: list positions of the elements docked at both ends (-1 none); the terminal
    // numbers there are the two height fields.
    int dockAnchor1 = -1;
    int dockAnchor2 = -1;
    float length = 0.0f;    // catenary wires: span length
    float bendAngle = 0.0f; // flexible turnouts: the bend in degrees
    int listPosition = 0;   // identifies the element towards the circuit model
    std::uint16_t key = 0;
    float ribThickness = 0.0f; // the document's rib thickness, for rib symbols
    // True when this is the current element of the active document: its edit handles are collected.
    bool isCurrent = false;
};
