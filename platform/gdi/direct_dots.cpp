#include "platform/gdi/direct_dots.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The raster painter's arithmetic: 16.16 fixed point, 26.6 comparisons, 8-bit coverage.
using Fixed = std::int64_t;
constexpr Fixed kFixedOne = 65536;

Fixed ToFixed(double x) {
    const double t = x * 65536.;
    if (t > static_cast<double>(INT_MAX))
        return INT_MAX;
    if (t < static_cast<double>(INT_MIN))
        return -static_cast<Fixed>(INT_MAX);
    return static_cast<Fixed>(t);
}

bool Same26Dot6(double a, double b) {
    return static_cast<int>((b - a) * 64.) == 0;
}

// x * a / 255 per channel, rounded as the painter rounds.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// The pixel runs of one dot: up to three columns runs, repeated over its rows with each row's
// share of coverage.
struct DotRuns {
    int n = 0;
    int x[3] = {};
    int len[3] = {};
    Fixed coverage[3] = {};
    Fixed top = 0, bottom = 0; // first and last row, fixed point
    Fixed yTop = 0, yBottom = 0;
};

enum class Dot { Nothing, Runs, Painter };

// The mapping of the dots: a scaling, as the painter applies it (x * m11 + dx).
struct Scaling {
    double m11, m22, dx, dy;
    QPointF Map(double x, double y) const { return {m11 * x + dx, m22 * y + dy}; }
};

// Whether a point lies in the rectangle from `topLeft` to `bottomRight`, as QRectF::contains
// finds for the rectangle made from those corners.
bool Contains(QPointF topLeft, QPointF bottomRight, QPointF p) {
    const double l = topLeft.x();
    const double r = l + (bottomRight.x() - l);
    const double t = topLeft.y();
    const double b = t + (bottomRight.y() - t);
    return l != r && t != b && p.x() >= l && p.x() <= r && p.y() >= t && p.y() <= b;
}

// The runs the painter fills for a rectangle (normalised), as a thick horizontal line from the
// middle of its left side to the middle of its right side; Painter where the line meets the
// clip, whose cut the painter makes in its own way.
Dot PlanDot(const Scaling& m, const QRect& clipRect, const QRectF& rect, DotRuns& runs) {
    const double middle = (rect.top() + rect.bottom()) * 0.5f;
    const QPointF a = m.Map((rect.left() + rect.left()) * 0.5f, middle);
    const QPointF b = m.Map((rect.right() + rect.right()) * 0.5f, middle);
    double width = rect.height() / rect.width();
    if (a == b || !(width > 0.0))
        return Dot::Nothing;
    const double offsY = qAbs(b.x() - a.x()) * width * 0.5;
    const QPointF topLeft(clipRect.left() - 0.0, clipRect.top() - offsY);
    const QPointF bottomRight(clipRect.right() + 1 + 0.0, clipRect.bottom() + 1 + offsY);
    if (!Contains(topLeft, bottomRight, a) || !Contains(topLeft, bottomRight, b) || !Same26Dot6(a.y(), b.y()))
        return Dot::Painter;

    // The horizontal line as a vertical one of the reciprocal width.
    QPointF pa = a;
    QPointF pb = b;
    {
        const double x = (pa.x() + pb.x()) * 0.5f;
        const double dx = qAbs(pb.x() - pa.x()) * 0.5f;
        const double y = pa.y();
        const double dy = width * dx;
        pa = QPointF(x, y - dy);
        pb = QPointF(x, y + dy);
        width = 1 / width;
    }
    if (!Same26Dot6(pa.x(), pb.x()))
        return Dot::Painter;
    if (pa.y() > pb.y())
        std::swap(pa, pb);
    const double dy = pb.y() - pa.y();
    const double halfWidth = 0.5f * width * dy;
    double left = pa.x() - halfWidth;
    double right = pa.x() + halfWidth;
    left = qBound(static_cast<double>(clipRect.left()), left, static_cast<double>(clipRect.right() + 1));
    right = qBound(static_cast<double>(clipRect.left()), right, static_cast<double>(clipRect.right() + 1));
    pa.ry() = qBound(static_cast<double>(clipRect.top()), pa.y(), static_cast<double>(clipRect.bottom() + 1));
    pb.ry() = qBound(static_cast<double>(clipRect.top()), pb.y(), static_cast<double>(clipRect.bottom() + 1));
    if (Same26Dot6(left, right) || Same26Dot6(pa.y(), pb.y()))
        return Dot::Nothing;

    const int iLeft = static_cast<int>(left);
    const int iRight = static_cast<int>(right);
    const Fixed leftWidth = Fixed(iLeft + 1) * kFixedOne - ToFixed(left);
    const Fixed rightWidth = ToFixed(right) - Fixed(iRight) * kFixedOne;
    runs.n = 1;
    if (iLeft == iRight) {
        runs.coverage[0] = (leftWidth == kFixedOne ? rightWidth : rightWidth + leftWidth - kFixedOne) * 255;
        runs.x[0] = iLeft;
        runs.len[0] = 1;
    } else {
        runs.coverage[0] = leftWidth * 255;
        runs.x[0] = iLeft;
        runs.len[0] = 1;
        if (leftWidth == kFixedOne) {
            runs.len[0] = iRight - iLeft;
        } else if (iRight - iLeft > 1) {
            runs.coverage[1] = 255 * kFixedOne;
            runs.x[1] = iLeft + 1;
            runs.len[1] = iRight - iLeft - 1;
            ++runs.n;
        }
        if (rightWidth) {
            runs.coverage[runs.n] = rightWidth * 255;
            runs.x[runs.n] = iRight;
            runs.len[runs.n] = 1;
            ++runs.n;
        }
    }
    // Long runs of partial coverage take another blending routine of the painter.
    for (int i = 0; i < runs.n; ++i)
        if (runs.len[i] > 16)
            return Dot::Painter;
    runs.top = Fixed(static_cast<int>(pa.y())) * kFixedOne;
    runs.bottom = Fixed(static_cast<int>(pb.y())) * kFixedOne;
    runs.yTop = ToFixed(pa.y());
    runs.yBottom = ToFixed(pb.y());
    return Dot::Runs;
}

struct Picture {
    uchar* bits;
    qsizetype bytesPerLine;
    std::uint32_t colour;
};

void FillRun(const Picture& p, int x, int len, int y, int coverage) {
    if (coverage == 0 || len == 0)
        return;
    std::uint32_t* target = reinterpret_cast<std::uint32_t*>(p.bits + y * p.bytesPerLine) + x;
    if (coverage == 255) {
        std::fill_n(target, len, p.colour);
        return;
    }
    const std::uint32_t c = ByteMul(p.colour, static_cast<std::uint32_t>(coverage));
    const std::uint32_t rest = 255u - static_cast<std::uint32_t>(coverage);
    for (int i = 0; i < len; ++i)
        target[i] = c + ByteMul(target[i], rest);
}

void FillDot(const Picture& p, const QRect& clipRect, const DotRuns& runs) {
    for (Fixed yFP = runs.top; yFP <= runs.bottom; yFP += kFixedOne) {
        const Fixed rowHeight = std::min(yFP + kFixedOne, runs.yBottom) - std::max(yFP, runs.yTop);
        const int y = static_cast<int>(yFP >> 16);
        if (y > clipRect.bottom())
            break;
        for (int i = 0; i < runs.n; ++i)
            FillRun(p, runs.x[i], runs.len[i], y,
                    static_cast<int>(((rowHeight * runs.coverage[i]) >> 16) >> 16));
    }
}

bool StateAllowsDirect(QPainter& painter) {
    if (!painter.isActive() || painter.paintEngine() == nullptr ||
        painter.paintEngine()->type() != QPaintEngine::Raster || painter.device() == nullptr ||
        painter.device()->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(painter.device());
    return image->format() == QImage::Format_RGB32 && image->devicePixelRatio() == 1.0 &&
           painter.pen().style() == Qt::NoPen && painter.brush().style() == Qt::SolidPattern &&
           painter.brush().color().alpha() == 255 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           painter.testRenderHint(QPainter::Antialiasing) &&
           painter.combinedTransform().type() <= QTransform::TxScale &&
           qAbs(painter.combinedTransform().m11()) == qAbs(painter.combinedTransform().m22());
}

// Fills the dots that `forEach` hands to its function, in that order.
template <class ForEach> void FillDotsUnchecked(QPainter& painter, const QRect& clip, ForEach forEach) {
    auto* image = static_cast<QImage*>(painter.device());
    const QRect clipRect = clip & image->rect();
    if (clipRect.isEmpty())
        return;
    // The painter's own pixels: written in place, as the painter does, without detaching.
    const Picture picture{const_cast<uchar*>(image->constBits()), image->bytesPerLine(),
                          painter.brush().color().rgba()};
    const QTransform t = painter.combinedTransform();
    const Scaling m{t.m11(), t.m22(), t.dx(), t.dy()};
    std::vector<QRectF> pending; // a run of dots for the painter, drawn before the next direct one
    DotRuns runs;
    forEach([&](const QRectF& dot) {
        const QRectF rect = dot.width() < 0 || dot.height() < 0 ? dot.normalized() : dot;
        if (rect.isEmpty())
            return;
        const Dot plan = PlanDot(m, clipRect, rect, runs);
        if (plan == Dot::Painter) {
            pending.push_back(dot);
            return;
        }
        if (plan == Dot::Nothing)
            return;
        if (!pending.empty()) {
            painter.drawRects(pending.data(), static_cast<int>(pending.size()));
            pending.clear();
        }
        FillDot(picture, clipRect, runs);
    });
    if (!pending.empty())
        painter.drawRects(pending.data(), static_cast<int>(pending.size()));
}

void FillDotsUnchecked(QPainter& painter, const QRect& clip, const std::vector<QRectF>& dots) {
    FillDotsUnchecked(painter, clip, [&dots](const auto& fill) {
        for (const QRectF& dot : dots)
            fill(dot);
    });
}

// Dots at the mappings of the plan on the screen (one logical unit a small part of a pixel, and
// whole pixels), with edges on, near and between pixels, inside a clip and across its border,
// on a picture with a different colour at every pixel, so that any difference of coverage or
// blending shows.
bool SampleMatches() {
    QImage ground(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(ground.scanLine(y));
        for (int x = 0; x < ground.width(); ++x)
            row[x] = qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 71) & 0xff, (x * 13 + y * 3) & 0xff);
    }
    struct Mapping {
        double scale, dx, dy;
        QRect clip;
    };
    // Each in a half of the picture, its dots about 4.6 by 4.2 pixels apart, some on whole
    // logical units, some between them, the last column and the first row across the clip.
    const Mapping mappings[] = {{0.377953, 1.37, 39.9, QRect(3, 2, 26, 35)},
                                {1.0, 32.0, 40.0, QRect(35, 2, 26, 35)}};
    std::vector<QRectF> dots[2];
    for (int h = 0; h < 2; ++h) {
        const Mapping& m = mappings[h];
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 7; ++i) {
                const auto at = [&](double v) {
                    return (i + j) % 3 == 0 ? std::round(v / m.scale) : v / m.scale;
                };
                const double size = at(0.45 * (1 + (i + 2 * j) % 5));
                dots[h].emplace_back(at(i * 4.6 + j * 0.37), at(j * 4.2 + i * 0.23), size, -size);
            }
    }
    QImage images[2] = {ground, ground.copy()};
    for (int k = 0; k < 2; ++k) {
        QPainter painter(&images[k]);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(30, 120, 200));
        for (int h = 0; h < 2; ++h) {
            const Mapping& m = mappings[h];
            painter.setWorldTransform(QTransform());
            painter.setClipRect(m.clip);
            painter.setWorldTransform(QTransform(m.scale, 0, 0, -m.scale, m.dx, m.dy));
            if (k == 0) {
                std::vector<QRectF> normal = dots[h];
                for (QRectF& d : normal)
                    d = d.normalized();
                painter.drawRects(normal.data(), static_cast<int>(normal.size()));
            } else {
                if (!StateAllowsDirect(painter))
                    return false;
                FillDotsUnchecked(painter, m.clip, dots[h]);
            }
        }
    }
    if (images[0] != images[1])
        return false;
    return true;
}

} // namespace

bool DirectDotsMatchPainter() {
    static const bool matches = SampleMatches();
    return matches;
}

bool FillDotGridDirect(QPainter& painter, const QRect& clip, std::span<const int> xs, std::span<const int> ys,
                       int width, int height) {
    if (!StateAllowsDirect(painter) || !DirectDotsMatchPainter())
        return false;
    FillDotsUnchecked(painter, clip, [&](const auto& fill) {
        for (int y : ys)
            for (int x : xs)
                fill(QRectF(std::min(x, x + width), std::min(y, y + height), std::abs(width),
                            std::abs(height)));
    });
    return true;
}

} // namespace platform
