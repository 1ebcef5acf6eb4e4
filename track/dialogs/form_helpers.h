#pragma once
// Small helpers the Qt forms of the planner's dialogs share: controls carry their dialog ids as
// object names, and model texts (cp1252) become screen texts.

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <string>

namespace dialog_forms {

// Gives the control its id as object name, so that the exchange and tests find it.
template <class W> W* Named(W* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

template <class W> W* Find(QDialog& form, int id) {
    return form.findChild<W*>(QString::number(id));
}

// The row of "OK" (the default button) and "Cancel" at the right, below the rest of the form;
// returns the OK button.
inline QPushButton* AddOkCancel(QDialog& form, QBoxLayout& top) {
    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton("OK", &form), platform::IDOK);
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(Named(new QPushButton("Cancel", &form), platform::IDCANCEL));
    top.addLayout(buttons);
    return ok;
}

inline QString Qt8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace dialog_forms
