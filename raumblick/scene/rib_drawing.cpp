/*
 * Draws the vertical cut through the ground along a rib to a canvas, a DXF writer or both, or just
 * measures it when given neither. DrawRibByIndex leads: for a thick rib it measures the top
 * height, draws two parallel cuts at the rib's faces and then the rib itself, each through
 * DrawRib. DrawRibGrid and RibAsDxf first call it without an output to learn the extent. Drawing
 * coordinates have ten units per plan unit, with x running from the rib's start and y upwards;
 * height zero lies ctx.depth units above the bottom edge.
 */
#include "raumblick/scene/rib_drawing.h"

#include "platform/base/c_number.h"
#include "raumblick/scene/height_control.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/rib_dxf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace raumblick {

namespace {

// Fill for road bodies when ownColour is off. The three channels are equal, so their byte order
// does not matter.
constexpr uint32_t kLightGrey = 0xC0C0C0;

// A straight line of the plan with heights, as the crossing test takes it.
Segment3D PlanLine(float x1, float y1, float x2, float y2, float z1, float z2) {
    Segment3D s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.z1 = z1, s.z2 = z2;
    return s;
}

// Cuts towards zero, so 3.9 gives 3 and -0.7 gives 0. The clamp comes first because converting a
// double outside the range of int is undefined behaviour.
int Trunc(double v) {
    return static_cast<int>(std::clamp(v, -2.0e9, 2.0e9));
}

// The rib in plan coordinates as a start point and a direction, the form SegmentCrossing takes.
// alongX names the longer axis; on a tie it is false and y is used.
struct RibLine {
    float x1, y1, dx, dy;
    bool alongX;

    explicit RibLine(const RibDef& r)
        : x1(static_cast<float>(r.x1)), y1(static_cast<float>(r.y1)), dx(static_cast<float>(r.x2 - r.x1)),
          dy(static_cast<float>(r.y2 - r.y1)), alongX(std::abs(r.x2 - r.x1) > std::abs(r.y2 - r.y1)) {}

    std::optional<Crossing> Cross(const Segment3D& s) const { return SegmentCrossing(x1, y1, dx, dy, s); }

    // Distance from the rib's start, negative for a point before it.
    int Distance(const Crossing& p) const {
        // hypot loses the sign, so it is taken from the longer axis, where the direction cannot be
        // zero unless the rib has no length. For a rib from 0/0 to 100/10, a point at -3/0 gives
        // -3 * 100 < 0 and so the distance -3.
        const float d = std::hypot(p.x - x1, p.y - y1);
        const bool before = alongX ? (p.x - x1) * dx < 0 : (p.y - y1) * dy < 0;
        return Trunc(before ? -d : d);
    }
};

// Sends the same stroke to whichever outputs are present; either pointer may be null, and neither
// is owned.
class Output {
public:
    Output(RibCanvas* canvas, RibDxfWriter* dxf) : m_canvas(canvas), m_dxf(dxf) {}

    void MoveTo(float x, float y) {
        if (m_canvas)
            m_canvas->MoveTo(x, y);
        if (m_dxf)
            m_dxf->MoveTo(x, y);
    }
    void LineTo(float x, float y, RibPen pen = RibPen::Solid) {
        if (m_canvas)
            m_canvas->LineTo(x, y, pen);
        // The DXF side knows just broken or continuous lines: Dotted and DashDot both become
        // broken, every other pen continuous.
        if (m_dxf)
            m_dxf->LineTo(x, y, pen == RibPen::Dotted || pen == RibPen::DashDot);
    }

    RibCanvas* m_canvas;
    RibDxfWriter* m_dxf;
};

} // namespace

RibDrawOptions RibOptionsFromSettings(const ViewerSettings& s) {
    RibDrawOptions o;
    o.grid = s.Used(&ViewerSettings::SpanteRaster) != 0;
    o.ownColour = s.Used(&ViewerSettings::GleisFarbe) != 0;
    o.dimensions = s.Used(&ViewerSettings::SpanteMass) != 0;
    // Kept as a number, not reduced to a bool like the switches above, because MarkLabels tells 0,
    // 1 and other values apart.
    o.labelLayout = s.Used(&ViewerSettings::SpanteMassUnten);
    o.scaleIndex = s.UsedScaleIndex();
    o.fontLarge = s.Used(&ViewerSettings::Schrift12);
    o.fontSmall = s.Used(&ViewerSettings::Schrift5);
    return o;
}

float RibContext::Ground(float x, float y) const {
    // A height function set in the context replaces the document's own heights for the profile and
    // for the test whether a road lies under the ground.
    return ground ? ground(x, y) : doc.GetHoehe(x, y);
}

std::string RibTitle(const CRaumblickDoc& doc, const RibDef& rib, int scale) {
    // Ribs are stored relative to the plan's minimum corner; adding it back gives plan
    // coordinates. With m_minX = -20, a stored x of 50 is shown as 30.
    const int x1 = rib.x1 + doc.m_minX, y1 = rib.y1 + doc.m_minY;
    const int x2 = rib.x2 + doc.m_minX, y2 = rib.y2 + doc.m_minY;
    if (!rib.name.empty())
        return platform::FormatC(kTextRibTitleNamed, rib.name, x1, y1, x2, y2, scale);
    return platform::FormatC(kTextRibTitle, x1, y1, x2, y2, scale);
}

std::string ShortRibTitle(const std::string& title) {
    const std::size_t open = title.rfind('(');
    // With the parenthesis at 0, open - 1 would wrap round to the largest size_t. Otherwise
    // "Position: 0/0 <-> 100/0 (M1:87)" loses the blank and all after it.
    if (open == std::string::npos || open == 0)
        return title;
    return title.substr(0, open - 1);
}

// Layouts 0 and 1 put both numbers in one label and leave the other empty; any other layout splits
// them. Distance 120 and height 35 give "120/35", or "120" and "35".
RibLabels MarkLabels(int layout, int distance, int height) {
    const std::string both = platform::FormatC("%i/%i", distance, height);
    if (layout == 0)
        return {"", both};
    if (layout == 1)
        return {both, ""};
    return {platform::FormatC("%i", distance), platform::FormatC("%i", height)};
}

// With parallel set, hmaxInOut is read, so that the cut gets the height of its rib, and just the
// road bodies are drawn; otherwise it receives the height found here. It may be null in both
// cases.
RibExtent DrawRib(const RibContext& ctx, RibCanvas* canvas, const RibDef& rib, bool draw, RibDxfWriter* dxf,
                  bool parallel, float* hmaxInOut) {
    const CRaumblickDoc& doc = ctx.doc;
    const RibDrawOptions& o = ctx.options;
    const int D = ctx.depth;
    if (!draw)
        canvas = nullptr;
    Output out(canvas, dxf);
    const RibLine line(rib);
    const double length = std::hypot(static_cast<double>(line.dx), static_cast<double>(line.dy));
    // The length is cut to whole plan units before scaling, so W is a multiple of ten and matches
    // the profile's last x, which is cut the same way.
    const int W = 10 * Trunc(length);

    if (canvas) {
        RibFonts fonts;
        fonts.nameHeight = RoundInt(doc.m_ribThickness) * 5;
        if (o.scaleIndex == 4)
            fonts.textUnits = 100;
        else if (o.output == RibOutput::Print)
            fonts.textPoints = o.scaleIndex > 1 ? o.fontSmall : o.fontLarge;
        else
            fonts.textPoints = 8;
        canvas->Begin(fonts);
    }

    // Profile: one sample per plan millimetre along the longer axis; an unknown height keeps the
    // one before it, so gaps do not pull the profile to a floor. A zero-length rib has none.
    float hmax = 0;
    const int adx = std::abs(rib.x2 - rib.x1), ady = std::abs(rib.y2 - rib.y1);
    const int L = std::max(adx, ady);
    if (L > 0) {
        const int sx = rib.x2 > rib.x1 ? 1 : -1, sy = rib.y2 > rib.y1 ? 1 : -1;
        // ex and ey collect the steps of each axis, and a point moves when its sum reaches L. The
        // longer axis moves on every sample; with adx = 4 and ady = 2 the points are 0/0, 1/0,
        // 2/1, 3/1 and 4/2.
        int px = rib.x1, py = rib.y1, ex = 0, ey = 0;
        float h = 0;
        for (int i = 0; i <= L; ++i) {
            const float g = ctx.Ground(static_cast<float>(px), static_cast<float>(py));
            if (g != kUnknownHeight)
                h = g;
            // hmax starts at 0, so a profile wholly below height zero still yields an extent that
            // reaches up to the zero line.
            hmax = std::max(hmax, h);
            if (!parallel) {
                const int r =
                    Trunc(std::hypot(static_cast<double>(px - rib.x1), static_cast<double>(py - rib.y1)));
                // True for the first sample alone, since the longer axis then moves each time.
                // Starting at the bottom makes the first LineTo draw the left edge.
                if (r == 0)
                    out.MoveTo(0, 0);
                // The canvas gets whole units while the DXF keeps the fraction: h = 12.34 becomes
                // 123 + D here and 123.4 + D there.
                if (canvas)
                    canvas->LineTo(static_cast<float>(r * 10), static_cast<float>(Trunc(h * 10.0) + D),
                                   RibPen::Solid);
                if (dxf)
                    dxf->LineTo(static_cast<float>(r * 10), h * 10 + static_cast<float>(D));
            }
            // The point reaches the far end on the last sample.
            if ((ex += adx) >= L)
                ex -= L, px += sx;
            if ((ey += ady) >= L)
                ey -= L, py += sy;
        }
    }
    if (parallel && hmaxInOut)
        hmax = *hmaxInOut;
    else if (hmaxInOut)
        *hmaxInOut = hmax;

    // Extent and the room for the labels above the profile.
    const int T0 = Trunc(hmax * 10.0) + D;
    int T = T0;
    if (o.dimensions) {
        if (!canvas)
            T = T0 + 200;
        else if (o.output == RibOutput::Print)
            T = T0 + 50 * o.ScaleDenominator();
        else if (o.output == RibOutput::Copy || o.scaleIndex == 4)
            T = T0 + 200;
        else if (W > 0) {
            // Twelve pixels at the shown scale.
            const long long a = std::min<long long>(1LL * o.clientWidth * T0 / W, o.clientHeight);
            // a is the pixel height the profile takes when its width fills the client area,
            // limited by the client height. For clientWidth 800, T0 1000 and W 4000 it is 200, so
            // twelve pixels are 1000 * 12 / 200 = 60 units. A very flat profile can round a to 0,
            // which must not be divided by.
            if (a != 0)
                T = T0 + static_cast<int>(1LL * T0 * 12 / a);
        }
    }
    const RibExtent extent{W, T};
    // A pure measuring call ends here, after the profile loop has found hmax but before the
    // segments are searched.
    if (!canvas && !dxf)
        return extent;

    // Continues from the last profile point: down the right edge and back along the bottom closes
    // the outline. The separate line at D marks height zero.
    if (!parallel) {
        out.LineTo(static_cast<float>(W), 0);
        out.LineTo(0, 0);
        out.MoveTo(static_cast<float>(W), static_cast<float>(D));
        out.LineTo(0, static_cast<float>(D));
    }
    // Without a length nothing can cross the cut, but Begin has already been called on the canvas,
    // so End must still follow.
    if (L == 0) {
        if (canvas)
            canvas->End();
        return extent;
    }

    // Bodies of roads under the ground and the marks of what crosses the cut.
    if (canvas)
        canvas->ClipTo(W, T);
    auto y = [D](float v) { return static_cast<float>(Trunc(v * 10.0 + D)); };
    // Marks are gathered first and drawn after the loop, so that no road body from a later segment
    // covers them.
    std::vector<RibMark> marks;
    for (const Segment3D& s : doc.m_segments) {
        if (s.kind == 3)
            continue;
        bool cut = false;
        if (s.kind == 2) {
            // The flag sits above the 24 colour bits, which is why the colour is masked with
            // 0xFFFFFF wherever it is drawn.
            const float B = (s.colour & 0x1000000) != 0 ? doc.m_surfaceHeight[2]
                            : s.width > 1               ? doc.m_surfaceHeight[1]
                                                        : doc.m_surfaceHeight[0];
            // The arguments are x before y, so the angle counts from the y axis and (-cos, sin) is
            // at right angles to the segment. A segment along x gives ox = 0 and oy = w.
            const float a = std::atan2(s.x2 - s.x1, s.y2 - s.y1);
            const float g = static_cast<float>(s.gauge % 1000) / 28;
            const float w = doc.m_halfSizeValue * 0.5f * (g / doc.m_fGroesse + 1);
            const float ox = std::cos(a) * w, oy = std::sin(a) * w;
            const float sdx = s.x2 - s.x1, sdy = s.y2 - s.y1;
            // The outline of the road: its two long sides, then the end faces at the start and at
            // the end of the segment.
            const Segment3D edges[] = {
                PlanLine(s.x1 - ox, s.y1 + oy, s.x1 - ox + sdx, s.y1 + oy + sdy, s.z1, s.z2),
                PlanLine(s.x1 + ox, s.y1 - oy, s.x1 + ox + sdx, s.y1 - oy + sdy, s.z1, s.z2),
                PlanLine(s.x1 - ox, s.y1 + oy, s.x1 + ox, s.y1 - oy, s.z1, s.z1),
                PlanLine(s.x2 - ox, s.y2 + oy, s.x2 + ox, s.y2 - oy, s.z2, s.z2)};
            std::vector<Crossing> found;
            for (int e = 0; e < 4 && found.size() < 2; ++e) {
                // The last face matters only if it can complete a pair. With no crossing so far,
                // it could add just one, and a body needs two.
                if (e == 3 && found.size() != 1)
                    break;
                if (std::optional<Crossing> c = line.Cross(edges[e]))
                    found.push_back(*c);
            }
            if (found.size() == 2) {
                cut = true;
                const Crossing &p = found[0], &q = found[1];
                const int dp = line.Distance(p);
                int dq = line.Distance(q);
                // Moves the second end one unit away from the first, so the body never has zero
                // width: 40 and 46 become 40 and 47, while 50 and 50 become 50 and 49.
                dq += dp < dq ? 1 : -1;
                const float ground = ctx.Ground((p.x + q.x) / 2, (p.y + q.y) / 2);
                const bool under = B * 0.1f + (p.height + q.height) / 2 < ground;
                // One end must lie before W and one after 0, so a body that sticks out over an end
                // of the rib still counts; ClipTo trims it on the canvas.
                const bool inside = (dp * 10 < W || dq * 10 < W) && (dp * 10 > 0 || dq * 10 > 0);
                if (under && inside) {
                    const float xp = static_cast<float>(dp * 10), xq = static_cast<float>(dq * 10);
                    if (canvas) {
                        const RibPoint body[] = {{xp, y(p.height + B)},
                                                 {xp, y(p.height)},
                                                 {xq, y(q.height)},
                                                 {xq, y(q.height + B)}};
                        canvas->Polygon(body,
                                        o.ownColour ? static_cast<uint32_t>(s.colour) & 0xFFFFFF : kLightGrey,
                                        false);
                    }
                    // The lower edge goes to both outputs; the filled body above is for the canvas
                    // alone.
                    out.MoveTo(xp, y(p.height));
                    out.LineTo(xq, y(q.height));
                }
            }
        }
        // A road gets a mark only if the cut passed through two of its edges, and its centre line
        // must then be crossed as well.
        if (parallel || !(s.kind == 1 || cut))
            continue;
        if (std::optional<Crossing> c = line.Cross(s)) {
            const int d = line.Distance(*c);
            if (d > 0 && d * 10 < W)
                marks.push_back({d, Trunc(c->height), static_cast<uint32_t>(s.colour) & 0xFFFFFF});
        }
    }

    if (!parallel) {
        for (const RibMark& m : marks) {
            const float x = static_cast<float>(m.distance * 10);
            // The tip touches the height of the crossing and the base lies 50 units below it.
            // Distance 120, height 35 and D = 500 put the tip at 1200/850.
            const float my = static_cast<float>(m.height * 10 + D);
            const RibPoint tri[] = {{x - 40, my - 50}, {x + 40, my - 50}, {x, my}};
            if (canvas)
                canvas->Polygon(tri, m.colour, true);
            if (dxf) {
                dxf->MoveTo(tri[0].x, tri[0].y);
                dxf->LineTo(tri[1].x, tri[1].y);
                dxf->LineTo(tri[2].x, tri[2].y);
                dxf->LineTo(tri[0].x, tri[0].y);
            }
            if (!o.dimensions)
                continue;
            const RibLabels labels = MarkLabels(o.labelLayout, m.distance, m.height);
            if (canvas) {
                if (!labels.side.empty())
                    canvas->Text(x + 45, my - 5, labels.side, RibAlign::LeftTop);
                if (!labels.upper.empty())
                    canvas->Text(x, my + 2, labels.upper, RibAlign::CentreBottom);
            }
            if (dxf) {
                dxf->Text(x + 45, my - 45, labels.side, 0, 0);
                dxf->Text(x + 40, my + 10, labels.upper, 1, 0);
            }
        }

        // Title, and on paper the numbers of the grid.
        const std::string title = RibTitle(doc, rib, o.ScaleDenominator());
        // The lowest level that lies a multiple of 100 units from height zero. With D = 250 it is
        // 50, and its number is (50 - 250) / 10 = -20.
        const int firstLevel = D % 100;
        if (canvas && o.output == RibOutput::Print && o.scaleIndex != 4) {
            // The numbers and the title reach beyond the W by T area to which the bodies and marks
            // were clipped.
            canvas->ClipToBox();
            const float textHeight = canvas->TextHeight();
            // Taller text leaves out levels so that the numbers do not run into each other.
            const int step = textHeight > 200 ? 500 : textHeight > 100 ? 200 : 100;
            if (o.grid) {
                for (int ly = firstLevel; ly < T; ly += 100)
                    if ((ly - D) % step == 0)
                        canvas->Text(0, static_cast<float>(ly), platform::FormatC("%i", (ly - D) / 10),
                                     RibAlign::LeftBottom);
                for (int lx = 0; lx < W; lx += 1000)
                    canvas->Text(static_cast<float>(lx), static_cast<float>(firstLevel),
                                 platform::FormatC("%i", lx / 10), RibAlign::CentreTop);
            }
            canvas->Text(0, static_cast<float>(T), title, RibAlign::LeftBottom);
        } else if (canvas) {
            // Here the title hangs down from T into the room added above the profile, while on
            // paper it stands on top of T.
            canvas->Text(0, static_cast<float>(T), ShortRibTitle(title), RibAlign::LeftTop);
        }
        if (dxf) {
            if (o.grid)
                for (int ly = firstLevel; ly < T; ly += 100)
                    dxf->Text(0, static_cast<float>(ly), platform::FormatC("%i", (ly - D) / 10), 0, 0);
            dxf->Text(0, static_cast<float>(T), title, 0, 0);
        }

        // The other ribs that cross this one, with the two faces of their thickness.
        const int halfThick = RoundInt(doc.m_ribThickness / 2), thick = RoundInt(doc.m_ribThickness);
        for (int j = 0; j < doc.m_ribCount; ++j) {
            const RibDef& other = doc.m_ribs[j];
            // Compares addresses, so the rib passed in must be the element of m_ribs itself; a
            // copy would be tested against its own original.
            if (&other == &rib)
                continue;
            const std::optional<Crossing> c =
                line.Cross(PlanLine(static_cast<float>(other.x1), static_cast<float>(other.y1),
                                    static_cast<float>(other.x2), static_cast<float>(other.y2), 0, 0));
            if (!c)
                continue;
            const int u = line.Distance(*c);
            // Draws only strictly inside the rib and reports whether it did, so a name is never
            // written without its line. Each face is tested by itself and can show even when the
            // centre line does not.
            auto vertical = [&](int at, RibPen pen) {
                if (!(at * 10 > 0 && at * 10 < W))
                    return false;
                out.MoveTo(static_cast<float>(at * 10), 0);
                out.LineTo(static_cast<float>(at * 10), static_cast<float>(T), pen);
                return true;
            };
            if (vertical(u, RibPen::Dotted) && !other.name.empty()) {
                const std::string name = "<" + other.name + ">";
                if (canvas)
                    canvas->Text(static_cast<float>(u * 10 - 5), 5, name, RibAlign::LeftBaseRotated);
                if (dxf)
                    dxf->Text(static_cast<float>(u * 10 - 5), 5, name, 0, 90);
            }
            vertical(u + halfThick, RibPen::DashDot);
            // Subtracting the full thickness, not the half again, keeps the faces exactly that far
            // apart: if half of 5 rounds to 3, they lie at +3 and -2.
            vertical(u + halfThick - thick, RibPen::DashDot);
        }
    }
    if (canvas)
        canvas->End();
    return extent;
}

RibExtent DrawRibByIndex(const RibContext& ctx, RibCanvas* canvas, int index, bool draw, RibDxfWriter* dxf) {
    if (index < 0 || index >= ctx.doc.m_ribCount)
        return {};
    const RibDef& rib = ctx.doc.m_ribs[index];
    const float thickness = ctx.doc.m_ribThickness;
    if ((draw || dxf) && thickness > 0.1f) {
        // The parallel cuts stand as high as the rib itself, so its Hmax comes first.
        float hmax = 0;
        DrawRib(ctx, nullptr, rib, false, nullptr, false, &hmax);
        // The rib's direction turned by a quarter circle. For a rib from 0/0 to 100/0 with
        // thickness 10 the offset is 0/-5, so the cuts run at y = -5 and y = 5.
        const double a = std::atan2(rib.y1 - rib.y2, rib.x1 - rib.x2) + 1.5707963;
        const int ox = RoundInt(static_cast<float>(std::cos(a) * thickness / 2));
        const int oy = RoundInt(static_cast<float>(std::sin(a) * thickness / 2));
        for (int side : {1, -1}) {
            RibDef cut;
            // Both ends move by the same whole offset, so a cut has the same length and the same W
            // as its rib.
            cut.x1 = rib.x1 + side * ox, cut.y1 = rib.y1 + side * oy;
            cut.x2 = rib.x2 + side * ox, cut.y2 = rib.y2 + side * oy;
            DrawRib(ctx, canvas, cut, draw, dxf, true, &hmax);
        }
    }
    // The rib comes last, so its profile and marks lie over the bodies of the parallel cuts. On a
    // canvas each of these DrawRib calls has its own Begin and End.
    return DrawRib(ctx, canvas, rib, draw, dxf);
}

void DrawRibGrid(const RibContext& ctx, RibCanvas& canvas, int index) {
    const RibExtent e = DrawRibByIndex(ctx, nullptr, index, false, nullptr);
    const int D = ctx.depth;
    // A line every 100 units, which is 10 plan units, with every tenth one solid.
    for (int x = 0; x < e.width; x += 100) {
        canvas.MoveTo(static_cast<float>(x), 0);
        canvas.LineTo(static_cast<float>(x), static_cast<float>(e.height),
                      x % 1000 == 0 ? RibPen::Solid : RibPen::Grid);
    }
    for (int y = (-D % 100) + 100; y < e.height; y += 100) {
        canvas.MoveTo(0, static_cast<float>(y));
        canvas.LineTo(static_cast<float>(e.width), static_cast<float>(y),
                      (y - D) % 1000 == 0 ? RibPen::Solid : RibPen::Grid);
    }
}

RibDxfWriter RibAsDxf(const RibContext& ctx, int index) {
    // The writer needs the size when it is built, so the rib is measured first. Both passes run
    // without a canvas and therefore arrive at the same extent.
    const RibExtent e = DrawRibByIndex(ctx, nullptr, index, false, nullptr);
    RibDxfWriter dxf(e.width, e.height);
    if (ctx.options.grid)
        dxf.Grid(-ctx.depth % 100);
    DrawRibByIndex(ctx, nullptr, index, false, &dxf);
    return dxf;
}

} // namespace raumblick
