#pragma once
// The help pointer of a program's main window and the F1 key on an open menu: both answer with
// the help topic of a command, 0x10000 + the command's id, which a QAction carries as its object
// name. What a click outside the menus and bars asks about, and how a topic is shown, the program
// decides.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace platform {

// The topics of the commands: this base + the command id.
inline constexpr unsigned kCommandHelpBase = 0x10000;

// The command id an action carries in its object name; 0 for none.
unsigned CommandIdOf(const QAction* action);
// kCommandHelpBase + the action's command id; 0 for an action without one.
unsigned CommandTopic(const QAction* action);

// While it is on it watches every event of the program: a click answers with the page of what
// was clicked instead of running it, Esc ends it. The click is answered on its release, which it
// swallows as well, so that no menu entry or button runs.
class HelpPointer : public QObject {
public:
    struct Hooks {
        // The topic of a click on a widget that is no menu entry or bar button.
        std::function<unsigned(const QWidget&)> otherTopic;
        // Shows a topic; called after `ended`.
        std::function<void(unsigned)> show;
        // The pointer has stopped (Esc or a click): its owner lets it go.
        std::function<void()> ended;
    };
    HelpPointer(Hooks hooks, QObject* owner);
    ~HelpPointer() override;
    // Gives back the cursor and stops watching; does not call `ended`.
    void Stop();
    bool On() const { return m_on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a click at `at` in `w` asks about; false where the click keeps its own meaning (the
    // menu bar and submenu entries open their menus).
    bool TopicOf(QWidget& w, QPoint at, unsigned& topic) const;
    bool Answer();

    Hooks m_hooks;
    unsigned m_topic = 0;
    bool m_clicked = false;
    bool m_on = true;
};

// A program's help mode kept in `slot`: Start makes the pointer (a child of `owner`) unless one
// is on; the pointer ends it itself after its click or Esc. Stop ends it at once.
void StartHelpPointer(QPointer<QObject>& slot, std::function<unsigned(const QWidget&)> otherTopic,
                      std::function<void(unsigned)> show, QObject* owner);
void StopHelpPointer(QPointer<QObject>& slot);

// F1 on a highlighted menu entry opens that command's page (the main window's F1 does not reach
// an open menu). Lives as long as its owner, the main window.
class MenuHelpKey : public QObject {
public:
    MenuHelpKey(std::function<void(unsigned)> show, QObject* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(unsigned)> m_show;
};

} // namespace platform
