#pragma once
// What the export reader hands the record builders: the document being filled, the state the
// records before the current one set up, and the options of the read.

#include "raumblick/scene/raumblick_doc.h"

#include <cstdint>

namespace raumblick {

// What the records before the current one set up for it.
struct ElementState {
    float baseHeight = 0;
    float heightMarker = kUnknownHeight;
    int secondValue = 0;
    int32_t colour = 0;
    uint16_t widthCode = 0;
    uint8_t kind = 0;
    uint8_t continuation = 0;
    int counter = 0;
    int gauge = 0;
    float plateTop = 5.0f;
    int plateFlag = 0;
    int32_t plateStyle = 0;
    // The first segment line of a continued element: where it starts, its direction and slope.
    float firstX = 0, firstY = 0, firstAngle = 0, firstSlope = 0;
    // The last model placed from a model file stood at this height (none: kUnknownHeight).
    float lastModelHeight = kUnknownHeight;
    // Start and end of the last segment line (relative plan coordinates): flat backdrops stand
    // on it. None before the first.
    float lineX1 = 0, lineY1 = 0, lineX2 = 0, lineY2 = 0;
    bool lineSeen = false;
};

// One record's view of the read. Builders add scene nodes to doc.m_scene at the insertion point.
struct RecordContext {
    CRaumblickDoc& doc;
    ElementState& element;
    const LoadOptions& options;

    // Plan coordinates of a record relative to the plan origin.
    float RelX(float x) const { return x - static_cast<float>(doc.m_minX); }
    float RelY(float y) const { return y - static_cast<float>(doc.m_minY); }
};

} // namespace raumblick
