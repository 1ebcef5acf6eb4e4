#pragma once
// The syntax help of the editor: the syntax line of the statement table that belongs to the
// keyword at the start of the caret's line, and the comment toggle of a run of lines. Texts are
// cp1252 bytes.

#include <string>
#include <string_view>
#include <vector>

namespace formwerk {

// "//" for a comment line, else the run of ASCII letters and digits at the start of the line
// after its leading blanks (possibly empty).
std::string GetCaretKeyword(std::string_view line);
// What the syntax window and the status bar show for a line: nothing on a comment line, the
// keyword's syntax line, else the keyword list.
std::string SyntaxTextForLine(std::string_view line);

// The comment toggle of whole lines (without their breaks): the first line decides; when it does
// not start with "//" every non-empty line gets "//" in front, else every line that starts with
// "//" loses it. Trailing blanks go; empty lines stay empty.
std::vector<std::string> ToggleCommentLines(const std::vector<std::string>& lines);

} // namespace formwerk
