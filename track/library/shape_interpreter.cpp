#include "track/library/shape_interpreter.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/description_builder.h"
#include "track/library/dxf_sink.h"
#include "track/library/end_sink.h"
#include "track/library/gleis_def.h"
#include "track/library/interpreter_state.h"
#include "track/library/parsed_shape.h"
#include "track/library/placed_element.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using platform::Device;
using platform::Point;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// cp1252 0xA1 stands for ',' and 0xAC for a line break inside description texts.
std::string DecodeText(std::string_view text, bool lineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\xA1')
            out += ',';
        else if (lineBreaks && c == '\xAC')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

} // namespace

struct ShapeInterpreter::Run {
    const CGleisDef* def = nullptr;
    const PlacedElement* el = nullptr;
    ShapeDrawArgs args;
    const ParsedShape* parsed = nullptr; // the main text read ahead, when it is the definition's
    DrawEnv env;
    FloatBounds bounds;
    long steps = 0;
    bool stopped = false; // budget exhausted or malformed input

    float x = 0, y = 0, dir = 0;
    float ox = 0, oy = 0, odir = 0; // origin
    float sx = 0, sy = 0, sdir = 0; // saved point
    bool visible = true;
    bool trackMode = false;
    bool refSet = false;
    RefPoint ref;
    int endCounter = 0;
    std::vector<CFloatPoint> vertices;
    RepeatState repeat;
    int variant = 0;
    int endCount = 0;
    int reentries = 0;

    bool collectHandles = false;
    bool savedPenValid = false;
    platform::Pen savedPen;

    bool Drawing() const { return visible && args.draw && args.dc; }
    Point Dev(float px, float py) const { return Point{RoundInt(args.zoom * px), RoundInt(args.zoom * py)}; }
    void Bound(float px, float py) {
        if (Drawing())
            bounds.Extend(px, py);
    }
    void Handle(float px, float py) {
        if (!collectHandles)
            return;
        auto& h = env.state->drawingView->handles;
        if (static_cast<int>(h.size()) >= DrawingView::kMaxHandles)
            return;
        if (h.size() >= 2 && h.back().Distance(px, py) < 0.5f)
            return;
        h.emplace_back(px, py);
    }
};

ShapeInterpreter::ShapeInterpreter(InterpreterState& state, const LibParams& params, float gaugeRatio,
                                   float scaleRatio)
    : m_state(state), m_params(params), m_gaugeRatio(gaugeRatio), m_scaleRatio(scaleRatio) {}

std::string ShapeInterpreter::ChooseDescription(const CGleisDef& def, const PlacedElement& el,
                                                bool withDevice) {
    std::string storage;
    return std::string(ChooseDescription(def, el, withDevice, storage));
}

std::string_view ShapeInterpreter::ChooseDescription(const CGleisDef& def, const PlacedElement& el,
                                                     bool withDevice, std::string& storage,
                                                     std::unordered_map<std::string, std::string>* rewrites) {
    if (el.hasOwnDescription) {
        if (!(el.flags & kFlagDeviceIds) || withDevice)
            return el.ownText;
        // the collecting passes see a cable as an invisible polyline with its reference point
        std::string& text = storage;
        text = el.ownText;
        size_t last = text.rfind('T');
        if (last != std::string::npos)
            text[last] = 'N';
        size_t first = text.size() > 6 ? text.find('T', 6) : std::string::npos;
        if (first != std::string::npos)
            text.insert(first, "AN");
        return storage;
    }
    const std::string& d = def.m_strDescription;
    if (def.IsFlexTurnout()) {
        storage = MakeFlexTurnoutDescription(def, el.bendAngle);
        return storage;
    }
    if (def.IsSpante()) {
        size_t p = d.find("ZAL");
        float len = 0;
        if (p != std::string::npos && p >= 1 &&
            platform::ScanC(std::string_view(d).substr(p), "ZAL%f,", &len) == 1) {
            float t = std::clamp(el.ribThickness, -1.0e6f, 1.0e6f);
            std::string insert =
                platform::FormatC("NTp+,%i,NTp+,%f,NTp+,%i,NTp+,%f,", static_cast<int>(t / 2), 2 * len,
                                  static_cast<int>(t), 2 * len);
            storage = d.substr(0, p) + insert + d.substr(p);
            return storage;
        }
        return d;
    }
    // A plain straight with a tail after '*' is drawn in one stroke with its reference point kept.
    if (d.size() <= 2 || d[0] != 'B' || d.find(",BDp-,b,E*") == std::string::npos)
        return d;
    if (rewrites) {
        if (auto known = rewrites->find(d); known != rewrites->end())
            return known->second.empty() ? std::string_view(d) : std::string_view(known->second);
    }
    std::string rewritten = OneStrokeForm(d); // empty: the text is drawn as it stands
    // A library has a few hundred straights; past a few thousand texts (edited ones) the rest are
    // built each time. Entries are never removed: a view handed out stays valid while the state lives.
    if (rewrites && rewrites->size() < 4096) {
        const std::string& kept = rewrites->emplace(d, std::move(rewritten)).first->second;
        return kept.empty() ? std::string_view(d) : std::string_view(kept);
    }
    storage = std::move(rewritten);
    return storage.empty() ? std::string_view(d) : std::string_view(storage);
}

std::string ShapeInterpreter::OneStrokeForm(const std::string& d) {
    if (d.size() <= 2 || d[0] != 'B' || d.find(",BDp-,b,E*") == std::string::npos)
        return {};
    float w = 0, l1 = 0, l2 = 0;
    int consumed = 0;
    if (platform::ScanC(d, "B%f,Dp+,b,BL%f,AL%f,BDp-,b,E*%n", &w, &l1, &l2, &consumed) == 3 && consumed > 0 &&
        static_cast<size_t>(consumed) < d.size())
        return platform::FormatC("B%.1f,Dp+,b,PNL%.1f,NAZBL%.2f,BDp-,b,E%s", w, l2, l1 + l2,
                                 std::string_view(d).substr(static_cast<size_t>(consumed)));
    return {};
}

bool ShapeInterpreter::MakeCableDescription(const PlacedElement& cable, ICableTerminals& terminals,
                                            const std::string& articleFont, std::string& out,
                                            CFloatPoint& secondTerminal) {
    if (terminals.ShowsCircuitOf(cable.listPosition))
        return false;
    int n = 0;
    if (platform::ScanC(cable.ownText, "NS%i,N", &n) != 1)
        return false;
    CableTerminal t1, t2;
    if (!terminals.FindTerminal(cable.dockAnchor1, static_cast<int>(cable.height1), t1) ||
        !terminals.FindTerminal(cable.dockAnchor2, static_cast<int>(cable.height2), t2))
        return false;
    // one terminal supplies the labels: the first unless it has none
    bool secondSupplies = !t1.hasLabel && (t2.hasLabel || (t2.kind < 100 && t2.elementVariant < 250));
    const CableTerminal& c = secondSupplies ? t2 : t1;
    std::string shortName = AbbreviateLabel(c.name);
    std::string full = c.elementTail;
    if (!full.empty())
        full += '/';
    std::replace(full.begin(), full.end(), ',', '\xA1');
    full += shortName;
    const std::string& label1 = secondSupplies ? full : shortName;
    const std::string& label2 = secondSupplies ? shortName : full;
    int side1 = (n < 0 ? -n : n) % 2, side2 = (n < 0 ? -n : n) / 2 % 2;
    float a1 = 0, l1 = 0, a2 = 0, l2 = 0;
    terminals.GetCableLead(t1, side1, a1, l1);
    terminals.GetCableLead(t2, side2, a2, l2);
    auto offset = [](const CableTerminal& t, int side) {
        return t.kind == 101 || t.kind == 104 ? (side == 0 ? 0 : 6) : 3;
    };
    out = platform::FormatC(
        "HT%.2f,%.1f,NTp-,%i,Tp+,1,NAS%s,-2.6 400 0 =0%s,C0,%.1f,%.1f,L%.1f,NTp-,%i,Tp+,1,NS%s,"
        "-2.6 400 0 =0%s,",
        a1, l1, offset(t1, side1), label1, articleFont, cable.length, a2 - cable.angle * kRadToDeg, l2,
        offset(t2, side2), label2, articleFont);
    secondTerminal = CFloatPoint(t2.x, t2.y);
    return true;
}

void ShapeInterpreter::DrawCatenaryWire(const CGleisDef& def, const PlacedElement& el,
                                        const ShapeDrawArgs& args, FloatBounds& bounds) {
    (void)def;
    float x2 = el.x, y2 = el.y;
    PolarStep(&x2, &y2, el.angle, el.length);
    if (args.dc && args.draw) {
        Device& dc = *args.dc;
        DxfWriteLine(m_state, &dc, el.x, el.y, x2, y2, &el);
        Point a{RoundInt(args.zoom * el.x), RoundInt(args.zoom * el.y)};
        Point b{RoundInt(args.zoom * x2), RoundInt(args.zoom * y2)};
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
        platform::PenGuard pen(dc, m_state.pens.blackPen);
        int s = RoundInt(4 * args.zoom);
        DrawCrossMark(dc, a.x, a.y, s);
        DrawCrossMark(dc, b.x, b.y, s);
        bounds.Reset();
        bounds.Extend(el.x, el.y);
        bounds.Extend(x2, y2);
    }
    m_state.SymbolRefPoint = RefPoint{(el.x + x2) / 2, (el.y + y2) / 2, std::atan2(el.y - y2, el.x - x2)};
    if (args.doc)
        args.doc->SetEndPosition(0, m_state.SymbolRefPoint.x, m_state.SymbolRefPoint.y,
                                 m_state.SymbolRefPoint.angle, true);
}

FloatBounds ShapeInterpreter::Draw(const CGleisDef& def, const PlacedElement& el,
                                   const ShapeDrawArgs& argsIn) {
    Run run;
    run.def = &def;
    run.el = &el;
    run.args = argsIn;
    run.env = DrawEnv{&m_state, &el, def.m_strModelFile, m_gaugeRatio, m_scaleRatio};
    ShapeDrawArgs& args = run.args;

    if (run.env.IsGeneratedTrack()) {
        if (args.dc && args.mode < kDrawFilled)
            args.mode = m_state.settings.immerAusfuellen ? kDrawFilled : kDrawOutlines;
        else if (args.mode == kDrawSleepers)
            args.mode = kDrawFilled;
        else if (args.mode == kDrawTrackBed)
            return run.bounds;
    }
    // The definition's own description read once, with the kinds it marks; null where the
    // element draws a text of its own or the walk reads the characters.
    const DefinitionShape* shape =
        !el.hasOwnDescription && m_state.readAhead && !def.IsSpante() ? &def.Shape() : nullptr;
    auto isCamera = [&] { return shape ? shape->camera : def.IsCamera(); };
    if (m_state.drawingView && m_state.drawingView->drawingPreviewBitmap && isCamera())
        return run.bounds;

    m_state.RouteCounter = 0;
    m_state.paintBudget = kPaintBudget;
    // direct callers of the painters outside an interpretation get no limit
    struct BudgetReset {
        InterpreterState& st;
        ~BudgetReset() { st.paintBudget = -1; }
    } budgetReset{m_state};
    run.x = run.ox = el.x;
    run.y = run.oy = el.y;
    run.dir = run.odir = el.angle;
    run.endCount = def.GetStateCount();
    run.variant = el.variant;
    // A flexible turnout's description is made for its bend, with a part for each of its ends.
    const int variantParts = def.IsFlexTurnout() ? std::max(def.GetStatePartCount(), def.GetStateCount() - 1)
                                                 : def.GetStatePartCount();
    if (run.variant >= 250 || run.variant > variantParts || run.variant < 0)
        run.variant = 0;
    m_state.SecondTrackWidth = 0;
    const float widthBefore = m_state.CurrentTrackWidth;

    if (def.IsCatenaryWire()) {
        DrawCatenaryWire(def, el, args, run.bounds);
        return run.bounds;
    }

    DrawingView* view = m_state.drawingView;
    run.collectHandles = view && el.isCurrent;
    float measureAngle = 0, measureLength = 0;
    if (run.collectHandles && def.IsSpante() && GetMeasureLength(def, measureAngle, measureLength)) {
        // a rib is reshaped by the two ends of its measuring line
        float h = measureAngle * kDegToRad + el.angle;
        view->handles = {CFloatPoint(el.x - std::cos(h) * measureLength, el.y - std::sin(h) * measureLength),
                         CFloatPoint(el.x + std::cos(h) * measureLength, el.y + std::sin(h) * measureLength)};
        run.collectHandles = false;
    } else if (run.collectHandles && def.IsPlatte()) {
        CFloatPoint a, b;
        view->handles.clear();
        float chordAngle = 0.0f, half = 0.0f;
        if (args.doc && args.doc->FirstFrameworkEdge(a, b)) {
            view->handles = {a, b};
        } else if (def.FrameworkChord(chordAngle, half)) {
            // a plate side is reshaped by the two corners of its chord
            const float h = chordAngle * kDegToRad + el.angle;
            view->handles = {CFloatPoint(el.x - std::cos(h) * half, el.y - std::sin(h) * half),
                             CFloatPoint(el.x + std::cos(h) * half, el.y + std::sin(h) * half)};
        }
        run.collectHandles = false;
    } else if (run.collectHandles) {
        view->handles.clear();
        if (el.hasOwnDescription)
            view->handles.emplace_back(el.x, el.y);
    }
    if (args.dc && args.draw) {
        run.bounds.Reset();
        run.bounds.Extend(el.x, el.y);
    }

    if (el.hasOwnDescription && args.dc && args.doc)
        args.doc->DrawCableJunction(*args.dc, el, args.zoom);
    std::string storage;
    std::string_view sv;
    bool cableDrawn = false;
    CFloatPoint secondTerminal;
    if (el.hasOwnDescription && (el.flags & kFlagDeviceIds) && args.dc && view && view->cableTerminals &&
        MakeCableDescription(el, *view->cableTerminals, m_state.settings.artikelFont, storage,
                             secondTerminal)) {
        sv = storage;
        cableDrawn = true;
    } else if (shape != nullptr && !shape->flexTurnout) {
        // The definition's own text, as ChooseDescription picks it, read once per text.
        sv = shape->Walked();
        run.parsed = &shape->parsed;
    } else {
        sv = ChooseDescription(def, el, args.dc != nullptr, storage, &m_state.straightRewrites);
    }

    // variant start
    size_t start = 0;
    if (run.variant >= 1) {
        for (int i = 0; i < run.variant; ++i) {
            size_t hash = sv.find('#', start);
            if (hash == std::string_view::npos)
                return run.bounds;
            start = hash + 1;
        }
        run.visible = false;
    } else if (run.endCount != 0) {
        float a = NormWinkel(el.angle + kPi);
        if (args.doc)
            args.doc->SetEndPosition(1, el.x, el.y, a, true);
        else if (args.tr3)
            args.tr3->EndRecord(el.x, el.y, a, el.height1);
    }

    // the pass starts at the variant's part; '>' restarts at part 0
    RunPass(run, sv, start);

    // after the pass
    if (args.draw && !run.stopped && def.m_fLength > 2.0f && (el.flags & kFlagTerminals)) {
        RefPoint ref = m_state.SymbolRefPoint;
        float a = ref.angle;
        if ((run.endCount != 2 && std::fabs(WinkelDiff(a, el.angle)) > kHalfPi) ||
            (run.endCount == 2 && run.variant != 0))
            a = NormWinkel(a + kPi);
        float w = 0.4f * std::min(28.0f * m_gaugeRatio, m_state.CurrentTrackWidth);
        const std::string left = platform::LoadString(IDS_FEEDER_LEFT);
        const std::string right = platform::LoadString(IDS_FEEDER_RIGHT);
        std::string feeder;
        if (el.flags & kFlagMiddleRail)
            feeder = platform::FormatC(
                "PNTp+,%.1f,Tp-,5,NX1,100,0,0,,%s,ZNL10,NX2,102,0,0,,%s,ZNTp-,%.1f,Tp+,0,NX3,101,0,0,,%s,#",
                w, left, platform::LoadString(IDS_FEEDER_CENTRE), w, right);
        else
            feeder = platform::FormatC("PNTp+,%.1f,Tp-,5,NX1,100,0,0,,%s,ZNTp-,%.1f,Tp+,0,NX3,101,0,0,,%s,#",
                                       w, left, w, right);
        if (def.m_nKey == 21043 || def.m_nKey == 21002) {
            feeder.pop_back();
            feeder += platform::FormatC(
                "ZNTp+,33,Tp-,0,NPNTp+,%.1f,Tp-,5,NX4,103,0,0,,%s,ZNTp-,%.1f,Tp+,0,NX6,104,0,0,,%s,#", w,
                left, w, right);
        }
        Run feed;
        feed.def = &def;
        feed.el = &el;
        feed.args = args;
        feed.env = run.env;
        feed.x = feed.ox = ref.x;
        feed.y = feed.oy = ref.y;
        feed.dir = feed.odir = a;
        feed.endCount = 0;
        feed.collectHandles = false;
        RunPass(feed, feeder, 0);
        if (feed.bounds.valid) {
            run.bounds.Extend(feed.bounds.minX, feed.bounds.minY);
            run.bounds.Extend(feed.bounds.maxX, feed.bounds.maxY);
        }
    }

    // closing
    if (!run.vertices.empty() && args.tr3) {
        run.vertices.emplace_back(run.x, run.y);
        args.tr3->OpenLineRecord(run.vertices);
    }
    if (run.variant >= 1) {
        float a = NormWinkel(run.odir + kPi);
        if (args.doc)
            args.doc->SetEndPosition(1, run.ox, run.oy, a, true);
        else if (args.tr3)
            args.tr3->EndRecord(run.ox, run.oy, a, el.height1);
    }
    if (cableDrawn && view && el.isCurrent &&
        static_cast<int>(view->handles.size()) < DrawingView::kMaxHandles)
        view->handles.push_back(secondTerminal);
    if (run.refSet && args.doc)
        args.doc->SetEndPosition(0, run.ref.x, run.ref.y, run.ref.angle, !isCamera());
    m_state.CurrentTrackWidth = widthBefore;
    m_state.HalfTrackWidth = widthBefore / 2;
    if (args.dc && args.draw && args.doc && !isCamera() && run.bounds.valid) {
        args.doc->ExtendPlanExtents(run.bounds.minX, run.bounds.minY);
        args.doc->ExtendPlanExtents(run.bounds.maxX, run.bounds.maxY);
    }
    return run.bounds;
}

// One pass over a description: the cursor, the element and outputs of the run, and one handler
// per command letter. A handler reads its command's fields and serves every output; one that
// ends the pass moves the cursor to the end of the text. The dispatch is a switch, so that the
// handlers inline into the loop.
class ShapeInterpreter::Pass {
public:
    Pass(ShapeInterpreter& in, ShapeInterpreter::Run& run, std::string_view text, size_t start)
        : m_in(in), m_state(in.m_state), m_params(in.m_params), run(run), args(run.args), dc(run.args.dc),
          def(*run.def), el(*run.el), settings(in.m_state.settings), zoom(run.args.zoom),
          view(in.m_state.drawingView), cur{text, start, run.parsed},
          dashed((run.el->flags & kFlagTunnel) != 0) {}

    void Execute();

private:
    void StopAll() {
        run.stopped = true;
        cur.pos = cur.text.size();
    }
    void DeviceLine(float x1, float y1, float x2, float y2);
    void Straight(float x1, float y1, float x2, float y2, float len, float direction, char cmd,
                  bool endStroke);

    void RefPoint();     // A
    void Width();        // B
    void Place();        // C
    void Stroke();       // D
    void End();          // E
    void Curve();        // F
    void Picture();      // G
    void Horizontal();   // H
    void Vertex();       // I
    void Route();        // J
    void Arc();          // K
    void Line();         // L
    void Mast();         // M
    void Visibility();   // N
    void SavePoint();    // P
    void Repeat();       // R
    void Text();         // S
    void Turn();         // T
    void Terminal();     // X
    void RestorePoint(); // Z
    void Restart();      // >
    void Tail();         // *

    ShapeInterpreter& m_in;
    InterpreterState& m_state;
    const LibParams& m_params;
    ShapeInterpreter::Run& run;
    ShapeDrawArgs& args;
    Device* dc;
    const CGleisDef& def;
    const PlacedElement& el;
    const DrawSettings& settings;
    const float zoom;
    DrawingView* view;
    ShapeCursor cur;
    const bool dashed;
    bool afterC = false; // the command before was 'C'
    bool wasC = false;
};

void ShapeInterpreter::Pass::Execute() {
    while (!cur.AtEnd()) {
        if (++run.steps > kStepBudget || m_state.paintBudget == 0) {
            run.stopped = true;
            break;
        }
        const char c = cur.Peek();
        if (c == '#' || c == '\n' || c == '\0')
            break;
        ++cur.pos;
        if (!dc)
            run.visible = false;
        wasC = afterC;
        afterC = false;
        switch (c) {
        case 'A':
            RefPoint();
            break;
        case 'B':
            Width();
            break;
        case 'C':
            Place();
            break;
        case 'D':
            Stroke();
            break;
        case 'E':
            End();
            break;
        case 'F':
            Curve();
            break;
        case 'G':
            Picture();
            break;
        case 'H':
            Horizontal();
            break;
        case 'I':
            Vertex();
            break;
        case 'J':
            Route();
            break;
        case 'K':
            Arc();
            break;
        case 'L':
            Line();
            break;
        case 'M':
            Mast();
            break;
        case 'N':
            Visibility();
            break;
        case 'P':
            SavePoint();
            break;
        case 'R':
            Repeat();
            break;
        case 'S':
            Text();
            break;
        case 'T':
            Turn();
            break;
        case 'X':
            Terminal();
            break;
        case 'Z':
            RestorePoint();
            break;
        case '>':
            Restart();
            break;
        case '*':
            Tail();
            break;
        default:
            break; // not a command: skipped
        }
    }
    // a track pen left selected by an unbalanced 'B' is put back
    if (run.savedPenValid && dc) {
        dc->SelectPen(run.savedPen);
        run.savedPenValid = false;
    }
}

void ShapeInterpreter::Pass::DeviceLine(float x1, float y1, float x2, float y2) {
    if (m_state.DxfSink) {
        DxfWriteLine(m_state, dc, x1, y1, x2, y2, &el);
        return;
    }
    Point a = run.Dev(x1, y1), b = run.Dev(x2, y2);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
}

// 'D', 'T' and 'L': track body, plain line, export record and wire segment.
void ShapeInterpreter::Pass::Straight(float x1, float y1, float x2, float y2, float len, float direction,
                                      char cmd, bool endStroke) {
    bool drawing = run.Drawing();
    if (drawing) {
        if (cmd != 'L')
            run.Bound(x1, y1);
        run.Bound(x2, y2);
        if (len != 0) {
            if (run.trackMode && args.mode >= kDrawLines)
                PaintTrackSegment(run.env, dc, x1, y1, x2, y2, direction, zoom, args.mode, direction,
                                  direction);
            else if (cmd == 'L' || !(run.env.IsGeneratedTrack() && endStroke && !settings.symbolverbinder))
                DeviceLine(x1, y1, x2, y2);
        }
    }
    if (run.trackMode && len != 0 && (cmd != 'L' || !drawing)) {
        if (args.tr3)
            args.tr3->SegmentRecord(11, x1, y1, x2, y2, direction * kRadToDeg, len, len * args.lengthFactor);
        if (args.wires)
            args.wires->AddSegment(x1, y1, x2, y2, 0.0f);
    }
}

void ShapeInterpreter::Pass::RefPoint() {
    bool doubled = cur.Peek() == 'A';
    if (doubled)
        ++cur.pos;
    float a = doubled ? NormWinkel(run.dir + kPi) : run.dir;
    if (!run.refSet || wasC || run.y > run.ref.y) {
        run.ref = ::RefPoint{run.x, run.y, a};
        run.refSet = true;
        m_state.SymbolRefPoint = run.ref;
    }
    run.Bound(run.x, run.y);
    if (args.wires && run.endCount >= 10) {
        for (int i = 0; i < 7; ++i) {
            float bx = run.x, by = run.y;
            PolarStep(&bx, &by, run.dir - kHalfPi, 5.0f * static_cast<float>(i));
            float x1 = bx, y1 = by, x2 = bx, y2 = by;
            PolarStep(&x1, &y1, run.dir + kPi / 4, 21.21f);
            PolarStep(&x2, &y2, run.dir + 3 * kPi / 4, 21.21f);
            args.wires->AddSegment(x1, y1, x2, y2, 0.0f);
        }
    }
}

void ShapeInterpreter::Pass::Width() {
    if (HasWidthCode(cur)) {
        float n = ReadNumberArg(cur, m_params);
        long ni = static_cast<long>(std::clamp(n, -2.0e9f, 2.0e9f));
        m_state.CurrentTrackWidth = static_cast<float>(ni % 1000);
        m_state.HalfTrackWidth = m_state.CurrentTrackWidth / 2;
        m_state.SecondTrackWidth = static_cast<float>(ni / 1000);
        if (args.tr3)
            args.tr3->WidthRecord(static_cast<float>(ni % 1000) / 28.0f, static_cast<float>(ni / 1000));
        return;
    }
    run.trackMode = !run.trackMode;
    if (!dc)
        return;
    bool tunnelHidden = dashed && !IsSpecialPass(args.mode) && settings.tunnelFarbIntens == 0;
    if (args.mode == kDrawOutlines || tunnelHidden || GetCurrentPenWidth(dc) == 0) {
        if (args.mode != kDrawDistanceProbe)
            run.visible = !run.visible;
    } else if (args.mode == kDrawEndsOnly) {
        // the single-line style draws the body as one line in the current pen
    } else if (args.mode != kDrawDistanceProbe && run.visible) {
        if (run.trackMode) {
            run.savedPen = dc->SelectPen(m_state.pens.trackPen);
            run.savedPenValid = true;
        } else if (run.savedPenValid) {
            dc->SelectPen(run.savedPen);
            run.savedPenValid = false;
        }
    }
}

void ShapeInterpreter::Pass::Place() {
    const PlaceArgs a = ReadPlaceArgs(cur, m_params);
    run.x = run.ox;
    run.y = run.oy;
    run.dir = NormWinkel(run.odir + a.turn1);
    PolarStep(&run.x, &run.y, m_state.trig.Of(run.dir), a.distance);
    run.dir = NormWinkel(run.dir + a.turn2);
    run.vertices.clear();
    afterC = true;
}

void ShapeInterpreter::Pass::Stroke() {
    const StrokeArgs a = ReadStrokeArgs(cur, m_params);
    float nd = NormWinkel(run.dir + a.turn);
    float x2 = run.x, y2 = run.y;
    PolarStep(&x2, &y2, m_state.trig.Of(nd), a.length);
    Straight(run.x, run.y, x2, y2, a.length, nd, 'D', a.endStroke);
}

void ShapeInterpreter::Pass::End() {
    ++run.endCounter;
    int n = run.endCounter + 1;
    if (args.doc)
        args.doc->SetEndPosition(n, run.x, run.y, run.dir, true);
    else if (args.tr3)
        args.tr3->EndRecord(run.x, run.y, run.dir, FLT_MAX);
}

void ShapeInterpreter::Pass::Curve() {
    float nf = ReadNumberArg(cur, m_params);
    float e = ReadNumberArg(cur, m_params);
    float nr = std::floor(nf + 0.4f);
    if (!(nr <= static_cast<float>(kMaxCurvePoints))) {
        StopAll(); // a curve of absurd size: the description is broken
        return;
    }
    if (nr < 1)
        return;
    int n = static_cast<int>(nr);
    std::vector<CFloatPoint> plan;
    plan.reserve(static_cast<size_t>(n));
    plan.emplace_back(run.x, run.y);
    for (int i = 1; i < n; ++i) {
        float ai = ReadNumberArg(cur, m_params);
        float di = ReadNumberArg(cur, m_params);
        CFloatPoint p = plan.back();
        PolarStep(&p.x, &p.y, run.dir + ai, di);
        plan.push_back(p);
    }
    float tension = 3.0f;
    if (IsDigit(cur.Peek())) {
        for (int i = 0; i < 2 * n - 2; ++i)
            tension = ReadNumberArg(cur, m_params);
    }
    float endDir = run.dir + e;
    std::vector<CFloatPoint> device(plan.size());
    for (size_t i = 0; i < plan.size(); ++i)
        device[i] = CFloatPoint(plan[i].x * zoom, plan[i].y * zoom);
    bool drawing = run.Drawing();
    CurveOutputs outputs{args.tr3, args.lengthFactor, args.wires, drawing ? &run.bounds : nullptr};
    DrawSmoothCurve(run.env, m_params.data(), drawing ? dc : nullptr, run.dir, endDir, device, tension,
                    zoom > 0 ? zoom : 1.0f, args.mode, zoom * def.m_fLength * 0.505f, outputs);
    float before = run.dir;
    CFloatPoint first = plan.front();
    run.x = plan.back().x;
    run.y = plan.back().y;
    run.dir = NormWinkel(endDir);
    run.sx = run.x;
    run.sy = run.y;
    run.sdir = run.dir;
    if (drawing && args.mode >= kDrawOutlines && (!run.env.IsGeneratedTrack() || settings.symbolverbinder)) {
        float h = m_state.HalfTrackWidth;
        auto across = [&](float px, float py, float a) {
            float x1 = px, y1 = py, x2 = px, y2 = py;
            PolarStep(&x1, &y1, a + kHalfPi, h);
            PolarStep(&x2, &y2, a - kHalfPi, h);
            DeviceLine(x1, y1, x2, y2);
        };
        across(run.x, run.y, run.dir);
        across(first.x, first.y, before);
    }
    if (run.collectHandles) {
        view->curvePoints.assign(device.begin(), device.begin() + std::min<size_t>(device.size(), 20));
        view->curveEndDirection = run.dir;
        view->curveTension = tension;
    }
}

void ShapeInterpreter::Pass::Picture() {
    const PictureArgs a = ReadPictureArgs(cur, m_params);
    const float w = a.width, h = a.height;
    std::string name;
    if (a.kind == 1.0f)
        name = DecodeText(a.name, false);
    bool drawing = run.Drawing();
    if (drawing) {
        run.Bound(run.x, run.y);
        run.Bound(run.x + w, run.y - h);
    }
    if (drawing && !IsSpecialPass(args.mode) && run.collectHandles) {
        view->handles = {CFloatPoint(run.x, run.y - h), CFloatPoint(run.x, run.y),
                         CFloatPoint(run.x + w, run.y), CFloatPoint(run.x + w, run.y - h)};
        view->pictureRotation = a.rotation; // goes with the handles to the view
    }
    if (!drawing || IsSpecialPass(args.mode) || a.kind != 1.0f || (view && view->drawingPreviewBitmap))
        return;
    platform::Image image;
    if (dc->GetROP2() != platform::R2_NOT && !(view && view->redrawingMarked) && m_state.loadPicture) {
        image = m_state.loadPicture(name);
        if (image.IsNull() && !m_state.documentFolder.empty()) {
            size_t slash = name.find_last_of("\\/");
            image = m_state.loadPicture(m_state.documentFolder +
                                        (slash == std::string::npos ? name : name.substr(slash + 1)));
        }
    }
    Point p = run.Dev(run.x, run.y);
    if (!image.IsNull()) {
        dc->DrawImage(platform::Rect{p.x, p.y, p.x + RoundInt(zoom * w), p.y - RoundInt(zoom * h)}, image);
    } else {
        platform::ColorRef oldColor = dc->SetTextColor(dc->GetPen().color);
        unsigned oldAlign = dc->SetTextAlign((w < 0 ? platform::TA_RIGHT : platform::TA_LEFT) |
                                             (h < 0 ? platform::TA_BOTTOM : platform::TA_TOP));
        dc->TextOut(p.x, p.y, name);
        dc->SetTextAlign(oldAlign);
        dc->SetTextColor(oldColor);
    }
    if (!dc->IsPrinting()) {
        Point frame[5] = {run.Dev(run.x, run.y), run.Dev(run.x + w, run.y), run.Dev(run.x + w, run.y - h),
                          run.Dev(run.x, run.y - h), run.Dev(run.x, run.y)};
        dc->Polyline(frame);
    }
}

void ShapeInterpreter::Pass::Horizontal() {
    run.dir = 0;
}

void ShapeInterpreter::Pass::Vertex() {
    const FillArgs a = ReadFillArgs(cur, true);
    if (static_cast<int>(run.vertices.size()) < kMaxVertices)
        run.vertices.emplace_back(run.x, run.y);
    if (!a.hasValue)
        return;
    const int v = a.value;
    bool fill = run.Drawing() && !IsSpecialPass(args.mode) &&
                (args.mode >= kDrawLines || settings.immerAusfuellen) && !(view && view->outlineState == 1) &&
                run.vertices.size() >= 2;
    if (fill) {
        std::vector<Point> pts;
        pts.reserve(run.vertices.size() + 1);
        for (const CFloatPoint& p : run.vertices)
            pts.push_back(run.Dev(p.x, p.y));
        auto outline = [&] {
            std::vector<Point> closed = pts;
            closed.push_back(pts.front());
            dc->Polyline(closed);
        };
        if (v >= 0) {
            FillPolygonSolid(*dc, static_cast<platform::ColorRef>(v) & 0xFFFFFF, pts);
            outline();
        } else if (v >= -22) {
            static const int extra[6] = {417, 416, 415, 413, 414, 412};
            FillPolygonPattern(*dc, v >= -16 ? 238 - 1 - v : extra[-17 - v], pts);
            outline();
        } else if (v <= -33) {
            int width = RoundInt(static_cast<float>((-static_cast<long long>(v)) >> 8 & 0xFF) * zoom);
            platform::Pen pen = platform::Pen::Solid(width, 0x6E6E6E);
            if (!dc->IsPrinting()) {
                pen.color = 0x16018F;
                pen.geometric = true;
                pen.cap = platform::PenCap::Flat;
                pen.hatched = true;
                pen.hatch = platform::HatchStyle::Cross;
            }
            platform::PenGuard guard(*dc, pen);
            dc->Polyline(pts);
        } else {
            outline(); // no pattern of that number: the outline alone
        }
    }
    if (args.tr3 && (!def.HasI67Mark() || v == -67))
        args.tr3->PolygonRecord(v, run.vertices);
    run.vertices.clear();
}

void ShapeInterpreter::Pass::Route() {
    ++m_state.RouteCounter;
}

void ShapeInterpreter::Pass::Arc() {
    const ArcArgs a = ReadArcArgs(cur, m_params);
    const float s = a.sweep, R = a.radius;
    if (R == 0 || s == 0) {
        run.dir = NormWinkel(run.dir + s);
        return;
    }
    float side = s >= 0 ? kHalfPi : -kHalfPi;
    float cx = run.x, cy = run.y;
    PolarStep(&cx, &cy, m_state.trig.Of(run.dir + side), R);
    float ex = cx, ey = cy;
    PolarStep(&ex, &ey, m_state.trig.Of(run.dir - side + s), R);
    float sign = s < 0 ? -1.0f : 1.0f;
    if (run.Drawing()) {
        run.Bound(ex, ey);
        for (float t = 0; t < std::fabs(s) && t < 2 * kPi; t += kPi / 6) {
            float px = cx, py = cy;
            PolarStep(&px, &py, run.dir - side + sign * t, R);
            run.Bound(px, py);
        }
        int style = run.trackMode && args.mode >= kDrawLines ? args.mode : kDrawLines;
        if (m_state.DxfSink) {
            if (run.trackMode && args.mode >= kDrawLines)
                PaintTrackArc(run.env, dc, R, s, run.x, run.y, run.dir, ex, ey, zoom, style, nullptr);
            else {
                float d = run.dir * kRadToDeg, sw = s * kRadToDeg;
                float a0 = s >= 0 ? d - 90 : d + sw + 90;
                float a1 = s >= 0 ? d + sw - 90 : d + 90;
                DxfWriteArc(m_state, dc, cx, cy, std::fabs(R), a0, a1, el.layer, dashed);
            }
        } else if (run.endCount != 0 || RoundInt(zoom * std::fabs(R)) >= 2001) {
            PaintTrackArc(run.env, dc, R, s, run.x, run.y, run.dir, ex, ey, zoom, style, nullptr);
        } else {
            float r = std::fabs(R);
            platform::Rect box{RoundInt(zoom * (cx - r)), RoundInt(zoom * (cy - r)),
                               RoundInt(zoom * (cx + r)), RoundInt(zoom * (cy + r))};
            Point ps = run.Dev(run.x, run.y), pe = run.Dev(ex, ey);
            if (!(ps == pe && std::fabs(s) <= kPi)) {
                if (s >= 0)
                    dc->Arc(box, ps, pe);
                else
                    dc->Arc(box, pe, ps);
            }
        }
    }
    if (run.trackMode && args.tr3) {
        float n = std::ceil(std::fabs(s) / 0.0349067f);
        if (m_in.m_scaleRatio * R > 1500)
            n *= 2;
        if (n <= 100000.0f && SpendPaint(m_state, static_cast<long>(n))) {
            int count = static_cast<int>(n);
            float step = std::fabs(s) / n;
            float chord = 2 * R * std::sin(step / 2);
            float px = run.x, py = run.y;
            for (int i = 0; i < count; ++i) {
                float d = run.dir + sign * (static_cast<float>(i) + 0.5f) * step;
                float qx = px, qy = py;
                PolarStep(&qx, &qy, d, chord);
                args.tr3->SegmentRecord(1, px, py, qx, qy, d * kRadToDeg, chord, chord * args.lengthFactor);
                px = qx;
                py = qy;
            }
        }
    }
    if (run.trackMode && args.wires)
        PaintTrackArc(run.env, nullptr, R, s, run.x, run.y, run.dir, ex, ey, zoom, kDrawLines, args.wires);
    run.x = ex;
    run.y = ey;
    run.dir = NormWinkel(run.dir + s);
}

void ShapeInterpreter::Pass::Line() {
    float d = ReadNumberArg(cur, m_params);
    if (d == 0)
        return;
    float x2 = run.x, y2 = run.y;
    PolarStep(&x2, &y2, m_state.trig.Of(run.dir), d);
    Straight(run.x, run.y, x2, y2, d, run.dir, 'L', false);
    run.x = x2;
    run.y = y2;
    run.Handle(run.x, run.y);
}

void ShapeInterpreter::Pass::Mast() {
    const MastArgs a = ReadMastArgs(cur, m_params, true);
    float x2 = run.x, y2 = run.y;
    PolarStep(&x2, &y2, m_state.trig.Of(run.dir), a.length);
    if (run.Drawing() && !IsSpecialPass(args.mode)) {
        run.Bound(x2, y2);
        if (dc->GetPen().color != settings.markerColor) {
            platform::PenGuard pen(*dc, m_state.pens.mastPen);
            DeviceLine(run.x, run.y, x2, y2);
        } else {
            DeviceLine(run.x, run.y, x2, y2);
        }
    }
    if (args.wires)
        args.wires->AddCandidate(run.x, run.y, x2, y2, static_cast<std::uint8_t>(a.kind), el.key);
    run.x = x2;
    run.y = y2;
}

void ShapeInterpreter::Pass::Visibility() {
    run.visible = !run.visible;
}

void ShapeInterpreter::Pass::SavePoint() {
    run.sx = run.x;
    run.sy = run.y;
    run.sdir = run.dir;
}

void ShapeInterpreter::Pass::Repeat() {
    run.repeat.Step(cur);
}

void ShapeInterpreter::Pass::Text() {
    const TextArgs t = ReadTextArgs(cur);
    FontField font;
    if (t.hasFont)
        font = ParseFontField(t.font);
    if (!run.Drawing() || IsSpecialPass(args.mode))
        return;
    const std::string& desc = def.m_strDescription;
    // a plate whose first part is followed by a backdrop section is marked by a triangle
    if (def.IsPlatte() && desc.find("#\xA1Ku") != std::string::npos) {
        float x1 = run.x, y1 = run.y, x2 = run.x, y2 = run.y;
        PolarStep(&x1, &y1, run.dir + kPi / 4, 100);
        PolarStep(&x2, &y2, run.dir + 3 * kPi / 4, 100);
        Point tri[4] = {run.Dev(run.x, run.y), run.Dev(x1, y1), run.Dev(x2, y2), run.Dev(run.x, run.y)};
        dc->Polyline(tri);
        run.Bound(x1, y1);
        run.Bound(x2, y2);
    }
    if (t.text.empty())
        return;
    std::string shown = DecodeText(t.text, true);
    float size = static_cast<float>(settings.textSize);
    int weight = settings.textWeight;
    bool italic = settings.textItalic;
    int just = 1;
    std::string face = settings.artikelFont;
    float ax = run.x, ay = run.y, a = run.dir;
    platform::ColorRef colour = dc->GetPen().color;
    if (font.present) {
        size = font.size;
        weight = font.weight;
        italic = font.italic != 0;
        just = font.justification;
        face = font.face;
        if (font.upright) {
            colour = 0;
            if (std::fabs(a) > 1.5882494f) {
                a = NormWinkel(a + kPi);
                just = 2 - just;
                PolarStep(&ax, &ay, a - kHalfPi, 6);
            }
        }
    } else if (def.IsDimension() && run.bounds.valid) {
        float diag = std::hypot(run.bounds.maxX - run.bounds.minX, run.bounds.maxY - run.bounds.minY);
        size = std::min(size, diag / 12.0f);
    }
    platform::ColorRef oldColor = dc->SetTextColor(colour);
    platform::Rect box = DrawRotatedText(*dc, shown, ax, ay, a, zoom, size, weight, italic, just, face);
    dc->SetTextColor(oldColor);
    if (zoom > 0) {
        run.Bound(static_cast<float>(box.left) / zoom, static_cast<float>(box.top) / zoom);
        run.Bound(static_cast<float>(box.right) / zoom, static_cast<float>(box.bottom) / zoom);
    }
    if (m_state.DxfSink) {
        platform::Font f;
        f.height = std::clamp(RoundInt(size * 3 * zoom), -1000000, 1000000);
        f.weight = weight;
        f.italic = italic;
        f.face = face;
        platform::FontGuard guard(*dc, f);
        DxfWriteText(m_state, dc, ax, ay, shown, a * kRadToDeg, el.layer, just);
    }
}

void ShapeInterpreter::Pass::Turn() {
    bool stopsHandles = cur.Peek() == 'p';
    const StrokeArgs a = ReadStrokeArgs(cur, m_params);
    run.dir = NormWinkel(run.dir + a.turn);
    float x2 = run.x, y2 = run.y;
    PolarStep(&x2, &y2, m_state.trig.Of(run.dir), a.length);
    Straight(run.x, run.y, x2, y2, a.length, run.dir, 'T', a.endStroke);
    run.x = x2;
    run.y = y2;
    if (stopsHandles)
        run.collectHandles = false;
    run.Handle(run.x, run.y);
}

void ShapeInterpreter::Pass::Terminal() {
    const TerminalArgs a = ReadTerminalArgs(cur, m_params);
    int letter = 0;
    if (a.letterField.size() == 2 && a.letterField[1] >= 'a' && a.letterField[1] <= 'z')
        letter = a.letterField[1] - 'a';
    if (run.Drawing() && (!IsSpecialPass(args.mode) || args.mode == kDrawOwnColour) &&
        settings.showAnschluesse) {
        if (m_state.DxfSink)
            DxfWriteArc(m_state, dc, run.x, run.y, 5, 0, 359.9f, el.layer, dashed);
        else if (view && view->circuitModel)
            view->circuitModel->DrawTerminal(*dc, zoom, el.listPosition, RoundInt(a.number),
                                             RoundInt(a.kind1), run.x, run.y);
    }
    if (args.terminals && args.draw)
        args.terminals->AddTerminal(run.x, run.y, NormWinkel(run.dir + kHalfPi), el.listPosition,
                                    static_cast<std::uint8_t>(RoundInt(a.number)), RoundInt(a.kind1),
                                    RoundInt(a.kind2), RoundInt(a.kind3), static_cast<std::uint8_t>(letter),
                                    a.name);
}

void ShapeInterpreter::Pass::RestorePoint() {
    run.x = run.sx;
    run.y = run.sy;
    run.dir = run.sdir;
    run.collectHandles = false;
}

void ShapeInterpreter::Pass::Restart() {
    if (++run.reentries > kMaxReentries) {
        StopAll();
        return;
    }
    run.dir = NormWinkel(run.dir + kPi);
    run.ox = run.x;
    run.oy = run.y;
    run.odir = run.dir;
    run.visible = true;
    cur.pos = 0;
}

void ShapeInterpreter::Pass::Tail() {
    if (args.mode != kDrawEndsOnly && (args.draw || args.tr3))
        return;
    cur.pos = cur.text.size();
}

void ShapeInterpreter::RunPass(Run& run, std::string_view text, size_t start) {
    Pass(*this, run, text, start).Execute();
}
