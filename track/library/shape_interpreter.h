#pragma once

// The full interpreter of the shape language: runs a definition's description for one placed
// element and serves, in one pass, every output the caller asks for: drawing on a device, the
// element's bounds, its end positions, the view's edit handles, terminals, catenary wires, DXF
// entities and 3D export records.

#include "platform/gdi/device.h"
#include "track/library/draw_mode.h"
#include "track/library/drawing_primitives.h"
#include "track/library/geometry.h"
#include "track/library/shape_reader.h"
#include "track/library/smooth_curve.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CGleisDef;
class IEndSink;
class ICableTerminals;
class ITerminalSink;
class ITr3Sink;
class IWireSink;
struct InterpreterState;
struct PlacedElement;

// The arguments of one interpretation, in the order the callers know them.
struct ShapeDrawArgs {
    platform::Device* dc = nullptr; // null: draw nothing, extend no bounds
    int mode = kDrawEndsOnly;       // a DrawMode
    bool draw = false;              // draw and extend bounds (with dc), or collect terminals
    IEndSink* doc = nullptr;        // receives the end positions
    float zoom = 1.0f;              // device units per plan unit
    ITr3Sink* tr3 = nullptr;
    float lengthFactor = 1.0f;
    IWireSink* wires = nullptr;
    ITerminalSink* terminals = nullptr;
};

class ShapeInterpreter {
public:
    // Upper bound of interpreted commands per element: a description that loops ('>' in part 0,
    // huge repeat counts) stops here instead of hanging the repaint.
    static constexpr long kStepBudget = 100000;
    // Painting work per element (see InterpreterState::paintBudget).
    static constexpr long kPaintBudget = 100000;
    static constexpr int kMaxVertices = 81;
    // A variant re-enters part 0 once; a '>' met again and again is a loop.
    static constexpr int kMaxReentries = 8;
    static constexpr int kMaxCurvePoints = 1000;

    ShapeInterpreter(InterpreterState& state, const LibParams& params, float gaugeRatio, float scaleRatio);

    // Runs the definition for the element; returns the element's bounds in plan units (valid
    // only when something was drawn with a device).
    FloatBounds Draw(const CGleisDef& def, const PlacedElement& element, const ShapeDrawArgs& args);

    // The description that Draw interprets for the element (own text, cable and rib rewrites,
    // the plain-straight rewrite).
    static std::string ChooseDescription(const CGleisDef& def, const PlacedElement& element, bool withDevice);
    // The same without copying: a view of the definition's or element's text, or of storage
    // when the text had to be rewritten. With a table of straight rewrites, a plain straight's
    // rewrite is built once per library text and then viewed from the table.
    static std::string_view
    ChooseDescription(const CGleisDef& def, const PlacedElement& element, bool withDevice,
                      std::string& storage,
                      std::unordered_map<std::string, std::string>* straightRewrites = nullptr);

    // A plain straight with a tail after '*' as one stroke with its reference point kept; empty
    // when the description is drawn as it stands.
    static std::string OneStrokeForm(const std::string& description);

    // The drawn form of a cable from the terminals at its ends: leads and labels. False when the
    // cable's own text is drawn unchanged (its circuit is shown, or a terminal is missing).
    static bool MakeCableDescription(const PlacedElement& cable, ICableTerminals& terminals,
                                     const std::string& articleFont, std::string& out,
                                     CFloatPoint& secondTerminal);

private:
    struct Run;
    class Pass;
    void RunPass(Run& run, std::string_view text, size_t start);
    void DrawCatenaryWire(const CGleisDef& def, const PlacedElement& element, const ShapeDrawArgs& args,
                          FloatBounds& bounds);

    InterpreterState& m_state;
    const LibParams& m_params;
    float m_gaugeRatio;
    float m_scaleRatio;
};
