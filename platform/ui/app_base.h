#pragma once
// The application object base of a window program: the start, the message loop with its idle
// pass, and the end. The program's main() makes the QApplication first (see
// RestoreNumericLocale), then its application object, and returns Run().

#include "platform/ui/command_target.h"
#include "platform/ui/timer_set.h"

#include <QMetaObject>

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
    bool m_inIdle = false;
};

} // namespace platform
