#pragma once
// An edit control that lets only a decimal number be entered: digits, one decimal separator (the
// user's), and a minus sign at the start. Typing the separator into an empty or wholly selected
// edit gives "0" and the separator. Pasted and dropped text must read as such a number too, or
// it is refused.

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace platform {

// What a typed character does to the edit's text.
struct NumericKeyAction {
    enum Kind { Pass, Consume, Replace } kind = Pass;
    QString text; // Replace: the new text
    int caret = 0;
};
NumericKeyAction FilterNumericKey(const QString& text, int selectionStart, int selectionLength, QChar typed,
                                  QChar separator);

// Whole texts: a sign at the start, digits and at most one separator.
class NumericValidator : public QValidator {
public:
    NumericValidator(QChar separator, QObject* parent) : QValidator(parent), m_separator(separator) {}
    State validate(QString& input, int& pos) const override;

private:
    QChar m_separator;
};

class NumericEdit : public QLineEdit {
public:
    explicit NumericEdit(QWidget* parent = nullptr);
    QChar Separator() const { return m_separator; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar m_separator;
};

} // namespace platform
