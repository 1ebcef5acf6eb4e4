// The 3D view `raumblick`: started by the planner with the path of its 3D export and the
// switches of the view; reads the export under a progress window and shows its main frame. With
// "--check" in front it only checks the export, says what it found and ends without a window;
// "--dump-grid" in front writes the export's terrain grid as text and ends; "--render" and
// "--dump-nodes" draw the scene into a picture or list its nodes, without a window (headless.h).
// The window reads the settings ("raumblick.ini" in the data folder) and the scene textures at its
// start and writes the settings back when it closes.

#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/app_base.h"
#include "platform/ui/lock_keys.h"
#include "platform/ui/qt_message_box.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/embed_answer.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/progress_dialog.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"
#include "raumblick/viewer/window_title.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// With BRAMBEL_QUIT_AFTER_FIRST_PAINT=1 in the environment the program ends after the frame's
// first paint, as the planner does: a whole start can so be run from outside.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget& window) : QObject(&window), m_window(window) {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        if (auto* w = qobject_cast<QWidget*>(object); w && (w == &m_window || m_window.isAncestorOf(w))) {
            m_seen = true;
            QApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { QApplication::quit(); });
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    // The arguments as the system handed them over, before Qt takes its own options out.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string headlessError;
    if (const std::optional<raumblick::HeadlessRequest> request =
            raumblick::ParseHeadlessArgs(args, headlessError)) {
        std::string settingsError;
        const raumblick::ViewerSettings settings = raumblick::LoadViewerSettings(
            raumblick::ViewerSettingsPath(platform::SettingsFolder(), platform::ProgramFolder()),
            settingsError);
        if (!request->render)
            return raumblick::RunHeadless(*request, settings);
        // Left to the end of the process: destroying it unloads the GL driver first, whose
        // allocations the leak check of the test builds could then no longer name.
        static int qtArgc = argc > 0 ? 1 : 0;
        static QGuiApplication* qt = new QGuiApplication(qtArgc, argv);
        (void)qt;
        platform::RestoreNumericLocale();
        return raumblick::RunHeadless(*request, settings);
    }
    if (!headlessError.empty()) {
        std::fprintf(stderr, "raumblick: %s\n", headlessError.c_str());
        return 1;
    }
    if (!args.empty() && args[0] == "--dump-grid") {
        if (args.size() < 2) {
            std::fprintf(stderr, "raumblick: --dump-grid needs the path of a 3D export\n");
            return 1;
        }
        try {
            const std::string text = raumblick::DumpGridOfExport(args[1]);
            std::fwrite(text.data(), 1, text.size(), stdout);
            return 0;
        } catch (const raumblick::Tr3Error& e) {
            std::fprintf(stderr, "raumblick: %s\n", e.what());
            return 1;
        }
    }
    const bool checkOnly = !args.empty() && args[0] == "--check";
    if (checkOnly) {
        args.erase(args.begin());
        std::string error;
        const std::optional<raumblick::ViewerStart> start =
            raumblick::PrepareViewer(args, &raumblick::ReadX11WindowTitle, error);
        if (!start) {
            std::fprintf(stderr, "raumblick: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n%zu records\n", start->planName.c_str(), start->summary.records);
        return 0;
    }
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qt(qtArgc, argv);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Raumblick");
    // Every message also goes to stderr; without a screen (offscreen) nobody could answer a box,
    // so there the default button answers.
    const bool onScreen = QGuiApplication::platformName() != "offscreen";
    platform::ScopedQtMessageHandler boxes([] { return QApplication::activeWindow(); });
    const platform::MessageHandler box = platform::SetMessageHandler({});
    platform::SetMessageHandler([&box, onScreen](const platform::Message& m) {
        std::fprintf(stderr, "Raumblick: %s\n", platform::Cp1252ToUtf8(m.text).c_str());
        return onScreen ? box(m) : platform::DefaultResult(m.flags);
    });

    // Without a data folder the settings live beside the program.
    const std::filesystem::path settingsFile =
        raumblick::ViewerSettingsPath(platform::SettingsFolder(), platform::ProgramFolder());
    std::string settingsError;
    const raumblick::ViewerSettings settings = raumblick::LoadViewerSettings(settingsFile, settingsError);
    if (!settingsError.empty())
        platform::ShowMessage("The settings of the 3D view could not be read; the defaults are used.\n" +
                                  settingsError,
                              platform::MB_ICONEXCLAMATION);

    // The read shows its progress in a window of its own; an embedded view reads without one.
    const std::optional<raumblick::ViewerCommandLine> line = raumblick::ParseViewerCommandLine(args);
    raumblick::ProgressDialog progress;
    const bool showProgress = line && !line->Embedded();
    if (showProgress)
        progress.Create(nullptr);
    std::string error;
    // The textures first: the scene is built with them while the export is read.
    const std::filesystem::path dataFolder = platform::ProgramFolder() / "data";
    const raumblick::SceneTextures textures =
        line ? raumblick::LoadSceneTextures(dataFolder, line->TextureSet(), line->textures)
             : raumblick::SceneTextures{};
    for (const std::string& problem : textures.problems)
        std::fprintf(stderr, "raumblick: texture %s\n", problem.c_str());
    const raumblick::LoadOptions base =
        raumblick::ProgramLoadOptions(settings, line && line->textures ? &textures : nullptr);
    const std::optional<raumblick::ViewerStart> start = raumblick::PrepareViewer(
        args, &raumblick::ReadX11WindowTitle, error, showProgress ? &progress : nullptr, base);
    progress.Destroy();
    if (!start) {
        std::fprintf(stderr, "raumblick: %s\n", error.c_str());
        return 1;
    }

    raumblick::ViewerWindow window(*start, settings, settingsFile, textures);
    window.SetHostActivator([](uint32_t host) { raumblick::ActivateX11Window(host); });
    window.SetLockKeyReader(&platform::ReadLockKeys);
    const char* quitAfterPaint = std::getenv("BRAMBEL_QUIT_AFTER_FIRST_PAINT");
    if (quitAfterPaint && std::string_view(quitAfterPaint) == "1")
        new QuitAfterFirstPaint(window); // a child of the window
    if (start->line.Embedded()) {
        const bool embedded = window.EmbedInto(*start->line.hostWindow);
        if (!embedded)
            std::fprintf(stderr, "raumblick: the view cannot be placed in the host window here\n");
        window.show();
        // ---- embedded 3D previews ----
        // The planner sizes the view by its window id, or shows why there is none.
        raumblick::WriteEmbedAnswer(
            reinterpret_cast<const char8_t*>(start->line.exportPath.c_str()), *start->line.hostWindow,
            embedded ? std::optional<uint32_t>(static_cast<uint32_t>(window.winId())) : std::nullopt);
    } else {
        window.showMaximized();
    }
    return QApplication::exec();
}
