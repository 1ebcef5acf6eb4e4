// The 3D view `raumblick`: started by the planner with the path of its 3D export and the
// switches of the view; checks the export and shows which plan it was started for. With
// "--check" in front it only checks the export, says what it found and ends without a window;
// "--dump-grid" in front writes the export's terrain grid as text and ends; "--render" and
// "--dump-nodes" draw the scene into a picture or list its nodes, without a window (headless.h). The window
// reads the settings ("raumblick.ini" in the data folder) and the scene textures at its start and writes the
// settings back when it closes.

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/ui/app_base.h"
#include "platform/ui/qt_message_box.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/scene/viewer_settings.h"
#include "raumblick/viewer/headless.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"
#include "raumblick/viewer/window_title.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <string>
#include <vector>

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
            return raumblick::RunHeadless(*request, settings.UsedBackground());
        // Left to the end of the process: destroying it unloads the GL driver first, whose
        // allocations the leak check of the test builds could then no longer name.
        static int qtArgc = argc > 0 ? 1 : 0;
        static QGuiApplication* qt = new QGuiApplication(qtArgc, argv);
        (void)qt;
        platform::RestoreNumericLocale();
        return raumblick::RunHeadless(*request, settings.UsedBackground());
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
    if (checkOnly)
        args.erase(args.begin());
    std::string error;
    const std::optional<raumblick::ViewerStart> start =
        raumblick::PrepareViewer(args, &raumblick::ReadX11WindowTitle, error);
    if (!start) {
        std::fprintf(stderr, "raumblick: %s\n", error.c_str());
        return 1;
    }
    if (checkOnly) {
        std::printf("%s\n%zu records\n", start->planName.c_str(), start->summary.records);
        return 0;
    }
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication qt(qtArgc, argv);
    platform::RestoreNumericLocale();
    QApplication::setApplicationName("Raumblick");
    platform::ScopedQtMessageHandler messages;

    // Without a data folder the settings live beside the program.
    const std::filesystem::path settingsFile =
        raumblick::ViewerSettingsPath(platform::SettingsFolder(), platform::ProgramFolder());
    std::string settingsError;
    const raumblick::ViewerSettings settings = raumblick::LoadViewerSettings(settingsFile, settingsError);
    if (!settingsError.empty())
        platform::ShowMessage("The settings of the 3D view could not be read; the defaults are used.\n" +
                                  settingsError,
                              platform::MB_ICONEXCLAMATION);
    const raumblick::SceneTextures textures = raumblick::LoadSceneTextures(
        platform::ProgramFolder() / "data", start->line.TextureSet(), start->line.textures);
    for (const std::string& problem : textures.problems)
        std::fprintf(stderr, "raumblick: texture %s\n", problem.c_str());

    raumblick::ViewerWindow window(*start, settings, settingsFile, textures);
    window.show();
    return QApplication::exec();
}
