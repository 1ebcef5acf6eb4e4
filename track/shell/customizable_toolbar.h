#pragma once
// A tool bar whose buttons the user chooses, orders and separates from the table of buttons it
// was created with. Its layouts are kept in the profile under the bar's key by value name: the
// program saves the user's layout as "user" when it ends and restores it at start. A reset goes
// back to the layout the bar had right after its creation.

#include <QDialog>
#include <QToolBar>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ProfileFile;
}
class QListWidget;

class CCustomizableToolBar : public QToolBar {
public:
    // The action of a command id (shared with the menus).
    using ActionFor = std::function<QAction*(unsigned id)>;

    // `table`: the buttons the user may choose from, 0 = separator, in creation order; the bar
    // starts with all of them. `profile` may be null (then nothing is saved).
    CCustomizableToolBar(const QString& title, std::vector<unsigned> table, std::string keyPath,
                         platform::ProfileFile* profile, ActionFor actionFor, QWidget* parent = nullptr);
    ~CCustomizableToolBar() override;

    const std::vector<unsigned>& Table() const { return m_table; }
    const std::string& KeyPath() const { return m_keyPath; }
    // The buttons now on the bar, 0 for a separator.
    std::vector<unsigned> Buttons() const { return m_buttons; }
    // Ids that are not in the table are left out, as are separators at either end.
    void SetButtons(const std::vector<unsigned>& ids);

    // The layout under the value name; restoring an unknown, empty or garbled layout, or one
    // without any button of the table, returns false and leaves the bar as it is.
    void SaveState(const std::string& name);
    bool RestoreState(const std::string& name);
    // Back to the layout of the creation.
    void Reset();

    // The customize dialog (add, remove, reorder, separator, reset).
    void Customize();
    // The dialog, not yet run (tests drive it).
    std::unique_ptr<QDialog> MakeCustomizeDialog();

    // "57600,57601,0,57603" and back; unknown ids are dropped, a malformed text gives nothing.
    static std::string FormatLayout(const std::vector<unsigned>& ids);
    static std::optional<std::vector<unsigned>> ParseLayout(const std::string& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Rebuild();
    std::vector<unsigned> m_table;
    std::vector<unsigned> m_buttons;
    std::vector<unsigned> m_default;
    std::string m_keyPath;
    platform::ProfileFile* m_profile;
    ActionFor m_actionFor;
};

// The customize dialog: the buttons not on the bar on the left (a separator is always there),
// the bar's buttons on the right, and the buttons between them.
class CToolBarCustomizeDialog : public QDialog {
public:
    CToolBarCustomizeDialog(CCustomizableToolBar& bar, QWidget* parent = nullptr);
    static constexpr unsigned kHelpContext = 161795;

    void Add();    // the chosen available button goes before the chosen bar button
    void Remove(); // the chosen bar button goes back to the available ones
    void MoveUp();
    void MoveDown();
    void ResetLayout();
    QListWidget* Available() const { return m_available; }
    QListWidget* Current() const { return m_current; }

private:
    void Fill();
    void Apply();
    CCustomizableToolBar& m_bar;
    QListWidget* m_available;
    QListWidget* m_current;
};
