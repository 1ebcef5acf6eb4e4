#pragma once
// What the 3D view does at its start before it shows a window: read its command line, check
// the export it names and find the plan's name.

#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_reader.h"
#include "raumblick/viewer/viewer_command_line.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace raumblick {

struct ViewerStart {
    ViewerCommandLine line;
    Tr3Summary summary;
    std::shared_ptr<CRaumblickDoc> doc; // the export read
    std::string planName;               // UTF-8
};

// Reads the window title of a host window (ReadX11WindowTitle; tests pass their own).
using TitleReader = std::function<std::optional<std::string>(uint32_t)>;

// The plan name from the host window's title when it can be read and names one, else the
// plan path of the export's header (cp1252).
std::string ChoosePlanName(const ViewerCommandLine& line, const Tr3Header& header,
                           const TitleReader& readTitle);

// Reads the arguments after the program name and the export into the document, showing the
// read in `progress` when one is given. On failure the document has told the user why
// (platform::ShowMessage; a cancel says nothing), error says so in one line and the result is
// nullopt. The scene is built with `textures` (none: untextured); dataFolder holds the shipped
// "models" folder.
std::optional<ViewerStart> PrepareViewer(const std::vector<std::string>& args, const TitleReader& readTitle,
                                         std::string& error, LoadProgress* progress = nullptr,
                                         const SceneTextures* textures = nullptr,
                                         const std::filesystem::path& dataFolder = {});

} // namespace raumblick
