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

// The same with the application's interpreter state and header parameters.
platform::Rect DrawDescriptionBounds(platform::Rect* result, platform::Device* dc,
                                     std::string_view description, float x, float y, float direction,
                                     float scale, int variant);

// How a description is fitted into the image area of a symbol cell, a list row or a preview
// window.
struct PreviewFit {
    // 0 fit the image, 1 to scale, 2 to scale for pieces with ends and fitted otherwise.
    int sizeMode = 0;
    int endCount = 0;
    float firstNumber = 1.0f; // the definition's first number (to scale)
    int cellWidth = 0;        // pixels (to scale)
    float symbolSize = 1.0f;  // setting "GroesseSymbole" (to scale)
};

// Scale and placement of a preview: the description is drawn at (offsetX, offsetY) with the
// scale, which centres its bounds (measured at scale 1) in the image.
struct PreviewPlacement {
    float scale = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The symbol's origin in device pixels.
    platform::Point Origin() const;
};

// The placement of a description in the image rectangle (device pixels); scale 0 when there is
// nothing to draw (an empty image, a symbol without size to scale).
PreviewPlacement FitDescriptionPreview(std::string_view description, const platform::Rect& image,
                                       const PreviewFit& fit);

// Draws the description centred into the image rectangle with the pen selected on dc; returns
// its placement.
PreviewPlacement DrawDescriptionPreview(platform::Device& dc, std::string_view description,
                                        const platform::Rect& image, const PreviewFit& fit);
