#pragma once
// Reading the text of a model file: its lines and the keyword and numbers of one statement.

#include "formwerk/language/model_statements.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace formwerk::language {

// The lines of a text: CR LF, LF and a lone CR each end one line. A text ending in a break has an
// empty last line, as an editor shows it.
std::vector<std::string_view> SplitModelLines(std::string_view text);

// The statement part of a line: leading white space removed, cut at the first "//".
std::string_view StatementText(std::string_view line);

struct ScannedStatement {
    std::string keyword; // up to the first blank, tab or comma
    std::array<float, kMaxScannedNumbers> p{};
    int count = 0;             // numbers read before the first field that is not one
    bool notFinite = false;    // a number read as nan or inf (or beyond float): a parameter error
    bool continuation = false; // the line holds "-0,-0,-0"
    // The text after the comma that follows the last number read ("" when none follows).
    std::string rest;
    // The text after the eighth comma of the line (the text of TEXT).
    std::string afterEighthComma;
};

// Scans "keyword n1,n2,...": blanks may stand before a number, not before its comma, so
// "1 ,2" reads one number. At most kMaxScannedNumbers are read.
ScannedStatement ScanStatement(std::string_view statement);

} // namespace formwerk::language
