#include "track/document/shape_runner.h"

#include "platform/gdi/null_device.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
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

void SetBounds(platform::Rect& out, const FloatBounds& b, float x, float y) {
    auto bump = [](float v) { return static_cast<int>(v) + 1; };
    if (!b.valid) {
        out = {static_cast<int>(x), static_cast<int>(y), bump(x), bump(y)};
        return;
    }
    out = {static_cast<int>(b.minX), static_cast<int>(b.minY), bump(b.maxX), bump(b.maxY)};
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
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 1;
    args.draw = true;
    SetBounds(element.m_rcBounds, MakeInterpreter().Draw(def, Placed(element), args), element.m_x,
              element.m_y);
}

platform::Rect MeasureShape(const CGleisDef& def, float x, float y, float angle, int variant) {
    platform::NullDevice dc;
    ShapeDrawArgs args;
    args.dc = &dc;
    args.mode = 1;
    args.draw = true;
    PlacedElement p;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.variant = variant;
    p.key = def.m_nKey;
    platform::Rect r;
    SetBounds(r, MakeInterpreter().Draw(def, p, args), x, y);
    return r;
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
