#pragma once
// The editor's application object: the settings, the command line, the frame with its document
// and view, the commands of the application (new, open, recent files, help, about, font,
// remember viewpoint), the "/3x" check at idle time, and the settings written at the end.

#include "formwerk/formwerk_command_line.h"
#include "formwerk/formwerk_settings.h"
#include "platform/ui/app_base.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace formwerk {

class CMainFrame;
class PreviewController;
class GeneratorCommands;

inline constexpr const char* kAboutCaption = "Info about Formwerk";
inline constexpr const char* kAboutText = "Formwerk version 1.11";
inline constexpr const char* kPreviewTitle = "Formwerk: 3D-view";
inline constexpr const char* kReopenQuestion = "Restore file and discard changes ?";
// Help contexts: the help topics, and 0x20000 + the dialog id for the generator dialogs.
inline constexpr unsigned kHelpTopicsContext = 131200;
inline constexpr unsigned kRailingHelpContext = 131203;
inline constexpr unsigned kWindowHelpContext = 131205;
inline constexpr unsigned kStairsHelpContext = 131209;

struct FormwerkFolders {
    std::filesystem::path data;    // settings, untitled autosave
    std::filesystem::path program; // the shipped data/ lies beside it
};

std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent);

class CFormwerkApp : public platform::AppBase {
public:
    CFormwerkApp(std::vector<std::string> args, FormwerkFolders folders);
    ~CFormwerkApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    bool OnIdle(int count) override;

    CMainFrame* Frame() const { return m_frame.get(); }
    PreviewController* Preview() const { return m_preview.get(); }
    // ---- generators ----
    GeneratorCommands* Generators() const { return m_generators.get(); }
    FormwerkSettings& Settings() { return m_settings; }
    const FormwerkCommandLine& CommandLine() const { return m_line; }
    const std::filesystem::path& SettingsFile() const { return m_settingsFile; }

    // Opens a file; the same file open with changes asks whether to restore it (No by default).
    bool OpenDocumentFile(const std::filesystem::path& file);
    void OnFileNew();
    // The help page of a context: data/formwerk/help/<context>.html beside the program (0: the
    // index). The commands' pages are 0x10000 + the command id.
    void WinHelp(unsigned context);
    std::filesystem::path HelpPage(unsigned context) const;
    // How a help page is shown (the browser; tests record).
    void SetHelpOpener(std::function<void(const std::filesystem::path&)> opener) {
        m_helpOpener = std::move(opener);
    }

private:
    void RegisterCommands();
    void OnFileOpen();
    void OnFont();

    std::vector<std::string> m_args;
    FormwerkFolders m_folders;
    std::filesystem::path m_settingsFile;
    FormwerkSettings m_settings;
    FormwerkCommandLine m_line;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<PreviewController> m_preview;
    // ---- generators ----
    std::unique_ptr<GeneratorCommands> m_generators;
    std::function<void(const std::filesystem::path&)> m_helpOpener;
    bool m_closeSent = false;
};

} // namespace formwerk
