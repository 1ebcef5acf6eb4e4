#pragma once
// The embedded view's answer to the planner that started it: one line in "~embed3d_%08X.tmp"
// (the host window) beside the export, "embedded %08X" with the view's own window id once it
// lives in the host, or "failed" when it cannot (no X11 display). The planner sizes the view's
// window by that id and ends the view with SIGTERM.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace raumblick {

std::filesystem::path EmbedAnswerPath(const std::filesystem::path& exportPath, uint32_t hostWindow);
std::string EmbedAnswerText(std::optional<uint32_t> ownWindow);
// Written under a temporary name and renamed, so the planner never reads half a line.
bool WriteEmbedAnswer(const std::filesystem::path& exportPath, uint32_t hostWindow,
                      std::optional<uint32_t> ownWindow);

} // namespace raumblick
