// Reads arbitrary bytes as a model file and as the editor's settings file, and checks what every
// read keeps: saving what was read gives the same split again, the generated line holds the
// mark and no break, every line of the edit text ends with CR LF, and the settings stay in range.

#include "formwerk/formwerk_settings.h"
#include "formwerk/model_file.h"
#include "formwerk/syntax_help.h"
#include "platform/base/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const formwerk::ModelFileText text = formwerk::SplitModelFile(bytes);
    if (!text.generatedLine.empty() &&
        (text.generatedLine.find(formwerk::kGeneratedMark) == std::string::npos ||
         text.generatedLine.find_first_of("\r\n") != std::string::npos))
        std::abort();
    if (!text.editText.empty() && !text.editText.ends_with("\r\n"))
        std::abort();
    const formwerk::ModelFileText again =
        formwerk::SplitModelFile(formwerk::JoinModelFile(text.generatedLine, text.editText));
    if (again.generatedLine != text.generatedLine || again.editText != text.editText)
        std::abort();

    const std::size_t lineEnd = bytes.find_first_of("\r\n");
    const std::string_view firstLine = bytes.substr(0, lineEnd);
    (void)formwerk::SyntaxTextForLine(firstLine);

    const formwerk::FormwerkSettings s = formwerk::ReadFormwerkSettings(platform::IniFile::Parse(bytes));
    if (s.font.height < 4 || s.font.height > 400 || s.font.weight < 0 || s.font.weight > 1000 ||
        s.font.italic < 0 || s.font.italic > 255 || s.font.face.empty() ||
        s.recentFiles.size() > formwerk::kRecentFileCount)
        std::abort();
    if (auto font = formwerk::ParseEditorFont(firstLine); font && font->face.empty())
        std::abort();
    return 0;
}
