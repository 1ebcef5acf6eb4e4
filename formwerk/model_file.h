#pragma once
// Model files (".fwk") as the editor reads and writes them: the generated 2D line, which the
// planner reads, is kept apart from the text the user edits and is written back as the first
// line. Texts are cp1252 bytes; the edit text ends every line with CR LF as the file does.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace formwerk {

// What marks the generated line; any line holding it anywhere is one.
inline constexpr std::string_view kGeneratedMark = "//Formwerk_";
// Larger files are refused: they are no hand-written models.
inline constexpr std::uintmax_t kMaxModelFileBytes = std::uintmax_t{256} << 20;

struct ModelFileText {
    std::string generatedLine; // empty when the file has none
    std::string editText;      // every other line, each followed by CR LF
};

// Splits file bytes into lines (CR LF, LF and a lone CR each end one line); the last line holding
// the mark becomes the generated line, the others are the edit text in their order.
ModelFileText SplitModelFile(std::string_view bytes);
// The same, taking the bytes over (no copy of a file saved as the editor writes it).
ModelFileText SplitModelFile(std::string&& bytes);
// The file bytes: the generated line and CR LF when there is one, then the edit text unchanged.
std::string JoinModelFile(std::string_view generatedLine, std::string_view editText);

// Reads a model file; nothing and a message (cp1252) when it cannot be read.
std::optional<ModelFileText> LoadModelText(const std::filesystem::path& file, std::string& error);
// Writes a model file through a temporary file, so a failed save keeps the old one; "" on
// success, else the message (cp1252).
std::string SaveModelText(const std::filesystem::path& file, std::string_view generatedLine,
                          std::string_view editText);

} // namespace formwerk
