// The 3D view `raumblick`: started by the planner with the path of its 3D export and the
// switches of the view; checks the export and shows which plan it was started for. With
// "--check" in front it only checks the export, says what it found and ends without a window;
// "--dump-grid" in front writes the export's terrain grid as text and ends.

#include "platform/ui/app_base.h"
#include "raumblick/scene/terrain_grid.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"
#include "raumblick/viewer/window_title.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The arguments as the system handed them over, before Qt takes its own options out.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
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
    raumblick::ViewerWindow window(*start);
    window.show();
    return QApplication::exec();
}
