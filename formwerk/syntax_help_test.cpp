#include "formwerk/syntax_help.h"

#include <gtest/gtest.h>

namespace formwerk {
namespace {

TEST(LookupSyntax, FindsTheFirstLineStartingWithTheKeyword) {
    const auto& table = SyntaxHelpTable();
    const struct {
        const char* keyword;
        int line; // 1-based, 0 = none
    } cases[] = {{"texture", 12}, {"text", 11}, {"polygon2d", 17}, {"POLY", 4}, {"kug", 8},
                 {"Torus", 23},   {"loch", 20}, {"", 0},           {"kugl", 0}, {"boxes", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(LookupSyntax(c.keyword), c.line == 0 ? std::string() : table[c.line - 1]);
    }
}

TEST(SyntaxHelpTable, HoldsTheProgramsCodePage) {
    EXPECT_EQ(SyntaxHelpTable()[0].substr(0, 25), "COLOR  Rotanteil 0...1, G");
    EXPECT_NE(SyntaxHelpTable()[0].find("Gr\xFCnanteil"), std::string::npos);
    EXPECT_NE(SyntaxHelpTable()[1].find("Vergr\xF6\xDF"
                                        "erungsfaktor"),
              std::string::npos);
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

TEST(SyntaxTextForLine, CommentsShowNothingUnknownShowsTheKeywordList) {
    EXPECT_EQ(SyntaxTextForLine("// BOX"), "");
    EXPECT_EQ(SyntaxTextForLine(""), KeywordList());
    EXPECT_EQ(SyntaxTextForLine("nix 1,2"), KeywordList());
    EXPECT_EQ(SyntaxTextForLine("  box 0,0,0"), SyntaxHelpTable()[2]);
}

TEST(KeywordList, NamesEveryStatementAsSpelt) {
    const std::string list(KeywordList());
    for (const char* word : {"hexaeder", "loch", "torus", "plusfwk", "hohlcylinder"})
        EXPECT_NE(list.find(std::string(", ") + word), std::string::npos) << word;
    EXPECT_EQ(list.find("hexader"), std::string::npos);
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
