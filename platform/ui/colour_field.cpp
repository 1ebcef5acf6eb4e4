#include "platform/ui/colour_field.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

QColor ToQColor(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
uint32_t FromQColor(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

void PaintColourSwatch(QPainter& painter, const QRect& rect, uint32_t colour, uint32_t second) {
    painter.save();
    if (colour == kPatternColour) {
        painter.fillRect(rect, QBrush(Qt::black, Qt::DiagCrossPattern));
    } else if (colour == kNoColour) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(rect.bottomLeft(), rect.topRight());
    } else {
        painter.fillRect(rect, ToQColor(colour & 0xFFFFFF));
        if (second != kNoColour) {
            QRect right = rect;
            right.setLeft(rect.left() + rect.width() / 2);
            painter.fillRect(right, second == kPatternColour ? QBrush(Qt::black, Qt::DiagCrossPattern)
                                                             : QBrush(ToQColor(second & 0xFFFFFF)));
        }
    }
    painter.restore();
}

ColourField::ColourField(QWidget* parent) : QWidget(parent) {
    setMinimumSize(30, 16);
}

void ColourField::SetColours(uint32_t colour, uint32_t second) {
    m_colour = colour;
    m_second = second;
    update();
}

void ColourField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    PaintColourSwatch(painter, r, m_colour, m_second);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(r);
}

void ColourField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClicked)
        onClicked();
}

namespace {

CustomColourTable g_ownCustomColours{};
CustomColourTable* g_customStore = nullptr;
ScopedColourChooser::Answer g_chooser;

bool RunQtColourDialog(uint32_t& colour, CustomColourTable& custom) {
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ToQColor(custom[size_t(i)]));
    QColorDialog dialog(ToQColor(colour), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    colour = FromQColor(dialog.selectedColor());
    for (int i = 0; i < 16; ++i)
        custom[size_t(i)] = FromQColor(QColorDialog::customColor(i));
    return true;
}

} // namespace

void SetCustomColourStore(CustomColourTable* store) {
    g_customStore = store;
}

CustomColourTable& CustomColours() {
    return g_customStore ? *g_customStore : g_ownCustomColours;
}

int PickColor(uint32_t* colour, int /*flags*/) {
    if (!colour)
        return 0;
    constexpr uint32_t kWhite = 0xFFFFFF;
    CustomColourTable shown;
    const CustomColourTable& kept = CustomColours();
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = kept[i] != 0 ? kept[i] : kWhite;
    uint32_t chosen = *colour & 0xFFFFFF;
    const bool ok = g_chooser ? g_chooser(chosen, shown) : RunQtColourDialog(chosen, shown);
    if (!ok)
        return 0;
    *colour = chosen & 0xFFFFFF;
    CustomColours() = shown;
    return 1;
}

ScopedColourChooser::ScopedColourChooser(Answer answer) : m_previous(std::move(g_chooser)) {
    g_chooser = std::move(answer);
}
ScopedColourChooser::~ScopedColourChooser() {
    g_chooser = std::move(m_previous);
}

} // namespace platform
