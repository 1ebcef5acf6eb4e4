/*
 * Turns a mouse click or F1 into a request for a help topic through event filters on the
 * application object. HelpPointer's filter usually notes the topic on the press and hands it to
 * the show hook on the release, while MenuHelpKey's filter answers at once from the highlighted
 * menu entry. For commands both take the topic from the action's object name, and both close the
 * open popups before showing it. StartHelpPointer keeps the running pointer in the caller's slot,
 * which has to outlive the pointer because the ended hook refers to it.
 */
#include "platform/ui/help_pointer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>

namespace platform {

unsigned CommandIdOf(const QAction* action) {
    // The whole name must be a decimal number: "57603" gives 57603, while "save" or an empty name
    // fails to convert and gives 0.
    bool isNumber = false;
    const unsigned id = action != nullptr ? action->objectName().toUInt(&isNumber) : 0;
    return isNumber ? id : 0;
}

unsigned CommandTopic(const QAction* action) {
    // Command 57603 (0xE103) has topic 0x1E103; id 0 stays 0 instead of becoming the bare base.
    const unsigned id = CommandIdOf(action);
    return id != 0 ? kCommandHelpBase + id : 0;
}

namespace {

void ClosePopups() {
    // Popups stack: closing a submenu makes its parent the active popup, so the loop runs until
    // none is left.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

HelpPointer::HelpPointer(Hooks hooks, QObject* owner) : QObject(owner), m_hooks(std::move(hooks)) {
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

HelpPointer::~HelpPointer() {
    Stop();
}

void HelpPointer::Stop() {
    // The destructor calls this again after an explicit Stop. Override cursors form a stack, so a
    // second restore would take away a cursor that someone else had set.
    if (!m_on)
        return;
    m_on = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool HelpPointer::eventFilter(QObject* watched, QEvent* event) {
    if (!m_on)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Esc belongs to the pointer, not to a command that has it as its key.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // An accepted override makes Qt deliver Esc as an ordinary key press, which the next case
        // uses to end the mode.
        event->accept();
        return true;
    case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        Stop();
        if (m_hooks.ended)
            m_hooks.ended();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == nullptr || !TopicOf(*w, static_cast<QMouseEvent*>(event)->position().toPoint(), m_topic))
            return false;
        // The topic is fixed by the press, so the release answers for the pressed widget even if
        // the mouse has moved off it.
        m_clicked = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!qobject_cast<QWidget*>(watched))
            return false;
        if (!m_clicked) {
            // A menu entry runs on the release alone.
            auto* menu = qobject_cast<QMenu*>(watched);
            // With no press noted, as when the mouse went down on the menu bar and was dragged to
            // an entry, the topic comes from the entry under the release. TopicOf has to run
            // first, since Answer reads m_topic.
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

// True with topic 0 still takes the click: an action without an id, or a missing otherTopic hook,
// leads to show(0).
bool HelpPointer::TopicOf(QWidget& w, QPoint at, unsigned& topic) const {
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
    topic = m_hooks.otherTopic ? m_hooks.otherTopic(w) : 0;
    return true;
}

bool HelpPointer::Answer() {
    ClosePopups();
    const unsigned topic = m_topic;
    // The owner may let this object go in `ended`; what is still needed is copied first.
    const std::function<void(unsigned)> show = m_hooks.show;
    Stop();
    if (m_hooks.ended)
        m_hooks.ended();
    if (show)
        show(topic);
    return true;
}

MenuHelpKey::MenuHelpKey(std::function<void(unsigned)> show, QObject* owner)
    : QObject(owner), m_show(std::move(show)) {
    qApp->installEventFilter(this);
}

bool MenuHelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    QAction* action = menu != nullptr ? menu->activeAction() : nullptr;
    if (action == nullptr || action->menu() != nullptr)
        return false;
    // The topic is read while the menu is still open, so nothing here needs the action once the
    // popups have closed.
    const unsigned topic = CommandTopic(action);
    ClosePopups();
    if (m_show)
        m_show(topic);
    return true;
}

void StartHelpPointer(QPointer<QObject>& slot, std::function<unsigned(const QWidget&)> otherTopic,
                      std::function<void(unsigned)> show, QObject* owner) {
    if (slot != nullptr)
        return;
    HelpPointer::Hooks hooks;
    hooks.otherTopic = std::move(otherTopic);
    hooks.show = std::move(show);
    // The pointer has already stopped itself when this runs, so what remains is to clear the slot
    // and schedule the deletion.
    hooks.ended = [&slot] { StopHelpPointer(slot); };
    slot = new HelpPointer(std::move(hooks), owner);
}

void StopHelpPointer(QPointer<QObject>& slot) {
    if (slot == nullptr)
        return;
    // The cast is unchecked: the slot may hold nothing but a HelpPointer.
    auto* pointer = static_cast<HelpPointer*>(slot.data());
    slot = nullptr;
    pointer->Stop();
    // This can run inside the pointer's own event filter, by way of the ended hook, where a direct
    // delete would destroy the object whose method is still running.
    pointer->deleteLater();
}

} // namespace platform
