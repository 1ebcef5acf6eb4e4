/*
 * Turns the start arguments into a ViewerCommandLine and finds the plan name in a window title.
 * The one-text form is first split into path and switches, so a single reading of the switches
 * serves both forms. A missing path makes the whole result empty, while missing or malformed
 * switches fall back to their defaults.
 */
#include "raumblick/viewer/viewer_command_line.h"

namespace raumblick {

namespace {

std::optional<uint32_t> ParseWindowId(const std::string& s, std::size_t at) {
    // The test on at comes first, or the subtraction would wrap for a short argument. Exactly
    // eight digits fill 32 bits, so the shift by 16 below cannot overflow.
    if (at >= s.size() || s[at] != '/' || s.size() - at - 1 != 8)
        return std::nullopt;
    uint32_t id = 0;
    for (std::size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        id = id * 16 + static_cast<uint32_t>(digit);
    }
    return id;
}

} // namespace

std::optional<ViewerCommandLine> ParseViewerCommandLine(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    if (args.size() == 1 && !args[0].empty() && args[0][0] == '"') {
        const std::string text = args[0];
        // The search starts behind the opening quote: "/a b" 101 gives the path /a b and the
        // switches 101.
        if (const std::size_t end = text.find("\" ", 1); end != std::string::npos)
            args = {text.substr(1, end - 1), text.substr(end + 2)};
        else if (text.size() >= 2 && text.back() == '"')
            args = {text.substr(1, text.size() - 2)};
        else
            args = {text.substr(1)};
    }
    if (args.empty() || args[0].empty())
        return std::nullopt;
    ViewerCommandLine line;
    line.exportPath = args[0];
    if (args.size() < 2)
        return line;
    const std::string& s = args[1];
    // Positions past the end read as off.
    auto on = [&](std::size_t i) { return i < s.size() && s[i] == '1'; };
    line.textures = on(0);
    line.noMenu = on(1);
    line.pictureBuild = on(2);
    if (s.size() > 3 && s[3] >= '0' && s[3] <= '9') {
        const int d = s[3] - '0';
        line.modeDigit = (d <= 3 || d >= 8) ? d : 0;
    }
    line.hostWindow = ParseWindowId(s, 4);
    return line;
}

std::string PlanNameFromTitle(const std::string& title) {
    if (const std::size_t bracket = title.find('['); bracket != std::string::npos)
        return title.substr(bracket);
    if (const std::size_t dash = title.find(" - "); dash != std::string::npos)
        return "[" + title.substr(dash + 3) + "]";
    return {};
}

} // namespace raumblick
