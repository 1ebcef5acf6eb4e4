#pragma once
// The modeless search dialog of the plan: a text, "Match case" and the direction; "Find Next"
// reports the search to its owner, which looks for the text in the plan. The dialog stays open
// until the user closes it.

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFindDialog : public QDialog {
public:
    // text (UTF-8 as typed), match case, search down.
    using FindNext = std::function<void(const QString&, bool, bool)>;
    CFindDialog(FindNext findNext, QWidget* parent);

    QLineEdit* TextEdit() const { return m_text; }
    QCheckBox* MatchCase() const { return m_matchCase; }
    QRadioButton* Down() const { return m_down; }
    QPushButton* FindNextButton() const { return m_findNext; }

private:
    FindNext m_onFindNext;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
};
