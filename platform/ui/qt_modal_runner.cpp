#include "platform/ui/qt_modal_runner.h"

#include "platform/base/cp1252.h"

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
std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

// Exchanges values with the controls of a form. Numbers are shown and read in the user's
// notation (QLocale), never through the C library's locale.
class QtExchange : public DataExchange {
public:
    QtExchange(QDialog& form, bool saving) : m_form(form), m_saving(saving) {}
    bool Saving() const override { return m_saving; }
    int failedControl = 0;
    std::string message;

    void Text(int id, std::string& value) override {
        QWidget* w = Find(id);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            m_saving ? void(value = FromQt(e->text())) : e->setText(ToQt(value));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            m_saving ? void(value = FromQt(t->toPlainText())) : t->setPlainText(ToQt(value));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            m_saving ? void(value = FromQt(c->currentText())) : c->setCurrentText(ToQt(value));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!m_saving)
                l->setText(ToQt(value));
        }
    }
    void Int(int id, int& value) override {
        QWidget* w = Find(id);
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            m_saving ? void(value = s->value()) : s->setValue(value);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            m_saving ? void(value = c->currentIndex()) : c->setCurrentIndex(value);
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            m_saving ? void(value = slider->value()) : slider->setValue(value);
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            m_saving ? void(value = l->currentRow()) : l->setCurrentRow(value);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!m_saving) {
                e->setText(QLocale().toString(value));
                return;
            }
            bool ok = false;
            int v = QLocale().toInt(e->text().trimmed(), &ok);
            if (!ok)
                v = e->text().trimmed().toInt(&ok);
            ok ? void(value = v) : Fail(id, "Please enter an integer.");
        }
    }
    void Float(int id, float& value) override {
        QWidget* w = Find(id);
        if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
            m_saving ? void(value = float(s->value())) : s->setValue(value);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!m_saving) {
                e->setText(QLocale().toString(double(value), 'g', 7));
                return;
            }
            bool ok = false;
            double v = QLocale().toDouble(e->text().trimmed(), &ok);
            if (!ok)
                v = QLocale::c().toDouble(e->text().trimmed(), &ok);
            ok ? void(value = float(v)) : Fail(id, "Please enter a number.");
        }
    }
    void Check(int id, int& state) override {
        auto* b = qobject_cast<QCheckBox*>(Find(id));
        if (!b)
            return;
        if (m_saving) {
            state = b->checkState() == Qt::Checked ? 1 : b->checkState() == Qt::PartiallyChecked ? 2 : 0;
        } else {
            b->setTristate(state == 2 || b->isTristate());
            b->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        }
    }
    void Radio(int firstId, int& index) override {
        // A group is the run of radio buttons with consecutive ids from the first one.
        for (int i = 0;; ++i) {
            auto* r = qobject_cast<QRadioButton*>(Find(firstId + i));
            if (!r)
                break;
            if (m_saving && r->isChecked())
                index = i;
            if (!m_saving)
                r->setChecked(i == index);
        }
    }
    void Selection(int id, std::vector<bool>& selected) override {
        auto* list = qobject_cast<QListWidget*>(Find(id));
        if (!list)
            return;
        const int rows = std::min(list->count(), static_cast<int>(selected.size()));
        for (int i = 0; i < rows; ++i) {
            QListWidgetItem* item = list->item(i);
            m_saving ? void(selected[std::size_t(i)] = item->isSelected())
                     : item->setSelected(selected[std::size_t(i)]);
        }
    }
    void Fail(int id, const std::string& text) override {
        if (!m_failed) {
            failedControl = id;
            message = text;
        }
        m_failed = true;
    }

private:
    QWidget* Find(int id) const { return m_form.findChild<QWidget*>(QString::number(id)); }
    QDialog& m_form;
    bool m_saving;
};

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
            QtExchange dx(*this, true);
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
    QtExchange dx(form, false);
    dialog.DoDataExchange(dx);
    if (beforeExec)
        beforeExec(form);
    return form.exec();
}

} // namespace platform
