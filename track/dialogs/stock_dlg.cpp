/*
 * Shows the count and price of one article and hands them back through Values() once OK has been
 * accepted. Pressing OK runs accept(), which lets the dialog close when TakeValues() could read
 * the price, and otherwise leaves it open after a message.
 */
#include "track/dialogs/stock_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/ui/dialog_helpers.h"
#include "track/dialogs/number_edits.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

CStockDlg::CStockDlg(const StockValues& values, QPoint position, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setWindowTitle(QStringLiteral("Stock"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_count = new QSpinBox(this);
    m_count->setRange(0, kMaxCount);
    // A count outside the range is shown as its nearer end, 40000 as 30000; Values() still returns
    // the count passed in until TakeValues() succeeds.
    m_count->setValue(std::clamp(values.count, 0, kMaxCount));
    m_price = new QLineEdit(PriceText(values.price), this);
    form->addRow(QStringLiteral("&Inventory:"), m_count);
    form->addRow(QStringLiteral("&Price per pc."), m_price);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // accept is virtual, so the signal arrives in the override below and the price is checked
    // first.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Opens where it was asked to, in its own size.
    move(position);
}

QString CStockDlg::PriceText(float price) {
    return QString::fromStdString(platform::Cp1252ToUtf8(platform::FormatFloatFixed(price, 2)));
}

bool CStockDlg::TakeValues() {
    std::string error;
    float price = 0.0f;
    const std::string text = platform::Utf8ToCp1252(m_price->text().toStdString());
    if (!TakeNumberInRange(text, 0.0f, 1.0e9f, price, error)) {
        platform::ShowMessage(error, platform::MB_OK | platform::MB_ICONWARNING);
        m_price->setFocus();
        return false;
    }
    // Both values are stored after the price has passed, so a refused price leaves the old pair
    // whole.
    m_values.count = m_count->value();
    m_values.price = price;
    return true;
}

void CStockDlg::accept() {
    if (TakeValues())
        QDialog::accept();
}
