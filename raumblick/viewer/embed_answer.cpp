#include "raumblick/viewer/embed_answer.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace raumblick {

std::filesystem::path EmbedAnswerPath(const std::filesystem::path& exportPath, uint32_t hostWindow) {
    char name[32];
    std::snprintf(name, sizeof name, "~embed3d_%08X.tmp", static_cast<unsigned>(hostWindow));
    return exportPath.parent_path() / name;
}

std::string EmbedAnswerText(std::optional<uint32_t> ownWindow) {
    if (!ownWindow)
        return "failed\n";
    char text[32];
    std::snprintf(text, sizeof text, "embedded %08X\n", static_cast<unsigned>(*ownWindow));
    return text;
}

bool WriteEmbedAnswer(const std::filesystem::path& exportPath, uint32_t hostWindow,
                      std::optional<uint32_t> ownWindow) {
    const std::filesystem::path path = EmbedAnswerPath(exportPath, hostWindow);
    std::filesystem::path part = path;
    part += ".part";
    const std::string text = EmbedAnswerText(ownWindow);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec)
        std::filesystem::remove(part, ec);
    return !ec;
}

} // namespace raumblick
