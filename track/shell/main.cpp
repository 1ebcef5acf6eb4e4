// The planner `track`: a plan named on the command line opens at start.

#include "platform/base/cp1252.h"
#include "platform/ui/app_base.h"
#include "platform/ui/colour_field.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/qt_message_box.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/property_forms.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/document/track_doc.h"
#include "track/shell/main_frame.h"
#include "track/shell/shell_helpers.h"
#include "track/shell/track_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// Says in one line why the window system could not start instead of the plugin's long message.
QtMessageHandler g_qtMessages = nullptr;
void ReportDisplayProblems(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::string problem = DisplayProblemOfQtMessage(message.toStdString());
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::_Exit(1);
    }
    if (g_qtMessages)
        g_qtMessages(type, context, message);
}

// The file dialog of Open and Save As: the types of the request, its start folder or file, and
// the plan extension added to a saved name that has none.
CTrackApp::FileChoice RunFileDialog(CTrackApp& app, const CTrackApp::FileRequest& request) {
    QStringList types = QString::fromStdString(platform::Cp1252ToUtf8(request.filter)).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < types.size(); i += 2)
        filters << types[i];
    QFileDialog dialog(app.GetMainFrame(), request.save ? "Save As" : "Open");
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    const QString start = QString::fromStdString(request.start.string());
    if (request.save && !request.start.has_filename())
        dialog.setDirectory(start);
    else if (request.save)
        dialog.selectFile(start);
    else
        dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString file = dialog.selectedFiles().front();
    if (request.save && !file.endsWith(".tra", Qt::CaseInsensitive))
        file += ".tra";
    return {file.toStdString(), int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

// With BRAMBEL_QUIT_AFTER_FIRST_PAINT=1 in the environment at start, the program ends right after
// the main window's first paint once the start is through and shows its plan: a start-up can so be
// timed from outside. The hint of the day is not shown then: it comes after what that first paint
// queued, and the end is queued by the paint itself. Exit code 0 when a plan with
// elements is shown, 3 when not. Nothing is written at that end.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(CTrackApp& app) : m_app(app) {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen || !m_app.m_bStarted)
            return false;
        const CMainFrame* frame = m_app.GetMainFrame();
        if (auto* w = qobject_cast<QWidget*>(object); frame && w && (w == frame || frame->isAncestorOf(w))) {
            m_seen = true;
            // The paint of the frame comes first; the end runs after the pass that paints the rest.
            QTimer::singleShot(0, [this] {
                const bool shown = m_app.m_pActiveDoc && m_app.m_pActiveDoc->GetElementCount() > 0;
                std::fflush(nullptr);
                std::_Exit(shown ? 0 : 3);
            });
        }
        return false;
    }

private:
    CTrackApp& m_app;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    if (const std::string problem = DisplayProblem(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"));
        !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    g_qtMessages = qInstallMessageHandler(ReportDisplayProblems);
    QApplication qt(argc, argv);
    qInstallMessageHandler(g_qtMessages);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Brambel");
    QApplication::setWindowIcon(CMainFrame::ProgramIcon()); // also the icon of every plan window
    QApplication::setQuitOnLastWindowClosed(false);         // the application object ends the loop

    std::vector<std::string> arguments;
    for (const QString& a : QApplication::arguments().mid(1))
        arguments.push_back(a.toStdString());

    CTrackApp app(TrackAppFolders::FromEnvironment(), std::move(arguments));
    app.chooseFile = [&app](const CTrackApp::FileRequest& request) { return RunFileDialog(app, request); };
#if QT_CONFIG(sessionmanager)
    // The desktop session is ending: modified plans are offered for saving first; the settings
    // are written by the normal end that follows.
    QObject::connect(&qt, &QGuiApplication::commitDataRequest, [&app](QSessionManager& session) {
        if (session.allowsInteraction()) {
            if (!app.SaveAllModified())
                session.cancel();
            session.release();
        }
    });
#endif
    platform::ScopedQtMessageHandler messages([&app]() -> QWidget* { return app.GetMainFrame(); });
    platform::QtModalRunner dialogs([&app]() -> QWidget* { return app.GetMainFrame(); });
    platform::ScopedModalRunner runner(dialogs);
    RegisterPropertyForms(dialogs);
    RegisterEditForms(dialogs);
    CEditDialogs editDialogs(&app.m_settings.VerschiebenInPlan, &app.m_settings.VerschiebenRelativ);
    ScopedEditPrompts editPrompts(editDialogs);
    SetEditBeep([] { QApplication::beep(); });
    RegisterSymbolDialogForms(dialogs);
    platform::RegisterFolderBrowserForm(dialogs);
    // The colour chooser's custom colours are the setting "SFarben".
    platform::SetCustomColourStore(&app.m_settings.SFarben);
    const char* quitAfterPaint = std::getenv("BRAMBEL_QUIT_AFTER_FIRST_PAINT");
    std::unique_ptr<QuitAfterFirstPaint> quitter;
    if (quitAfterPaint && std::string_view(quitAfterPaint) == "1")
        quitter = std::make_unique<QuitAfterFirstPaint>(app);
    const int code = app.Run();
    platform::SetCustomColourStore(nullptr);
    return code;
}
