// Runs arbitrary bytes as a description through the shape interpreter in every pass the planner
// makes: end recalculation, 3D export, terminal and wire collection, and drawing in each mode
// with a DXF export open. The first byte picks the variant and the end count.

#include "platform/gdi/null_device.h"
#include "track/library/dxf_sink.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/scoped_track_app.h"
#include "track/library/shape_interpreter.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

class Sinks : public IEndSink,
              public ITr3Sink,
              public IWireSink,
              public ITerminalSink,
              public ICableTerminals {
public:
    bool ShowsCircuitOf(int) override { return false; }
    bool FindTerminal(int, int number, CableTerminal& out) override {
        out = CableTerminal{10, 5, number == 0 ? 101 : 12, number != 0, "Weiche 12", "Bf,1", 0};
        return true;
    }
    void GetCableLead(const CableTerminal&, int side, float& angleDeg, float& length) override {
        angleDeg = side ? 90.0f : -90.0f;
        length = 10;
    }
    void SetEndPosition(int, float, float, float, bool) override {}
    void ExtendPlanExtents(float, float) override {}
    void EndRecord(float, float, float, float) override {}
    void WidthRecord(float, float) override {}
    void SegmentRecord(std::uint8_t, float, float, float, float, float, float, float) override {}
    void PolygonRecord(std::int32_t, std::span<const CFloatPoint>) override {}
    void OpenLineRecord(std::span<const CFloatPoint>) override {}
    void AddSegment(float, float, float, float, float) override {}
    void AddCandidate(float, float, float, float, std::uint8_t, std::uint16_t) override {}
    void AddTerminal(float, float, float, int, std::uint8_t, int, int, int, std::uint8_t,
                     std::string_view) override {}
    void DrawTerminal(platform::Device&, float, int, int, int, float, float) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One application object for the whole run (its tables and the library parameters the
    // readers fall back on); its temporary folders go at exit.
    static ScopedTrackApp<> app;
    if (size == 0)
        return 0;
    CGleisDef def;
    def.m_strDescription.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    def.m_nEndCount = data[0] & 0x0F;
    def.m_nVariantCount = 3;
    def.m_fLength = 10;
    PlacedElement el;
    el.variant = data[0] >> 6;
    el.flags = kFlagTerminals | (data[0] & 0x30 ? kFlagTunnel : 0);
    // every other input is also a cable carrying the text as its own description
    if (data[0] & 0x08) {
        el.hasOwnDescription = true;
        el.flags |= kFlagDeviceIds;
        el.ownText = def.m_strDescription;
        el.height2 = 1;
    }

    InterpreterState state;
    DxfTextSink dxf;
    DrawingView view;
    state.drawingView = &view;
    el.isCurrent = true;
    LibParams params{};
    params['b' - 'a'] = 10;
    params['c' - 'a'] = 16.5f;
    ShapeInterpreter interp(state, params, 1.0f, 1.0f);
    Sinks sinks;
    view.cableTerminals = &sinks;

    ShapeDrawArgs ends;
    ends.doc = &sinks;
    interp.Draw(def, el, ends);
    ShapeDrawArgs collect;
    collect.mode = 1;
    collect.draw = true;
    collect.tr3 = &sinks;
    collect.wires = &sinks;
    collect.terminals = &sinks;
    interp.Draw(def, el, collect);

    platform::NullDevice dc;
    for (int mode : {1, 2, 3, 4, 10, 11, 13, 14}) {
        state.DxfSink = mode == 10 ? &dxf : nullptr;
        ShapeDrawArgs drawing;
        drawing.dc = &dc;
        drawing.mode = mode;
        drawing.draw = true;
        drawing.doc = &sinks;
        drawing.zoom = 0.5f;
        interp.Draw(def, el, drawing);
    }
    return 0;
}
