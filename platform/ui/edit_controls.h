#pragma once
// Small edit and combo helpers of the dialogs: an edit that shows a grey italic hint while it is
// empty, an edit that keeps one size whatever its layout asks, and the widening of a combo box's
// drop-down list to its widest entry.

#include <QColor>
#include <QLineEdit>
#include <QString>

class QComboBox;

namespace platform {

class CHintEdit : public QLineEdit {
public:
    explicit CHintEdit(QWidget* parent = nullptr);
    void SetHint(const QString& hint);
    const QString& Hint() const { return m_hint; }
    // Half-way to grey from the text colour: each component c becomes 128 - c / 2.
    static QColor HintColour(const QColor& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_hint;
};

class CFixedSizeEdit : public QLineEdit {
public:
    explicit CFixedSizeEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
    // Every later resize keeps this width and height.
    void SetFixedSize(int width, int height);
    QSize FixedSize() const { return m_size; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize m_size;
};

// Sets the drop-down list's width to the widest entry in the combo's font + 5, plus the width of
// a vertical scroll bar when `addScrollBar`, and returns that width.
int FitComboDropWidth(QComboBox& combo, bool addScrollBar);

} // namespace platform
