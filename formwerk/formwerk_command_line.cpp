/*
 * Sorts the arguments in one pass into switches, the model file and ignored ones; switches may
 * stand before or after the file.
 */
#include "formwerk/formwerk_command_line.h"

namespace formwerk {

FormwerkCommandLine ParseFormwerkCommandLine(const std::vector<std::string>& args) {
    FormwerkCommandLine line;
    bool haveFile = false;
    std::error_code ec;
    for (const std::string& arg : args) {
        // Without this, an empty argument would be taken as the file and keep out the real one.
        if (arg.empty())
            continue;
        // A relative file name that begins with '-' counts as a switch; "./-a.fwk" gets through.
        if (arg[0] == '/' || arg[0] == '-') {
            if (arg == "/3") {
                line.open3dAfterLoad = true;
            } else if (arg == "/3x" || arg == "/3X") {
                line.open3dAfterLoad = true;
                line.closeWith3d = true;
            } else if (!haveFile && arg[0] == '/' &&
                       (arg.find('/', 1) != std::string::npos || std::filesystem::exists(arg, ec))) {
                // An absolute path ("/home/a/3x/b.fwk") is a file, not a switch.
                line.file = arg;
                haveFile = true;
            }
            continue;
        }
        if (!haveFile) {
            line.file = arg;
            haveFile = true;
        }
    }
    return line;
}

} // namespace formwerk
