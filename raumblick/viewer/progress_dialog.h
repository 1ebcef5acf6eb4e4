#pragma once
// The modeless progress window of the scene build: a bar, its percentage, a status line and a
// Cancel button. The build runs on the window thread, so every update pumps the event queue to
// keep the windows painted and let the user press Cancel.

#include "raumblick/scene/raumblick_doc.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace raumblick {

class ProgressDialog : public QDialog, public LoadProgress {
public:
    ProgressDialog();
    ~ProgressDialog() override;

    // Shows the dialog over `owner` (none: the application's active window) and disables the
    // owner while the dialog lives, when the owner was enabled.
    bool Create(QWidget* owner);
    // Re-enables the owner and hides the dialog.
    void Destroy();

    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void SetStatusText(const std::string& text) override;
    bool CheckCancel() override;
    // Advances the bar by one step.
    void StepIt();

    QString PercentText() const;
    QString StatusText() const;
    int Pos() const { return m_pos; }
    QPushButton* CancelButton() const { return m_cancel; }
    QProgressBar* Bar() const { return m_bar; }

    // Esc and the window's close box ask to stop; the window stays until the build ends.
    void reject() override { m_cancelled = true; }
    // Enter does not close it either.
    void accept() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Pump();
    void ShowPercent();
    int BarValue() const;

    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    int m_lower = 0, m_upper = 100, m_step = 1, m_pos = 0;
    bool m_cancelled = false;
    QPointer<QWidget> m_disabledOwner;
};

} // namespace raumblick
