/*
 * Builds the editor's objects, connects them and carries out the application-wide commands. The
 * constructor only works out the settings path and registers handlers; InitInstance reads the
 * settings, creates the frame, then the preview and the generators on the frame's view, and opens
 * a document last. Handlers and hooks capture this and look the members up when they run, so no
 * command may run before InitInstance has created them. ExitInstance writes the settings back and
 * destroys the objects in reverse order.
 */
#include "formwerk/formwerk_app.h"

#include "formwerk/editor_help.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_doc.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/generator_commands.h"
#include "formwerk/main_frame.h"
#include "formwerk/preview_controller.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace formwerk {

namespace fs = std::filesystem;

std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(kAboutCaption);
    // Layout, label and buttons become children of the dialog, which deletes them with itself, so
    // the raw pointers need no cleanup.
    auto* layout = new QVBoxLayout(dialog.get());
    auto* text = new QLabel(kAboutText, dialog.get());
    text->setObjectName("version");
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

// The settings path is computed from m_folders and not from the parameter, which has been moved
// from by then. This relies on the header declaring m_folders before m_settingsFile.
CFormwerkApp::CFormwerkApp(std::vector<std::string> args, FormwerkFolders folders)
    : m_args(std::move(args)), m_folders(std::move(folders)),
      m_settingsFile(FormwerkSettingsPath(m_folders.data, m_folders.program)) {
    m_helpOpener = [](const fs::path& page) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
    };
    RegisterCommands();
}

CFormwerkApp::~CFormwerkApp() = default;

bool CFormwerkApp::InitInstance() {
    platform::IniFile ini;
    std::string error;
    // A settings file that fails to load is reported but does not stop the start; the settings are
    // then read from whatever ini holds.
    if (!ini.Load(m_settingsFile, &error))
        std::fprintf(stderr, "formwerk: %s\n", error.c_str());
    m_settings = ReadFormwerkSettings(ini);
    m_line = ParseFormwerkCommandLine(m_args);

    m_frame = std::make_unique<CMainFrame>(m_settings, &Commands());
    CFormwerkDoc& doc = m_frame->Doc();
    CFormwerkView& view = m_frame->View();
    view.SetDataFolder(m_folders.data.empty() ? fs::current_path() : m_folders.data);
    // A cancelled dialog gives an empty name and so an empty path, which DoSave takes as "do not
    // save".
    doc.SetFileNameQuery([this](bool save, const fs::path& proposal) -> fs::path {
        const QString filter = "Formwerk (*.fwk);;All files (*)";
        const QString start = QString::fromStdString(proposal.string());
        const QString name = save ? QFileDialog::getSaveFileName(m_frame.get(), {}, start, filter)
                                  : QFileDialog::getOpenFileName(m_frame.get(), {}, start, filter);
        return name.toStdString();
    });
    m_preview = std::make_unique<PreviewController>(view, doc, m_settings, m_folders.program / "data");
    // ---- generators ----
    m_generators = std::make_unique<GeneratorCommands>(view, m_settings, m_folders.program / "data");
    m_generators->help = [this](unsigned context) { WinHelp(context); };
    // ---- editor shell ----
    m_frame->Help().SetShow([this](unsigned context) { WinHelp(context); });
    // These hooks use m_preview without a test, so they are set only after it has been created.
    view.SetCaretLineHook([this] { m_preview->HighlightCaretLine(); });
    view.SetTickHook([this] { m_preview->TrackRectangle(); });
    doc.SetDeleteContentsHook([this] { m_preview->ForgetViewpoint(); });
    doc.SetAfterLoad([this] {
        // The switch is not cleared after use, so with "/3" every later load from a file builds
        // the preview too, not just the one from the command line.
        if (m_line.open3dAfterLoad)
            m_preview->BuildPreviewScene(true);
    });
    // The preview goes with the editor.
    m_frame->SetCloseCheck([this] {
        // The question comes before the preview is closed, so Cancel leaves both windows as they
        // were.
        if (!m_frame->Doc().SaveModified())
            return false;
        m_preview->Close();
        return true;
    });
    if (m_settings.maximize)
        m_frame->showMaximized();
    else
        m_frame->show();
    // Comes last because loading runs the hooks set above. A file that cannot be opened has
    // already been reported by the document, and the editor then starts with an empty one.
    if (m_line.file.empty() || !OpenDocumentFile(m_line.file))
        doc.OnNewDocument();
    return true;
}

// The work is done once: m_frame is null afterwards, so a second call goes straight to the base
// class.
int CFormwerkApp::ExitInstance() {
    if (m_frame) {
        // Other sections and keys of the file stay; a file that exists but cannot be read is
        // not overwritten.
        m_preview->Close();
        platform::IniFile ini;
        std::string error;
        if (ini.Load(m_settingsFile, &error)) {
            WriteFormwerkSettings(m_settings, ini);
            error = ini.Save(m_settingsFile);
        }
        // One report serves both steps: error holds either the message from Load or the result of
        // Save, which is empty on success.
        if (!error.empty())
            std::fprintf(stderr, "formwerk: %s\n", error.c_str());
        m_generators.reset();
        m_preview.reset();
        m_frame.reset();
    }
    return AppBase::ExitInstance();
}

bool CFormwerkApp::OnIdle(int count) {
    if (count == 0 && m_frame) {
        // "/3x": the editor ends once the preview window is gone. When the user keeps it open
        // (Cancel on the save question) it is not asked again until a new preview has closed.
        if (m_preview->IsOpen()) {
            // An open preview arms the check again. For "/3x" the course is: preview open, flag
            // false; preview gone, flag true and one close(); Cancel, flag still true, so later
            // idle calls do nothing.
            m_closeSent = false;
        } else if (m_line.closeWith3d && !m_closeSent) {
            // Set before close(), so that an idle call arriving while the save question is up
            // would not send a second one.
            m_closeSent = true;
            m_frame->close();
        }
        if (m_frame)
            m_frame->UpdateCommandUi();
    }
    return false;
}

bool CFormwerkApp::OpenDocumentFile(const fs::path& file) {
    CFormwerkDoc& doc = m_frame->Doc();
    std::error_code ec;
    // Compares the files themselves, so another spelling of the path or a link to the file also
    // counts as the same. With ec, a path that does not exist gives false and no exception.
    const bool same = !doc.PathName().empty() && fs::equivalent(doc.PathName(), file, ec);
    if (same) {
        // The same file without changes counts as opened and is not read again.
        if (!doc.IsModified())
            return true;
        if (platform::ShowMessage(kReopenQuestion, platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                       platform::MB_DEFBUTTON2) != platform::IDYES)
            return true;
        // The user has agreed to lose the changes, so SaveModified is not asked. The document is
        // emptied before the load, so if that load fails an untitled document is left.
        doc.SetModifiedFlag(false);
        doc.OnNewDocument();
    } else if (!doc.SaveModified()) {
        return false;
    }
    if (!doc.OnOpenDocument(file))
        return false;
    // Only files that did load get into the list, and as absolute paths, so an entry still works
    // when the editor is started from another directory.
    AddRecentFile(m_settings.recentFiles, fs::absolute(file, ec));
    m_frame->UpdateRecentFiles();
    return true;
}

void CFormwerkApp::OnFileNew() {
    CFormwerkDoc& doc = m_frame->Doc();
    if (doc.SaveModified())
        doc.OnNewDocument();
}

void CFormwerkApp::OnFileOpen() {
    const QString name =
        QFileDialog::getOpenFileName(m_frame.get(), {}, {}, "Formwerk (*.fwk);;All files (*)");
    if (!name.isEmpty())
        OpenDocumentFile(name.toStdString());
}

fs::path CFormwerkApp::HelpPage(unsigned context) const {
    // 0: something without a page of its own (an entry of the text's own context menu).
    if (context == 0)
        context = kHelpTopicsContext;
    return m_folders.program / "data" / "formwerk" / "help" / (std::to_string(context) + ".html");
}

void CFormwerkApp::WinHelp(unsigned context) {
    const fs::path page = HelpPage(context);
    // Tested here because m_helpOpener returns nothing and could not report a missing page.
    if (!platform::FileExists(page)) {
        platform::ShowMessage("The help page " + platform::PathForMessage(page) + " is missing.",
                              platform::MB_ICONEXCLAMATION);
        return;
    }
    m_helpOpener(page);
}

void CFormwerkApp::OnFont() {
    // The settings keep the face name in code page 1252 while Qt works with Unicode, so it is
    // converted here and back again below.
    QFont current(QString::fromStdString(platform::Cp1252ToUtf8(m_settings.font.face)));
    current.setPixelSize(m_settings.font.height);
    current.setItalic(m_settings.font.italic != 0);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, current, m_frame.get(), {},
                                              QFontDialog::MonospacedFonts | QFontDialog::ScalableFonts);
    if (!ok)
        return;
    m_settings.font.face = platform::Utf8ToCp1252(chosen.family().toStdString());
    // pixelSize() is -1 for a font that was given in points, so the size is then computed from the
    // screen's resolution and cut to a whole number: 10 points at 96 dpi are 13.33, stored as 13.
    const int pixels = chosen.pixelSize() > 0
                           ? chosen.pixelSize()
                           : static_cast<int>(chosen.pointSizeF() * m_frame->logicalDpiY() / 72.0);
    // Keeps the stored height between 4 and 400 pixels; 1 point at 96 dpi gives 1 and is raised to
    // 4.
    m_settings.font.height = std::clamp(pixels, 4, 400);
    m_settings.font.weight = chosen.weight();
    m_settings.font.italic = chosen.italic() ? 1 : 0;
    m_frame->View().ApplyFont();
}

void CFormwerkApp::RegisterCommands() {
    platform::CommandTarget& c = Commands();
    c.On(kFileNew, [this] { OnFileNew(); });
    c.On(kFileOpen, [this] { OnFileOpen(); });
    // The ids cover the longest possible list, so the index is checked against the present one:
    // with three files, kFileMru1 + 3 gives index 3 and does nothing.
    c.OnRange(kFileMru1, kFileMru1 + kRecentFileCount - 1, [this](CommandId id) {
        const std::size_t index = id - kFileMru1;
        // The path is built as a separate object, so it stays valid while OpenDocumentFile changes
        // the list it came from.
        if (index < m_settings.recentFiles.size())
            OpenDocumentFile(fs::path(m_settings.recentFiles[index]));
    });
    c.On(kAppAbout, [this] { MakeAboutDialog(m_frame.get())->exec(); });
    c.On(kHelpTopics, [this] { WinHelp(kHelpTopicsContext); });
    c.On(kViewFont, [this] { OnFont(); });
    c.On(kView3d, [this] { m_preview->BuildPreviewScene(true); });
    c.On(kMovePolygons, [this] { m_preview->BuildPreviewScene(false); });
    c.On(kViewRememberViewpoint, [this] { m_settings.rememberViewpoint = !m_settings.rememberViewpoint; });
    c.OnUpdate(kViewRememberViewpoint,
               [this](platform::CommandUi& ui) { ui.SetCheck(m_settings.rememberViewpoint ? 1 : 0); });
}

} // namespace formwerk
