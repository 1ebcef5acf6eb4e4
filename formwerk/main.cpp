// The model editor `formwerk`: "formwerk [/3 | /3x] [model.fwk]". Reads its settings
// ("formwerk.ini" in the data folder) at the start and writes them back when it ends. With
// BRAMBEL_CLOSE_PREVIEW_AFTER_FIRST_PAINT=1 in the environment each 3D preview window closes
// after its first paint, as a user would close it: a whole "/3x" run can so be run from outside.

#include "formwerk/formwerk_app.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/qt_message_box.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ClosePreviewAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->objectName() == "previewWindow") {
            auto* window = static_cast<QWidget*>(object);
            QTimer::singleShot(0, window, [window] { window->close(); });
        }
        return false;
    }
};

} // namespace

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
    ClosePreviewAfterFirstPaint closer;
    if (const char* close = std::getenv("BRAMBEL_CLOSE_PREVIEW_AFTER_FIRST_PAINT");
        close && std::string(close) == "1")
        qt.installEventFilter(&closer);
    formwerk::CFormwerkApp app(std::move(args), std::move(folders));
    return app.Run();
}
