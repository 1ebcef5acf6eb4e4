/*
 * Builds the path and the one-line text of the embedded view's answer and writes them in one step.
 * The host window's id is part of the file name, so views started for different hosts from one
 * folder do not overwrite each other's answer.
 */
#include "raumblick/viewer/embed_answer.h"

#include "platform/base/atomic_file.h"

#include <cstdio>

namespace raumblick {

std::filesystem::path EmbedAnswerPath(const std::filesystem::path& exportPath, uint32_t hostWindow) {
    char name[32];
    // Nine characters, eight hex digits, ".tmp" and the terminator make 22, within the 32.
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
    // Under a temporary name renamed over, so the host never reads half an answer.
    return platform::WriteFileAtomic(EmbedAnswerPath(exportPath, hostWindow), EmbedAnswerText(ownWindow))
        .empty();
}

} // namespace raumblick
