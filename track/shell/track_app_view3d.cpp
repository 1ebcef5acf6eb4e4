// The planner's side of the 3D view start: the program, the main window's X11 id and its
// screen's depth.

#include "platform/base/folders.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"

#include <QScreen>

std::filesystem::path CTrackApp::View3dProgram() const {
    // A program set in the field (a stand-in in tests) comes first, as in the base.
    if (!m_view3dProgram.empty())
        return m_view3dProgram;
    return platform::ProgramFolder() / "raumblick";
}

uint32_t CTrackApp::MainWindowId() const {
    const CMainFrame* frame = GetMainFrame();
    // X11 window ids fit in 32 bits.
    return frame ? static_cast<uint32_t>(frame->winId()) : 0;
}

int CTrackApp::DisplayColourDepth() const {
    const CMainFrame* frame = GetMainFrame();
    const QScreen* screen = frame ? frame->screen() : nullptr;
    return screen ? screen->depth() : 24;
}
