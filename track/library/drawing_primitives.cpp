#include "track/library/drawing_primitives.h"

#include "track/library/dxf_sink.h"
#include "track/library/end_sink.h"
#include "track/library/interpreter_state.h"
#include "track/library/placed_element.h"
#include "track/library/preview_interpreter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using platform::Device;
using platform::Point;

namespace {

// More sleepers than this in one segment are not drawn one by one: a description with an absurd
// length must not stall the repaint.
constexpr float kMaxSleepersPerSegment = 100000.0f;

} // namespace

namespace {

Point Dev(float zoom, float x, float y) {
    return Point{RoundInt(zoom * x), RoundInt(zoom * y)};
}

void Line(Device& dc, Point a, Point b) {
    dc.MoveTo(a.x, a.y);
    dc.LineTo(b.x, b.y);
}

} // namespace

float DrawEnv::ClampToGaugeSize(float size) const {
    return std::min(size, 30.0f * gaugeRatio);
}

float DrawEnv::GetTrasseWidth() const {
    float b = gaugeRatio * static_cast<float>(state ? state->settings.trasse : 70);
    float ref = state ? state->CurrentTrackWidth : 0.0f;
    if (ref > 28.0f * gaugeRatio)
        return b;
    return b * 0.5f * (ref / (28.0f * gaugeRatio) + 1.0f);
}

int RadiansToTenthDegrees(float angle) {
    // angles beyond a turn only come from broken input; the escapement is the same modulo 360
    double deg = -static_cast<double>(angle) * kRadToDeg;
    if (!std::isfinite(deg))
        return 0;
    if (std::fabs(deg) > 360.0)
        deg = std::fmod(deg, 360.0);
    return static_cast<int>(std::lround(deg)) * 10;
}

int GetCurrentPenWidth(const Device* dc) {
    if (!dc)
        return 0;
    if (dc->GetPen().style == platform::PenStyle::Null)
        return 1;
    return dc->GetPen().width;
}

platform::ColorRef GetCurrentPenColor(const Device* dc) {
    return dc ? dc->GetPen().color : 0;
}

bool IsNullPenSelected(const Device* dc) {
    return dc && dc->GetPen().style == platform::PenStyle::Null;
}

void DrawCircleMark(Device& dc, int x, int y, int radius, bool filled, platform::ColorRef colour, int width) {
    platform::Rect box{x - radius, y - radius, x + radius, y + radius};
    if (filled) {
        platform::BrushGuard brush(dc, platform::Brush::SolidBrush(colour));
        platform::PenGuard pen(dc, width == -1 ? platform::Pen::NullPen() : platform::Pen::Solid(1, 0));
        dc.Ellipse(box);
    } else {
        platform::PenGuard pen(dc, platform::Pen::Solid(width, colour));
        dc.Arc(box, Point{x + radius, y}, Point{x + radius, y});
    }
}

void DrawCrossMark(Device& dc, int x, int y, int s) {
    Line(dc, {x - s, y}, {x + s, y});
    Line(dc, {x, y - s}, {x, y + s});
}

void DrawArrowMark(InterpreterState& state, Device& dc, float x, float y, float size, bool dashed) {
    platform::Pen pen = platform::Pen::Solid(dashed ? 1 : RoundInt(5 * size), state.settings.markerColor);
    if (dashed)
        pen.style = platform::PenStyle::Dash;
    platform::PenGuard guard(dc, pen);
    const LibParams none{};
    DrawDescriptionBounds(nullptr, &dc, "T-110,50,T140,30,T-140,50,D145,20,T-145,20,", x, y + 40, 0, size, 0,
                          state, none);
}

void FillPolygonSolid(Device& dc, platform::ColorRef colour, std::span<const Point> points) {
    platform::BrushGuard brush(dc, platform::Brush::SolidBrush(colour));
    platform::PenGuard pen(dc, platform::Pen::NullPen());
    dc.Polygon(points);
}

void FillPolygonPattern(Device& dc, int bitmapResource, std::span<const Point> points) {
    platform::Brush b;
    b.style = platform::BrushStyle::Pattern;
    b.pattern = bitmapResource;
    platform::BrushGuard brush(dc, b);
    platform::PenGuard pen(dc, platform::Pen::NullPen());
    dc.Polygon(points);
}

platform::Rect DrawRotatedText(Device& dc, std::string_view text, float x, float y, float angle, float zoom,
                               float size, int weight, bool italic, int justification,
                               std::string_view face) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    platform::Font font;
    font.height = std::clamp(RoundInt(size * 3.0f * zoom), -1000000, 1000000);
    font.weight = weight;
    font.italic = italic;
    font.face = std::string(face);
    font.escapement = 0;
    // measure unrotated
    platform::Font old = dc.SelectFont(font);
    int width = 0;
    for (std::string_view line : lines)
        width = std::max(width, dc.GetTextExtent(line).cx);
    float lineHeight = static_cast<float>(dc.GetTextMetrics().height);
    float textHeight = lineHeight * static_cast<float>(lines.size());
    font.escapement = RadiansToTenthDegrees(angle);
    // The escapement turns counter-clockwise as the device shows it. A mapping that reverses the
    // turning sense (y upwards, as the plan's) shows the logical direction turned the other way,
    // so the glyphs are turned back to run along the box computed below.
    const platform::Size we = dc.GetWindowExt(), ve = dc.GetViewportExt();
    if ((static_cast<long long>(we.cx) * ve.cx < 0) != (static_cast<long long>(we.cy) * ve.cy < 0))
        font.escapement = -font.escapement;
    dc.SelectFont(font);

    float ax = zoom * x, ay = zoom * y;
    float c = std::cos(angle), s = std::sin(angle);
    float u0 = justification == 0 ? 0.0f : justification == 2 ? -static_cast<float>(width) : -width / 2.0f;
    float u1 = u0 + static_cast<float>(width);
    float vTop = 0.8f * lineHeight;
    float vBottom = vTop - textHeight;
    auto corner = [&](float u, float v) {
        return Point{RoundInt(ax + u * c - v * s), RoundInt(ay + u * s + v * c)};
    };
    Point box[4] = {corner(u0, vTop), corner(u1, vTop), corner(u1, vBottom), corner(u0, vBottom)};

    if (dc.GetROP2() == platform::R2_NOT) {
        Point outline[5] = {box[0], box[1], box[2], box[3], box[0]};
        dc.Polyline(outline);
        Point centre = corner((u0 + u1) / 2, (vTop + vBottom) / 2);
        Line(dc, box[0], centre);
    } else {
        unsigned align = platform::TA_BASELINE | (justification == 0   ? platform::TA_LEFT
                                                  : justification == 2 ? platform::TA_RIGHT
                                                                       : platform::TA_CENTER);
        unsigned oldAlign = dc.SetTextAlign(align);
        int oldBk = dc.SetBkMode(platform::TRANSPARENT);
        for (size_t i = 0; i < lines.size(); ++i) {
            float k = lineHeight * static_cast<float>(i);
            dc.TextOut(RoundInt(ax + s * k), RoundInt(ay - c * k), lines[i]);
        }
        dc.SetBkMode(oldBk);
        dc.SetTextAlign(oldAlign);
    }
    dc.SelectFont(old);
    platform::Rect r{box[0].x, box[0].y, box[0].x, box[0].y};
    for (const Point& p : box) {
        r.left = std::min(r.left, p.x);
        r.right = std::max(r.right, p.x);
        r.top = std::min(r.top, p.y);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

float JoinOverlap(const Device* dc, float zoom, int style) {
    if (!dc || !dc->SmoothsEdges() || dc->GetROP2() != platform::R2_COPYPEN)
        return 0.0f;
    if (style != 3 && style != 10 && style != 13)
        return 0.0f; // the styles that fill their bands
    const double pixelsPerPlanUnit = dc->LogicalToDeviceScale() * std::fabs(static_cast<double>(zoom));
    if (!std::isfinite(pixelsPerPlanUnit) || pixelsPerPlanUnit <= 0.0)
        return 0.0f;
    return static_cast<float>(2.0 / pixelsPerPlanUnit);
}

void PaintTrackSegment(const DrawEnv& env, Device* dc, float x1, float y1, float x2, float y2,
                       float direction, float zoom, int style, float startAngle, float endAngle,
                       float joinOverlap) {
    InterpreterState& st = *env.state;
    if (!SpendPaint(st, 1))
        return;
    for (float v : {x1, y1, x2, y2, direction, startAngle, endAngle})
        if (!(std::fabs(v) <= 1e9f))
            return; // overflowed coordinates of a broken description (or NaN)
    if (style == kDrawDistanceProbe) {
        // distance sampling for the view's probe, no drawing
        if (!st.drawingView)
            return;
        DrawingView& v = *st.drawingView;
        float len = std::hypot(x2 - x1, y2 - y1);
        int n = static_cast<int>(std::min(len / 0.5f, 1000000.0f));
        if (!SpendPaint(st, n))
            return;
        const float c = std::cos(v.probeAngle), s = std::sin(v.probeAngle);
        for (int i = 0; i <= n; ++i) {
            float t = n == 0 ? 0.0f : static_cast<float>(i) / n;
            const float dx = x1 + (x2 - x1) * t - v.probePoint.x, dy = y1 + (y2 - y1) * t - v.probePoint.y;
            float d = v.probeAlongLine ? std::fabs(dx * s - dy * c) : std::hypot(dx, dy);
            v.probeMinDistance = std::min(v.probeMinDistance, d);
        }
        return;
    }
    if (!dc)
        return;
    Point p1 = Dev(zoom, x1, y1), p2 = Dev(zoom, x2, y2);
    if (style <= kDrawLines) {
        Line(*dc, p1, p2);
        return;
    }
    float w = st.CurrentTrackWidth;
    switch (style) {
    case kDrawTrackBed:
        w = env.GetTrasseWidth();
        break;
    case kDrawBridge:
        w = st.CurrentTrackWidth * 1.7f;
        break;
    case kDrawElectrical:
        w = std::min(st.CurrentTrackWidth, 28.0f * env.gaugeRatio) * 0.8f;
        break;
    case kDrawOwnColour:
        w = st.CurrentTrackWidth * static_cast<float>(st.settings.indiFarbFuellIntens) * 0.1f;
        break;
    default:
        break;
    }
    float h = w / 2;
    // the band's ends are cut across the directions the interpreter has mostly just stepped in
    TrigCache& cache = st.trig;
    const SinCos start = cache.Of(startAngle);
    const SinCos end = cache.Of(endAngle);
    Point sl = Dev(zoom, x1 - start.sin * h, y1 + start.cos * h);
    Point sr = Dev(zoom, x1 + start.sin * h, y1 - start.cos * h);
    Point el = Dev(zoom, x2 - end.sin * h, y2 + end.cos * h);
    Point er = Dev(zoom, x2 + end.sin * h, y2 - end.cos * h);
    Point band[4] = {sl, el, er, sr};
    if (joinOverlap > 0.0f && std::isfinite(joinOverlap)) {
        // The filled band goes on under the next piece: their smoothed edges then do not meet.
        const float ox = x2 + end.cos * joinOverlap, oy = y2 + end.sin * joinOverlap;
        band[1] = Dev(zoom, ox - end.sin * h, oy + end.cos * h);
        band[2] = Dev(zoom, ox + end.sin * h, oy - end.cos * h);
    }
    const PlacedElement* el_ = env.element;

    switch (style) {
    case kDrawFilled: {
        if (env.IsGeneratedTrack() && st.settings.wasserMitTextur) {
            char kind = env.modelName[3];
            int index = FlexIndexFromName(env.modelName);
            int pattern;
            if (kind == 'g')
                pattern = 240;
            else if (kind == 'w')
                pattern = st.settings.wasserTextur ? 242 : 241;
            else {
                static const int patterns[9] = {244, 244, 244, 417, 416, 415, 413, 414, 412};
                pattern = patterns[index];
            }
            FillPolygonPattern(*dc, pattern, band);
            if (kind != 'g' && kind != 'w' && st.RouteCounter == 0 && (index == 1 || index == 2)) {
                platform::Pen pen = platform::Pen::Solid(RoundInt(2 * zoom), 0xFFFFFF);
                if (index == 2) {
                    int dash = RoundInt(3 * zoom);
                    pen.style = platform::PenStyle::UserStyle;
                    pen.geometric = true;
                    pen.dashes = {dash, 3 * dash};
                }
                platform::PenGuard guard(*dc, pen);
                Line(*dc, p1, p2);
            }
        } else {
            FillPolygonSolid(*dc, dc->GetPen().color, band);
        }
        break;
    }
    case kDrawSleepers: {
        float s = env.ClampToGaugeSize(st.CurrentTrackWidth);
        float d = 0.265f * s;
        const SinCos along = cache.Of(direction);
        float c = along.cos, sn = along.sin;
        float len = std::hypot(x2 - x1, y2 - y1);
        if (d > 0) {
            if (st.sleeperPhase < 0)
                st.sleeperPhase = d / 2;
            platform::Pen sleeper = platform::Pen::Solid(
                RoundInt(0.4f * d * zoom),
                env.modelName.find("bto") != std::string_view::npos ? 0xC0C0C0 : 0x003060);
            sleeper.geometric = true;
            sleeper.cap = platform::PenCap::Flat;
            platform::PenGuard guard(*dc, sleeper);
            float px = x1 - c * st.sleeperPhase, py = y1 - sn * st.sleeperPhase;
            st.sleeperPhase += len;
            float count = std::floor(st.sleeperPhase / d);
            if (count > kMaxSleepersPerSegment || !SpendPaint(st, static_cast<long>(count))) {
                st.sleeperPhase = std::fmod(st.sleeperPhase, d);
            } else {
                for (int i = 0; i < static_cast<int>(count); ++i) {
                    px += c * d;
                    py += sn * d;
                    Line(*dc, Dev(zoom, px - sn * s / 2, py + c * s / 2),
                         Dev(zoom, px + sn * s / 2, py - c * s / 2));
                    st.sleeperPhase -= d;
                }
            }
        }
        platform::Pen rail = platform::Pen::Solid(RoundInt(0.08f * s * zoom), 0);
        rail.geometric = true;
        platform::PenGuard guard(*dc, rail);
        auto parallel = [&](float off) {
            Line(*dc, Dev(zoom, x1 - sn * off, y1 + c * off), Dev(zoom, x2 - sn * off, y2 + c * off));
        };
        parallel(0.3f * s);
        parallel(-0.3f * s);
        if (st.SecondTrackWidth != 0)
            parallel(0.3f * s - st.SecondTrackWidth);
        break;
    }
    case kDrawTrackBed: {
        if (st.settings.trasseDraw == 2) {
            platform::BrushGuard brush(*dc, st.pens.bedBrush);
            platform::PenGuard pen(*dc, platform::Pen::NullPen());
            int oldMode = dc->SetPolyFillMode(platform::ALTERNATE);
            dc->Polygon(band);
            dc->SetPolyFillMode(oldMode);
        } else {
            platform::PenGuard pen(*dc, st.pens.bedPen);
            if (GetCurrentPenWidth(dc) == 1) {
                Line(*dc, sl, el);
                Line(*dc, sr, er);
            }
        }
        if (st.DxfSink) {
            platform::PenGuard pen(*dc, st.pens.bedPen);
            auto plan = [&](Point p) { return CFloatPoint(p.x / zoom, p.y / zoom); };
            CFloatPoint a = plan(sl), b = plan(el), e = plan(sr), f = plan(er);
            DxfWriteLine(st, dc, a.x, a.y, b.x, b.y, el_);
            DxfWriteLine(st, dc, e.x, e.y, f.x, f.y, el_);
        }
        break;
    }
    case kDrawBridge: {
        platform::PenGuard pen(*dc, st.pens.blackPen);
        if (st.settings.brueckeXXX) {
            Point outline[5] = {sl, el, er, sr, sl};
            dc->Polyline(outline);
        } else {
            Line(*dc, sl, el);
            Line(*dc, sr, er);
        }
        break;
    }
    case kDrawElectrical:
        if (st.drawingView && st.drawingView->electricalLines) {
            bool centre = el_ && (el_->flags & kFlagMiddleRail);
            st.drawingView->electricalLines->AddTrackBand(el_, st.RouteCounter, startAngle, sl, el, sr, er,
                                                          centre ? p1 : Point{}, centre ? p2 : Point{});
        }
        break;
    case kDrawOwnColour:
        FillPolygonSolid(*dc, el_ ? (el_->color & 0xFFFFFF) : dc->GetPen().color, band);
        break;
    default:
        break;
    }
}

namespace {

// Chords shorter than this many device pixels are merged.
constexpr double kMergeBelowPixels = 2.0;

// How many 2-degree chords of an arc are painted as one piece. Each chord is its own piece at
// any zoom where a chord spans a couple of device pixels or more. Below that, the chords are merged as long
// as the merged chord keeps within a quarter pixel of the arc (and turns no more than 45 degrees),
// so the arc looks the same at that size for a fraction of the bands. Only plain screen painting
// is merged: what goes to DXF, to the circuit model or to the view's probe keeps every chord.
int ChordsPerPiece(const DrawEnv& env, const Device* dc, float radius, float zoom, int style) {
    if (!dc || dc->IsPrinting() || env.state->DxfSink)
        return 1;
    switch (style) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 10:
    case 11:
    case 13:
        break;
    default:
        return 1;
    }
    const double deviceRadius = std::fabs(static_cast<double>(radius) * zoom) * dc->LogicalToDeviceScale();
    const double chordAngle = 2.0 * kDegToRad;
    if (!std::isfinite(deviceRadius) || deviceRadius * chordAngle >= kMergeBelowPixels)
        return 1;
    const double maxAngle =
        deviceRadius > 0.0 ? std::min(std::sqrt(2.0 / deviceRadius), kPi / 4.0) : kPi / 4.0;
    return std::max(1, static_cast<int>(maxAngle / chordAngle));
}

} // namespace

void PaintTrackArc(const DrawEnv& env, Device* dc, float radius, float sweep, float x, float y,
                   float startDirection, float endX, float endY, float zoom, int style, IWireSink* wires) {
    const float chord = radius * 0.0349048f;
    const float sign = sweep < 0 ? -1.0f : 1.0f;
    const float total = std::fabs(sweep);
    float turned = kDegToRad;
    float cx = x, cy = y;
    // A sweep of dozens of turns comes only from a broken description: such an arc is closed with
    // its last piece alone instead of tens of thousands of chords.
    if (total > 100.0f * kPi)
        turned = total;
    const int perPiece = wires ? 1 : ChordsPerPiece(env, dc, radius, zoom, style);
    const float overlap = wires ? 0.0f : JoinOverlap(dc, zoom, style);
    if (perPiece > 1) {
        // Whole pieces of perPiece chords, each stepped at once along its mean direction (the
        // chords' resultant); the chords left over join the closing piece.
        const float pieceChord =
            chord * std::sin(static_cast<float>(perPiece) * kDegToRad) / std::sin(kDegToRad);
        for (;;) {
            float next = turned, lastMid = turned;
            int n = 0;
            while (n < perPiece && next + kDegToRad < total) {
                lastMid = next;
                next += 2 * kDegToRad;
                ++n;
            }
            if (n < perPiece || !SpendPaint(*env.state, perPiece))
                break;
            const float dir = startDirection + sign * (turned + lastMid) / 2;
            float nx = cx, ny = cy;
            PolarStep(&nx, &ny, env.state->trig.Of(dir), pieceChord);
            PaintTrackSegment(env, dc, cx, cy, nx, ny, dir, zoom, style,
                              startDirection + sign * (turned - kDegToRad),
                              startDirection + sign * (lastMid + kDegToRad), overlap);
            cx = nx;
            cy = ny;
            turned = next;
        }
        const float from = startDirection + sign * (turned - kDegToRad);
        PaintTrackSegment(env, dc, cx, cy, endX, endY, (from + startDirection + sweep) / 2, zoom, style, from,
                          startDirection + sweep);
        return;
    }
    while (turned + kDegToRad < total) {
        if (!SpendPaint(*env.state, 1))
            break;
        float dir = startDirection + sign * turned;
        float nx = cx, ny = cy;
        PolarStep(&nx, &ny, env.state->trig.Of(dir), chord);
        if (wires)
            wires->AddSegment(cx, cy, nx, ny, sign * 0.0349048f);
        else
            PaintTrackSegment(env, dc, cx, cy, nx, ny, dir, zoom, style,
                              startDirection + sign * (turned - kDegToRad),
                              startDirection + sign * (turned + kDegToRad), overlap);
        cx = nx;
        cy = ny;
        turned += 2 * kDegToRad;
    }
    float current = startDirection + sign * (turned - kDegToRad);
    if (wires) {
        float bend = sweep >= 0 ? sweep - turned + 2 * kDegToRad : turned + sweep - 2 * kDegToRad;
        wires->AddSegment(cx, cy, endX, endY, bend);
    } else {
        PaintTrackSegment(env, dc, cx, cy, endX, endY, (current + startDirection + sweep) / 2, zoom, style,
                          current, startDirection + sweep);
    }
}
