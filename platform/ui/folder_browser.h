#pragma once
// The folder picker of the dialogs. It runs as a modal dialog through the installed runner, so a
// test answers it with a scripted runner: the path control holds the chosen folder.

#include "platform/ui/dialog.h"

#include <string>

class QWidget;

namespace platform {

class QtModalRunner;

class CFolderBrowser {
public:
    static constexpr int kDialogId = 9130;
    static constexpr int kTitleControl = 100; // the label above the folders
    static constexpr int kPathControl = 101;  // the chosen folder

    std::string title;       // cp1252
    std::string rootFolder;  // the picker shows this folder and those below; empty = all
    std::string startFolder; // chosen when the picker opens
    std::string chosenPath;  // the result

    // True and chosenPath when the user chose an existing folder (below the root folder, when
    // one is set); false when cancelled, when the root folder does not exist, or when the choice
    // is no folder.
    bool Browse(QWidget* owner = nullptr);
};

// The dialog that Browse runs; the form reads the root and start folders from it.
class FolderBrowserDialog : public Dialog {
public:
    explicit FolderBrowserDialog(CFolderBrowser& browser)
        : Dialog(CFolderBrowser::kDialogId), m_browser(browser) {}
    void DoDataExchange(DataExchange& dx) override;
    const CFolderBrowser& Browser() const { return m_browser; }
    std::string path;

private:
    CFolderBrowser& m_browser;
};

// The Qt form of the picker: the title, a tree of the folders and the chosen folder's path.
void RegisterFolderBrowserForm(QtModalRunner& runner);

} // namespace platform
