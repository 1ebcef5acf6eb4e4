#include "formwerk/model_file.h"

#include "platform/base/atomic_file.h"
#include "platform/base/folders.h"

#include <cstring>
#include <string.h>
#include <vector>

namespace formwerk {

namespace {

// Whether every line of the bytes ends with CR LF (the file as the editor writes it): each CR is
// followed by an LF and there are as many LFs as CRs. Uses the C library's fast scans only.
bool AllLinesEndWithCrLf(std::string_view bytes) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    std::size_t crs = 0, lfs = 0;
    for (const char* p = begin; p < end;) {
        const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        if (!cr)
            break;
        p = static_cast<const char*>(cr) + 1;
        if (p == end || *p != '\n')
            return false;
        ++crs;
    }
    for (const char* p = begin; p < end;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf)
            break;
        p = static_cast<const char*>(lf) + 1;
        ++lfs;
    }
    return crs == lfs && bytes.ends_with("\r\n");
}

// The line around `pos`: from after the break before it to its own break (exclusive), and the
// position after its break.
struct LineSpan {
    std::size_t begin, end, next;
};
LineSpan LineAround(std::string_view bytes, std::size_t pos) {
    std::size_t begin = pos;
    while (begin > 0 && bytes[begin - 1] != '\n' && bytes[begin - 1] != '\r')
        --begin;
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        return {begin, bytes.size(), bytes.size()};
    const std::size_t next =
        end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    return {begin, end, next};
}

// Every line that holds the mark, in file order.
std::vector<LineSpan> MarkedLines(std::string_view bytes) {
    std::vector<LineSpan> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const void* hit =
            ::memmem(bytes.data() + from, bytes.size() - from, kGeneratedMark.data(), kGeneratedMark.size());
        if (!hit)
            break;
        const LineSpan line =
            LineAround(bytes, static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data()));
        lines.push_back(line);
        from = line.next > line.end ? line.next : line.end + 1;
    }
    return lines;
}

} // namespace

ModelFileText SplitModelFile(std::string_view bytes) {
    return SplitModelFile(std::string(bytes));
}

ModelFileText SplitModelFile(std::string&& owned) {
    ModelFileText result;
    const std::string_view bytes = owned;
    if (AllLinesEndWithCrLf(bytes)) {
        // The common case: the edit text is the file without its marked lines, taken out in place.
        const std::vector<LineSpan> marked = MarkedLines(bytes);
        if (!marked.empty())
            result.generatedLine = bytes.substr(marked.back().begin, marked.back().end - marked.back().begin);
        for (auto it = marked.rbegin(); it != marked.rend(); ++it)
            owned.erase(it->begin, it->next - it->begin);
        result.editText = std::move(owned);
        return result;
    }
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
    std::optional<std::string> bytes = platform::ReadFile(file, &readError, kMaxModelFileBytes);
    if (!bytes) {
        error = "The model file " + platform::PathForMessage(file) + " cannot be read.\n" + readError;
        return std::nullopt;
    }
    return SplitModelFile(std::move(*bytes));
}

std::string SaveModelText(const std::filesystem::path& file, std::string_view generatedLine,
                          std::string_view editText) {
    return platform::WriteFileAtomic(file, JoinModelFile(generatedLine, editText));
}

} // namespace formwerk
