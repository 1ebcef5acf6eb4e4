#pragma once

// The light interpreter of the shape language: measures a description placed at a point,
// direction and scale, and optionally draws its lines, arcs, fills and formatted texts. It knows
// nothing of elements, ends, terminals or exports; the bounds of elements, symbol previews and
// rubber-band figures come from here.

#include "platform/gdi/gdi_types.h"
#include "track/library/shape_reader.h"

#include <string_view>

namespace platform {
class Device;
}
struct InterpreterState;

// Bounds in plan units (left = minimum x ... bottom = maximum y), rounded; text boxes enter in
// device units of the scale. With nothing measured, the empty rectangle at the final point.
// Draws on dc (may be null) where visible; device points are round(scale * plan value).
platform::Rect DrawDescriptionBounds(platform::Rect* result, platform::Device* dc,
                                     std::string_view description, float x, float y, float direction,
                                     float scale, int variant, InterpreterState& state,
                                     const LibParams& params);

// The same with the application's interpreter state and header parameters (zeros and a private
// state when no application object exists).
platform::Rect DrawDescriptionBounds(platform::Rect* result, platform::Device* dc,
                                     std::string_view description, float x, float y, float direction,
                                     float scale, int variant);
