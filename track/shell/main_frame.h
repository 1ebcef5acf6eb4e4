#pragma once
// The planner's main window: the menus, the two function bars and the layer bar, the status bar
// with its panes, the MDI area with one child window per plan, the autosave minute count and
// the wake-up timer of the idle pass. Menus, bars, keys and the context menu share one action
// per command id.

#include "platform/ui/main_frame_base.h"

#include <QIcon>
#include <string_view>

class CTrackApp;
class CTrackChildWnd;
class CTrackDoc;
class CCustomizableToolBar;
class QLabel;
class QMenu;
class QToolBar;

namespace platform {
class IniFile;
}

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

    // The bar ids of the frame's bars (the ids their layouts are stored under).
    static constexpr unsigned kToolBar1Id = 0xE800;
    static constexpr unsigned kToolBar2Id = 292;
    static constexpr unsigned kLayerBarId = 312;
    static constexpr unsigned kSymbolBarId = 103;
    static constexpr unsigned kStatusBarId = 59393;
    static constexpr const char* kToolBar1Key = "Software\\Brambel\\Toolbar\\TB1";
    static constexpr const char* kToolBar2Key = "Software\\Brambel\\Toolbar\\TB2";
    static const std::vector<unsigned>& ToolBar1Buttons();
    static const std::vector<unsigned>& ToolBar2Buttons();
    static const std::vector<unsigned>& LayerBarButtons();

    CCustomizableToolBar* ToolBar1() const { return m_toolBar1; }
    CCustomizableToolBar* ToolBar2() const { return m_toolBar2; }
    QToolBar* LayerBar() const { return m_layerBar; }
    // The menus of the menu bar, in order.
    const std::vector<QMenu*>& Menus() const { return m_menus; }
    QMenu* ModuleMenu() const { return m_moduleMenu; }
    // Enables the modules menu when the library holds the module transition piece of the
    // current gauge class.
    void UpdateModuleMenu();

    // The status bar's panes after the message pane: ids 59144, 193, 59142, 59143.
    QLabel* Pane(unsigned id) const;
    // Fills the panes from the route's update handlers (the idle pass).
    void UpdateStatusPanes();

    // The autosave minute count: one step per minute; at "AutoSave" minutes the active plan is
    // autosaved (when the setting is above 0) and the count starts again.
    void OnAutosaveMinute();
    unsigned AutosaveCount() const { return m_autosaveMinutes; }
    static constexpr unsigned kAutosaveTimer = 1;
    static constexpr unsigned kWakeTimer = 2;

    // The bars' places and visibility in section "Toolbar" of the profile. A saved state is only
    // applied when VerifyBarState finds it fits this frame.
    void SaveBarState();
    bool LoadBarState();
    bool VerifyBarState(const platform::IniFile& profile, std::string_view section) const;
    static constexpr const char* kBarStateSection = "Toolbar";

    // The plan view's context menu at a client point of the view, made of the main menu's actions.
    void ShowContextMenu(CTrackChildWnd& child, const QPoint& client);
    // The menu as it would open there, not yet shown (tests look into it).
    std::unique_ptr<QMenu> BuildContextMenu(CTrackChildWnd& child);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Plan files dropped on the window are opened.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    void RegisterFrameCommands();
    void MarkCurrentView(CTrackChildWnd* active);
    QToolBar* BarOfId(unsigned id) const;
    CTrackApp& m_app;
    std::vector<QMenu*> m_menus;
    QMenu* m_moduleMenu = nullptr;
    CCustomizableToolBar* m_toolBar1 = nullptr;
    CCustomizableToolBar* m_toolBar2 = nullptr;
    QToolBar* m_layerBar = nullptr;
    std::vector<std::pair<unsigned, QLabel*>> m_panes;
    std::uint16_t m_autosaveMinutes = 0;
};
