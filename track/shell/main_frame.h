#pragma once
// The planner's main window: the menus, the two function bars and the layer bar, the status bar
// with its panes, the MDI area with one child window per plan, the autosave minute count and
// the wake-up timer of the idle pass. Menus, bars, keys and the context menu share one action
// per command id.

#include "platform/ui/main_frame_base.h"
#include "track/document/verbind_pos.h"

#include <QIcon>
#include <QPointer>
#include <array>
#include <optional>
#include <string_view>

class CTrackApp;
class CTrackChildWnd;
class CTrackDoc;
class CCustomizableToolBar;
class CFindDialog;
class CTrackView;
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
    // The program's pictures of every size drawn at once, as a plain icon made of them.
    static QIcon ProgramIconOfAllSizes();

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
    // The menu as it would open there, not yet shown (tests look into it); with a client point,
    // the items and ends under it come first as candidates to choose from.
    std::unique_ptr<QMenu> BuildContextMenu(CTrackChildWnd& child, std::optional<QPoint> client = {});

    // The modeless search dialog (Edit/Search): opened once, focused when asked again. A search
    // looks for the text in the active plan; false (after message 309) when nothing holds it.
    void OnFind();
    bool OnFindNext(const QString& text, bool matchCase, bool down);
    CFindDialog* FindDialog() const;

    // The status-line prompt and the tool tip of the entries that depend on the plan: the layer
    // entries, the saved views and the modules; the others have none of their own.
    QString EntryPrompt(unsigned id) const;
    QString EntryToolTip(unsigned id) const;
    void UpdateEntryTips();
    // What a layer entry's picture shows.
    struct LayerEntryLook {
        int layer = -1;
        uint32_t colour = 0;
        int visibility = 0; // 0 hidden, 1 shown, 2 inactive
        bool fixed = false;
        bool current = false;
        bool operator==(const LayerEntryLook&) const = default;
    };
    static QPixmap LayerEntryPicture(const LayerEntryLook& look, bool large);
    // Starts drawing the numbers of the layer entry pictures (the part that does not depend on
    // the plan) on a thread of its own, for a frame whose first update draws the pictures: the
    // font is then set up there. A picture takes its number once; later ones draw it themselves.
    static void PrepareLayerNumbers(bool large);
    // How many prepared numbers the pictures have taken so far.
    static int PreparedLayerNumbersTaken();
    // Shows saved view `slot` (Ctrl: deletes it; Shift, or the setting "AnsichtPosition": also
    // its zoom and place).
    void RecallSavedView(int slot, Qt::KeyboardModifiers mods);
    // Saves the active view into `slot` under the name the "Save view" dialog asks for.
    void SaveView(int slot);

    // The candidates offered by the last context menu, and the hover highlight of one of them.
    const std::vector<CVerbindPos>& GroupMembers() const { return m_groupMembers; }
    void OnCandidateHovered(QMenu* from, QAction* action);
    void ClearHoverHighlight();
    bool HoverHighlightActive() const { return m_hoverActive; }
    void OnGroupCommand(int index);
    // The entries of Modules/Select module: the plan's modules by name, or one greyed line.
    void FillModuleList(QMenu& menu);
    QMenu* ModuleListMenu() const { return m_moduleListMenu; }
    // Message 252: the module's name up to its first line end and its join time.
    static std::string ModuleEntryText(const CTrackDoc& doc, int module);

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
    void RegisterEntryCommands();
    // Fills the emptied m_groupMembers with the document's hit candidates and adds their menus.
    void AddCandidateMenus(QMenu& menu, CTrackDoc& doc);
    // The current element's file link, which Open file/link of the context menu opens.
    void RememberContextLink(const CTrackDoc* doc);
    static QString CandidateText(const CTrackDoc& doc, const CVerbindPos& candidate);
    static std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with);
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
    QPointer<CFindDialog> m_findDialog;
    std::array<LayerEntryLook, 30> m_layerLooks{};
    std::vector<CVerbindPos> m_groupMembers;
    QPointer<QMenu> m_groupMenu;
    QPointer<CTrackView> m_hoverView;
    bool m_hoverActive = false;
    QMenu* m_moduleListMenu = nullptr;
    std::vector<int> m_moduleMap;
    std::string m_contextLink;
};
