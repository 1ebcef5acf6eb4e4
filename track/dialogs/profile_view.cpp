#include "track/dialogs/profile_view.h"

#include "platform/ui/colour_field.h"
#include "track/dialogs/property_pages.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

ProfileView::ProfileView(C3dDlg& page, QWidget* parent) : QWidget(parent), m_page(page) {
    setMinimumSize(300, 160);
    setObjectName(QString::number(platform::PageControlId(kPageProfile, 415)));
}

void ProfileView::Layout() {
    const HeightProfile& h = m_page.profile;
    const QRect area = rect();
    zeroY = int(0.15 * area.top() + 0.85 * area.bottom());
    originX = area.left() + 5;
    const int width = std::max(1, area.width() - 11);
    const CTrackDoc* doc = h.Document();
    lowest = doc ? doc->Settings3d().referenceHeight : 0;
    highest = lowest;
    if (!doc && !h.points.empty())
        lowest = highest = h.points.front().startHeight;
    for (const ProfilePoint& p : h.points) {
        lowest = std::min({lowest, p.startHeight, p.endHeight});
        highest = std::max({highest, p.startHeight, p.endHeight});
    }
    const float total = h.points.empty() ? 0.0f : h.points.back().runLength;
    xScale = total > 0.0f ? float(width) / total : 1.0f;
    yScale = lowest == highest
                 ? 1.0f
                 : std::min(float(area.height()) * 0.7f / float(highest - lowest), 6.0f * xScale);
}

void ProfileView::paintEvent(QPaintEvent*) {
    HeightProfile& h = m_page.profile;
    if (m_firstPaint) {
        m_firstPaint = false;
        m_page.UpdateGradeFromRange(true);
    }
    Layout();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int width = std::max(1, rect().width() - 11);
    painter.setPen(Qt::black);
    painter.drawLine(originX, zeroY, originX + width, zeroY);
    auto yOf = [&](int height) { return zeroY - RoundInt(float(height - lowest) * yScale); };
    const CTrackDoc* doc = h.Document();
    int prevX = originX;
    int lastLabel = -1000;
    QFont font("Arial");
    font.setPixelSize(10);
    painter.setFont(font);
    auto label = [&](int x, int height) {
        painter.save();
        painter.translate(x + 4, yOf(height) - 3);
        painter.rotate(-90);
        painter.drawText(0, 0, QString::number(height));
        painter.restore();
    };
    if (!h.points.empty()) {
        label(originX, h.points.front().startHeight);
        lastLabel = originX;
    }
    for (int i = 0; i < h.PointCount(); ++i) {
        ProfilePoint& p = h.points[size_t(i)];
        p.x = RoundInt(p.runLength * xScale);
        const int x = originX + p.x;
        const int y0 = yOf(p.startHeight), y1 = yOf(p.endHeight);
        if (!(p.flags & HeightProfile::kBridge)) {
            QPolygon band;
            band << QPoint(prevX, zeroY) << QPoint(prevX, y0) << QPoint(x, y1) << QPoint(x, zeroY);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(3, 192, 102));
            painter.drawPolygon(band);
        }
        const bool inStretch = i >= h.firstJoint && i < h.lastJoint;
        painter.setPen(QPen(inStretch ? Qt::red : Qt::black, 1));
        painter.drawLine(prevX, y0, x, y1);
        if (i + 1 >= h.firstJoint && i + 1 <= h.lastJoint) {
            painter.setPen(Qt::red);
            painter.drawLine(x, y1, x, zeroY);
        }
        if (p.flags & HeightProfile::kPillar) {
            painter.setPen(Qt::black);
            painter.drawLine(prevX, y0, prevX, zeroY);
            painter.drawLine(x, y1, x, zeroY);
        }
        uint32_t colour = p.element->m_colour;
        if ((colour == 0 || colour == 1) && doc)
            colour = colour == 1 ? 0 : doc->Layers()[size_t(std::clamp(p.element->m_nLayer, 0, 98))].colour;
        QPen strip(platform::ToQColor(colour), 2,
                   (p.flags & HeightProfile::kTunnel) ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(strip);
        painter.drawLine(prevX, zeroY + 2, x, zeroY + 2);
        if (p.element == h.start) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QPoint((prevX + x) / 2, (y0 + y1) / 2), 3, 3);
        }
        painter.setPen(palette().color(QPalette::Text));
        if (x > lastLabel + 12) {
            label(x, p.endHeight);
            lastLabel = x;
        }
        prevX = x;
    }
}

int ProfileView::JointAt(int x) const {
    return m_page.profile.PointAtX(x - (rect().left() + 4));
}

void ProfileView::mousePressEvent(QMouseEvent* event) {
    m_page.PressAt(JointAt(int(event->position().x())));
    if (changed)
        changed();
}

void ProfileView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->modifiers() & Qt::ShiftModifier)
        return;
    m_page.ReleaseAt(JointAt(int(event->position().x())));
    update();
    if (changed)
        changed();
}

void ProfileView::mouseDoubleClickEvent(QMouseEvent* event) {
    Layout();
    const int height = lowest + RoundInt(float(zeroY - int(event->position().y())) / yScale);
    m_page.profile.SetPointHeight(m_page.profile.firstJoint, height);
    m_page.height = m_page.profile.HeightAtJoint(m_page.profile.firstJoint);
    update();
    if (changed)
        changed();
}
