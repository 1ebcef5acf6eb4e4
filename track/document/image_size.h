#pragma once
// The pixel size of a picture export: width and height keep the plan's aspect ratio within
// 1..5000 pixels each, and the colour depth.

struct ImageSizeValues {
    int width = 0;
    int height = 0;
    bool bits24 = false;
    // The plan's x and y extents: the aspect the size keeps.
    int refWidth = 0;
    int refHeight = 0;
};

inline constexpr int kMaxImageSide = 5000;

// The values with the width typed (height following) or the height typed (width following):
// the typed side is clamped to 1..5000 and, when the other side would leave that range, the
// other side is clamped and the typed one follows it instead.
ImageSizeValues WithImageWidth(const ImageSizeValues& values, int width);
ImageSizeValues WithImageHeight(const ImageSizeValues& values, int height);
// The preset for extents of refWidth x refHeight: 1000 pixels on the longer side, the shorter
// in proportion (at least 1).
ImageSizeValues ImageSizeFor(int refWidth, int refHeight);
