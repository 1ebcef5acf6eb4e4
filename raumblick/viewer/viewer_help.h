#pragma once
// The 3D view's help: one HTML page per context number in data/raumblick/help beside the program,
// shown in the user's browser. "&Help items" and F1 open the index, the symbol bar's "Context
// help" turns on the help pointer (the next click on a menu entry or bar button opens that
// command's page instead of running it), and the dialogs' Help buttons ask for their pages.

#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>

class QAction;
class QDialogButtonBox;
class QMainWindow;
class QMenu;
class QPushButton;

namespace raumblick {

namespace help_command {
inline constexpr int kHelpItems = 57667, kContextHelp = 57669, kHelp = 57670;
} // namespace help_command

// The main window's topic (the index); those of the dialogs: 0x20000 + the dialog's number.
inline constexpr unsigned kHelpIndexContext = 131200;
inline constexpr unsigned kHeightControlHelpContext = 131214;
inline constexpr unsigned kVideoHelpContext = 131218;

// data/raumblick/help beside the program.
std::filesystem::path DefaultHelpFolder();

// The dialogs' Help buttons: asks the program's help for a context (nothing without one).
void ShowHelpContext(unsigned context);
// A dialog's "&Help" button (151) at the end of its buttons; it and F1 in the dialog ask for the
// context and leave the dialog open.
QPushButton* AddHelpButton(QDialogButtonBox& buttons, unsigned context);

class ViewerHelp : public QObject {
public:
    // Shows a page; false when it could not be shown.
    using Opener = std::function<bool(const std::filesystem::path& page)>;

    // Owned by the window; while it lives the dialogs' Help buttons come here.
    ViewerHelp(QMainWindow& window, std::filesystem::path folder);
    ~ViewerHelp() override;

    std::filesystem::path HelpPage(unsigned context) const;
    // Shows the page of a context (0: the index); a missing page is reported and nothing opens.
    void WinHelp(unsigned context);
    // How a page is shown: the browser (QDesktopServices); tests record.
    void SetHelpOpener(Opener opener) { m_opener = std::move(opener); }
    void SetHelpFolder(std::filesystem::path folder) { m_folder = std::move(folder); }

    // "&Help items", "Context help" and the F1 key's command.
    QAction* Command(int id) const;
    // Puts "&Help items" into the "&?" menu, in front of `before`.
    void AddToMenu(QMenu& menu, QAction* before);
    // The program's menus and bars are complete: every action that carries its command number
    // as data gets it as its object name too, which the help pointer reads; F1 on an open menu
    // entry opens its command's page from now on.
    void MenusComplete();

    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_pointer != nullptr; }

private:
    QMainWindow& m_window;
    std::filesystem::path m_folder;
    Opener m_opener;
    QAction *m_helpItems = nullptr, *m_contextHelp = nullptr, *m_helpKey = nullptr;
    QPointer<QObject> m_pointer; // the help pointer while it is on
    bool m_menuKey = false;
    std::function<void(unsigned)> m_previousHandler;
};

} // namespace raumblick
