#pragma once

// Small filled rectangles (the dots of a grid) written straight into a 32-bit picture, pixel for
// pixel as the raster painter fills them with smoothed edges: a painter call costs about as much
// per dot as the pixels of a hundred dots. Used only where the result is known to be the
// painter's own: an RGB32 image, a scaling mapping, an opaque solid brush without pen, copying
// mode, a clip that is a rectangle of device pixels; and only once a sample drawn both ways has
// come out the same in this process (a different painter falls back to drawing every dot).

#include <QRect>
#include <QRectF>
#include <span>

class QPainter;

namespace platform {

// Fills a rectangle of `width` by `height` logical units of the painter's mapping at every column
// and row (row by row) straight into the painter's picture where it lies wholly in `clip` (device
// pixels; the painter's clip must be this rectangle or the whole picture), and hands the others to
// the painter in their order. False, with nothing drawn, when the painter's state is not one the
// direct fill reproduces.
bool FillDotGridDirect(QPainter& painter, const QRect& clip, std::span<const int> xs, std::span<const int> ys,
                       int width, int height);

// Whether the direct fill gives the painter's pixels in this process (checked once on a sample
// of positions, sizes and clips).
bool DirectDotsMatchPainter();

} // namespace platform
