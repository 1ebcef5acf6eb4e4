/*
 * Completes an export path with the chosen filter's ending, tells the kind of file from a path's
 * ending, and frames DXF entities into a whole file. The functions share no state, and a path that
 * ExportPathFor returns can still be Unknown to ExportKindOf, as "/tmp/plan.txt" is.
 */
#include "track/document/plan_export.h"

#include "platform/base/text_file.h"

#include <algorithm>
#include <cctype>

std::string ExportPathFor(const std::string& chosen, int filterIndex) {
    static constexpr const char* kEndings[] = {".emf", ".bmp", ".jpg", ".dxf"};
    const std::size_t slash = chosen.find_last_of('/');
    // Only the part after the last slash is searched, so a dot in a folder doesn't count:
    // "/tmp/a.b/plan" with filter 1 becomes "/tmp/a.b/plan.emf".
    const std::string_view name =
        slash == std::string::npos ? std::string_view(chosen) : std::string_view(chosen).substr(slash + 1);
    if (name.find('.') != std::string_view::npos || filterIndex < 1 || filterIndex > 4)
        return chosen;
    return chosen + kEndings[filterIndex - 1];
}

ExportKind ExportKindOf(std::string_view path) {
    if (path.size() < 4)
        return ExportKind::Unknown;
    std::string ending(path.substr(path.size() - 4));
    // The unsigned char matters for UTF-8 bytes above 0x7F, which tolower must not get as negative
    // values.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".emf")
        return ExportKind::Emf;
    if (ending == ".dxf")
        return ExportKind::Dxf;
    if (ending == ".bmp")
        return ExportKind::Bmp;
    if (ending == ".jpg")
        return ExportKind::Jpeg;
    return ExportKind::Unknown;
}

std::string DxfFileBytes(const std::array<int, 4>& extent, std::string_view entities) {
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1006\n";
    text += "9\n$EXTMIN\n10\n" + std::to_string(extent[0]) + "\n20\n" + std::to_string(extent[2]) +
            "\n9\n$EXTMAX\n10\n" + std::to_string(extent[1]) + "\n20\n" + std::to_string(extent[3]) + "\n";
    text += "9\n$LTSCALE\n40\n25.0\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n2\n";
    text += "0\nLTYPE\n2\nCONTINUOUS\n70\n64\n3\nSolid Line\n72\n65\n73\n0\n40\n0.0\n";
    text += "0\nLTYPE\n2\nDOT\n70\n64\n3\nTunnelstrecke\n72\n65\n73\n2\n40\n0.5\n49\n0.25\n49\n-0.25\n";
    text += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    // The entities must end in a line break, or the group code 0 that follows would join their
    // last line.
    text += entities;
    text += "0\nENDSEC\n0\nEOF";
    return platform::ToTextMode(text);
}
