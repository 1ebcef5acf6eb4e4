#include "platform/ui/column_list_box.h"

#include "platform/ui/colour_field.h"

#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace platform {

namespace {
constexpr int kColourRole = Qt::UserRole + 1;
}

class CColumnListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CColumnListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // As high as a menu's check mark, and never lower than the text.
        const int mark = m_list.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &m_list);
        return {option.rect.width(), std::max(mark, option.fontMetrics.height())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        const uint32_t colour = index.data(kColourRole).toUInt();
        const RowColours colours = ColoursFor(colour, m_list.m_swatch, option.palette);
        const bool selected = option.state & QStyle::State_Selected;
        const bool enabled = option.state & QStyle::State_Enabled;
        const QRect row = option.rect;
        painter->fillRect(row, selected ? colours.text : option.palette.color(QPalette::Base));
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->setPen(selected   ? colours.selectedText
                        : !enabled ? option.palette.color(QPalette::Disabled, QPalette::Text)
                                   : colours.text);
        painter->setFont(option.font);
        const QStringList columns = text.split('\t');
        for (int i = 0; i < columns.size() && i < std::max(1, m_list.ColumnCount()); ++i) {
            Qt::Alignment alignment;
            const QRect cell = m_list.ColumnRect(i, row, &alignment);
            painter->drawText(cell, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine), columns[i]);
        }
        if (m_list.m_swatch > 0) {
            const QRect field = m_list.SwatchRect(row, !text.isEmpty());
            painter->fillRect(field, ToQColor(colour));
            painter->setPen(Qt::black);
            painter->drawRect(field.adjusted(0, 0, -1, -1));
        }
        if ((option.state & QStyle::State_HasFocus) && selected) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = colours.text;
            m_list.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, &m_list);
        }
        painter->restore();
    }

private:
    CColumnListBox& m_list;
};

CColumnListBox::CColumnListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new Delegate(*this));
    setUniformItemSizes(true);
}

int CColumnListBox::AddString(const QString& text) {
    return InsertString(count(), text);
}

int CColumnListBox::AddStringWithData(const QString& text, uint32_t colour) {
    return InsertStringWithData(count(), text, colour);
}

int CColumnListBox::InsertString(int index, const QString& text) {
    if (index < 0 || index > count())
        index = count();
    insertItem(index, text);
    return index;
}

int CColumnListBox::InsertStringWithData(int index, const QString& text, uint32_t colour) {
    const int row = InsertString(index, text);
    item(row)->setData(kColourRole, colour);
    return row;
}

uint32_t CColumnListBox::ItemData(int row) const {
    const QListWidgetItem* it = item(row);
    return it ? it->data(kColourRole).toUInt() : 0;
}

int CColumnListBox::SetColumnPositions(const std::vector<int>& positions) {
    const std::size_t taken = std::min<std::size_t>(positions.size(), kMaxColumns);
    m_positions.assign(positions.begin(), positions.begin() + std::ptrdiff_t(taken));
    viewport()->update();
    return int(taken);
}

void CColumnListBox::SetColumnWidths(const std::vector<int>& widths) {
    m_widths = widths;
    viewport()->update();
}

void CColumnListBox::SetSwatchWidth(int width) {
    m_swatch = std::max(0, width);
    viewport()->update();
}

CColumnListBox::RowColours CColumnListBox::ColoursFor(uint32_t colour, int swatchWidth,
                                                      const QPalette& palette) {
    if (colour == 0 || swatchWidth > 0)
        return {palette.color(QPalette::WindowText), palette.color(QPalette::HighlightedText)};
    const QColor text = ToQColor(colour);
    return {text, QColor(255 - text.red(), 255 - text.green(), 255 - text.blue())};
}

QRect CColumnListBox::ColumnRect(int column, const QRect& row, Qt::Alignment* alignment) const {
    const int position = column < int(m_positions.size()) ? m_positions[std::size_t(column)] : 0;
    const int width = column < int(m_widths.size()) ? m_widths[std::size_t(column)] : 0;
    const int left = row.left() + m_swatch + position + 1;
    if (width > 0 || (column == 0 && m_positions.empty())) {
        if (alignment)
            *alignment = Qt::AlignLeft;
        return QRect(left, row.top(), width > 0 ? width : row.width(), row.height());
    }
    // Right-aligned: from the previous column's position (the row's edge for the first) to this one.
    if (alignment)
        *alignment = Qt::AlignRight;
    const int start = column == 0 ? row.left() : row.left() + m_positions[std::size_t(column - 1)];
    return QRect(QPoint(start, row.top()), QPoint(left - 1, row.bottom()));
}

QRect CColumnListBox::SwatchRect(const QRect& row, bool hasText) const {
    QRect field = row.adjusted(2, 2, -2, -2);
    if (hasText)
        field.setWidth(m_swatch - 4);
    return field;
}

} // namespace platform
