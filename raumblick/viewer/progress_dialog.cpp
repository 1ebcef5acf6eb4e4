/*
 * Shows the progress of a long job that runs on the GUI thread, and takes the user's wish to
 * cancel. The job reports through the setters and asks CheckCancel() now and then; these calls
 * also process pending events, as nothing else would keep the window alive meanwhile. Create() may
 * disable an owner window, and Destroy() must follow to enable it again.
 */
#include "raumblick/viewer/progress_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

namespace raumblick {

ProgressDialog::ProgressDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("progressDialog");
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    m_bar->setRange(m_lower, m_upper);
    m_percent = new QLabel("0 %", this);
    m_percent->setObjectName("percent");
    // Room for the widest text from the start, so the bar does not shrink as digits are added.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance("100 %"));
    row->addWidget(m_bar, 1);
    row->addWidget(m_percent);
    m_status = new QLabel(this);
    m_status->setObjectName("status");
    // Plain text keeps a status with angle brackets from being taken for markup.
    m_status->setTextFormat(Qt::PlainText);
    m_cancel = new QPushButton("Cancel", this);
    // Keeps Cancel from becoming the dialog's automatic default button for Enter.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    layout->addLayout(row);
    layout->addWidget(m_status);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    setMinimumWidth(360);
}

ProgressDialog::~ProgressDialog() {
    Destroy();
}

bool ProgressDialog::Create(QWidget* owner) {
    if (!owner)
        owner = QApplication::activeWindow();
    // Only an owner that is enabled now is remembered, so one disabled by somebody else stays so
    // after Destroy().
    if (owner && owner != this && owner->isEnabled()) {
        owner->setEnabled(false);
        m_disabledOwner = owner;
    }
    show();
    Pump();
    return true;
}

void ProgressDialog::Destroy() {
    // Clearing the pointer makes a second call harmless, as when the destructor follows an
    // explicit Destroy().
    if (m_disabledOwner) {
        m_disabledOwner->setEnabled(true);
        m_disabledOwner = nullptr;
    }
    hide();
}

void ProgressDialog::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    // An empty or reversed range shows an empty bar instead of a busy one.
    if (upper > lower)
        m_bar->setRange(lower, upper);
    else
        m_bar->setRange(0, 1);
    m_bar->setValue(BarValue());
    ShowPercent();
}

void ProgressDialog::SetPos(int pos) {
    Pump();
    m_pos = pos;
    m_bar->setValue(BarValue());
    ShowPercent();
}

void ProgressDialog::StepIt() {
    Pump();
    // Stops at the largest int instead of overflowing: at 2147483640 a step of 10 gives
    // 2147483647.
    SetPos(m_pos > INT32_MAX - m_step ? INT32_MAX : m_pos + m_step);
}

void ProgressDialog::SetStatusText(const std::string& text) {
    m_status->setText(QString::fromLatin1(text.c_str())); // the reader's texts are cp1252
    Pump();
}

// Reading the wish also clears it, so one click is reported once and the caller has to act on it.
// Events are processed first, to catch a click that is still waiting.
bool ProgressDialog::CheckCancel() {
    Pump();
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // Closing counts as Cancel; the event is ignored so the window stays until the job ends it.
    m_cancelled = true;
    event->ignore();
}

QString ProgressDialog::PercentText() const {
    return m_percent->text();
}

QString ProgressDialog::StatusText() const {
    return m_status->text();
}

int ProgressDialog::BarValue() const {
    return m_upper > m_lower ? std::clamp(m_pos, m_lower, m_upper) : 0;
}

void ProgressDialog::Pump() {
    QApplication::processEvents();
}

void ProgressDialog::ShowPercent() {
    const QString text = QString::number(ProgressPercent(m_pos, m_lower, m_upper)) + "%";
    // Skips the label update while the rounded percentage stays the same over many small steps.
    if (m_percent->text() != text)
        m_percent->setText(text);
}

} // namespace raumblick
