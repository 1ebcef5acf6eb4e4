#include "platform/ui/qt_modal_runner.h"

#include "platform/base/cp1252.h"
#include "platform/ui/qt_form_exchange.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace platform {

namespace {

QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

// The form's frame: ends on any button whose object name is a result, and on OK only once the
// dialog accepted the values read back.
class FormHost : public QDialog {
public:
    FormHost(QWidget* parent, Dialog& dialog) : QDialog(parent), m_dialog(dialog) {}

    void ConnectButtons() {
        for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
            bool isNumber = false;
            int result = b->objectName().toInt(&isNumber);
            if (isNumber && result >= IDOK && result <= IDNO && !qobject_cast<QCheckBox*>(b) &&
                !qobject_cast<QRadioButton*>(b) && !b->property(kKeepsDialogOpen).toBool())
                connect(b, &QAbstractButton::clicked, this, [this, result] { done(result); });
        }
    }
    void accept() override { done(IDOK); }
    void reject() override { done(IDCANCEL); }
    void done(int result) override {
        if (m_dialog.TakesValues(result)) {
            QtFormExchange dx(*this, true);
            m_dialog.DoDataExchange(dx);
            if (dx.Failed()) {
                QWidget* w = findChild<QWidget*>(QString::number(dx.failedControl));
                if (w)
                    ShowTabOf(w);
                QMessageBox::warning(this, windowTitle(), ToQt(dx.message));
                if (w)
                    w->setFocus();
                return;
            }
            if (!m_dialog.OnOK())
                return;
        }
        QDialog::done(result);
    }

private:
    // A control on a tab that is not shown: its tab comes to the front first.
    static void ShowTabOf(QWidget* control) {
        for (QWidget* w = control; w; w = w->parentWidget())
            for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
                if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
    }
    Dialog& m_dialog;
};

} // namespace

void QtModalRunner::RegisterForm(int dialogId, FormBuilder builder) {
    m_forms[dialogId] = std::move(builder);
}

int QtModalRunner::RunModal(Dialog& dialog) {
    auto it = m_forms.find(dialog.DialogId());
    if (it == m_forms.end())
        return IDCANCEL;
    FormHost form(m_parent ? m_parent() : nullptr, dialog);
    it->second(form, dialog);
    if (afterBuild)
        afterBuild(form, dialog.DialogId());
    form.ConnectButtons();
    QtFormExchange dx(form, false);
    dialog.DoDataExchange(dx);
    if (beforeExec)
        beforeExec(form);
    return form.exec();
}

} // namespace platform
