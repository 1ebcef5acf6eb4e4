// Automatic connection: a click on a free end joins it to the current end by library pieces
// that the connection search finds; the search asks through its dialog and can be cancelled by
// a button press or Esc.

#include "track/library/auto_connect.h"

#include "track/dialogs/auto_connect_dlg.h"
#include "track/document/plan_edit_mouse.h"
#include "track/document/track_doc.h"
#include "track/library/track_app_base.h"
#include "track/view/operations/operations.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <optional>

namespace {

// The settings of the connection search: the S-curve mode for the run of the program, the rest
// from the profile, read on first use.
AutoConnectSettings& ConnectSettings() {
    static std::optional<AutoConnectSettings> settings;
    if (!settings) {
        settings.emplace();
        LoadAutoConnectSettings(TheTrackApp().Profile(), *settings);
    }
    return *settings;
}

// Records the input that ends a running connection search (a button press or Escape) and keeps
// every other piece of user input away from the windows while the search runs, so that nothing
// re-enters the view.
class SearchInputFilter : public QObject {
public:
    bool cancelled = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            if (button == Qt::LeftButton || button == Qt::RightButton)
                cancelled = true;
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                cancelled = true;
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

// The window side of the connection search: its dialog, the wait cursor and the status text.
class ViewConnectUi : public AutoConnectUi {
public:
    explicit ViewConnectUi(CTrackView& view) : m_view(view) {}
    ~ViewConnectUi() override {
        if (m_waitCursor)
            QApplication::restoreOverrideCursor();
    }

    int ShowDialog(AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                   const std::string& status) override {
        if (m_waitCursor) {
            QApplication::restoreOverrideCursor();
            m_waitCursor = false;
        }
        CAutoVerbindDlg dlg(TheTrackApp().GetGleisList(), settings, firstShowing, previousEnabled, status);
        return dlg.DoModal(); // "&Resume" and "C&ontinue search" have stored the values
    }
    bool CancelRequested() override {
        SearchInputFilter filter;
        qApp->installEventFilter(&filter);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&filter);
        return filter.cancelled;
    }
    void ShowWaitCursor() override {
        if (!m_waitCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            m_waitCursor = true;
        }
    }
    void Beep() override { QApplication::beep(); }
    void SetStatusText(const std::string& text) override { m_view.ShowStatusText(text); }

private:
    CTrackView& m_view;
    bool m_waitCursor = false;
};

} // namespace

void AutoConnectOperation::Press(CTrackView& view, unsigned, DevicePoint point) {
    // An end of the current end's own element does nothing.
    const std::optional<EndPair> ends = PickOtherFreeEnd(view, point, true);
    if (!ends)
        return;
    CTrackDoc& doc = Doc(view);
    AutoConnectSettings& settings = ConnectSettings();
    {
        ViewConnectUi ui(view);
        doc.ConnectEndsAutomatically(ends->current, ends->picked, ui, settings);
    }
    SaveAutoConnectSettings(TheTrackApp().Profile(), settings);
    ShowStatus(view, "");
    doc.UpdateAllViews(0);
}

void AutoConnectOperation::Move(CTrackView& view, unsigned, DevicePoint) {
    SetCursor(view, Qt::CrossCursor);
}
