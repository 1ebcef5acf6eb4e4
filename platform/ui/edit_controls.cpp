/*
 * Draws the hint of an empty edit over the normal painting, forces an edit back to a set size and
 * measures combo entries to widen their list. The three pieces share no state.
 */
#include "platform/ui/edit_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

namespace platform {

CHintEdit::CHintEdit(QWidget* parent) : QLineEdit(parent) {
    // Deleting the last character must bring the hint back at once.
    connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

void CHintEdit::SetHint(const QString& hint) {
    m_hint = hint;
    update();
}

QColor CHintEdit::HintColour(const QColor& text) {
    // Black text gives 128 per component, white text 128 - 127 = 1, so the hint differs clearly
    // from both.
    return QColor(128 - text.red() / 2, 128 - text.green() / 2, 128 - text.blue() / 2);
}

void CHintEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || m_hint.isEmpty())
        return;
    QPainter painter(this);
    QFont italic = font();
    italic.setItalic(true);
    painter.setFont(italic);
    painter.setPen(HintColour(palette().color(QPalette::Text)));
    painter.drawText(rect().adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_hint);
}

void CHintEdit::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    update();
}

void CFixedSizeEdit::SetFixedSize(int width, int height) {
    // Stored first, because setFixedSize can resize at once and resizeEvent compares with m_size.
    m_size = QSize(width, height);
    setFixedSize(m_size);
}

void CFixedSizeEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // m_size is invalid until SetFixedSize is called, so the edit resizes freely before that. The
    // nested resize arrives with the wanted size, which ends the recursion.
    if (m_size.isValid() && event->size() != m_size)
        resize(m_size);
}

int FitComboDropWidth(QComboBox& combo, bool addScrollBar) {
    const QFontMetrics metrics(combo.font());
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo.itemText(i)));
    int width = widest + 5;
    if (addScrollBar)
        width += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // Only a minimum: the list may still be wider.
    combo.view()->setMinimumWidth(width);
    return width;
}

} // namespace platform
