#include "formwerk/model_file.h"

#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"

namespace formwerk {

ModelFileText SplitModelFile(std::string_view bytes) {
    ModelFileText result;
    result.editText.reserve(bytes.size() + bytes.size() / 32);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", pos);
        const std::string_view line = bytes.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (end == std::string_view::npos)
            pos = bytes.size();
        else
            pos = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        if (line.find(kGeneratedMark) != std::string_view::npos) {
            result.generatedLine = line;
        } else {
            result.editText += line;
            result.editText += "\r\n";
        }
    }
    return result;
}

std::string JoinModelFile(std::string_view generatedLine, std::string_view editText) {
    std::string bytes;
    bytes.reserve(generatedLine.size() + 2 + editText.size());
    if (!generatedLine.empty()) {
        bytes += generatedLine;
        bytes += "\r\n";
    }
    bytes += editText;
    return bytes;
}

std::optional<ModelFileText> LoadModelText(const std::filesystem::path& file, std::string& error) {
    std::string readError;
    const std::optional<std::string> bytes = platform::ReadFile(file, &readError, kMaxModelFileBytes);
    if (!bytes) {
        error = "The model file " + platform::PathForMessage(file) + " cannot be read.\n" + readError;
        return std::nullopt;
    }
    return SplitModelFile(*bytes);
}

std::string SaveModelText(const std::filesystem::path& file, std::string_view generatedLine,
                          std::string_view editText) {
    return platform::WriteFileAtomic(file, JoinModelFile(generatedLine, editText));
}

} // namespace formwerk
