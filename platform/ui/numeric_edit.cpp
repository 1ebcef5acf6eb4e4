#include "platform/ui/numeric_edit.h"

#include <QKeyEvent>
#include <QLocale>

namespace platform {

NumericKeyAction FilterNumericKey(const QString& text, int selectionStart, int selectionLength, QChar typed,
                                  QChar separator) {
    NumericKeyAction action;
    if (typed == separator) {
        const bool all = selectionStart == 0 && selectionLength == text.size();
        if (text.isEmpty() || all) {
            action.kind = NumericKeyAction::Replace;
            action.text = QString("0") + separator;
            action.caret = 2;
            return action;
        }
        const QString selected = text.mid(selectionStart, selectionLength);
        if (!selected.contains(separator) && text.contains(separator)) {
            action.kind = NumericKeyAction::Consume; // only one separator
            return action;
        }
        return action;
    }
    if ((typed >= '0' && typed <= '9') || typed == '\b' || (typed == '-' && selectionStart == 0))
        return action;
    action.kind = NumericKeyAction::Consume;
    return action;
}

QValidator::State NumericValidator::validate(QString& input, int&) const {
    bool separator = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c == '-' && i == 0)
            continue;
        if (c == m_separator && !separator) {
            separator = true;
            continue;
        }
        return Invalid;
    }
    if (input.isEmpty() || input == "-")
        return Intermediate;
    return Acceptable;
}

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent) {
    const QString sep = QLocale().decimalPoint();
    m_separator = sep.isEmpty() ? QChar('.') : sep[0];
    setValidator(new NumericValidator(m_separator, this));
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Keys without a character (arrows, Delete, shortcuts such as paste) go to the edit; what
    // they would put into the text is checked by the validator.
    if (typed.size() != 1 || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    const NumericKeyAction action = FilterNumericKey(text(), start, length, typed[0], m_separator);
    switch (action.kind) {
    case NumericKeyAction::Pass:
        QLineEdit::keyPressEvent(event);
        break;
    case NumericKeyAction::Consume:
        event->accept();
        break;
    case NumericKeyAction::Replace:
        setText(action.text);
        setCursorPosition(action.caret);
        event->accept();
        break;
    }
}

} // namespace platform
