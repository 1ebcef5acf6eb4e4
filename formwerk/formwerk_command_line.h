#pragma once
// The editor's command line: an optional model file and the switches "/3" (build the 3D preview
// after loading) and "/3x" (as "/3", and end the editor when the preview window is closed).

#include <filesystem>
#include <string>
#include <vector>

namespace formwerk {

struct FormwerkCommandLine {
    std::filesystem::path file; // empty: a new document
    bool open3dAfterLoad = false;
    bool closeWith3d = false;
};

// An argument that starts with '/' or '-' is a switch; the first other argument is the file.
// "/3" and "/3x" count only as whole arguments (x in either case), so a file in a folder named
// "3x" is a file and nothing else; other switches are ignored. An argument that starts with '/'
// and holds a second '/' or names an existing file is an absolute path.
FormwerkCommandLine ParseFormwerkCommandLine(const std::vector<std::string>& args);

} // namespace formwerk
