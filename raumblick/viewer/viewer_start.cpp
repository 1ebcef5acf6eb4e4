/*
 * Parses the arguments, opens the export as a document, reads the same file again for its summary
 * and picks the plan name from that summary's header. A failing step fills error and returns
 * nullopt, so a returned ViewerStart has been through all of them.
 */
#include "raumblick/viewer/viewer_start.h"

#include "platform/base/cp1252.h"

namespace raumblick {

std::string ChoosePlanName(const ViewerCommandLine& line, const Tr3Header& header,
                           const TitleReader& readTitle) {
    // An empty reader, no host window, an unreadable title and a title that names no plan each
    // fall through to the header's path.
    if (line.hostWindow && readTitle)
        if (const std::optional<std::string> title = readTitle(*line.hostWindow))
            if (std::string name = PlanNameFromTitle(*title); !name.empty())
                return name;
    return platform::Cp1252ToUtf8(header.planPath);
}

std::optional<ViewerStart> PrepareViewer(const std::vector<std::string>& args, const TitleReader& readTitle,
                                         std::string& error, LoadProgress* progress,
                                         const SceneTextures* textures,
                                         const std::filesystem::path& dataFolder) {
    std::optional<ViewerCommandLine> line = ParseViewerCommandLine(args);
    if (!line) {
        error = "usage: raumblick EXPORT [SWITCHES]  (EXPORT: the planner's 3D export track.tr3)";
        return std::nullopt;
    }
    ViewerStart start;
    start.line = *line;
    start.doc = std::make_shared<CRaumblickDoc>();
    LoadOptions options;
    options.embedded = line->Embedded();
    options.textureSet = line->TextureSet();
    options.progress = progress;
    options.textures = textures;
    options.dataFolder = dataFolder;
    if (!start.doc->OnOpenDocument(line->exportPath, options)) {
        error = "the 3D export \"" + line->exportPath + "\" was not opened";
        return std::nullopt;
    }
    // This second read can fail although the document opened, for instance when the file has
    // changed since. A Tr3Error becomes the error text; other exceptions pass to the caller.
    try {
        // An embedded 3D view reads exports written without the preview picture.
        start.summary = ReadTr3File(line->exportPath, !line->Embedded());
    } catch (const Tr3Error& e) {
        error = e.what();
        return std::nullopt;
    }
    start.planName = ChoosePlanName(start.line, start.summary.header, readTitle);
    return start;
}

} // namespace raumblick
