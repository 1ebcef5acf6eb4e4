#include "track/dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CFindDialog::CFindDialog(FindNext findNext, QWidget* parent)
    : QDialog(parent), m_onFindNext(std::move(findNext)) {
    setWindowTitle("Find");
    setModal(false);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel("Fi&nd what:", this);
    m_text = new QLineEdit(this);
    m_text->setObjectName("1152");
    label->setBuddy(m_text);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);

    m_matchCase = new QCheckBox("Match &case", this);
    m_matchCase->setObjectName("1041");
    grid->addWidget(m_matchCase, 1, 0, Qt::AlignBottom);
    auto* direction = new QGroupBox("Direction", this);
    auto* directionLayout = new QHBoxLayout(direction);
    m_up = new QRadioButton("&Up", direction);
    m_up->setObjectName("1056");
    m_down = new QRadioButton("&Down", direction);
    m_down->setObjectName("1057");
    m_down->setChecked(true);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);
    grid->addWidget(direction, 1, 1);

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton("&Find Next", this);
    m_findNext->setObjectName("1");
    m_findNext->setDefault(true);
    m_findNext->setEnabled(false);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);

    // Nothing to look for while the text is empty.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_findNext->setEnabled(!t.isEmpty()); });
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        if (m_onFindNext && !m_text->text().isEmpty())
            m_onFindNext(m_text->text(), m_matchCase->isChecked(), m_down->isChecked());
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}
