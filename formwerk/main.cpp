// The model editor `formwerk`: "formwerk [/3 | /3x] [model.fwk]". Reads its settings
// ("formwerk.ini" in the data folder) at the start and writes them back when it ends.

#include "formwerk/formwerk_app.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/qt_message_box.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qt(qtArgc, argv);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Formwerk");
    // Every message also goes to stderr; without a screen nobody could answer a box, so there
    // the default button answers.
    const bool onScreen = QGuiApplication::platformName() != "offscreen";
    platform::ScopedQtMessageHandler boxes([] { return QApplication::activeWindow(); });
    const platform::MessageHandler box = platform::SetMessageHandler({});
    platform::SetMessageHandler([&box, onScreen](const platform::Message& m) {
        std::fprintf(stderr, "Formwerk: %s\n", platform::Cp1252ToUtf8(m.text).c_str());
        return onScreen ? box(m) : platform::DefaultResult(m.flags);
    });
    std::string folderError;
    formwerk::FormwerkFolders folders{platform::SettingsFolder(&folderError), platform::ProgramFolder()};
    if (!folderError.empty())
        std::fprintf(stderr, "formwerk: %s\n", folderError.c_str());
    formwerk::CFormwerkApp app(std::move(args), std::move(folders));
    return app.Run();
}
