#include "track/document/shape_runner.h"

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/preview_interpreter.h"
#include "track/library/shape_interpreter.h"

namespace {

// Hands the interpreter's end records of one element to its document.
class DocumentEndSink : public IEndSink {
public:
    DocumentEndSink(CTrackDoc& doc, CGleis& element) : m_doc(doc), m_element(element) {}
    void SetEndPosition(int end, float x, float y, float angle, bool extendExtents) override {
        m_doc.SetEndPosition(x, y, angle, static_cast<uint8_t>(end), &m_element, !extendExtents);
    }
    void ExtendPlanExtents(float x, float y) override {
        m_doc.ExtendPlanExtents(static_cast<int>(x), static_cast<int>(y));
    }

private:
    CTrackDoc& m_doc;
    CGleis& m_element;
};

PlacedElement Placed(const CGleis& e) {
    PlacedElement p;
    p.x = e.m_x;
    p.y = e.m_y;
    p.angle = e.m_angle;
    p.variant = e.m_nVariant;
    p.layer = e.m_nLayer;
    p.flags = e.m_wFlags;
    p.color = e.m_colour;
    p.hasOwnDescription = e.HasOwnDescription();
    p.ownText = e.m_strText;
    p.height1 = static_cast<float>(e.m_nHeight0);
    p.bendAngle = e.m_fExtraFloat;
    p.key = e.m_nKey;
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
    args.mode = 0;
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
    args.mode = 1;
    args.draw = true;
    MakeInterpreter().Draw(def, Placed(element), args);
}

void DrawPlanOutlines(CTrackDoc& doc, platform::Device& dc) {
    ShapeInterpreter interpreter = MakeInterpreter();
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 1;
    args.draw = true;
    for (const auto& e : doc.Elements()) {
        if (!doc.IsLayerNotHidden(e->m_nLayer))
            continue;
        CGleisDef* def = nullptr;
        if (!doc.IsShownByFilter(e.get(), &def))
            continue;
        interpreter.Draw(*def, Placed(*e), args);
    }
}
