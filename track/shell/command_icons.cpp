/*
 * Draws the command icons in code, without image files. Each command id maps to a drawing function
 * on a 16 x 16 grid, and PaintPicture scales that grid to the size asked for. CommandIcon wraps a
 * function in an icon engine that paints on demand and remembers the pixmaps it made.
 * PrepareCommandIcons can draw a set of normal pictures ahead on another thread; the engines then
 * take those through one shared store instead of drawing. A picture that was not prepared, or was
 * prepared at another size, is drawn at its first use.
 */
#include "track/shell/command_icons.h"

#include "track/library/command_ids.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <future>
#include <map>
#include <system_error>
#include <vector>

namespace {

// The palette of the set: dark outlines, one accent colour per kind of command.
const QColor kInk(45, 45, 50);
const QColor kPaper(252, 252, 248);
const QColor kTrack(70, 70, 80);
const QColor kSleeper(170, 120, 70);
const QColor kBlue(40, 105, 190);
const QColor kGreen(50, 150, 70);
const QColor kRed(200, 50, 45);
const QColor kYellow(235, 190, 50);
const QColor kGrey(150, 150, 155);

using Draw = std::function<void(QPainter&)>;

// Pens and shapes on the 16 x 16 grid.
QPen Ink(qreal w = 1.2, QColor c = kInk) {
    // The width is in grid units and grows with the painter's scale: 1.2 becomes 2.4 device pixels
    // on a 32-pixel icon.
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Draws a page with its upper right corner cut off; the two short lines at the end make the fold.
// The dark pen and the paper brush stay set afterwards, so a caller sets its own before drawing
// more.
void Sheet(QPainter& p) {
    QPainterPath page;
    page.moveTo(3, 1.5);
    page.lineTo(10, 1.5);
    page.lineTo(13, 4.5);
    page.lineTo(13, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    p.setPen(Ink());
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4.5));
    p.drawLine(QPointF(10, 4.5), QPointF(13, 4.5));
}

// The points a and b are the ends of the centre line, and gauge is the distance from there to each
// rail, so the rails lie twice that apart. The points must differ, because a line of no length has
// no normal.
void Straight(QPainter& p, QPointF a, QPointF b, qreal gauge = 2.2) {
    // Sleepers across, two rails along.
    const QLineF line(a, b);
    const QLineF n = line.normalVector().unitVector();
    // The offset from the centre line to one rail. For a line from (1, 8) to (15, 8) it is 2.2
    // units straight up, which puts the rails at y 5.8 and y 10.2.
    const QPointF d = (n.p2() - n.p1()) * gauge;
    p.setPen(Ink(1.0, kSleeper));
    // Counts the gaps, not the sleepers: a length of 14 gives int(5.6) = 5 gaps and so 6 sleepers.
    // The minimum of 2 keeps short pieces recognisable as track: a length of 3 would give one gap,
    // and gets two.
    const int sleepers = std::max(2, int(line.length() / 2.5));
    for (int i = 0; i <= sleepers; ++i) {
        // The cast makes this a fraction from 0 to 1; dividing the integers would put every
        // sleeper but the last at the start.
        const QPointF c = line.pointAt(double(i) / sleepers);
        // The sleepers reach 1.35 times as far out as the rails, so their ends show on both sides.
        p.drawLine(c - d * 1.35, c + d * 1.35);
    }
    // The rails come after the sleepers in order to lie on top of them.
    p.setPen(Ink(1.1, kTrack));
    p.drawLine(a - d, b - d);
    p.drawLine(a + d, b + d);
}

void Curve(QPainter& p, bool left) {
    // A quarter of a circle of track, bending to the left or the right.
    p.setBrush(Qt::NoBrush);
    p.setPen(Ink(1.0, kSleeper));
    for (int i = 0; i <= 5; ++i) {
        // Angles run counter-clockwise from three o'clock. A left curve has its sleepers from 90
        // to 180 degrees and a right one from 0 to 90, six of them 18 degrees apart.
        const qreal a = (left ? 90.0 : 0.0) + i * 18.0;
        const QLineF ray = QLineF::fromPolar(14, a).translated(left ? 14 : 2, 14);
        // Only the outer part of each ray is drawn, from 7.7 to 13.72 units away from the centre,
        // which leaves a short sleeper across the track.
        p.drawLine(QLineF(ray.pointAt(0.55), ray.pointAt(0.98)));
    }
    p.setPen(Ink(1.1, kTrack));
    // drawArc counts in sixteenths of a degree, hence the factor 16 here and in the pictures
    // below.
    p.drawArc(QRectF(left ? 3.5 : -11.5, 3.5, 21, 21), (left ? 90 : 0) * 16, 90 * 16);
    p.drawArc(QRectF(left ? 7.5 : -7.5, 7.5, 13, 13), (left ? 90 : 0) * 16, 90 * 16);
}

void Arrow(QPainter& p, QPointF from, QPointF to, QColor c = kBlue, qreal w = 1.6) {
    p.setPen(Ink(w, c));
    p.drawLine(from, to);
    // Runs from the tip back to the tail. The two strokes of the head lie 35 degrees to either
    // side of it and are 3.2 units long whatever the length of the shaft, so even a tiny shaft
    // gives a full head.
    const QLineF back(to, from);
    const QLineF a = QLineF::fromPolar(3.2, back.angle() + 35).translated(to);
    const QLineF b = QLineF::fromPolar(3.2, back.angle() - 35).translated(to);
    p.drawLine(a);
    p.drawLine(b);
}

// Draws the magnifying glass with a mark in it: a plus, a minus, a dotted frame for 'c' or a small
// solid frame for 'f'. Any other character leaves the glass empty, which the print preview uses.
void Lens(QPainter& p, QChar sign) {
    p.setPen(Ink(1.3));
    p.setBrush(QColor(225, 238, 250));
    p.drawEllipse(QPointF(6.5, 6.5), 4.6, 4.6);
    p.setPen(Ink(2.4, kInk));
    p.drawLine(QPointF(10, 10), QPointF(14.2, 14.2));
    p.setPen(Ink(1.4, kBlue));
    // The plus shares this bar with the minus and gets its upright below.
    if (sign == '+' || sign == '-')
        p.drawLine(QPointF(4.3, 6.5), QPointF(8.7, 6.5));
    if (sign == '+')
        p.drawLine(QPointF(6.5, 4.3), QPointF(6.5, 8.7));
    if (sign == 'c') {
        p.setPen(QPen(kBlue, 0.9, Qt::DotLine));
        p.drawRect(QRectF(4.3, 4.3, 4.4, 4.4));
    }
    if (sign == 'f') {
        p.setPen(Ink(1.0, kBlue));
        p.drawRect(QRectF(4.0, 4.6, 5.0, 3.8));
    }
}

void Label(QPainter& p, const QString& text, QRectF box, QColor c = kInk, qreal size = 7.0,
           bool bold = true) {
    // The painter is scaled to the 16 x 16 grid, so the size is in grid units.
    QFont f("DejaVu Sans");
    // The pixel size must be a whole number above zero, so fractions are cut off: 6.5 becomes 6.
    // The painter's scale then enlarges it, to 12 device pixels on a 32-pixel icon.
    f.setPixelSize(qMax(1, int(size)));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

void Badge(QPainter& p, const QString& text, QColor c) {
    // A coloured tag in the lower right for the variants of one picture.
    p.setPen(Qt::NoPen);
    // The tag fills the grid from (7.5, 8.5) to its lower right corner and hides what is below it,
    // so the picture has to be drawn first.
    p.setBrush(c);
    p.drawRoundedRect(QRectF(7.5, 8.5, 8.5, 7.5), 1.8, 1.8);
    Label(p, text, QRectF(7.5, 8.5, 8.5, 7.5), Qt::white, 6.0);
}

void Layers(QPainter& p) {
    // Drawn from the lowest sheet up, so that the yellow one with i = 0 ends on top. Each sheet
    // lies 3.5 units above the one before it.
    for (int i = 2; i >= 0; --i) {
        QPolygonF sheet{{8, 2.0 + i * 3.5}, {15, 5.0 + i * 3.5}, {8, 8.0 + i * 3.5}, {1, 5.0 + i * 3.5}};
        p.setPen(Ink(1.0));
        p.setBrush(i == 0 ? kYellow : i == 1 ? QColor(130, 190, 230) : QColor(160, 210, 140));
        p.drawPolygon(sheet);
    }
}

void Eye(QPainter& p, QRectF r, bool crossed) {
    QPainterPath eye;
    eye.moveTo(r.left(), r.center().y());
    // A quadratic curve gets only halfway to its control point. In a box from y 2 to y 8 the
    // middle is 5 and this control point lies at 1, so the upper lid peaks at 3 and the eye stays
    // inside the box.
    eye.quadTo(r.center().x(), r.top() - 1, r.right(), r.center().y());
    eye.quadTo(r.center().x(), r.bottom() + 1, r.left(), r.center().y());
    p.setPen(Ink(1.1));
    p.setBrush(kPaper);
    p.drawPath(eye);
    p.setBrush(kBlue);
    p.drawEllipse(r.center(), r.height() / 3.5, r.height() / 3.5);
    if (crossed) {
        p.setPen(Ink(1.6, kRed));
        // The stroke ends are pulled in by one unit each way, which keeps the round caps of the
        // thick pen within the box.
        p.drawLine(r.bottomLeft() + QPointF(1, 1), r.topRight() + QPointF(-1, -1));
    }
}

void Board(QPainter& p) {
    // A framework board seen from above.
    p.setPen(Ink(1.0));
    p.setBrush(QColor(205, 170, 120));
    p.drawRect(QRectF(1.5, 4.5, 13, 8));
    p.setPen(Ink(0.8, QColor(140, 100, 60)));
    p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
}

// Every picture of the set, by command.
const std::map<unsigned, Draw>& Pictures() {
    // Built at the first call and not changed afterwards, so references and iterators into it stay
    // valid and the drawing thread may read it alongside the GUI thread.
    static const std::map<unsigned, Draw> pictures = [] {
        std::map<unsigned, Draw> m;
        m[ID_FILE_NEW] = [](QPainter& p) {
            Sheet(p);
            p.setPen(Ink(1.3, kYellow));
            p.drawLine(QPointF(12, 9), QPointF(15, 12));
            p.drawLine(QPointF(15, 9), QPointF(12, 12));
        };
        m[ID_FILE_OPEN] = [](QPainter& p) {
            p.setPen(Ink());
            p.setBrush(kYellow);
            QPolygonF back{{1.5, 3}, {6, 3}, {7.5, 4.5}, {13, 4.5}, {13, 13.5}, {1.5, 13.5}};
            p.drawPolygon(back);
            p.setBrush(QColor(250, 215, 110));
            QPolygonF front{{3.5, 7}, {15, 7}, {13, 13.5}, {1.5, 13.5}};
            p.drawPolygon(front);
        };
        m[ID_FILE_SAVE] = [](QPainter& p) {
            p.setPen(Ink());
            p.setBrush(kBlue);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(QColor(210, 220, 235));
            p.drawRect(QRectF(3.5, 9, 9, 5.5));
        };
        // Kept in a variable because two commands use it: one as it is, the other with a frame
        // around it. The second captures it by value, since the stored function outlives this
        // local.
        auto printer = [](QPainter& p) {
            p.setPen(Ink());
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(kGrey);
            p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.2, 1.2);
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 10, 8, 4.5));
        };
        m[ID_FILE_PRINT] = printer;
        m[ID_FILE_PRINT_PREVIEW] = [](QPainter& p) {
            Sheet(p);
            // The glass is shrunk and moved onto the page: its centre goes from 6.5 to 3 + 0.8 *
            // 6.5 = 8.2. The restore gives the grid back as it was.
            p.save();
            p.translate(3, 3);
            p.scale(0.8, 0.8);
            Lens(p, ' ');
            p.restore();
        };
        m[ID_FILE_PRINT_SECTOR] = [printer](QPainter& p) {
            printer(p);
            p.setPen(QPen(kRed, 1.0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(0.5, 0.5, 15, 15));
        };
        m[ID_ITEMS_LIST] = [](QPainter& p) {
            Sheet(p);
            p.setPen(Ink(1.0, kBlue));
            for (qreal y : {6.5, 9.0, 11.5})
                p.drawLine(QPointF(5, y), QPointF(11, y));
        };
        m[ID_FILE_LOAD_PROFILE] = [](QPainter& p) {
            Sheet(p);
            p.setPen(Ink(1.0, kGreen));
            for (qreal y : {6.5, 9.5}) {
                p.drawLine(QPointF(5, y), QPointF(11, y));
                p.setBrush(kGreen);
                // The knobs sit at different places on their lines, at x 7 on the upper and x 9.5
                // on the lower one, to look like sliders.
                p.drawEllipse(QPointF(y < 8 ? 7 : 9.5, y), 1.2, 1.2);
            }
        };
        m[ID_VIEW_3D_HEIGHTS] = [](QPainter& p) {
            p.setPen(Ink(1.1, kTrack));
            p.drawLine(QPointF(1, 13), QPointF(6, 13));
            p.drawLine(QPointF(6, 13), QPointF(12, 6));
            p.drawLine(QPointF(12, 6), QPointF(15, 6));
            Label(p, "3D", QRectF(0, 0, 9, 8), kBlue, 6.5);
        };
        m[ID_VIEW_3D_SHOW] = [](QPainter& p) {
            p.setPen(Ink());
            p.setBrush(QColor(130, 190, 230));
            p.drawPolygon(QPolygonF{{2, 5}, {8, 2}, {14, 5}, {8, 8}});
            p.setBrush(kBlue);
            p.drawPolygon(QPolygonF{{2, 5}, {8, 8}, {8, 14.5}, {2, 11.5}});
            p.setBrush(QColor(30, 75, 140));
            p.drawPolygon(QPolygonF{{14, 5}, {8, 8}, {8, 14.5}, {14, 11.5}});
        };
        m[ID_VIEW_ZOOM_OUT] = [](QPainter& p) { Lens(p, '-'); };
        m[ID_VIEW_ZOOM_IN] = [](QPainter& p) { Lens(p, '+'); };
        m[ID_VIEW_ZOOM_CUTOUT] = [](QPainter& p) { Lens(p, 'c'); };
        m[ID_VIEW_ZOOM_OUT_CUTOUT] = [](QPainter& p) {
            Lens(p, 'c');
            Badge(p, "-", kBlue);
        };
        m[ID_VIEW_ZOOM_FULLSCREEN] = [](QPainter& p) { Lens(p, 'f'); };
        m[ID_EDIT_UNDO] = [](QPainter& p) {
            p.setPen(Ink(1.8, kBlue));
            p.setBrush(Qt::NoBrush);
            // The negative span runs clockwise: from the left end at (3, 8.5) over the top and 230
            // degrees round to the lower right.
            p.drawArc(QRectF(3, 4, 10, 9), 180 * 16, -230 * 16);
            // The shaft is only 0.1 long and serves to give the head its direction, downwards at
            // the left end of the arc.
            Arrow(p, QPointF(3, 8.5), QPointF(3, 8.6), kBlue);
            p.setPen(Ink(1.6, kBlue));
            p.drawLine(QPointF(3, 8.5), QPointF(1, 5.5));
            p.drawLine(QPointF(3, 8.5), QPointF(6, 6.8));
        };
        m[ID_EDIT_REDO] = [](QPainter& p) {
            // Mirrors the grid, so that x becomes 16 - x and the arrow tip at 3 moves to 13; the
            // Undo picture is then reused. The lookup runs when the picture is painted, after the
            // map is complete. PaintPicture restores the painter, so the mirroring does not reach
            // the next picture. A text in the Undo picture would come out reversed.
            p.translate(16, 0);
            p.scale(-1, 1);
            Pictures().at(ID_EDIT_UNDO)(p);
        };
        m[ID_EDIT_SELECT_TRACKS] = [](QPainter& p) {
            Straight(p, QPointF(2, 11), QPointF(14, 11));
            p.setPen(QPen(kBlue, 1.0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 2, 14, 13));
        };
        m[ID_EDIT_SELECT_SECTION] = [](QPainter& p) {
            Straight(p, QPointF(1, 8), QPointF(15, 8));
            p.setPen(Ink(1.6, kBlue));
            p.drawLine(QPointF(4, 3), QPointF(4, 13));
            p.drawLine(QPointF(12, 3), QPointF(12, 13));
        };
        m[ID_EDIT_SELECT_BETWEEN] = [](QPainter& p) {
            Straight(p, QPointF(1, 8), QPointF(15, 8));
            Arrow(p, QPointF(8, 3), QPointF(2, 3));
            Arrow(p, QPointF(8, 3), QPointF(14, 3));
        };
        m[ID_EDIT_CUT] = [](QPainter& p) {
            p.setPen(Ink(1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
            p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
            p.setPen(Ink(1.3, kGrey.darker(130)));
            p.drawLine(QPointF(5.8, 10), QPointF(11, 1.5));
            p.drawLine(QPointF(10.2, 10), QPointF(5, 1.5));
        };
        m[ID_EDIT_COPY] = [](QPainter& p) {
            p.save();
            p.translate(-1.5, -1);
            p.scale(0.85, 0.85);
            Sheet(p);
            p.restore();
            // The second page is drawn later and its paper is opaque, so it covers part of the
            // first and looks like the front one.
            p.save();
            p.translate(3.5, 2.5);
            p.scale(0.85, 0.85);
            Sheet(p);
            p.restore();
        };
        m[ID_EDIT_PASTE] = [](QPainter& p) {
            p.setPen(Ink());
            p.setBrush(QColor(205, 170, 120));
            p.drawRoundedRect(QRectF(2, 2.5, 10, 12), 1, 1);
            p.setBrush(kGrey);
            p.drawRect(QRectF(4.5, 1.5, 5, 2.5));
            p.save();
            p.translate(6, 5.5);
            p.scale(0.6, 0.65);
            Sheet(p);
            p.restore();
        };
        m[ID_EDIT_ROTATE] = [](QPainter& p) {
            Straight(p, QPointF(3, 13), QPointF(12, 4));
            p.setPen(Ink(1.4, kBlue));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(1, 1, 14, 14), 20 * 16, 100 * 16);
        };
        m[ID_EDIT_CURVE_LEFT] = [](QPainter& p) { Curve(p, true); };
        m[ID_EDIT_CURVE_RIGHT] = [](QPainter& p) { Curve(p, false); };
        m[ID_EDIT_PROPERTIES] = [](QPainter& p) {
            Sheet(p);
            p.setPen(Ink(1.0, kBlue));
            for (qreal y : {6.5, 9.0, 11.5}) {
                p.drawLine(QPointF(5, y), QPointF(7, y));
                p.drawLine(QPointF(8, y), QPointF(11, y));
            }
        };
        m[ID_EDIT_TRANSFER_PROPERTIES] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 2, 5.5, 7));
            p.drawRect(QRectF(9, 7, 5.5, 7));
            Arrow(p, QPointF(5, 11.5), QPointF(8.5, 11.5), kGreen, 1.4);
        };
        m[ID_EXTRAS_SHOW_IN_SYMBOL_BAR] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(QColor(210, 225, 240));
            for (int i = 0; i < 4; ++i)
                p.drawRect(QRectF(3 + (i % 2) * 5.5, 3 + (i / 2) * 5.5, 4.5, 4.5));
            // Paints over the first of the four cells to show it as the chosen one.
            p.setBrush(kYellow);
            p.drawRect(QRectF(3, 3, 4.5, 4.5));
        };
        m[ID_EDIT_TO_FOREGROUND] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            // This picture and the next use the same two squares, which overlap from 6.5 to 9.5.
            // Only the drawing order differs, and the square drawn last is in front.
            p.setBrush(kGrey);
            p.drawRect(QRectF(1.5, 1.5, 8, 8));
            p.setBrush(kYellow);
            p.drawRect(QRectF(6.5, 6.5, 8, 8));
        };
        m[ID_EDIT_TO_BACKGROUND] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawRect(QRectF(6.5, 6.5, 8, 8));
            p.setBrush(kGrey);
            p.drawRect(QRectF(1.5, 1.5, 8, 8));
        };
        m[ID_EDIT_MOVE_ALONG_ALIGNMENT] = [](QPainter& p) {
            Straight(p, QPointF(1, 11), QPointF(15, 11));
            Arrow(p, QPointF(3, 4), QPointF(13, 4));
        };
        m[ID_EDIT_MOVE_MOUSE] = [](QPainter& p) {
            Arrow(p, QPointF(8, 8), QPointF(8, 1.5));
            Arrow(p, QPointF(8, 8), QPointF(8, 14.5));
            Arrow(p, QPointF(8, 8), QPointF(1.5, 8));
            Arrow(p, QPointF(8, 8), QPointF(14.5, 8));
        };
        m[ID_EDIT_MOVE_DIALOG] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kPaper);
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setBrush(kBlue);
            p.drawRect(QRectF(1.5, 2.5, 13, 2.5));
            Arrow(p, QPointF(4, 10), QPointF(12, 10), kGreen, 1.4);
        };
        m[ID_EDIT_TURN_180] = [](QPainter& p) {
            p.setPen(Ink(1.5, kBlue));
            p.setBrush(Qt::NoBrush);
            // The upper half of a circle. It ends at x 13.5 on the right, where the arrow carries
            // it on downwards.
            p.drawArc(QRectF(2.5, 2.5, 11, 11), 0, 180 * 16);
            Arrow(p, QPointF(13.5, 7), QPointF(13.5, 9.5));
            Label(p, QString::fromUtf8("180"), QRectF(0, 8, 16, 8), kInk, 5.5);
        };
        m[ID_EDIT_DELETE] = [](QPainter& p) {
            p.setPen(Ink(2.2, kRed));
            p.drawLine(QPointF(3, 3), QPointF(13, 13));
            p.drawLine(QPointF(13, 3), QPointF(3, 13));
        };
        m[ID_EDIT_DELETE_CONTINUE] = [](QPainter& p) {
            p.setPen(Ink(2.0, kRed));
            p.drawLine(QPointF(1.5, 3), QPointF(8.5, 10));
            p.drawLine(QPointF(8.5, 3), QPointF(1.5, 10));
            Arrow(p, QPointF(7, 13), QPointF(15, 13), kGreen, 1.4);
        };
        m[ID_EDIT_CONNECT_END] = [](QPainter& p) {
            Straight(p, QPointF(1, 8), QPointF(7, 8));
            Straight(p, QPointF(9, 8), QPointF(15, 8));
            p.setPen(Ink(1.3, kRed));
            p.drawLine(QPointF(8, 2), QPointF(8, 14));
        };
        m[ID_EDIT_AUTO_CONNECT] = [](QPainter& p) {
            Straight(p, QPointF(1, 10), QPointF(15, 10));
            Label(p, "A", QRectF(4, 0, 8, 7), kGreen, 7);
        };
        m[ID_EDIT_MOVE_TO_TRACK] = [](QPainter& p) {
            Straight(p, QPointF(1, 12), QPointF(8, 12));
            Straight(p, QPointF(9, 5), QPointF(15, 5));
            Arrow(p, QPointF(11, 8), QPointF(8.5, 10.5), kGreen, 1.4);
        };
        m[ID_EDIT_MIRROR_JOINER] = [](QPainter& p) {
            Curve(p, true);
            p.setPen(QPen(kRed, 1.0, Qt::DashLine));
            // The dashed line is the mirror axis, set beside the curve at its left edge.
            p.drawLine(QPointF(2, 1), QPointF(2, 15));
        };
        m[ID_EDIT_MIRROR_HORIZONTAL] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            // One half is filled and its mirror image left hollow, which tells the original from
            // the result. The corners add up to 16 across the axis, as 1.5 and 14.5 do.
            p.drawPolygon(QPolygonF{{1.5, 13}, {6.5, 13}, {6.5, 4}});
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{14.5, 13}, {9.5, 13}, {9.5, 4}});
            p.setPen(QPen(kRed, 1.0, Qt::DashLine));
            p.drawLine(QPointF(8, 1), QPointF(8, 15));
        };
        m[ID_EDIT_MIRROR_VERTICAL] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF{{3, 1.5}, {3, 6.5}, {12, 6.5}});
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{3, 14.5}, {3, 9.5}, {12, 9.5}});
            p.setPen(QPen(kRed, 1.0, Qt::DashLine));
            p.drawLine(QPointF(1, 8), QPointF(15, 8));
        };
        m[ID_EDIT_DOCK_SYMBOL] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kGrey);
            p.drawRect(QRectF(1.5, 6, 6, 6));
            p.setBrush(kYellow);
            p.drawRect(QRectF(8.5, 6, 6, 6));
            p.setPen(Ink(1.4, kGreen));
            p.drawLine(QPointF(6, 9), QPointF(10, 9));
        };
        m[ID_EDIT_DETACH] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kGrey);
            p.drawRect(QRectF(0.5, 6, 5.5, 6));
            p.setBrush(kYellow);
            p.drawRect(QRectF(10, 6, 5.5, 6));
            p.setPen(Ink(1.4, kRed));
            p.drawLine(QPointF(7, 7), QPointF(9, 11));
        };
        m[ID_EDIT_SHOW_DOCKING] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawRect(QRectF(8.5, 8, 6, 6));
            // Drawn after the square so that the eye stays whole where the two come close.
            Eye(p, QRectF(1, 2, 10, 6), false);
        };
        m[ID_VIEW_TRACKING] = [](QPainter& p) {
            Straight(p, QPointF(1, 12), QPointF(15, 12));
            p.setPen(Ink(1.2, kBlue));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(8, 5), 3.5, 3.5);
            p.drawLine(QPointF(8, 0.5), QPointF(8, 9.5));
            p.drawLine(QPointF(3.5, 5), QPointF(12.5, 5));
        };
        m[ID_VIEW_ELECTRIC_TEST] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF{{9, 1}, {3, 9}, {7.5, 9}, {6, 15}, {13, 6}, {8.5, 6}});
        };
        m[ID_EXTRAS_SHOW_CIRCUIT] = [](QPainter& p) {
            p.setPen(Ink(1.2, kRed));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 3.5, 11, 9));
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF{{9, 1.5}, {5.5, 8}, {8, 8}, {7, 14.5}, {11, 7}, {8.5, 7}});
        };
        m[ID_CONTEXT_HELP] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF{{1.5, 1.5}, {1.5, 12}, {4, 9.5}, {6, 14}, {7.5, 13.3}, {5.5, 9}, {9, 9}});
            Label(p, "?", QRectF(8, 1, 8, 12), kBlue, 10);
        };
        m[ID_APP_ABOUT] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            Label(p, "i", QRectF(0, 0, 16, 16), Qt::white, 10);
        };
        m[ID_HINT_OF_THE_DAY] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(8, 6.5), 4.8, 4.8);
            p.setBrush(kGrey);
            p.drawRect(QRectF(5.8, 11, 4.4, 3.5));
        };
        // Tool bar 2: inserting track and symbols.
        m[ID_INSERT_FLEX_MOUSE] = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(1.5, 13);
            path.cubicTo(6, 13, 9, 3, 14.5, 3);
            // One broad brown stroke stands for the sleepers, and the same path is drawn twice
            // over it as rails, moved 1.6 up and down. The shift is vertical, not at right angles
            // to the path, so the rails come closer together where the path is steep.
            p.setPen(Ink(4.5, kSleeper));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setPen(Ink(1.1, kTrack));
            p.drawPath(path.translated(0, -1.6));
            p.drawPath(path.translated(0, 1.6));
        };
        m[ID_INSERT_FLEX_STRAIGHT_CURVE] = [](QPainter& p) {
            Straight(p, QPointF(1, 13), QPointF(8, 13), 1.8);
            p.setPen(Ink(1.1, kTrack));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(0, 0, 16, 24), 0, 70 * 16);
            Badge(p, "F", kGreen);
        };
        m[ID_INSERT_TRANSITION_CURVE] = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(1, 14);
            path.lineTo(5, 14);
            // The first control point lies level with the end of the straight piece, so the curve
            // leaves it without a kink. The dotted line marks that joint at x 5.
            path.cubicTo(10, 14, 13, 9, 14.5, 2);
            p.setPen(Ink(1.2, kTrack));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setPen(QPen(kBlue, 0.8, Qt::DotLine));
            p.drawLine(QPointF(5, 14), QPointF(5, 6));
        };
        m[ID_INSERT_FIXED_RADIUS] = [](QPainter& p) {
            p.setPen(Ink(1.2, kTrack));
            p.setBrush(Qt::NoBrush);
            // The rectangle puts the centre of the circle at (2, 13) with a radius of 11. The blue
            // radius line below starts at that same point, so the two have to be changed together.
            p.drawArc(QRectF(-9, 2, 22, 22), 0, 90 * 16);
            p.setPen(Ink(1.0, kBlue));
            p.drawLine(QPointF(2, 13), QPointF(11, 6));
            Label(p, "R", QRectF(0, 0, 8, 8), kBlue, 6.5);
        };
        m[ID_INSERT_PARALLEL] = [](QPainter& p) {
            Straight(p, QPointF(1, 4.5), QPointF(15, 4.5), 1.8);
            Straight(p, QPointF(1, 11.5), QPointF(15, 11.5), 1.8);
        };
        m[ID_INSERT_HELIX] = [](QPainter& p) {
            p.setPen(Ink(1.2, kTrack));
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i)
                p.drawEllipse(QRectF(2, 2 + i * 3.5, 12, 5));
        };
        m[ID_EXTRAS_CREATE_TRACK] = [](QPainter& p) {
            Straight(p, QPointF(1, 11), QPointF(11, 11), 1.8);
            p.setPen(Ink(1.6, kGreen));
            p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 7.5));
            p.drawLine(QPointF(9.5, 4.5), QPointF(15.5, 4.5));
        };
        m[ID_INSERT_FRAMEWORK_SIDE] = [](QPainter& p) {
            Board(p);
            p.setPen(Ink(1.8, kRed));
            // The red line lies exactly on the lower edge of the board that Board draws, at y
            // 12.5.
            p.drawLine(QPointF(1.5, 12.5), QPointF(14.5, 12.5));
        };
        m[ID_INSERT_FRAMEWORK] = [](QPainter& p) { Board(p); };
        m[ID_INSERT_DIMENSION] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.drawLine(QPointF(1.5, 4), QPointF(1.5, 12));
            p.drawLine(QPointF(14.5, 4), QPointF(14.5, 12));
            Arrow(p, QPointF(8, 8), QPointF(2, 8), kBlue, 1.1);
            Arrow(p, QPointF(8, 8), QPointF(14, 8), kBlue, 1.1);
        };
        m[ID_INSERT_LEGEND] = [](QPainter& p) { Label(p, "A", QRectF(0, 0, 16, 16), kInk, 13, false); };
        m[ID_INSERT_ELEVATION] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF{{8, 1.5}, {14, 8}, {2, 8}});
            Label(p, "h", QRectF(0, 8, 16, 8), kInk, 7);
        };
        m[ID_INSERT_STRUCTURE] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(QColor(200, 80, 60));
            p.drawPolygon(QPolygonF{{1.5, 7}, {8, 1.5}, {14.5, 7}});
            p.setBrush(QColor(235, 220, 190));
            p.drawRect(QRectF(3, 7, 10, 7.5));
        };
        m[ID_INSERT_PLATFORM] = [](QPainter& p) {
            Straight(p, QPointF(1, 4), QPointF(15, 4), 1.8);
            p.setPen(Ink(1.0));
            p.setBrush(QColor(190, 190, 190));
            p.drawRect(QRectF(1.5, 8.5, 13, 5));
        };
        m[ID_INSERT_FREEHAND] = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(1.5, 11);
            path.cubicTo(4, 2, 8, 15, 14.5, 4);
            p.setPen(Ink(1.4, kGreen));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        };
        m[ID_INSERT_CONNECTION] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(8, 8), 4, 4);
            p.setPen(Ink(1.4, kRed));
            p.drawLine(QPointF(1, 8), QPointF(4, 8));
            p.drawLine(QPointF(12, 8), QPointF(15, 8));
        };
        m[ID_INSERT_CABLE] = [](QPainter& p) {
            QPainterPath path;
            path.moveTo(1.5, 4);
            path.cubicTo(8, 4, 8, 12, 14.5, 12);
            p.setPen(Ink(1.6, kRed));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setPen(Ink(1.0));
            p.setBrush(kGrey);
            p.drawRect(QRectF(0.5, 2.5, 2.5, 3));
            p.drawRect(QRectF(13, 10.5, 2.5, 3));
        };
        m[ID_INSERT_RIB] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(QColor(205, 170, 120));
            p.drawPolygon(QPolygonF{{1.5, 14}, {1.5, 9}, {5, 6}, {9, 7}, {14.5, 3}, {14.5, 14}});
        };
        m[ID_INSERT_IMAGE] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(QColor(200, 225, 245));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF{{1.5, 13.5}, {6, 7}, {9, 11}, {11, 9}, {14.5, 13.5}});
            p.setBrush(kYellow);
            p.drawEllipse(QPointF(11.5, 5.5), 1.5, 1.5);
        };
        m[ID_INSERT_SIMULATION_START] = [](QPainter& p) {
            Straight(p, QPointF(1, 12), QPointF(15, 12), 1.8);
            p.setPen(Ink(1.0));
            p.setBrush(kGreen);
            p.drawPolygon(QPolygonF{{5, 1.5}, {12, 5}, {5, 8.5}});
        };
        m[ID_INSERT_CAMERA] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kGrey);
            p.drawRoundedRect(QRectF(1.5, 4.5, 13, 9), 1.5, 1.5);
            p.drawRect(QRectF(5, 2.5, 5, 2));
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(8, 9), 3, 3);
        };
        // Shared by the pole and the catenary commands. The hanger ends at y 6.5, the height at
        // which the catenary picture draws its wire.
        auto pole = [](QPainter& p) {
            p.setPen(Ink(1.4));
            p.drawLine(QPointF(4, 15), QPointF(4, 2));
            p.drawLine(QPointF(4, 3.5), QPointF(13, 3.5));
            p.setPen(Ink(0.9, kRed));
            p.drawLine(QPointF(11, 3.5), QPointF(11, 6.5));
        };
        m[ID_INSERT_CATENARY] = [pole](QPainter& p) {
            pole(p);
            p.setPen(Ink(0.9, kRed));
            p.drawLine(QPointF(0.5, 6.5), QPointF(15.5, 6.5));
        };
        m[ID_INSERT_POLE] = pole;
        m[ID_EXTRAS_DISTANCE] = [](QPainter& p) {
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawRect(QRectF(0.5, 5, 15, 6));
            p.setPen(Ink(0.9));
            // The marks stand at 2, 4 and so on to 14. Those at multiples of 4 reach down to 8.5,
            // the ones between only to 7, as on a ruler.
            for (int x = 2; x < 15; x += 2)
                p.drawLine(QPointF(x, 5), QPointF(x, x % 4 == 0 ? 8.5 : 7));
        };
        m[ID_EXTRAS_DISTANCE_FRAMEWORK] = [](QPainter& p) {
            Board(p);
            Arrow(p, QPointF(8, 2), QPointF(8, 4), kRed, 1.2);
            Arrow(p, QPointF(8, 15), QPointF(8, 12.5), kRed, 1.2);
        };
        // The layer bar.
        m[ID_VIEW_ALL_LAYERS] = [](QPainter& p) { Layers(p); };
        m[ID_VIEW_ONLY_LAYER] = [](QPainter& p) {
            QPolygonF sheet{{8, 5}, {15, 8}, {8, 11}, {1, 8}};
            p.setPen(Ink(1.0));
            p.setBrush(kYellow);
            p.drawPolygon(sheet);
        };
        m[ID_VIEW_HIDE_LAYER] = [](QPainter& p) {
            Layers(p);
            // The crossed eye comes last and covers the lower right of the sheets.
            Eye(p, QRectF(6, 9, 9, 6), true);
        };
        m[ID_VIEW_LAYERS] = [](QPainter& p) {
            Layers(p);
            p.setPen(Ink(1.0));
            p.setBrush(kPaper);
            p.drawRect(QRectF(9, 9, 6, 6));
        };
        // Numbered buttons: the layer entries and the saved views.
        for (unsigned i = 0; i < 30; ++i)
            m[ID_LAYER_ENTRY_FIRST + i] = [i](QPainter& p) {
                p.setPen(Ink(0.8));
                p.setBrush(QColor(225, 225, 225));
                p.drawRect(QRectF(0.5, 0.5, 15, 15));
                // The ids count up from the first entry and the labels start at 1, so the last of
                // the 30 entries shows "30". From 10 on the smaller size lets two digits fit the
                // square.
                Label(p, QString::number(i + 1), QRectF(0, 0, 16, 16), kBlue, i < 9 ? 9 : 7);
            };
        for (unsigned i = 0; i < 5; ++i)
            m[ID_VIEW_SAVED_FIRST + i] = [i](QPainter& p) {
                // The eye keeps to the upper half so that the number of the view has room below
                // it.
                Eye(p, QRectF(0.5, 1.5, 15, 7), false);
                Label(p, QString::number(i + 1), QRectF(0, 8, 16, 8), kInk, 7.5);
            };
        return m;
    }();
    return pictures;
}

// Paints a picture at any size: the 16 x 16 grid is scaled to the rectangle, disabled pictures
// are washed out.
// Pictures drawn ahead on another thread: QImage and QPainter on an image may be used off the
// GUI thread; the pixmap is made from the image where it is taken.
struct PreparedPictures {
    // The size the set was drawn for. The default QSize is invalid and matches no real request,
    // which means that nothing is prepared.
    QSize size;
    // Valid from the start of the drawing until TakePrepared has fetched the result.
    std::future<std::map<unsigned, QImage>> drawing;
    // The fetched pictures that no icon has taken yet.
    std::map<unsigned, QImage> done;
    // Counts over the whole run of the program; preparing a new set does not reset it.
    int taken = 0;
};

// The one store that the engines and PrepareCommandIcons share. No lock guards it: the drawing
// thread works on its own copies and hands its result over through the future, so the other users
// must all stay on the GUI thread.
PreparedPictures& Prepared() {
    static PreparedPictures prepared;
    return prepared;
}

// The prepared normal picture of a command at this size, or a null image.
QImage TakePrepared(unsigned id, const QSize& size) {
    PreparedPictures& prepared = Prepared();
    // Checked before the future is touched, so an icon of another size does not wait for the
    // drawing.
    if (prepared.size != size)
        return {};
    // The first matching request waits here until the whole set is drawn, not just its own
    // picture. Fetching makes the future invalid, so later requests go straight to the map.
    if (prepared.drawing.valid())
        prepared.done = prepared.drawing.get();
    const auto it = prepared.done.find(id);
    if (it == prepared.done.end())
        return {};
    // Each picture is handed out once. The engine that takes it keeps the pixmap, and another
    // engine for the same command draws its own.
    QImage image = std::move(it->second);
    prepared.done.erase(it);
    ++prepared.taken;
    return image;
}

// Declared ahead because the engine calls it, while its body needs the engine's opacity constant.
void PaintPicture(QPainter* painter, const QRect& rect, bool disabled, const Draw& draw);

// Paints one command's picture for QIcon. Direct painting goes through paint, and requests for
// pixmaps go through scaledPixmap with its cache.
class DrawnIconEngine : public QIconEngine {
public:
    static constexpr qreal kDisabledOpacity = 0.35;
    DrawnIconEngine(unsigned id, Draw draw) : m_id(id), m_draw(std::move(draw)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Only the disabled mode looks different; active and selected icons are painted like
        // normal ones, and the on or off state plays no part.
        PaintPicture(painter, rect, mode == QIcon::Disabled, m_draw);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Every paint of a button or menu entry asks again: each size and look is drawn once.
        for (const Drawn& d : m_drawn)
            if (d.size == size && d.mode == mode && d.state == state && d.scale == scale)
                return d.pixmap;
        // The size comes in device pixels already; the picture is drawn at exactly those. The
        // greyed look is the normal picture made faint, which costs less than drawing it again.
        // A picture drawn ahead is taken when there is one.
        QPixmap pm;
        // Only normal pictures are drawn ahead. A disabled one gets to them through the recursive
        // call below.
        if (mode == QIcon::Normal)
            if (QImage image = TakePrepared(m_id, size); !image.isNull())
                pm = QPixmap::fromImage(std::move(image));
        if (pm.isNull()) {
            pm = QPixmap(size);
            // A new pixmap has undefined content, and the pictures leave much of the grid
            // unpainted.
            pm.fill(Qt::transparent);
            if (mode == QIcon::Disabled) {
                // Recurses one level only, since the normal mode takes the other branch. The call
                // also puts the normal pixmap into the cache, ready for when the command is
                // enabled.
                QPixmap normal = scaledPixmap(size, QIcon::Normal, state, scale);
                // Without this a 32-pixel picture at scale 2 would be drawn 16 units wide and fill
                // a quarter of the target. Setting the ratio detaches this copy, so the cached
                // pixmap keeps its own.
                normal.setDevicePixelRatio(1.0);
                QPainter p(&pm);
                p.setOpacity(kDisabledOpacity);
                p.drawPixmap(0, 0, normal);
            } else {
                QPainter p(&pm);
                // The painter ends with this block, before the pixmap gets its ratio and is copied
                // into the cache.
                paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
            }
        }
        // Set after the drawing, because a painter opened on a pixmap of ratio 2 would scale the
        // coordinates once more.
        pm.setDevicePixelRatio(scale);
        // One entry for each combination of size, mode, state and scale. Entries stay for the life
        // of the engine, which suits the few sizes an interface asks for.
        m_drawn.push_back({size, mode, state, scale, pm});
        return pm;
    }
    // The copy starts with an empty cache and draws its pixmaps anew; the caller owns it.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_id, m_draw); }
    QString key() const override { return "brambel-drawn"; }

private:
    struct Drawn {
        QSize size;
        QIcon::Mode mode;
        QIcon::State state;
        qreal scale;
        QPixmap pixmap;
    };
    unsigned m_id;
    Draw m_draw;
    std::vector<Drawn> m_drawn;
};

void PaintPicture(QPainter* painter, const QRect& rect, bool disabled, const Draw& draw) {
    // The pictures change pen, brush and even the transform without putting them back; this pair
    // of save and restore keeps that away from the caller's painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->translate(rect.topLeft());
    // Applied to the grid before the shift above: in a rectangle 24 wide the factor is 1.5, so
    // grid x 16 lands on its right edge. A rectangle that is not square stretches the picture.
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    // The opacity works on each shape by itself, so overlapping shapes show through one another
    // here. The disabled pixmaps of scaledPixmap fade the finished picture as a whole instead.
    if (disabled)
        painter->setOpacity(DrawnIconEngine::kDisabledOpacity);
    draw(*painter);
    painter->restore();
}

} // namespace

bool HasCommandIcon(unsigned id) {
    return Pictures().count(id) != 0;
}

QIcon CommandIcon(unsigned id) {
    const auto& pictures = Pictures();
    const auto it = pictures.find(id);
    // An unknown command gets a null icon, which HasCommandIcon lets a caller find out beforehand.
    if (it == pictures.end())
        return {};
    // QIcon takes ownership of the engine. Each call makes a new one with its own cache, so
    // keeping the icon saves drawing it again.
    return QIcon(new DrawnIconEngine(id, it->second));
}

void PrepareCommandIcons(const std::vector<unsigned>& ids, QSize size) {
    PreparedPictures& prepared = Prepared();
    // Waits for the drawing still under way, so two sets are never drawn at once.
    if (prepared.drawing.valid())
        prepared.drawing.wait(); // the pictures of an earlier window are given up
    std::vector<std::pair<unsigned, Draw>> work;
    // The lookup happens here on the calling thread, and the drawing functions are copied into the
    // list. Ids without a picture are left out.
    for (unsigned id : ids)
        if (const auto it = Pictures().find(id); it != Pictures().end())
            work.emplace_back(id, it->second);
    // The drawing, which may use the fonts, is over before the application object goes.
    static const bool waitedForAtEnd = [] {
        // Qt runs this routine while the application object is being destroyed. It is registered
        // once, however often icons are prepared, because it sits in the initialiser of a static.
        qAddPostRoutine([] {
            if (Prepared().drawing.valid())
                Prepared().drawing.wait();
        });
        return true;
    }();
    (void)waitedForAtEnd;
    prepared.size = size;
    // Pictures left over from the earlier set are released; the map stays empty until TakePrepared
    // fetches the new set.
    prepared.done.clear();
    // Without a thread to draw them the pictures are drawn when they are shown.
    try {
        // The async policy asks for a real thread and throws system_error when none can be
        // started; without it the drawing could be put off until the result is fetched. The thread
        // owns the list and the size, so it needs nothing from this call once it has returned.
        prepared.drawing = std::async(std::launch::async, [work = std::move(work), size] {
            std::map<unsigned, QImage> pictures;
            for (const auto& [id, draw] : work) {
                // An id listed twice is drawn once.
                if (pictures.count(id))
                    continue;
                // The format a transparent pixmap of the raster engine has, so the pixels agree.
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                PaintPicture(&p, QRect(QPoint(0, 0), size), false, draw);
                // The painter has to let go of the image before it is moved into the map.
                p.end();
                pictures.emplace(id, std::move(image));
            }
            return pictures;
        });
    } catch (const std::system_error&) {
        // Back to the invalid size, so TakePrepared returns at once and each engine draws for
        // itself.
        prepared.size = QSize();
    }
}

// Tells how many icons used a picture drawn ahead, as opposed to drawing their own.
int PreparedCommandIconsTaken() {
    return Prepared().taken;
}
