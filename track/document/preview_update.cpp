#include "track/document/preview_update.h"

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/document/verbind_pos.h"
#include "track/library/interpreter_state.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int kSide = 200;
constexpr size_t kPixels = static_cast<size_t>(kSide) * kSide;
constexpr int kPreviewReach = 1000000000;
constexpr size_t kMaxPens = 1024;
constexpr size_t kAreaRow = kSide + 1;

using Step = ElementDrawHook::Step;
using PixelBox = MonoBitmapDevice::PixelBox;

int StepIndex(Step s) {
    return static_cast<int>(s);
}

// A 64-bit hash built value by value.
struct Hasher {
    uint64_t h = 0x2545F4914F6CDD1Dull;
    void Mix(uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    void Float(float f) { Mix(std::bit_cast<uint32_t>(f)); }
    void Text(std::string_view s) {
        Mix(HashPreviewBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }
    void Pen(const platform::Pen& p) {
        Mix((static_cast<uint64_t>(p.style) << 48) ^ (static_cast<uint64_t>(p.cap) << 40) ^
            (static_cast<uint64_t>(p.hatch) << 32) ^ (p.geometric ? 2u : 0u) ^ (p.hatched ? 1u : 0u));
        Mix((static_cast<uint64_t>(static_cast<uint32_t>(p.width)) << 32) ^ p.color);
        Mix(p.dashes.size());
        for (int d : p.dashes)
            Mix(static_cast<uint32_t>(d));
    }
    void Brush(const platform::Brush& b) {
        Mix((static_cast<uint64_t>(b.style) << 40) ^ (static_cast<uint64_t>(b.hatch) << 32) ^ b.color);
        Mix(static_cast<uint32_t>(b.pattern));
    }
};

// The state that one drawing step hands on to the next: the interpreter's reference point,
// sleeper phase, second width and route counter, the track pen (by its place in the memory's
// list of pens) and the device's current position. Floats by their bits: equal means the same.
struct Carried {
    uint32_t refX = 0;
    uint32_t refY = 0;
    uint32_t refAngle = 0;
    uint32_t sleeperPhase = 0;
    uint32_t secondWidth = 0;
    int32_t route = 0;
    int32_t curX = 0;
    int32_t curY = 0;
    uint32_t pen = 0;
    bool operator==(const Carried&) const = default;
};

// What else drawing reads of the interpreter and the device; the steps must leave it as they
// found it.
uint64_t InterpreterRest(const InterpreterState& st) {
    Hasher h;
    h.Float(st.CurrentTrackWidth);
    h.Float(st.HalfTrackWidth);
    h.Mix(static_cast<uint64_t>(st.paintBudget));
    h.Pen(st.pens.mastPen);
    h.Pen(st.pens.bedPen);
    h.Brush(st.pens.bedBrush);
    h.Pen(st.pens.blackPen);
    h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(st.curve.targetX)) << 32 |
          static_cast<uint32_t>(st.curve.targetY));
    h.Float(st.curve.targetLength);
    const DrawSettings& s = st.settings;
    for (int v : {s.immerAusfuellen,
                  s.tunnelFarbIntens,
                  s.symbolverbinder,
                  s.showAnschluesse,
                  s.trasseDraw,
                  s.brueckeXXX,
                  s.indiFarbFuellIntens,
                  s.wasserMitTextur,
                  s.wasserTextur,
                  s.trasse,
                  s.flexRadius,
                  s.flexgleisWinkelRunden,
                  static_cast<int>(s.markerColor),
                  s.textSize,
                  s.textWeight,
                  s.textItalic ? 1 : 0,
                  st.lastDxfLayer,
                  st.lastDxfDashed ? 1 : 0,
                  st.readAhead ? 1 : 0,
                  st.DxfSink != nullptr ? 1 : 0})
        h.Mix(static_cast<uint32_t>(v));
    h.Text(s.artikelFont);
    return h.h;
}

uint64_t DeviceRest(const platform::Device& dc) {
    Hasher h;
    h.Pen(dc.GetPen());
    h.Brush(dc.GetBrush());
    const platform::Font& f = dc.GetFont();
    h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(f.height)) << 32 | static_cast<uint32_t>(f.escapement));
    h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(f.weight)) << 1 | (f.italic ? 1u : 0u));
    h.Text(f.face);
    h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(dc.GetROP2())) << 32 | dc.GetTextColor());
    h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(dc.GetBkMode())) << 32 | dc.GetBkColor());
    h.Mix(static_cast<uint64_t>(dc.GetTextAlign()) << 32 | static_cast<uint32_t>(dc.GetPolyFillMode()));
    h.Mix(dc.HasClip() ? 1u : 0u);
    if (dc.HasClip()) {
        const platform::Rect& c = dc.GetClipRect();
        h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(c.left)) << 32 | static_cast<uint32_t>(c.top));
        h.Mix(static_cast<uint64_t>(static_cast<uint32_t>(c.right)) << 32 | static_cast<uint32_t>(c.bottom));
    }
    return h.h;
}

// What the application gives every element's drawing: gauge and scale, the library's header
// parameters, the module symbol.
uint64_t ApplicationKey() {
    const CTrackAppBase& app = TheTrackApp();
    Hasher h;
    h.Mix(reinterpret_cast<uintptr_t>(&app));
    h.Float(app.GetGaugeRatio());
    h.Float(app.GetScaleRatio());
    h.Mix(static_cast<uint32_t>(app.GetGaugeClass()));
    h.Mix(app.GetModuleSymbolNumber());
    for (float p : app.m_fLibParam)
        h.Float(p);
    return h.h;
}

// Everything of an element that its picture is drawn from (links are not: the preview draws no
// joints), the end positions of isolation marks and its visibility included.
uint64_t ElementSignature(const CTrackDoc& doc, CGleis& e) {
    struct Fields {
        uint32_t key, x, y, angle, variant, layer, flags, colour, colour2, height0, height1, kind, extra,
            textSize, textAngle, bytes;
    } f{};
    f.key = e.m_nKey | (e.m_bMarked ? 0x10000u : 0u);
    f.x = std::bit_cast<uint32_t>(e.m_x);
    f.y = std::bit_cast<uint32_t>(e.m_y);
    f.angle = std::bit_cast<uint32_t>(e.m_angle);
    f.variant = static_cast<uint32_t>(e.m_nVariant);
    f.layer = static_cast<uint32_t>(e.m_nLayer);
    f.flags = e.m_wFlags;
    f.colour = e.m_colour;
    f.colour2 = e.m_colour2;
    f.height0 = static_cast<uint32_t>(e.m_nHeight0);
    f.height1 = static_cast<uint32_t>(e.m_nHeight1);
    f.kind = static_cast<uint32_t>(e.m_nKindValue);
    f.extra = std::bit_cast<uint32_t>(e.m_fExtraFloat);
    f.textSize = std::bit_cast<uint32_t>(e.m_fTextSize);
    f.textAngle = std::bit_cast<uint32_t>(e.m_fTextAngle);
    uint32_t attrs = 0;
    std::memcpy(&attrs, e.m_endAttr.data(), 4);
    f.bytes = attrs ^ (static_cast<uint32_t>(e.m_extraByte) << 24);
    Hasher h;
    h.Mix(HashPreviewBytes(reinterpret_cast<const uint8_t*>(&f), sizeof f));
    h.Text(e.m_strText);
    if (!e.m_strText2.empty())
        h.Text(e.m_strText2);
    // What the drawing takes from outside the element: whether it is shown at all. A docked
    // symbol follows the tunnel flag of the element it is docked to.
    CGleisDef* def = nullptr;
    h.Mix(doc.IsLayerNotHidden(e.m_nLayer) && doc.IsShownByFilter(&e, &def) ? 1u : 0u);
    // A polyline's junction dots follow the earlier polylines it shares an anchor with.
    if (e.HasOwnDescription()) {
        for (const CTrackDoc::CableJunctionDot& dot : doc.FindCableJunctions(e)) {
            h.Float(dot.at.x);
            h.Float(dot.at.y);
            h.Mix(static_cast<uint32_t>(dot.kind));
        }
    }
    if ((attrs & 0x07070707u) != 0) {
        for (uint8_t end = 1; end <= 4; ++end) {
            const CVerbindPos* p = doc.FindEndPosition(&e, end);
            h.Mix(p != nullptr ? 1u : 0u);
            if (p != nullptr) {
                h.Float(p->m_x);
                h.Float(p->m_y);
                h.Float(p->m_angle);
            }
        }
    }
    return h.h;
}

void MapDevice(MonoBitmapDevice& dc, const PreviewMapping& m) {
    dc.SetWindowExt({m.w, -m.h});
    dc.SetWindowOrg({m.minX, m.maxY});
    dc.SetViewportExt({m.vw, m.vh});
    dc.SetViewportOrg({0, 0});
}

// The interpreter's values that drawing changes as it goes: a preview picture puts them back.
struct Saved {
    explicit Saved(const InterpreterState& st)
        : width(st.CurrentTrackWidth), half(st.HalfTrackWidth), second(st.SecondTrackWidth),
          ref(st.SymbolRefPoint), route(st.RouteCounter), phase(st.sleeperPhase), budget(st.paintBudget),
          pens(st.pens), curve(st.curve) {}
    void Restore(InterpreterState& st) const {
        st.CurrentTrackWidth = width;
        st.HalfTrackWidth = half;
        st.SecondTrackWidth = second;
        st.SymbolRefPoint = ref;
        st.RouteCounter = route;
        st.sleeperPhase = phase;
        st.paintBudget = budget;
        st.pens = pens;
        st.curve = curve;
    }
    float width, half, second;
    RefPoint ref;
    int route;
    float phase;
    long budget;
    SharedPens pens;
    SmoothCurveState curve;
};

// Every preview picture starts from the same state of what the drawing steps hand on (the
// reference point, the sleeper phase, ...), so that it is the same whatever was drawn before.
void StartPreviewState(InterpreterState& st) {
    st.SymbolRefPoint = RefPoint{};
    st.sleeperPhase = -1.0f;
    st.SecondTrackWidth = 0.0f;
    st.RouteCounter = 0;
    st.pens.trackPen = SharedPens{}.trackPen;
}

// Draws the plan as its preview: item numbers and heights are left out of it, and the
// interpreter is left as it was.
void PaintPicture(CTrackDoc& doc, const ViewSettings& settings, MonoBitmapDevice& dc, ElementDrawHook* hook,
                  const std::vector<CGleis*>* only = nullptr) {
    struct Restore {
        CTrackDoc& doc;
        int itemMode;
        bool heights;
        ~Restore() {
            doc.m_nItemNumberMode = itemMode;
            doc.m_b3dHeights = heights;
        }
    } restore{doc, doc.m_nItemNumberMode, doc.m_b3dHeights};
    InterpreterState& st = TheTrackApp().m_interpreterState;
    struct RestoreState {
        InterpreterState& st;
        Saved saved;
        ~RestoreState() { saved.Restore(st); }
    } restoreState{st, Saved(st)};
    StartPreviewState(st);
    doc.m_nItemNumberMode = 0;
    doc.m_b3dHeights = false;
    CPlanPainter painter(&doc);
    painter.SetSettings(&settings);
    painter.SetElementHook(hook);
    painter.SetOnlyElements(only);
    painter.PaintPreview(dc);
}

void MarkBox(std::vector<uint8_t>& mask, const PixelBox& b) {
    if (b.Empty())
        return;
    for (int y = b.top; y <= b.bottom; ++y)
        std::memset(mask.data() + static_cast<size_t>(y) * kSide + b.left, 1,
                    static_cast<size_t>(b.right - b.left + 1));
}

} // namespace

PreviewMapping PreviewMappingOf(const CTrackDoc& doc, int side) {
    // Extents of elements placed out at the ends of the int range are held to a range whose
    // width still fits an int.
    auto held = [](int v) { return std::clamp(v, -kPreviewReach, kPreviewReach); };
    PreviewMapping m;
    const std::array<int, 4>& extents = doc.PlanExtents();
    m.minX = held(extents[0]) - 10;
    const int maxX = held(extents[1]) + 10;
    const int minY = held(extents[2]) - 10;
    m.maxY = held(extents[3]) + 10;
    m.w = maxX - m.minX;
    m.h = m.maxY - minY;
    m.vw = side;
    m.vh = side;
    if (m.w > m.h)
        m.vh = std::max(1, static_cast<int>(static_cast<double>(m.h) / m.w * side));
    else
        m.vw = std::max(1, static_cast<int>(static_cast<double>(m.w) / m.h * side));
    return m;
}

void CountPreviewLayers(CTrackDoc& doc) {
    std::array<int, CTrackDoc::kLayers> counts{};
    for (const auto& e : doc.Elements())
        if (e->m_nLayer >= 0 && e->m_nLayer < CTrackDoc::kLayers)
            ++counts[static_cast<size_t>(e->m_nLayer)];
    doc.Layers().SetColumn(&PlanLayer::count, counts);
}

void DrawPreviewPicture(CTrackDoc& doc, const ViewSettings& settings, const PreviewMapping& mapping,
                        MonoBitmapDevice& dc) {
    MapDevice(dc, mapping);
    if (mapping.Drawn())
        PaintPicture(doc, settings, dc, nullptr);
}

struct PreviewMemory::Impl {
    struct StepRecord {
        uint32_t element; // list position in its picture
        Step step;
        Carried entry;
        Carried exit;
    };
    static constexpr std::array<int32_t, 3> kNoSteps{-1, -1, -1};

    // The last picture and what it was drawn from.
    bool valid = false;
    PreviewMapping mapping;
    ViewSettings settings;
    uint64_t planKey = 0;
    uint64_t appKey = 0;
    uint64_t interpreterRest = 0; // before the first step
    uint64_t stepRest = 0;        // at every step
    Carried start;
    std::vector<uint8_t> bits;
    std::vector<CGleis*> elements;
    std::vector<uint64_t> signatures;
    std::vector<PixelBox> boxes;
    std::vector<std::array<int32_t, 3>> stepOf;
    std::vector<StepRecord> steps;
    std::vector<platform::Pen> pens; // the track pens steps handed on, by number
    int lastRedrawn = -1;

    // The plan as prepared: elements in list order, their signatures and places in the last
    // picture (-1 none).
    std::vector<CGleis*> cur;
    std::vector<uint64_t> curSig;
    std::vector<int32_t> oldIndex;

    // Working state of one picture, kept for its capacity.
    std::vector<uint8_t> changed;
    std::vector<uint8_t> redraw;
    std::vector<uint8_t> seen; // per element the steps met in the pass
    std::vector<uint8_t> oldMatched;
    std::vector<PixelBox> newBoxes;
    std::vector<std::array<int32_t, 3>> newStepOf;
    std::vector<StepRecord> newSteps;
    std::vector<uint32_t> order;     // list positions in drawing order
    std::vector<uint32_t> drawOrder; // the same of the last picture
    std::vector<CGleis*> subset;
    std::unordered_map<int32_t, Carried> newExits; // of steps drawn again, by their place
    std::unordered_map<uint32_t, PixelBox> subsetBoxes;
    std::vector<uint8_t> mask;
    std::vector<uint32_t> area; // summed mask, (kSide + 1)^2
    std::unordered_map<const CGleis*, int32_t> lookup;

    uint32_t PenNumber(const platform::Pen& pen, bool& ok) {
        for (size_t i = 0; i < pens.size(); ++i)
            if (pens[i] == pen)
                return static_cast<uint32_t>(i);
        if (pens.size() >= kMaxPens) {
            ok = false;
            return 0;
        }
        pens.push_back(pen);
        return static_cast<uint32_t>(pens.size() - 1);
    }

    Carried Live(const InterpreterState& st, const platform::Device& dc, bool& ok) {
        Carried c;
        c.refX = std::bit_cast<uint32_t>(st.SymbolRefPoint.x);
        c.refY = std::bit_cast<uint32_t>(st.SymbolRefPoint.y);
        c.refAngle = std::bit_cast<uint32_t>(st.SymbolRefPoint.angle);
        c.sleeperPhase = std::bit_cast<uint32_t>(st.sleeperPhase);
        c.secondWidth = std::bit_cast<uint32_t>(st.SecondTrackWidth);
        c.route = st.RouteCounter;
        c.curX = dc.GetCurrentPosition().x;
        c.curY = dc.GetCurrentPosition().y;
        c.pen = PenNumber(st.pens.trackPen, ok);
        return c;
    }

    void Apply(const Carried& c, InterpreterState& st, platform::Device* dc) const {
        st.SymbolRefPoint.x = std::bit_cast<float>(c.refX);
        st.SymbolRefPoint.y = std::bit_cast<float>(c.refY);
        st.SymbolRefPoint.angle = std::bit_cast<float>(c.refAngle);
        st.sleeperPhase = std::bit_cast<float>(c.sleeperPhase);
        st.SecondTrackWidth = std::bit_cast<float>(c.secondWidth);
        st.RouteCounter = c.route;
        if (c.pen < pens.size())
            st.pens.trackPen = pens[c.pen];
        if (dc != nullptr)
            dc->MoveTo(c.curX, c.curY);
    }

    // The state the first step of a preview picture starts from.
    Carried StartOf(InterpreterState& st, const platform::Device& dc, bool& ok) {
        const Saved saved(st);
        StartPreviewState(st);
        const Carried c = Live(st, dc, ok);
        saved.Restore(st);
        return c;
    }

    // The summed mask, so that a box is tested against it at once.
    void SumMask() {
        area.assign(kAreaRow * kAreaRow, 0);
        for (size_t y = 0; y < static_cast<size_t>(kSide); ++y) {
            uint32_t run = 0;
            for (size_t x = 0; x < static_cast<size_t>(kSide); ++x) {
                run += mask[y * kSide + x];
                area[(y + 1) * kAreaRow + x + 1] = area[y * kAreaRow + x + 1] + run;
            }
        }
    }
    // Whether the box holds a masked pixel.
    bool Reaches(const PixelBox& b) const {
        if (b.Empty())
            return false;
        const size_t l = static_cast<size_t>(b.left), t = static_cast<size_t>(b.top);
        const size_t r = static_cast<size_t>(b.right) + 1, bo = static_cast<size_t>(b.bottom) + 1;
        return area[bo * kAreaRow + r] + area[t * kAreaRow + l] !=
               area[bo * kAreaRow + l] + area[t * kAreaRow + r];
    }
    // The device for drawing again: the last picture with the masked pixels white, writes masked.
    void StartRedraw(MonoBitmapDevice& dc) const {
        std::vector<uint8_t> cleared = bits;
        for (size_t p = 0; p < kPixels; ++p)
            if (mask[p])
                cleared[p / 8] = static_cast<uint8_t>(cleared[p / 8] & ~(0x80u >> (p % 8)));
        dc.SetBits(cleared);
        MapDevice(dc, mapping);
        dc.SetWriteMask(mask.data());
    }

    bool DrawWhole(CTrackDoc& doc, const ViewSettings& s, const PreviewMapping& m);
    bool Update(CTrackDoc& doc, const ViewSettings& s);
    bool FindOrder(const CTrackDoc& doc);
    void ComputeOrder(const CTrackDoc& doc);
    bool UpdateInPlace(CTrackDoc& doc, const ViewSettings& s, const Carried& begin);
    Carried ExitOf(int32_t si) const {
        if (si < 0)
            return start;
        const auto it = newExits.find(si);
        return it != newExits.end() ? it->second : steps[static_cast<size_t>(si)].exit;
    }
    void Commit(const PreviewMapping& m, const ViewSettings& s);
};

namespace {

// Follows the steps of one drawing of the picture. Recording draws every step and notes what it
// reached and handed on. Measuring draws the steps of changed elements without pixels and takes
// the others as they were, marking elements changed whose steps begin from another state.
// Redrawing draws the elements to be drawn again (the device masks what they write) and takes
// the others as they were.
class StepHook : public ElementDrawHook {
public:
    enum class Mode { Record, Measure, Redraw };

private:
    PreviewMemory::Impl& m;
    Mode mode;
    MonoBitmapDevice& dc;
    InterpreterState& st;
    Carried entry;

public:
    StepHook(PreviewMemory::Impl& m, Mode mode, MonoBitmapDevice& dc, InterpreterState& st, Carried start)
        : m(m), mode(mode), dc(dc), st(st), live(start) {}

    bool ok = true;
    bool haveRest = false;
    uint64_t rest = 0;
    size_t itemPosition = 0;
    Carried live;
    bool applied = true;

    bool Begin(CGleis& e, Step step) override {
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        if (!Known(e)) {
            ok = false;
            return mode == Mode::Record; // a whole drawing goes on; its memory is not kept
        }
        m.seen[i] = static_cast<uint8_t>(m.seen[i] | (1u << StepIndex(step)));
        if (mode != Mode::Record && step == Step::Item) {
            if (itemPosition >= m.order.size() || m.order[itemPosition] != i)
                ok = false;
            ++itemPosition;
        }
        if (mode == Mode::Record) {
            entry = m.Live(st, dc, ok);
            dc.StartBox();
            return true;
        }
        const bool draw = mode == Mode::Measure ? m.changed[i] != 0 : m.redraw[i] != 0;
        if (!draw) {
            const int32_t oi = m.oldIndex[i];
            const int32_t si =
                oi >= 0 ? m.stepOf[static_cast<size_t>(oi)][static_cast<size_t>(StepIndex(step))] : -1;
            if (si >= 0 && m.steps[static_cast<size_t>(si)].entry == live) {
                const PreviewMemory::Impl::StepRecord& old = m.steps[static_cast<size_t>(si)];
                live = old.exit;
                applied = false;
                if (mode == Mode::Redraw)
                    Note(i, step, old.entry, old.exit);
                return false;
            }
            if (mode == Mode::Redraw) {
                ok = false; // the measuring pass found it the same
                return false;
            }
            m.changed[i] = 1; // drawn from another state: drawn again like a changed element
        }
        if (!applied)
            m.Apply(live, st, &dc);
        applied = true;
        entry = live;
        dc.StartBox();
        return true;
    }

    void End(CGleis& e, Step step) override {
        if (!Known(e))
            return;
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        const Carried exit = m.Live(st, dc, ok);
        const uint64_t r = InterpreterRest(st) ^ DeviceRest(dc);
        if (!haveRest) {
            rest = r;
            haveRest = true;
        } else if (r != rest) {
            ok = false;
        }
        live = exit;
        applied = true;
        m.newBoxes[i].Add(dc.Box());
        if (mode == Mode::Measure)
            return;
        if (mode == Mode::Redraw && !m.changed[i]) {
            // Drawn again from the state it was drawn from: it must hand on what it did.
            const int32_t si =
                m.stepOf[static_cast<size_t>(m.oldIndex[i])][static_cast<size_t>(StepIndex(step))];
            if (si < 0 || !(m.steps[static_cast<size_t>(si)].exit == exit))
                ok = false;
        }
        Note(i, step, entry, exit);
    }

    bool IsolationFollows(const CGleis& e) override {
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        if (!Known(e) || m.oldIndex[i] < 0)
            return false;
        return m.stepOf[static_cast<size_t>(m.oldIndex[i])]
                       [static_cast<size_t>(StepIndex(Step::Isolation))] >= 0;
    }

private:
    // Elements are found by their number, which storing the plan gave them.
    bool Known(const CGleis& e) const {
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        return e.m_nNumber != 0 && i < m.cur.size() && m.cur[i] == &e;
    }

    void Note(size_t i, Step step, const Carried& from, const Carried& to) {
        m.newStepOf[i][static_cast<size_t>(StepIndex(step))] = static_cast<int32_t>(m.newSteps.size());
        m.newSteps.push_back({static_cast<uint32_t>(i), step, from, to});
    }
};

} // namespace

namespace {

// The steps of a plan whose elements, order and steps stay as they were: only the elements in
// the subset are drawn, each step from the state the step before it handed on. Measuring notes
// what changed elements hand on and reach; redrawing checks that every step hands on what it did.
class SubsetHook : public ElementDrawHook {
public:
    SubsetHook(PreviewMemory::Impl& m, bool measuring, MonoBitmapDevice& dc, InterpreterState& st)
        : m(m), measuring(measuring), dc(dc), st(st) {}
    bool ok = true;

    bool Begin(CGleis& e, Step step) override {
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        if (e.m_nNumber == 0 || i >= m.cur.size() || m.cur[i] != &e) {
            ok = false;
            return false;
        }
        m.seen[i] = static_cast<uint8_t>(m.seen[i] | (1u << StepIndex(step)));
        const int32_t si = m.stepOf[i][static_cast<size_t>(StepIndex(step))];
        if (si < 0) {
            ok = false; // a step it did not have
            return false;
        }
        m.Apply(m.ExitOf(si - 1), st, &dc);
        dc.StartBox();
        return true;
    }

    void End(CGleis& e, Step step) override {
        const size_t i = static_cast<size_t>(e.m_nNumber) - 1;
        if (e.m_nNumber == 0 || i >= m.cur.size() || m.cur[i] != &e)
            return;
        const int32_t si = m.stepOf[i][static_cast<size_t>(StepIndex(step))];
        bool penOk = true;
        const Carried exit = m.Live(st, dc, penOk);
        if (!penOk || (InterpreterRest(st) ^ DeviceRest(dc)) != m.stepRest)
            ok = false;
        m.subsetBoxes[static_cast<uint32_t>(i)].Add(dc.Box());
        if (measuring)
            m.newExits[si] = exit;
        else if (!(m.ExitOf(si) == exit))
            ok = false;
    }

    bool IsolationFollows(const CGleis&) override { return false; }

private:
    PreviewMemory::Impl& m;
    bool measuring;
    MonoBitmapDevice& dc;
    InterpreterState& st;
};

} // namespace

bool PreviewMemory::Impl::UpdateInPlace(CTrackDoc& doc, const ViewSettings& s, const Carried& begin) {
    InterpreterState& st = TheTrackApp().m_interpreterState;
    const size_t n = cur.size();
    auto stepMask = [this](size_t i) {
        return static_cast<uint8_t>((stepOf[i][0] >= 0 ? 1 : 0) | (stepOf[i][1] >= 0 ? 2 : 0) |
                                    (stepOf[i][2] >= 0 ? 4 : 0));
    };
    auto collect = [this, n](const std::vector<uint8_t>& chosen) {
        subset.clear();
        for (size_t i = 0; i < n; ++i)
            if (chosen[i])
                subset.push_back(cur[i]);
    };
    // Measuring the changed elements; an element after one that hands on another state than
    // before is drawn again too, until the states meet again.
    size_t changes = 0;
    for (int round = 0;; ++round) {
        if (round == 4)
            return false;
        collect(changed);
        changes = subset.size();
        if (changes * 8 > n)
            return false;
        newExits.clear();
        subsetBoxes.clear();
        seen.assign(n, 0);
        MonoBitmapDevice dc(kSide);
        MapDevice(dc, mapping);
        dc.SetMeasureOnly(true);
        SubsetHook hook(*this, true, dc, st);
        PaintPicture(doc, s, dc, &hook, &subset);
        if (!hook.ok)
            return false;
        bool grew = false;
        for (CGleis* e : subset) {
            const size_t i = static_cast<size_t>(e->m_nNumber) - 1;
            if (seen[i] != stepMask(i))
                return false; // drawn in other steps than before
            for (int32_t si : stepOf[i]) {
                if (si < 0 || ExitOf(si) == steps[static_cast<size_t>(si)].exit ||
                    static_cast<size_t>(si) + 1 >= steps.size())
                    continue;
                const uint32_t next = steps[static_cast<size_t>(si) + 1].element;
                if (!changed[next]) {
                    changed[next] = 1;
                    grew = true;
                }
            }
        }
        if (!grew)
            break;
    }

    mask.assign(kPixels, 0);
    for (CGleis* e : subset) {
        const size_t i = static_cast<size_t>(e->m_nNumber) - 1;
        MarkBox(mask, boxes[i]);
        MarkBox(mask, subsetBoxes[static_cast<uint32_t>(i)]);
    }
    SumMask();
    redraw.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        redraw[i] = changed[i] || Reaches(boxes[i]) ? 1 : 0;
    std::unordered_map<uint32_t, PixelBox> measured;
    measured.swap(subsetBoxes);
    collect(redraw);
    const int redrawn = static_cast<int>(subset.size());

    // Drawing again under the mask, from the old picture with the mask's pixels white.
    MonoBitmapDevice dc(kSide);
    StartRedraw(dc);
    seen.assign(n, 0);
    SubsetHook hook(*this, false, dc, st);
    PaintPicture(doc, s, dc, &hook, &subset);
    if (!hook.ok)
        return false;
    for (CGleis* e : subset) {
        const size_t i = static_cast<size_t>(e->m_nNumber) - 1;
        if (seen[i] != stepMask(i))
            return false;
    }

    // The new picture and what it was drawn from, in place.
    for (size_t i = 0; i < n; ++i) {
        if (!changed[i])
            continue;
        boxes[i] = measured[static_cast<uint32_t>(i)];
        for (int32_t si : stepOf[i]) {
            if (si < 0)
                continue;
            steps[static_cast<size_t>(si)].entry = ExitOf(si - 1);
            steps[static_cast<size_t>(si)].exit = ExitOf(si);
        }
    }
    newExits.clear();
    bits = dc.Bits();
    start = begin;
    lastRedrawn = redrawn;
    elements.swap(cur);
    signatures.swap(curSig);
    valid = true;
    return true;
}

void PreviewMemory::Impl::Commit(const PreviewMapping& m, const ViewSettings& s) {
    mapping = m;
    settings = s;
    elements.swap(cur);
    signatures.swap(curSig);
    boxes.swap(newBoxes);
    stepOf.swap(newStepOf);
    steps.swap(newSteps);
    drawOrder.swap(order);
    valid = true;
}

bool PreviewMemory::Impl::DrawWhole(CTrackDoc& doc, const ViewSettings& s, const PreviewMapping& m) {
    InterpreterState& st = TheTrackApp().m_interpreterState;
    const size_t n = cur.size();
    MonoBitmapDevice dc(kSide);
    MapDevice(dc, m);
    bool ok = true;
    start = StartOf(st, dc, ok);
    interpreterRest = InterpreterRest(st);
    seen.assign(n, 0);
    newBoxes.assign(n, PixelBox{});
    newStepOf.assign(n, kNoSteps);
    newSteps.clear();
    ComputeOrder(doc);
    StepHook hook(*this, StepHook::Mode::Record, dc, st, start);
    PaintPicture(doc, s, dc, &hook);
    bits = dc.Bits();
    stepRest = hook.rest;
    Commit(m, s);
    valid = ok && hook.ok;
    return valid;
}

// Drawing order of the prepared plan: layers in the painter's order, each in list order.
void PreviewMemory::Impl::ComputeOrder(const CTrackDoc& doc) {
    const std::array<int, CTrackDoc::kLayers> layers = CPlanPainter::LayerDrawOrder(doc);
    std::array<uint32_t, CTrackDoc::kLayers> place{};
    std::array<uint32_t, CTrackDoc::kLayers> count{};
    for (CGleis* e : cur)
        if (e->m_nLayer >= 0 && e->m_nLayer < CTrackDoc::kLayers)
            ++count[static_cast<size_t>(e->m_nLayer)];
    uint32_t at = 0;
    for (int l : layers) {
        place[static_cast<size_t>(l)] = at;
        at += count[static_cast<size_t>(l)];
    }
    order.resize(at);
    for (size_t i = 0; i < cur.size(); ++i) {
        const int l = cur[i]->m_nLayer;
        if (l >= 0 && l < CTrackDoc::kLayers)
            order[place[static_cast<size_t>(l)]++] = static_cast<uint32_t>(i);
    }
}

bool PreviewMemory::Impl::FindOrder(const CTrackDoc& doc) {
    ComputeOrder(doc);
    // Elements that keep their picture must keep their order among themselves: those off the
    // longest run that does are drawn again.
    auto key = [this](uint32_t i) -> int32_t {
        if (changed[i])
            return -1;
        return stepOf[static_cast<size_t>(oldIndex[i])][static_cast<size_t>(StepIndex(Step::Item))];
    };
    int32_t last = -1;
    bool increasing = true;
    for (uint32_t i : order) {
        const int32_t k = key(i);
        if (k < 0) {
            changed[i] = 1;
            continue;
        }
        if (k < last) {
            increasing = false;
            break;
        }
        last = k;
    }
    if (increasing)
        return true;
    // Longest increasing run of old places (patience sorting), the rest marked changed.
    std::vector<int32_t> tails; // positions in order
    std::vector<int32_t> previous(order.size(), -1);
    for (size_t p = 0; p < order.size(); ++p) {
        const int32_t k = key(order[p]);
        if (k < 0)
            continue;
        auto it = std::lower_bound(tails.begin(), tails.end(), k, [&](int32_t q, int32_t v) {
            return key(order[static_cast<size_t>(q)]) < v;
        });
        if (it != tails.begin())
            previous[p] = *std::prev(it);
        if (it == tails.end())
            tails.push_back(static_cast<int32_t>(p));
        else
            *it = static_cast<int32_t>(p);
    }
    std::vector<uint8_t> kept(order.size(), 0);
    for (int32_t p = tails.empty() ? -1 : tails.back(); p >= 0; p = previous[static_cast<size_t>(p)])
        kept[static_cast<size_t>(p)] = 1;
    for (size_t p = 0; p < order.size(); ++p)
        if (!kept[p])
            changed[order[p]] = 1;
    return true;
}

bool PreviewMemory::Impl::Update(CTrackDoc& doc, const ViewSettings& s) {
    InterpreterState& st = TheTrackApp().m_interpreterState;
    const size_t n = cur.size();
    changed.assign(n, 0);
    oldMatched.assign(elements.size(), 0);
    size_t changes = 0;
    for (size_t i = 0; i < n; ++i) {
        const int32_t oi = oldIndex[i];
        if (oi < 0 || signatures[static_cast<size_t>(oi)] != curSig[i])
            changed[i] = 1;
        if (oi >= 0)
            oldMatched[static_cast<size_t>(oi)] = 1;
    }
    size_t removed = 0;
    for (uint8_t matched : oldMatched)
        removed += matched ? 0 : 1;
    if (!FindOrder(doc))
        return false;
    for (uint8_t c : changed)
        changes += c;
    bool ok = true;
    MonoBitmapDevice probe(kSide);
    const Carried begin = StartOf(st, probe, ok);
    if (!ok || InterpreterRest(st) != interpreterRest)
        return false;
    if (changes == 0 && removed == 0 && begin == start) {
        lastRedrawn = 0; // nothing to draw
        return true;
    }
    if ((changes + removed) * 8 > n)
        return false;
    if (removed == 0 && n == elements.size() && order == drawOrder && begin == start) {
        bool same = true;
        for (size_t i = 0; i < n && same; ++i)
            same = oldIndex[i] == static_cast<int32_t>(i);
        if (same)
            return UpdateInPlace(doc, s, begin);
    }

    // Measuring: which elements draw anything else, and where they reach now.
    seen.assign(n, 0);
    newBoxes.assign(n, PixelBox{});
    newStepOf.assign(n, kNoSteps);
    newSteps.clear();
    {
        MonoBitmapDevice dc(kSide);
        MapDevice(dc, mapping);
        dc.SetMeasureOnly(true);
        StepHook hook(*this, StepHook::Mode::Measure, dc, st, begin);
        PaintPicture(doc, s, dc, &hook);
        if (!hook.ok || (hook.haveRest && hook.rest != stepRest) || hook.itemPosition != order.size())
            return false;
    }
    changes = 0;
    mask.assign(kPixels, 0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t oi = oldIndex[i];
        const uint8_t before = oi >= 0
                                   ? static_cast<uint8_t>((stepOf[static_cast<size_t>(oi)][0] >= 0 ? 1 : 0) |
                                                          (stepOf[static_cast<size_t>(oi)][1] >= 0 ? 2 : 0) |
                                                          (stepOf[static_cast<size_t>(oi)][2] >= 0 ? 4 : 0))
                                   : 0;
        if (!changed[i]) {
            if (seen[i] != before)
                return false; // drawn in other steps than before
            continue;
        }
        ++changes;
        MarkBox(mask, newBoxes[i]);
        if (oi >= 0)
            MarkBox(mask, boxes[static_cast<size_t>(oi)]);
    }
    for (size_t oi = 0; oi < elements.size(); ++oi)
        if (!oldMatched[oi])
            MarkBox(mask, boxes[oi]);
    if ((changes + removed) * 8 > n)
        return false;

    // Every element that reaches a cleared pixel is drawn again there.
    SumMask();
    redraw.assign(n, 0);
    int redrawn = 0;
    for (size_t i = 0; i < n; ++i) {
        redraw[i] = changed[i] || Reaches(boxes[static_cast<size_t>(oldIndex[i])]) ? 1 : 0;
        redrawn += redraw[i];
    }

    // Drawing again under the mask, from the old picture with the mask's pixels white.
    seen.assign(n, 0);
    newBoxes.assign(n, PixelBox{});
    newStepOf.assign(n, kNoSteps);
    newSteps.clear();
    MonoBitmapDevice dc(kSide);
    StartRedraw(dc);
    StepHook hook(*this, StepHook::Mode::Redraw, dc, st, begin);
    PaintPicture(doc, s, dc, &hook);
    if (!hook.ok || (hook.haveRest && hook.rest != stepRest) || hook.itemPosition != order.size())
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!redraw[i])
            newBoxes[i] = boxes[static_cast<size_t>(oldIndex[i])];
    bits = dc.Bits();
    start = begin;
    lastRedrawn = redrawn;
    Commit(mapping, s);
    return true;
}

PreviewMemory::PreviewMemory() : m(std::make_unique<Impl>()) {}
PreviewMemory::~PreviewMemory() = default;

void PreviewMemory::Forget() {
    m->valid = false;
}

int PreviewMemory::LastRedrawn() const {
    return m->lastRedrawn;
}

void PreviewMemory::Prepare(const CTrackDoc& doc) {
    Impl& d = *m;
    d.cur.clear();
    d.curSig.clear();
    d.oldIndex.clear();
    const size_t n = doc.Elements().size();
    d.cur.reserve(n);
    d.curSig.reserve(n);
    d.oldIndex.reserve(n);
    bool lookupBuilt = false;
    for (const auto& e : doc.Elements()) {
        CGleis* p = e.get();
        d.cur.push_back(p);
        d.curSig.push_back(ElementSignature(doc, *p));
        int32_t oi = -1;
        if (d.valid) {
            // The number of the last store is where it most likely stood.
            const size_t hint = static_cast<size_t>(p->m_nNumber) - 1;
            if (p->m_nNumber != 0 && hint < d.elements.size() && d.elements[hint] == p) {
                oi = static_cast<int32_t>(hint);
            } else {
                if (!lookupBuilt) {
                    d.lookup.clear();
                    d.lookup.reserve(d.elements.size());
                    for (size_t i = 0; i < d.elements.size(); ++i)
                        d.lookup.emplace(d.elements[i], static_cast<int32_t>(i));
                    lookupBuilt = true;
                }
                const auto it = d.lookup.find(p);
                oi = it != d.lookup.end() ? it->second : -1;
            }
        }
        d.oldIndex.push_back(oi);
    }
}

const std::vector<uint8_t>& PreviewMemory::Draw(CTrackDoc& doc, const ViewSettings& settings,
                                                const PreviewMapping& mapping, uint64_t planKey) {
    Impl& d = *m;
    d.lastRedrawn = -1;
    const uint64_t appKey = ApplicationKey();
    if (!mapping.Drawn()) {
        d.bits.assign(kPixels / 8, 0);
        d.valid = false;
        return d.bits;
    }
    const bool same = d.valid && mapping == d.mapping && settings == d.settings && planKey == d.planKey &&
                      appKey == d.appKey;
    if (same && d.Update(doc, settings))
        return d.bits;
    d.lastRedrawn = -1;
    d.DrawWhole(doc, settings, mapping);
    d.planKey = planKey;
    d.appKey = appKey;
    return d.bits;
}
