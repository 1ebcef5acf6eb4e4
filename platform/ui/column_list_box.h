#pragma once
// A list whose rows are tables: each row's text holds its columns separated by tabs, drawn at
// the set column positions, and a row may carry its own colour (a colour reference 0x00BBGGRR;
// 0 = the standard colours), shown as the text colour or, with a swatch width, as a colour field
// before the text.

#include <QListWidget>
#include <QRect>
#include <QString>
#include <vector>

namespace platform {

class CColumnListBox : public QListWidget {
public:
    static constexpr int kMaxColumns = 10;

    explicit CColumnListBox(QWidget* parent = nullptr);

    // The new row's index. The variants with data give the row its colour.
    int AddString(const QString& text);
    int AddStringWithData(const QString& text, uint32_t colour);
    int InsertString(int index, const QString& text);
    int InsertStringWithData(int index, const QString& text, uint32_t colour);
    uint32_t ItemData(int row) const;

    // Positions in pixels from the left; more than kMaxColumns are cut. Returns how many were taken.
    int SetColumnPositions(const std::vector<int>& positions);
    // One width per column; 0 = the column is right-aligned, ending at its position.
    void SetColumnWidths(const std::vector<int>& widths);
    // 0 = no colour field.
    void SetSwatchWidth(int width);
    int ColumnCount() const { return int(m_positions.size()); }
    const std::vector<int>& ColumnPositions() const { return m_positions; }
    int SwatchWidth() const { return m_swatch; }

    // The colours of a row: its text colour and the one of its text when selected (a selected
    // row's bar is in the text colour).
    struct RowColours {
        QColor text;
        QColor selectedText;
    };
    static RowColours ColoursFor(uint32_t colour, int swatchWidth, const QPalette& palette);
    // Where column `column` of a row in `row` is drawn, and how it is aligned.
    QRect ColumnRect(int column, const QRect& row, Qt::Alignment* alignment = nullptr) const;
    // The colour field of a row, for a row with or without text.
    QRect SwatchRect(const QRect& row, bool hasText) const;

private:
    class Delegate;
    std::vector<int> m_positions;
    std::vector<int> m_widths{500};
    int m_swatch = 0;
};

} // namespace platform
