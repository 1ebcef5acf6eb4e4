/*
 * Opens the viewer's help: topic numbers are turned into HTML pages in a help folder and handed to
 * the desktop to open. Requests come from the window's help commands, from Help buttons and F1 in
 * dialogs, from the menu key and from the pointer mode, and they end in ViewerHelp::WinHelp.
 * Dialogs need not know the ViewerHelp object; they reach it through one shared handler, which the
 * constructor installs and the destructor puts back.
 */
#include "raumblick/viewer/viewer_help.h"

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/help_pointer.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QWidget>
#include <string>

namespace raumblick {

namespace fs = std::filesystem;

namespace {

// Built on first use and shared by the whole program; it is returned by reference so that
// ViewerHelp can both read and replace it.
std::function<void(unsigned)>& HelpHandler() {
    static std::function<void(unsigned)> handler;
    return handler;
}

// The bar's slider and combo are no buttons: their topics go by the widget.
struct WidgetCommand {
    const char* name;
    unsigned id;
};
constexpr WidgetCommand kWidgetCommands[] = {{"zoomSlider", 32832}, {"cameraCombo", 32833}};

// The click may land on a child of the combo, so the search climbs through the parents until a
// listed name turns up: anything inside cameraCombo gives kCommandHelpBase + 32833. Without a
// match the topic is the index.
unsigned TopicOfWidget(const QWidget& clicked) {
    for (const QWidget* w = &clicked; w != nullptr; w = w->parentWidget())
        for (const WidgetCommand& c : kWidgetCommands)
            if (w->objectName() == QLatin1String(c.name))
                return platform::kCommandHelpBase + c.id;
    return kHelpIndexContext;
}

// Commands that have their numbers but are made without them.
struct NamedText {
    // Compared with the action's full text, including & and dots, so a reworded menu entry must be
    // changed here too.
    const char* text;
    unsigned id;
};
constexpr NamedText kFrameworkCommands[] = {{"Inf&o about 3D-view...", 57664},
                                            {"&Symbol bar", 59392},
                                            {"S&tatus bar", 59393},
                                            // the rib view's commands of "&Page setup (Rib)"
                                            {"&Print", 57607},
                                            {"Print &preview", 57609},
                                            {"Copy &rib", 32819},
                                            {"Save rib as D&XF...", 32830}};

} // namespace

fs::path DefaultHelpFolder() {
    return platform::ProgramFolder() / "data" / "raumblick" / "help";
}

// Does nothing while no ViewerHelp has installed a handler.
void ShowHelpContext(unsigned context) {
    if (HelpHandler())
        HelpHandler()(context);
}

QPushButton* AddHelpButton(QDialogButtonBox& buttons, unsigned context) {
    QPushButton* help = buttons.addButton("&Help", QDialogButtonBox::HelpRole);
    help->setObjectName("151");
    // Keeps Help from becoming the button that Enter presses in a dialog.
    help->setAutoDefault(false);
    QObject::connect(help, &QPushButton::clicked, help, [context] { ShowHelpContext(context); });
    // F1 beside the button's own Alt+H.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), help);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, help, &QPushButton::click);
    return help;
}

ViewerHelp::ViewerHelp(QMainWindow& window, fs::path folder)
    : QObject(&window), m_window(window), m_folder(std::move(folder)) {
    m_opener = [](const fs::path& page) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    };
    auto make = [this](int id, const QString& text, auto run) {
        auto* action = new QAction(text, &m_window);
        action->setObjectName(QString::number(id));
        action->setData(id);
        action->setStatusTip(QString(text).remove('&'));
        connect(action, &QAction::triggered, this, run);
        // The window needs the action itself for its shortcut to work, even when it stands in no
        // menu.
        m_window.addAction(action);
        return action;
    };
    m_helpItems = make(help_command::kHelpItems, "&Help items", [this] { WinHelp(kHelpIndexContext); });
    m_contextHelp = make(help_command::kContextHelp, "Context help", [this] { EnterHelpMode(); });
    m_contextHelp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    m_contextHelp->setShortcutContext(Qt::WindowShortcut);
    // F1 asks about the main window: its topic is the index.
    m_helpKey = make(help_command::kHelp, "Help", [this] { WinHelp(kHelpIndexContext); });
    m_helpKey->setShortcut(QKeySequence(Qt::Key_F1));
    m_helpKey->setShortcutContext(Qt::WindowShortcut);
    m_previousHandler = HelpHandler();
    HelpHandler() = [this](unsigned context) { WinHelp(context); };
}

ViewerHelp::~ViewerHelp() {
    // The installed lambda holds this, so it must not outlive the object. With several objects,
    // the last one created has to go first for the earlier handlers to return in order.
    HelpHandler() = m_previousHandler;
}

fs::path ViewerHelp::HelpPage(unsigned context) const {
    // Topic 5 gives "5.html"; topic 0 counts as no topic and gives the index page.
    return m_folder / (std::to_string(context == 0 ? kHelpIndexContext : context) + ".html");
}

void ViewerHelp::WinHelp(unsigned context) {
    const fs::path page = HelpPage(context);
    if (!platform::FileExists(page)) {
        platform::ShowMessage("The help page " + platform::PathForMessage(page) + " is missing.",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    if (!m_opener(page))
        platform::ShowMessage("The help page " + platform::PathForMessage(page) +
                                  " could not be opened in the browser.",
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

QAction* ViewerHelp::Command(int id) const {
    switch (id) {
    case help_command::kHelpItems:
        return m_helpItems;
    case help_command::kContextHelp:
        return m_contextHelp;
    case help_command::kHelp:
        return m_helpKey;
    default:
        return nullptr;
    }
}

// With before set, the menu reads: help item, separator, before. Both calls insert at the same
// spot, so their order counts.
void ViewerHelp::AddToMenu(QMenu& menu, QAction* before) {
    menu.insertAction(before, m_helpItems);
    menu.insertSeparator(before);
}

// Gives a number as name to the window's actions that have none, so it has to run after the menus
// are filled. Data wins: 32819 in data gives "32819"; failing that, the text table is tried, and
// an action in neither stays unnamed.
void ViewerHelp::MenusComplete() {
    for (QAction* action : m_window.findChildren<QAction*>()) {
        if (!action->objectName().isEmpty())
            continue;
        bool isNumber = false;
        const int id = action->data().toInt(&isNumber);
        if (isNumber && id > 0) {
            action->setObjectName(QString::number(id));
            continue;
        }
        for (const NamedText& c : kFrameworkCommands)
            if (action->text() == QLatin1String(c.text))
                action->setObjectName(QString::number(c.id));
    }
    // Guards against a second MenuHelpKey if the method is called again; the naming above may be
    // repeated, as named actions are skipped.
    if (!m_menuKey) {
        m_menuKey = true;
        new platform::MenuHelpKey([this](unsigned topic) { WinHelp(topic); }, this);
    }
}

// One callback finds the topic for a clicked widget, the other shows it; LeaveHelpMode ends the
// mode through the same m_pointer.
void ViewerHelp::EnterHelpMode() {
    platform::StartHelpPointer(
        m_pointer, [](const QWidget& w) { return TopicOfWidget(w); },
        [this](unsigned topic) { WinHelp(topic); }, this);
}

void ViewerHelp::LeaveHelpMode() {
    platform::StopHelpPointer(m_pointer);
}

} // namespace raumblick
