#pragma once
// The planner's main window: the MDI area with one child window per plan, the status bar and
// the file commands that the start needs. Menus and bars of their own come with their commands.

#include "platform/ui/main_frame_base.h"

#include <QIcon>

class CTrackApp;
class CTrackChildWnd;
class CTrackDoc;

class CMainFrame : public platform::MainFrameBase {
public:
    explicit CMainFrame(CTrackApp& app);
    ~CMainFrame() override;

    // Makes the child window of a plan and shows it (the first one maximised).
    CTrackChildWnd* CreatePlanWindow(CTrackDoc* doc);
    // The title names the active plan: "Brambel - plan.tra", or "Brambel - [plan.tra]" while its
    // window is maximised; the 3D view reads the plan's name from it. Runs on the idle pass.
    void UpdateFrameTitle();
    static constexpr const char* kAppTitle = "Brambel";
    // The program's icon: an oval of track on a green board, drawn at the usual icon sizes.
    static QIcon ProgramIcon();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Plan files dropped on the window are opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildFileMenu();
    void MarkCurrentView(CTrackChildWnd* active);
    CTrackApp& m_app;
};
