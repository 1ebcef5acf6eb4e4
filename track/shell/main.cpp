// The planner `track`: a plan named on the command line opens at start.

#include "platform/ui/app_base.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/qt_message_box.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/shell/main_frame.h"
#include "track/shell/track_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QSessionManager>

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Brambel");
    QApplication::setWindowIcon(CMainFrame::ProgramIcon()); // also the icon of every plan window
    QApplication::setQuitOnLastWindowClosed(false);         // the application object ends the loop

    std::vector<std::string> arguments;
    for (const QString& a : QApplication::arguments().mid(1))
        arguments.push_back(a.toStdString());

    CTrackApp app(TrackAppFolders::FromEnvironment(), std::move(arguments));
    app.chooseFile = [&app](const CTrackDoc&) -> std::filesystem::path {
        QString file = QFileDialog::getSaveFileName(app.GetMainFrame(), "Save As",
                                                    QString::fromStdString(app.m_settings.Pfad),
                                                    "Brambel files (*.tra)");
        if (file.isEmpty())
            return {};
        if (!file.endsWith(".tra", Qt::CaseInsensitive))
            file += ".tra";
        return file.toStdString();
    };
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
    return app.Run();
}
