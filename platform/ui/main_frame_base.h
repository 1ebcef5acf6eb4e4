#pragma once
// The main window of a multiple-document program: an MDI area for the child frames, a status
// bar, and the actions bound to command ids. A command travels from the active child frame's
// targets to the main frame's own handlers and last to the application's.

#include "platform/ui/command_target.h"
#include "platform/ui/timer_set.h"

#include <QMainWindow>
#include <map>

class QAction;
class QMdiArea;

namespace platform {

class ChildFrameBase;

class MainFrameBase : public QMainWindow {
public:
    explicit MainFrameBase(QWidget* parent = nullptr);
    ~MainFrameBase() override;

    QMdiArea* MdiArea() const { return m_mdi; }
    CommandTarget& Commands() { return m_commands; }
    TimerSet& Timers() { return m_timers; }
    void SetApplicationTarget(const CommandTarget* target) { m_appTarget = target; }

    // The action that runs the command; made on first use, with the text (UTF-8, "&" mnemonic)
    // and the command id as its object name.
    QAction* CommandAction(CommandId id, const QString& text = {});
    QAction* FindAction(CommandId id) const;

    // Adds a child frame to the MDI area and shows it; the area owns it from then on.
    void AddChild(ChildFrameBase* child);
    ChildFrameBase* ActiveChild() const;
    std::vector<ChildFrameBase*> Children() const;

    CommandRoute Route() const;
    // Runs the command along the route; false when nobody handled it.
    bool ExecuteCommand(CommandId id);
    // Asks the route for the state of every bound action and applies it (the idle pass).
    void UpdateCommandUi();

    void SetStatusText(const QString& text);

private:
    QMdiArea* m_mdi;
    CommandTarget m_commands;
    const CommandTarget* m_appTarget = nullptr;
    std::map<CommandId, QAction*> m_actions;
    TimerSet m_timers;
};

} // namespace platform
