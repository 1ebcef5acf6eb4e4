/*
 * Pins down how model text is split into lines, trimmed and scanned into keyword, numbers and
 * leftover text. The inputs are mostly edge cases: mixed line breaks, blanks around commas, values
 * beyond a float and more numbers than the scanner keeps. Each test calls the functions directly
 * on literals and needs no setup.
 */
#include "formwerk/language/model_scan.h"

#include <gtest/gtest.h>

namespace formwerk::language {
namespace {

TEST(ModelScan, EveryKindOfBreakEndsOneLine) {
    EXPECT_EQ(SplitModelLines("a\r\nb\nc\rd"), (std::vector<std::string_view>{"a", "b", "c", "d"}));
    // The first CR ends "a", the CR LF pair ends an empty line, and the final LF leaves an empty
    // last line.
    EXPECT_EQ(SplitModelLines("a\r\r\nb\n"), (std::vector<std::string_view>{"a", "", "b", ""}));
    EXPECT_EQ(SplitModelLines(""), (std::vector<std::string_view>{""}));
    // No length limit on a line.
    const std::string longLine(5000, 'x');
    EXPECT_EQ(SplitModelLines(longLine + "\n").front().size(), 5000u);
}

TEST(ModelScan, StatementTextDropsLeadingBlanksAndComment) {
    struct Case {
        const char* line;
        const char* statement;
    };
    // The blank before a comment stays in the statement. A single slash is kept, but "//" cuts
    // even inside the text of TEXT.
    const Case cases[] = {
        {"  \tBOX 1,2 // note", "BOX 1,2 "},
        {"// all comment", ""},
        {"   ", ""},
        {"TEXT 1,2,3,4,5,6,7,8,a/b//c", "TEXT 1,2,3,4,5,6,7,8,a/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementText(c.line), c.statement) << c.line;
}

TEST(ModelScan, NumbersUpToTheFirstFieldThatIsNone) {
    struct Case {
        const char* text;
        const char* keyword;
        int count;
        bool notFinite;
        const char* rest;
    };
    // rest starts right after a comma, so the blank in " ziegel.bmp" is kept. A nan or inf does
    // not stop the scan: "BOX 1,nan,2" still counts three numbers.
    const Case cases[] = {
        {"BOX 1,2,3", "BOX", 3, false, ""},
        {"BOX    1, 2,\t3", "BOX", 3, false, ""},
        {"BOX 1 ,2", "BOX", 1, false, ""}, // no blank before a comma
        {"BOX,1,2", "BOX", 0, false, ""},  // the keyword ends at a comma, then no number
        {"BOX 1,2,x", "BOX", 2, false, "x"},
        {"TEXTURE 1,2,3,4, ziegel.bmp", "TEXTURE", 4, false, " ziegel.bmp"},
        {"BOX 1e3,-2.5,.5", "BOX", 3, false, ""},
        {"BOX 1,nan,2", "BOX", 3, true, ""},
        {"BOX inf", "BOX", 1, true, ""},
        {"BOX 1e39", "BOX", 1, true, ""}, // beyond a float
        {"BOX 1,2,", "BOX", 2, false, ""},
        {"BOX\t1,\t2", "BOX", 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ScannedStatement s = ScanStatement(c.text);
        EXPECT_EQ(s.keyword, c.keyword);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.notFinite, c.notFinite);
        EXPECT_EQ(s.rest, c.rest);
    }
    // These three values are exact in a float, so plain equality is enough.
    const ScannedStatement s = ScanStatement("BOX 1e3,-2.5,.5");
    EXPECT_EQ(s.p[0], 1000.0f);
    EXPECT_EQ(s.p[1], -2.5f);
    EXPECT_EQ(s.p[2], 0.5f);
}

TEST(ModelScan, AtMostTwentySixNumbers) {
    std::string text = "POLYGON ";
    for (int i = 0; i < 30; ++i)
        text += std::to_string(i) + ",";
    // Each number equals its index, so p[25] being 25 shows that none was skipped before it.
    const ScannedStatement s = ScanStatement(text);
    EXPECT_EQ(s.count, kMaxScannedNumbers);
    EXPECT_EQ(s.p[25], 25.0f);
}

TEST(ModelScan, ContinuationAndTextAfterTheEighthComma) {
    EXPECT_TRUE(ScanStatement("CYLINDER -0,-0,-0,10,1,1,8,0,0,0").continuation);
    EXPECT_FALSE(ScanStatement("CYLINDER 0,0,0,10,1,1,8,0,0,0").continuation);
    // The text after the eighth comma is also scanned as usual: 12 becomes the ninth number, and
    // "Stellwerk" ends the count.
    const ScannedStatement t = ScanStatement("TEXT 1,2,3,4,5,6,7,8,12, Stellwerk");
    EXPECT_EQ(t.count, 9);
    EXPECT_EQ(t.afterEighthComma, "12, Stellwerk");
}

} // namespace
} // namespace formwerk::language
