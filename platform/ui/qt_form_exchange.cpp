#include "platform/ui/qt_form_exchange.h"

#include "platform/base/cp1252.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

namespace platform {

namespace {

QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}
std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

} // namespace

void QtFormExchange::Text(int id, std::string& value) {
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

void QtFormExchange::Int(int id, int& value) {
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

void QtFormExchange::Float(int id, float& value) {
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

void QtFormExchange::Check(int id, int& state) {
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

void QtFormExchange::Radio(int firstId, int& index) {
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

void QtFormExchange::Selection(int id, std::vector<bool>& selected) {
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

void QtFormExchange::Fail(int id, const std::string& text) {
    if (!m_failed) {
        failedControl = id;
        message = text;
    }
    m_failed = true;
}

} // namespace platform
