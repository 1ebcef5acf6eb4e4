#pragma once
// A document window inside the main frame's MDI area. It owns its content widget (the view)
// and puts its command targets on the route ahead of the main frame's.

#include "platform/ui/command_target.h"

#include <QMdiSubWindow>

namespace platform {

class ChildFrameBase : public QMdiSubWindow {
public:
    explicit ChildFrameBase(QWidget* parent = nullptr);

    CommandTarget& Commands() { return m_commands; }
    // Appends the targets of this window to a route, front first. The base adds the frame's own
    // handlers; a derived frame puts its view and document ahead of them.
    virtual void AppendTargets(CommandRoute& route) const;
    // Asked before the window closes; false keeps it open (unsaved changes kept).
    virtual bool CanClose() { return true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CommandTarget m_commands;
};

} // namespace platform
