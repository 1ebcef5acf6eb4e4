// The maintenance tool `hegewart`: the planner's About box starts it from the planner's folder.
// It shows the installed backdrops and downloads and unpacks the backdrop pack into the program
// folder (data/ beside the program when that is there). The server is "Server" in [Settings] of
// hegewart.ini in the settings folder.

#include "hegewart/pack/backdrops.h"
#include "hegewart/wartung_dlg.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/app_base.h"
#include "platform/ui/qt_message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    hegewart::UseZoneFileOnce();
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qt(qtArgc, argv);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Hegewart");
    // Every message also goes to stderr; without a screen (offscreen) the default button answers.
    const bool onScreen = QGuiApplication::platformName() != "offscreen";
    platform::ScopedQtMessageHandler boxes([] { return QApplication::activeWindow(); });
    const platform::MessageHandler box = platform::SetMessageHandler({});
    platform::SetMessageHandler([&box, onScreen](const platform::Message& m) {
        std::fprintf(stderr, "Hegewart: %s\n", platform::Cp1252ToUtf8(m.text).c_str());
        return onScreen ? box(m) : platform::DefaultResult(m.flags);
    });

    hegewart::WartungSetup setup;
    setup.programFolder = hegewart::ToolProgramFolder(platform::ProgramFolder());
    setup.serverBase = hegewart::ServerBase(platform::SettingsFolder());
    hegewart::CWartungDlg dialog(std::move(setup));
    // With BRAMBEL_QUIT_AFTER_FIRST_PAINT=1 the program prints the count and ends once shown, so
    // that a start can be checked from outside.
    if (const char* quit = std::getenv("BRAMBEL_QUIT_AFTER_FIRST_PAINT"); quit && std::string(quit) == "1")
        QTimer::singleShot(0, &dialog, [&dialog] {
            std::printf("%s\n", dialog.CountLabel()->text().toStdString().c_str());
            dialog.accept();
        });
    dialog.exec();
    return 0;
}
