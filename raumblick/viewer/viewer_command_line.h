#pragma once
// The 3D view's command line as the planner builds it: the export path as one argument, then one
// argument of three switch characters, a mode digit and "/%08X" with the X11 window id of the
// window that started it. The same may come as one text, `"<path>" XYZd/%08X`, as a desktop
// entry or a shell line passes it on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace raumblick {

struct ViewerCommandLine {
    std::string exportPath; // UTF-8, as it arrived
    bool textures = false;
    bool noMenu = false;
    bool pictureBuild = false;
    // 0-3 the texture set of the landscape; 8 and 9 start embedded in the host window.
    int modeDigit = 0;
    std::optional<uint32_t> hostWindow;

    // Embedded only with a window to live in: without one (or with window 0) the view opens a
    // window of its own.
    bool Embedded() const { return (modeDigit == 8 || modeDigit == 9) && hostWindow.value_or(0) != 0; }
    // Digit 8: the host shows the view in a dialog.
    bool DialogHost() const { return modeDigit == 8; }
    int TextureSet() const { return modeDigit >= 8 ? 0 : modeDigit; }
};

// Reads the arguments after the program name; nullopt without an export path. One argument that
// starts with a double quote is the one-text form: the path up to the first quote followed by a
// blank, the switches after that blank (without that pair, the text is the path). A switch is on
// only when it is '1'; a mode digit that is none of 0-3, 8, 9 is taken as 0; a window id that
// is not eight hexadecimal digits after the '/' is not used.
std::optional<ViewerCommandLine> ParseViewerCommandLine(const std::vector<std::string>& args);

// The plan name in the title of the planner's window: the part from the first '[' on, or,
// without '[', the text after " - " enclosed in '[' and ']'; empty when the title has neither.
std::string PlanNameFromTitle(const std::string& title);

} // namespace raumblick
