#include "formwerk/language/model_statements.h"
#include "formwerk/syntax_help.h"

#include <gtest/gtest.h>

namespace formwerk {
namespace {

// The editor's syntax window finds its lines through the statement table of the language.
TEST(SyntaxTextForLine, TakesTheSyntaxLineOfTheCaretsKeyword) {
    const struct {
        const char* line;
        int syntaxLine; // 1-based, 0 = the keyword list
    } cases[] = {{"texture 1,1,0,0", 12},
                 {"  text 0,0,0", 11},
                 {"polygon2d 0,0", 17},
                 {"POLY", 4},
                 {"kug", 8},
                 {"Torus 1", 23},
                 {"kugl 0,0,0,10,8", 0},
                 {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SyntaxTextForLine(c.line), c.syntaxLine == 0
                                                 ? std::string(language::kKeywordList)
                                                 : std::string(language::kSyntaxHelpTable[c.syntaxLine - 1]))
            << c.line;
}

TEST(GetCaretKeyword, TakesTheLeadingRunOfLettersAndDigits) {
    const struct {
        const char* line;
        const char* keyword;
    } cases[] = {{"  box 1,2,0", "box"}, {"// x", "//"},        {"\t//x", "//"}, {"", ""},
                 {"1abc,2", "1abc"},     {"kugel\t1", "kugel"}, {",box", ""},    {"   ", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetCaretKeyword(c.line), c.keyword) << c.line;
}

TEST(SyntaxTextForLine, CommentLinesShowNothing) {
    EXPECT_EQ(SyntaxTextForLine("// BOX"), "");
    EXPECT_EQ(SyntaxTextForLine("   //"), "");
}

TEST(ToggleCommentLines, TheFirstLineDecides) {
    using Lines = std::vector<std::string>;
    const struct {
        Lines in, out;
    } cases[] = {
        {{"box 1", "", "color 1 "}, {"//box 1", "", "//color 1"}},
        {{"//box 1", "color 1", "//  kugel"}, {"box 1", "color 1", "  kugel"}},
        {{"// a  ", "b"}, {" a", "b"}},
        {{"  ", "x"}, {"", "//x"}},
        {{"  //x"}, {"//  //x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToggleCommentLines(c.in), c.out);
}

} // namespace
} // namespace formwerk
