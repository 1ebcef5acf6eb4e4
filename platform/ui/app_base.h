#pragma once
// The application object base of a window program: the start, the message loop with its idle
// pass, and the end. The program's main() makes the QApplication first (see
// RestoreNumericLocale), then its application object, and returns Run().

#include "platform/ui/command_target.h"
#include "platform/ui/timer_set.h"

#include <QMetaObject>
#include <memory>

class QObject;
class QWidget;

namespace platform {

class MainFrameBase;

// Qt sets the C library's locale from the environment; files and descriptions need "C" numbers.
void RestoreNumericLocale();

class AppBase {
public:
    AppBase();
    virtual ~AppBase();
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;

    // Start-up; false ends the program before the message loop.
    virtual bool InitInstance() { return true; }
    // Runs once at the end, also after a failed start; its result is the exit code.
    virtual int ExitInstance() { return m_exitCode; }
    // One step of the idle pass (count 0, 1, ... while it returns true). The base updates the
    // main frame's command states in step 0.
    virtual bool OnIdle(int count);

    // InitInstance, the message loop, ExitInstance.
    int Run();
    // The idle pass as the message loop runs it when the queue has run empty (tests call it).
    void RunIdle();
    // Whether an event has arrived since the last idle pass, so that the loop runs another one
    // before it waits. Repaints and the title and action changes that an idle pass itself causes
    // do not count: they would otherwise wake the loop for an idle pass again and again.
    bool IdlePending() const { return m_idlePending; }

    // The main window; nullptr until the program made one.
    MainFrameBase* MainFrame() const { return m_mainFrame; }
    void SetMainFrame(MainFrameBase* frame);

    // The application's own command handlers, last on every route.
    CommandTarget& Commands() { return m_commands; }
    const CommandTarget& Commands() const { return m_commands; }
    // Timers of the application that no window owns.
    TimerSet& Timers() { return m_timers; }

protected:
    int m_exitCode = 0;

private:
    MainFrameBase* m_mainFrame = nullptr;
    CommandTarget m_commands;
    TimerSet m_timers;
    QMetaObject::Connection m_idleConnection;
    std::unique_ptr<QObject> m_idleWatch;
    bool m_inIdle = false;
    bool m_idlePending = true;
    friend class IdleWatch;
};

} // namespace platform
