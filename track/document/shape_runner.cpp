#include "track/document/shape_runner.h"

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/preview_interpreter.h"
#include "track/library/shape_interpreter.h"

void DocumentEndSink::SetEndPosition(int end, float x, float y, float angle, bool extendExtents) {
    m_doc.SetEndPosition(x, y, angle, static_cast<uint8_t>(end), &m_element, !extendExtents);
}

void DocumentEndSink::ExtendPlanExtents(float x, float y) {
    m_doc.ExtendPlanExtents(static_cast<int>(x), static_cast<int>(y));
}

void FillPlacedElement(const CGleis& element, PlacedElement& out) {
    out.x = element.m_x;
    out.y = element.m_y;
    out.angle = element.m_angle;
    out.variant = element.m_nVariant;
    out.layer = element.m_nLayer;
    out.flags = element.m_wFlags;
    out.color = element.m_colour;
    out.hasOwnDescription = element.HasOwnDescription();
    if (out.hasOwnDescription)
        out.ownText = element.m_strText;
    else
        out.ownText.clear();
    out.height1 = static_cast<float>(element.m_nHeight0);
    out.length = element.m_fExtraFloat;
    out.bendAngle = element.m_fExtraFloat;
    out.listPosition = 0;
    out.key = element.m_nKey;
    out.isCurrent = false;
}

namespace {

PlacedElement Placed(const CGleis& e) {
    PlacedElement p;
    FillPlacedElement(e, p);
    return p;
}

ShapeInterpreter MakeInterpreter() {
    CTrackDocApp& app = TheTrackDocApp();
    return ShapeInterpreter(app.m_interpreterState, app.m_fLibParam, app.GetGaugeRatio(),
                            app.GetScaleRatio());
}

} // namespace

void RunShapeForEnds(CTrackDoc& doc, const CGleisDef& def, CGleis& element) {
    DocumentEndSink sink(doc, element);
    ShapeDrawArgs args;
    args.mode = kDrawEndsOnly;
    args.draw = false;
    args.doc = &sink;
    args.zoom = 1.0f;
    MakeInterpreter().Draw(def, Placed(element), args);
}

void MeasureBounds(CGleis& element, const CGleisDef& def) {
    const std::string& shape = element.HasOwnDescription() ? element.m_strText : def.m_strDescription;
    platform::Rect r;
    DrawDescriptionBounds(&r, nullptr, shape, element.m_x, element.m_y, element.m_angle, 1.0f,
                          element.m_nVariant);
    element.m_rcBounds = r;
}

platform::Rect MeasureShape(const CGleisDef& def, float x, float y, float angle, int variant) {
    platform::Rect r;
    DrawDescriptionBounds(&r, nullptr, def.m_strDescription, x, y, angle, 1.0f, variant);
    return r;
}

void DrawPlate(platform::Device& dc, const CGleisDef& def, const CGleis& element) {
    platform::Rect r;
    DrawDescriptionBounds(&r, &dc, def.m_strDescription, element.m_x, element.m_y, element.m_angle, 1.0f,
                          element.m_nVariant);
}

void DrawElementOutline(platform::Device& dc, const CGleisDef& def, const CGleis& element) {
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = kDrawOutlines;
    args.draw = true;
    MakeInterpreter().Draw(def, Placed(element), args);
}
