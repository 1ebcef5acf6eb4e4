#include "track/library/draw_element.h"

#include "platform/gdi/device.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/smooth_curve.h"
#include "track/library/track_app_base.h"

#include <algorithm>

using platform::ColorRef;
using platform::Pen;
using platform::Point;

namespace {

using platform::kNoColour;
constexpr size_t kMaxPolylinePoints = 20;

Pen GeometricPen(int width, ColorRef colour) {
    Pen pen = Pen::Solid(width, colour);
    pen.geometric = true;
    return pen;
}

void DrawCircuitLines(platform::Device& dc, float zoom, IElementCircuitLines& circuits, float lineWidth) {
    for (int section = 0; section < IElementCircuitLines::kSections; ++section) {
        const std::vector<IElementCircuitLines::Segment> segments = circuits.TakeSegments(section);
        if (segments.empty())
            continue;
        ColorRef second = kNoColour;
        const ColorRef colour = circuits.GetCircuitColour(section, second);
        int width = RoundInt(lineWidth * zoom);
        if (circuits.IsHighlighted(section))
            width = std::max(2 * width, 20);
        {
            platform::PenGuard pen(dc, GeometricPen(width, colour & 0xFFFFFF));
            for (const auto& [a, b] : segments) {
                dc.MoveTo(a.x, a.y);
                dc.LineTo(b.x, b.y);
            }
        }
        if (second == kNoColour)
            continue;
        Pen dashed = GeometricPen(width, second & 0xFFFFFF);
        dashed.style = platform::PenStyle::UserStyle;
        dashed.cap = platform::PenCap::Flat;
        dashed.dashes = {2 * width, 4 * width};
        platform::PenGuard pen(dc, dashed);
        // segments that continue one another go out as one polyline, so the dashes run on
        std::vector<Point> run;
        auto flush = [&] {
            if (run.size() >= 2)
                dc.Polyline(run);
            run.clear();
        };
        for (const auto& [a, b] : segments) {
            if (!run.empty() && run.back() == a && run.size() < kMaxPolylinePoints) {
                run.push_back(b);
                continue;
            }
            flush();
            run = {a, b};
        }
        flush();
    }
}

} // namespace

void DrawElement(platform::Device& dc, int mode, const CGleisDef& def, const PlacedElement& element,
                 IEndSink* doc, float zoom, IElementCircuitLines* circuits, float lineWidth) {
    {
        platform::PenGuard pen(dc, Pen::NullPen());
        // the element is drawn only: no DXF entities while an export happens to be open
        InterpreterState& state = TheTrackApp().m_interpreterState;
        struct DxfOff {
            InterpreterState& state;
            DxfTextSink* saved;
            ~DxfOff() { state.DxfSink = saved; }
        } dxfOff{state, state.DxfSink};
        state.DxfSink = nullptr;
        def.Draw(&dc, mode, true, element, doc, zoom);
    }
    if (mode == kDrawingModeElectrical && circuits)
        DrawCircuitLines(dc, zoom, *circuits, lineWidth);
}
