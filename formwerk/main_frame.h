#pragma once
// The editor's main frame: menus and keys from the command table, the symbol bar, the status bar
// with the syntax text, the line indicator and the lock keys, and the text view as its only pane.
// Commands travel from the view to the document, the frame and last the application.

#include "formwerk/formwerk_settings.h"
#include "platform/ui/command_target.h"

#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace platform {
class LockKeyPanes;
}

namespace formwerk {

class CFormwerkDoc;
// ---- editor shell ----
class EditorHelp;
class CFormwerkView;

// Tool bar sizes for a screen: button 18 x 17 scaled to the dots per inch (at least 23 x 21); from
// 36 wide the large pictures (32 x 30, buttons 48 x 44), else 16 x 15.
struct BarSizes {
    int buttonWidth, buttonHeight;
    int imageWidth, imageHeight;
    bool large;
};
int ScaleForDpi(int value, int dpi);
BarSizes BarSizesForDpi(int dpi);

class CMainFrame : public QMainWindow {
public:
    CMainFrame(FormwerkSettings& settings, const platform::CommandTarget* appCommands,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    CFormwerkView& View() { return *m_view; }
    CFormwerkDoc& Doc() { return *m_doc; }
    platform::CommandTarget& Commands() { return m_commands; }
    QAction* Action(platform::CommandId id) const;
    QToolBar* SymbolBar() const { return m_symbolBar; }
    QLabel* LineIndicator() const { return m_lineIndicator; }
    // ---- editor shell ----
    // Caps Lock and Num Lock after the line indicator; they read the X server's lights.
    platform::LockKeyPanes& LockPanes() const { return *m_lockPanes; }
    // "Context help" and F1 on the menus.
    EditorHelp& Help() const { return *m_help; }

    platform::CommandRoute Route() const;
    bool ExecuteCommand(platform::CommandId id);
    // Enables, checks and names every action as the route decides (the idle pass).
    void UpdateCommandUi();
    void UpdateTitle();
    // The recent-file entries of the File menu from the settings' list.
    void UpdateRecentFiles();

    // Runs before the frame closes; false keeps it open (unsaved changes kept).
    void SetCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildSymbolBar();
    void UpdateLineIndicator();

    FormwerkSettings& m_settings;
    const platform::CommandTarget* m_appCommands;
    platform::CommandTarget m_commands;
    CFormwerkView* m_view;
    std::unique_ptr<CFormwerkDoc> m_doc;
    std::map<platform::CommandId, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    QAction* m_recentPlaceholder = nullptr;
    QToolBar* m_symbolBar = nullptr;
    QLabel* m_lineIndicator = nullptr;
    // ---- editor shell ----
    platform::LockKeyPanes* m_lockPanes = nullptr;
    EditorHelp* m_help = nullptr;
    QTimer m_secondTimer;
    std::function<bool()> m_closeCheck;
};

} // namespace formwerk
