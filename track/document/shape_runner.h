#pragma once
// The document's calls into the shape interpreter: recording an element's ends, measuring an
// element's bounds and drawing single elements in outlines.

#include "platform/gdi/gdi_types.h"
#include "track/library/end_sink.h"
#include "track/library/placed_element.h"

#include <string>

class CGleis;
class CGleisDef;
class CTrackDoc;

namespace platform {
class Device;
}

// Hands the interpreter's end records of one element to its document.
class DocumentEndSink : public IEndSink {
public:
    DocumentEndSink(CTrackDoc& doc, CGleis& element) : m_doc(doc), m_element(element) {}
    void SetEndPosition(int end, float x, float y, float angle, bool extendExtents) override;
    void ExtendPlanExtents(float x, float y) override;

private:
    CTrackDoc& m_doc;
    CGleis& m_element;
};

// What the interpreter reads of a placed element; every field is set, so one value can be
// reused from element to element.
void FillPlacedElement(const CGleis& element, PlacedElement& out);

// Runs the definition's description for the element without a device; the document receives
// one end record per end (0 the reference point, 1 the origin, 2.. the 'E' commands).
void RunShapeForEnds(CTrackDoc& doc, const CGleisDef& def, CGleis& element);

// The element's bounds in plan units, measured by the light interpreter (its own text is the
// shape for key 999).
void MeasureBounds(CGleis& element, const CGleisDef& def);

// The bounding rectangle of a definition placed at (x, y) with the angle and variant.
platform::Rect MeasureShape(const CGleisDef& def, float x, float y, float angle, int variant);

// Draws a plate's description with the light interpreter on dc at scale 1.
void DrawPlate(platform::Device& dc, const CGleisDef& def, const CGleis& element);

// Draws one element in outlines on dc at zoom 1.
void DrawElementOutline(platform::Device& dc, const CGleisDef& def, const CGleis& element);
