#include "track/library/preview_interpreter.h"

#include "platform/base/c_number.h"
#include "platform/gdi/device.h"
#include "platform/gdi/null_device.h"
#include "track/library/drawing_primitives.h"
#include "track/library/geometry.h"
#include "track/library/interpreter_state.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using platform::Device;
using platform::Point;

namespace {

constexpr int kMaxVertices = 81;
// A description that loops ('>' in part 0, repeats) stops here instead of hanging a list.
constexpr long kStepBudget = 200000;
constexpr int kMaxRestarts = 8;
constexpr long kPaintBudget = 500000;

std::string DecodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\xA1')
            out += ',';
        else if (c == '\xAC')
            out += "\r\n";
        else
            out += c;
    }
    return out;
}

class Preview {
public:
    Preview(Device* dc, std::string_view text, float scale, InterpreterState& state, const LibParams& params)
        : m_dc(dc), m_text(text), m_scale(scale), m_state(state), m_params(params) {}

    void Run(float x, float y, float direction, int variant);
    platform::Rect Result() const;

private:
    Point Dev(float px, float py) const { return Point{RoundInt(m_scale * px), RoundInt(m_scale * py)}; }
    bool Drawing() const { return m_dc && m_visible; }
    void Bound(float px, float py) {
        m_minX = std::min(m_minX, px);
        m_minY = std::min(m_minY, py);
        m_maxX = std::max(m_maxX, px);
        m_maxY = std::max(m_maxY, py);
        m_any = true;
    }
    void Line(float x1, float y1, float x2, float y2) {
        Point a = Dev(x1, y1), b = Dev(x2, y2);
        m_dc->MoveTo(a.x, a.y);
        m_dc->LineTo(b.x, b.y);
    }
    void Arc(ShapeCursor& cur);
    void Text(ShapeCursor& cur);

    Device* m_dc;
    std::string_view m_text;
    float m_scale;
    InterpreterState& m_state;
    const LibParams& m_params;

    float m_x = 0, m_y = 0, m_dir = 0;
    float m_ox = 0, m_oy = 0, m_odir = 0;
    float m_sx = 0, m_sy = 0, m_sdir = 0;
    bool m_visible = true;
    std::vector<Point> m_vertices;
    RepeatState m_repeat;
    float m_minX = 2147483648.0f, m_minY = 2147483648.0f;
    float m_maxX = -2147483648.0f, m_maxY = -2147483648.0f;
    bool m_any = false;
};

void Preview::Arc(ShapeCursor& cur) {
    const ArcArgs a = ReadArcArgs(cur, m_params);
    const float s = a.sweep, r = a.radius;
    if (r == 0 || s == 0) {
        m_dir = NormWinkel(m_dir + s);
        return;
    }
    float side = s >= 0 ? kHalfPi : -kHalfPi;
    float cx = m_x, cy = m_y;
    PolarStep(&cx, &cy, m_dir + side, r);
    float ex = cx, ey = cy;
    PolarStep(&ex, &ey, m_dir - side + s, r);
    if (Drawing()) {
        if (RoundInt(m_scale * std::fabs(r)) > 1999) {
            DrawEnv env{&m_state, nullptr, {}, 1.0f, 1.0f};
            PaintTrackArc(env, m_dc, r, s, m_x, m_y, m_dir, ex, ey, m_scale, 0, nullptr);
        } else {
            float ar = std::fabs(r);
            platform::Rect box{RoundInt(m_scale * (cx - ar)), RoundInt(m_scale * (cy - ar)),
                               RoundInt(m_scale * (cx + ar)), RoundInt(m_scale * (cy + ar))};
            Point ps = Dev(m_x, m_y), pe = Dev(ex, ey);
            if (s >= 0)
                m_dc->Arc(box, ps, pe);
            else
                m_dc->Arc(box, pe, ps);
        }
    }
    m_x = ex;
    m_y = ey;
    m_dir = NormWinkel(m_dir + s);
}

void Preview::Text(ShapeCursor& cur) {
    const TextArgs t = ReadTextArgs(cur);
    if (!t.hasFont || !m_visible)
        return;
    // Only texts whose face starts with '#' are drawn here.
    const FontField f = ParseFontField(t.font);
    if (f.fields < 4 || f.rawFace.empty() || f.rawFace[0] != '#')
        return;
    const float size = f.size;
    const int weight = f.weight, italic = f.italic, justification = f.justification;
    std::string_view faceName =
        f.justified ? std::string_view(f.face) : std::string_view(f.rawFace).substr(1);
    std::string shown = DecodeText(t.text);
    platform::Rect box;
    if (m_dc) {
        box = DrawRotatedText(*m_dc, shown, m_x, m_y, m_dir, m_scale, size, weight, italic != 0,
                              justification, faceName);
    } else {
        // Measured only: a device mapped in tenths of a millimetre, y upwards.
        platform::NullDevice measure;
        measure.SetWindowExt(platform::Size{1, 1});
        measure.SetViewportExt(platform::Size{1, -1});
        box = DrawRotatedText(measure, shown, m_x, m_y, m_dir, m_scale, size, weight, italic != 0,
                              justification, faceName);
    }
    Bound(static_cast<float>(std::min(box.left, box.right)),
          static_cast<float>(std::min(box.top, box.bottom)));
    Bound(static_cast<float>(std::max(box.left, box.right)),
          static_cast<float>(std::max(box.top, box.bottom)));
}

void Preview::Run(float x, float y, float direction, int variant) {
    m_x = m_ox = m_sx = x;
    m_y = m_oy = m_sy = y;
    m_dir = m_odir = m_sdir = direction;
    if (variant > 249)
        variant = 0;
    ShapeCursor cur{m_text, 0};
    if (variant >= 1) {
        for (int i = 0; i < variant; ++i) {
            size_t hash = m_text.find('#', cur.pos);
            if (hash == std::string_view::npos)
                return;
            cur.pos = hash + 1;
        }
        m_visible = false;
    }
    long steps = 0;
    int restarts = 0;
    while (!cur.AtEnd() && ++steps <= kStepBudget) {
        char c = cur.Peek();
        if (c == '#' || c == '\n' || c == '\0' || c == '*')
            break;
        ++cur.pos;
        switch (c) {
        case '>':
            if (++restarts > kMaxRestarts)
                return;
            m_dir = NormWinkel(m_dir + kPi);
            m_ox = m_x;
            m_oy = m_y;
            m_odir = m_dir;
            m_visible = true;
            cur.pos = 0;
            break;
        case 'B':
            if (HasWidthCode(cur)) {
                float n = ReadNumberArg(cur, m_params);
                long ni = static_cast<long>(std::clamp(n, -2.0e9f, 2.0e9f));
                m_state.CurrentTrackWidth = static_cast<float>(ni % 1000);
                m_state.HalfTrackWidth = m_state.CurrentTrackWidth / 2;
            }
            break;
        case 'C': {
            const PlaceArgs a = ReadPlaceArgs(cur, m_params);
            m_x = m_ox;
            m_y = m_oy;
            m_dir = NormWinkel(m_odir + a.turn1);
            PolarStep(&m_x, &m_y, m_dir, a.distance);
            m_dir = NormWinkel(m_dir + a.turn2);
            m_vertices.clear();
            break;
        }
        case 'D':
        case 'T': {
            const StrokeArgs a = ReadStrokeArgs(cur, m_params);
            float nd = NormWinkel(m_dir + a.turn);
            float x2 = m_x, y2 = m_y;
            PolarStep(&x2, &y2, nd, a.length);
            if (Drawing())
                Line(m_x, m_y, x2, y2);
            if (c == 'D') {
                Bound(x2, y2); // the stroke's tip counts even where nothing is drawn
            } else {
                m_dir = nd;
                m_x = x2;
                m_y = y2;
            }
            break;
        }
        case 'G': {
            const PictureArgs a = ReadPictureArgs(cur, m_params);
            if (m_visible)
                Bound(m_x, m_y);
            m_x += a.width;
            m_y -= a.height;
            break;
        }
        case 'H':
            m_dir = 0;
            break;
        case 'I': {
            const FillArgs a = ReadFillArgs(cur, false);
            if (static_cast<int>(m_vertices.size()) < kMaxVertices)
                m_vertices.push_back(Dev(m_x, m_y));
            if (!a.hasValue)
                break;
            const int v = a.value;
            if (Drawing() && m_vertices.size() > 2) {
                FillPolygonSolid(*m_dc, static_cast<platform::ColorRef>(v) & 0xFFFFFF, m_vertices);
                std::vector<Point> closed = m_vertices;
                closed.push_back(m_vertices.front());
                m_dc->Polyline(closed);
            }
            m_vertices.clear();
            break;
        }
        case 'K':
            Arc(cur);
            break;
        case 'L':
        case 'M': {
            const float d =
                c == 'M' ? ReadMastArgs(cur, m_params, false).length : ReadNumberArg(cur, m_params);
            float x2 = m_x, y2 = m_y;
            PolarStep(&x2, &y2, m_dir, d);
            if (Drawing())
                Line(m_x, m_y, x2, y2);
            m_x = x2;
            m_y = y2;
            break;
        }
        case 'N':
            m_visible = !m_visible;
            break;
        case 'P':
            m_sx = m_x;
            m_sy = m_y;
            m_sdir = m_dir;
            break;
        case 'Z':
            m_x = m_sx;
            m_y = m_sy;
            m_dir = m_sdir;
            break;
        case 'R':
            m_repeat.Step(cur);
            break;
        case 'S':
            Text(cur);
            break;
        case 'X':
            ReadTerminalArgs(cur, m_params);
            break;
        default:
            break; // other letters and argument characters are passed over one by one
        }
        if (m_visible && std::strchr("TLKSGAX", c) && c != '\0')
            Bound(m_x, m_y);
    }
}

platform::Rect Preview::Result() const {
    if (!m_any) {
        int px = RoundInt(m_x), py = RoundInt(m_y);
        return platform::Rect{px, py, px, py};
    }
    return platform::Rect{RoundInt(m_minX), RoundInt(m_minY), RoundInt(m_maxX), RoundInt(m_maxY)};
}

} // namespace

platform::Rect DrawDescriptionBounds(platform::Rect* result, Device* dc, std::string_view description,
                                     float x, float y, float direction, float scale, int variant,
                                     InterpreterState& state, const LibParams& params) {
    const float width = state.CurrentTrackWidth;
    const float half = state.HalfTrackWidth;
    // Painting work is limited as for one element, so that a broken description (huge arcs
    // repeated) cannot stall a list of previews.
    const long budget = state.paintBudget;
    state.paintBudget = kPaintBudget;
    Preview preview(dc, description, scale, state, params);
    preview.Run(x, y, direction, variant);
    state.paintBudget = budget;
    state.CurrentTrackWidth = width;
    state.HalfTrackWidth = half;
    platform::Rect r = preview.Result();
    if (result)
        *result = r;
    return r;
}

platform::Rect DrawDescriptionBounds(platform::Rect* result, Device* dc, std::string_view description,
                                     float x, float y, float direction, float scale, int variant) {
    CTrackAppBase& app = TheTrackApp();
    return DrawDescriptionBounds(result, dc, description, x, y, direction, scale, variant,
                                 app.m_interpreterState, app.m_fLibParam);
}

platform::Point PreviewPlacement::Origin() const {
    return Point{RoundInt(scale * offsetX), RoundInt(scale * offsetY)};
}

PreviewPlacement FitDescriptionPreview(std::string_view description, const platform::Rect& image,
                                       const PreviewFit& fit) {
    PreviewPlacement placement;
    const float width = static_cast<float>(image.right - image.left);
    const float height = static_cast<float>(image.bottom - image.top);
    if (width <= 0 || height == 0)
        return placement;
    platform::Rect bounds;
    DrawDescriptionBounds(&bounds, nullptr, description, 0, 0, 0, 1.0f, 0);
    int mode = fit.sizeMode;
    if (mode == 2)
        mode = fit.endCount > 0 ? 1 : 0;
    float scale = 0;
    if (mode == 0) {
        // Bounds may span the whole int range: extents and sums are taken in 64 bits.
        scale =
            std::min(width / static_cast<float>(std::int64_t{bounds.right} - bounds.left + 1),
                     std::fabs(height / static_cast<float>(std::int64_t{bounds.bottom} - bounds.top + 1))) *
            0.9f;
        scale = std::min(scale, 20.0f);
    } else {
        scale = static_cast<float>(fit.cellWidth) * fit.firstNumber * 0.0011f * fit.symbolSize;
    }
    // A symbol without a size (or a broken one) is not drawn rather than divided by zero.
    if (!(scale > 0) || !std::isfinite(scale))
        return placement;
    placement.scale = scale;
    placement.offsetX = (static_cast<float>(std::int64_t{image.left} + image.right) / scale -
                         static_cast<float>(std::int64_t{bounds.left} + bounds.right)) *
                        0.5f;
    placement.offsetY = (static_cast<float>(std::int64_t{image.top} + image.bottom) / scale -
                         static_cast<float>(std::int64_t{bounds.top} + bounds.bottom)) *
                        0.5f;
    return placement;
}

PreviewPlacement DrawDescriptionPreview(Device& dc, std::string_view description, const platform::Rect& image,
                                        const PreviewFit& fit) {
    const PreviewPlacement placement = FitDescriptionPreview(description, image, fit);
    if (placement.scale > 0)
        DrawDescriptionBounds(nullptr, &dc, description, placement.offsetX, placement.offsetY, 0,
                              placement.scale, 0);
    return placement;
}
