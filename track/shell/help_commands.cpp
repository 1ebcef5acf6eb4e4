// Help: the HTML pages of data/help/, one per context id, opened in the browser; F1 with the
// topic of the running mouse operation, Help items, the tutorial and the help pointer.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/dialogs/help_link.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"
#include "track/view/help_contexts.h"
#include "track/view/pending_operation.h"
#include "track/view/track_view.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The document type's help (Help items) and the tutorial.
constexpr unsigned kHelpItems = kHelpDialogBase + 3;
constexpr unsigned kTutorial = 65730;

// The topic of a command's action (its object name is the command id); the index for others.
unsigned CommandTopic(const QAction* action) {
    bool isNumber = false;
    const unsigned id = action->objectName().toUInt(&isNumber);
    return isNumber && id != 0 ? kHelpCommandBase + id : 0;
}

bool InPlanView(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget())
        if (qobject_cast<const CTrackView*>(w) != nullptr)
            return true;
    return false;
}

// While the help pointer is on it watches every event of the program: a click answers with the
// page of what was clicked instead of running it, Esc ends it. The click is answered on its
// release, which it swallows as well, so that no menu entry or button runs.
class HelpPointer : public QObject {
public:
    HelpPointer(CTrackApp& app, QObject* owner) : QObject(owner), m_app(app) {
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
    ~HelpPointer() override { Stop(); }
    void Stop() {
        if (!m_on)
            return;
        m_on = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            m_app.LeaveHelpMode();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w == nullptr || !TopicOf(*w, static_cast<QMouseEvent*>(event)->position().toPoint(), m_topic))
                return false;
            m_clicked = true;
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!qobject_cast<QWidget*>(watched))
                return false;
            if (!m_clicked) {
                // A menu entry runs on the release alone.
                auto* menu = qobject_cast<QMenu*>(watched);
                return menu != nullptr &&
                       TopicOf(*menu, static_cast<QMouseEvent*>(event)->position().toPoint(), m_topic) &&
                       Answer();
            }
            return Answer();
        }
        default:
            return false;
        }
    }

private:
    // What a click at `at` in `w` asks about; false where the click keeps its own meaning (the
    // menu bar and submenu entries open their menus).
    static bool TopicOf(QWidget& w, QPoint at, unsigned& topic) {
        if (qobject_cast<QMenuBar*>(&w) != nullptr)
            return false;
        if (auto* menu = qobject_cast<QMenu*>(&w)) {
            QAction* action = menu->actionAt(at);
            if (action == nullptr || action->isSeparator() || action->menu() != nullptr)
                return false;
            topic = CommandTopic(action);
            return true;
        }
        if (auto* button = qobject_cast<QToolButton*>(&w); button && button->defaultAction()) {
            topic = CommandTopic(button->defaultAction());
            return true;
        }
        topic = InPlanView(&w) ? kHelpItems : 0;
        return true;
    }
    bool Answer() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const unsigned topic = m_topic;
        CTrackApp& app = m_app;
        app.LeaveHelpMode(); // deletes this object later
        app.ShowHelp(topic);
        return true;
    }

    CTrackApp& m_app;
    unsigned m_topic = 0;
    bool m_clicked = false;
    bool m_on = true;
};

// F1 on a highlighted menu entry opens that command's page (the main window's F1 does not reach
// an open menu). Lives as long as the main window.
class MenuHelpKey : public QObject {
public:
    MenuHelpKey(CTrackApp& app, QObject* owner) : QObject(owner), m_app(app) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* action = menu != nullptr ? menu->activeAction() : nullptr;
        if (action == nullptr || action->menu() != nullptr)
            return false;
        const unsigned topic = CommandTopic(action);
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_app.ShowHelp(topic);
        return true;
    }

private:
    CTrackApp& m_app;
};

} // namespace

void CTrackApp::EnterHelpMode() {
    // It lives no longer than the window it serves.
    if (m_helpPointer == nullptr)
        m_helpPointer = new HelpPointer(*this, GetMainFrame() ? static_cast<QObject*>(GetMainFrame()) : qApp);
}

void CTrackApp::LeaveHelpMode() {
    if (m_helpPointer == nullptr)
        return;
    auto* pointer = static_cast<HelpPointer*>(m_helpPointer.data());
    m_helpPointer = nullptr;
    pointer->Stop();
    pointer->deleteLater();
}

bool CTrackApp::ShowHelp(unsigned context) {
    const fs::path page = fs::path(GetAppDir()) / "help" /
                          (context == 0 ? std::string("index.html") : std::to_string(context) + ".html");
    std::error_code error;
    if (!fs::is_regular_file(page, error)) {
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_HELP_PAGE_MISSING, page.string().c_str()),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(page.string())).toString().toStdString();
    const bool opened = openUrl ? openUrl(url) : QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    if (!opened) {
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_HELP_NOT_OPENED, page.string().c_str()),
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CTrackApp::OnHelpCurrentOperation() {
    CTrackView* view = m_pActiveView;
    // The key reaches the main window's command only while the program is in front; without a
    // focus widget the active view stands for it.
    QWidget* focus = QApplication::focusWidget();
    if (view == nullptr || (focus != nullptr && focus != view && !view->isAncestorOf(focus))) {
        ShowHelp(0);
        return;
    }
    PendingOperation& pending = ThePendingOperation();
    const bool running = pending.IsArmedBy(view);
    const unsigned context = running ? HelpContextOfOperation(pending) : 0;
    ShowHelp(context);
    // The help ends what it explains.
    if (running)
        view->CancelPendingOperation();
}

void CTrackApp::RegisterHelpCommands() {
    platform::CommandTarget& app = Commands();
    app.On(ID_HELP, [this] { OnHelpCurrentOperation(); });
    app.On(ID_HELP_INDEX, [this] { ShowHelp(kHelpItems); });
    app.On(ID_HELP_TUTORIAL, [this] { ShowHelp(kTutorial); });
    app.On(ID_CONTEXT_HELP, [this] { EnterHelpMode(); });
    if (GetMainFrame() != nullptr)
        new MenuHelpKey(*this, GetMainFrame());
    // Every help button of the dialogs opens its page here.
    SetHelpHandler([](unsigned context) { TheApp().ShowHelp(context); });
}
