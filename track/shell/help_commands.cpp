// Help: the HTML pages of data/help/, one per context id, opened in the browser; F1 with the
// topic of the running mouse operation, Help items, the tutorial and the help pointer.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/help_pointer.h"
#include "track/dialogs/help_link.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/command_help.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"
#include "track/view/help_contexts.h"
#include "track/view/pending_operation.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The document type's help (Help items) and the tutorial.
constexpr unsigned kHelpItems = kHelpDialogBase + 3;
constexpr unsigned kTutorial = 65730;
static_assert(kHelpCommandBase == platform::kCommandHelpBase);

bool InPlanView(const QWidget* w) {
    for (; w != nullptr; w = w->parentWidget())
        if (qobject_cast<const CTrackView*>(w) != nullptr)
            return true;
    return false;
}

// A click of the help pointer outside the menus and bars: the plan asks about the plan window,
// the symbol bar about itself, anything else about the help's index.
unsigned TopicOfClick(const QWidget& clicked) {
    if (InPlanView(&clicked))
        return kHelpItems;
    for (const QWidget* w = &clicked; w != nullptr; w = w->parentWidget())
        if (dynamic_cast<const CGleisBar*>(w) != nullptr)
            return kHelpDialogBase + CGleisBar::kDialogId;
    return 0;
}

} // namespace

unsigned CommandHelpPage(unsigned context) {
    struct List {
        unsigned first, last;
    };
    static constexpr List kLists[] = {
        {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CTrackApp::kRecentFiles - 1},
        {ID_LAYER_ENTRY_FIRST, ID_LAYER_ENTRY_LAST},
        {ID_VIEW_SAVED_FIRST, ID_VIEW_SAVED_FIRST + CTrackDoc::kSavedViews - 1},
        {ID_VIEW_SAVE_AS_FIRST, ID_VIEW_SAVE_AS_FIRST + CTrackDoc::kSavedViews - 1},
        {ID_GROUP_FIRST, ID_GROUP_LAST},
        {ID_MODULE_SELECT_FIRST, ID_MODULE_SELECT_LAST},
    };
    for (const List& list : kLists)
        if (context > kHelpCommandBase + list.first && context <= kHelpCommandBase + list.last)
            return kHelpCommandBase + list.first;
    return context;
}

void CTrackApp::EnterHelpMode() {
    // The pointer lives no longer than the window it serves.
    platform::StartHelpPointer(
        m_helpPointer, TopicOfClick, [this](unsigned topic) { ShowHelp(topic); },
        GetMainFrame() ? static_cast<QObject*>(GetMainFrame()) : qApp);
}

void CTrackApp::LeaveHelpMode() {
    platform::StopHelpPointer(m_helpPointer);
}

bool CTrackApp::ShowHelp(unsigned context) {
    const fs::path page =
        fs::path(GetAppDir()) / "help" /
        (context == 0 ? std::string("index.html") : std::to_string(CommandHelpPage(context)) + ".html");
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
        new platform::MenuHelpKey([this](unsigned topic) { ShowHelp(topic); }, GetMainFrame());
    // Every help button of the dialogs opens its page here.
    SetHelpHandler([](unsigned context) { TheApp().ShowHelp(context); });
}
