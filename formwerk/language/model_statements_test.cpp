/*
 * Checks the statement table, the two lookups over it and the keyword list against values written
 * out by hand and against each other. The first test fixes numbering and parameter ranges; the
 * later ones rest on it, since they expect statement numbers or walk the table for its keywords. A
 * statement that is added or moved has to be followed here in the rows, the 3D count and the
 * numbers of the cases.
 */
#include "formwerk/language/model_statements.h"

#include <gtest/gtest.h>

namespace formwerk::language {
namespace {

TEST(ModelStatements, TableOrderAndRanges) {
    struct Row {
        const char* keyword;
        int min, max;
        bool in3d;
    };
    const Row rows[] = {
        {"COLOR", 3, 4, true},       {"FAKTOR", 2, 2, true},      {"BOX", 6, 9, true},
        {"POLYGON", 9, 24, true},    {"STREIFEN", 9, 24, true},   {"CYLINDER", 10, 11, true},
        {"PYRAMIDE", 6, 6, true},    {"KUGEL", 5, 12, true},      {"HEXAEDER", 24, 25, true},
        {"VERSCHIEBEN", 3, 3, true}, {"TEXT", 8, 9, true},        {"TEXTURE", 1, 4, true},
        {"DREHEN", 1, 6, true},      {"RECHTECK2D", 5, 5, false}, {"LINIE2D", 4, 16, false},
        {"KREIS2D", 4, 4, false},    {"ANFASSER2D", 2, 2, false}, {"POLYGON2D", 6, 16, false},
        {"SNAP", 2, 2, false},       {"LOCH", 6, 16, false},      {"HOHLCYLINDER", 12, 19, true},
        {"PLUSFWK", 3, 3, true},     {"TORUS", 8, 15, true},
    };
    // Stops the test on a size difference, because the loop below uses one index for both tables.
    ASSERT_EQ(std::size(rows), kStatementTable.size());
    int in3d = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].keyword);
        EXPECT_STREQ(kStatementTable[i].keyword, rows[i].keyword);
        EXPECT_EQ(kStatementTable[i].minParams, rows[i].min);
        EXPECT_EQ(kStatementTable[i].maxParams, rows[i].max);
        EXPECT_EQ(kStatementTable[i].in3dView, rows[i].in3d);
        in3d += rows[i].in3d;
    }
    // Rows 13 to 19 are false, so 23 - 7 = 16 remain.
    EXPECT_EQ(in3d, 16);
    EXPECT_STREQ(EntryOf(Statement::Torus).keyword, "TORUS");
}

TEST(ModelStatements, KeywordsIgnoreAsciiCaseOnly) {
    struct Case {
        const char* keyword;
        int statement;
    };
    // Whole words have to match: "text" and "texture" get their own numbers, "textur" and "BOXX"
    // none. The byte 0xDC is not taken for a U, and the 22 letters of the last case exceed
    // kMaxKeywordLength.
    const Case cases[] = {
        {"box", 2},
        {"BoX", 2},
        {"kugel", 7},
        {"KUGL", -1},
        {"", -1},
        {"text", 10},
        {"texture", 11},
        {"textur", -1},
        {"hohlcylinder", 20},
        {"torus", 22},
        {"K\xDCGEL", -1},
        {"BOXX", -1},
        {"BOX2D", -1},
        {"verschiebenverschieben", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindStatement(c.keyword), c.statement) << c.keyword;
}

TEST(ModelStatements, SyntaxLookupByPrefixInHelpOrder) {
    EXPECT_EQ(LookupSyntax(""), "");
    EXPECT_EQ(LookupSyntax("text").rfind("TEXT x,y,z,", 0), 0u);
    EXPECT_EQ(LookupSyntax("POLY").rfind("POLYGON  x1,y1,z1", 0), 0u);
    EXPECT_EQ(LookupSyntax("kug").rfind("KUGEL  Mittelpunkt", 0), 0u);
    EXPECT_EQ(LookupSyntax("QQQ"), "");
    // Texts are cp1252 bytes.
    EXPECT_NE(LookupSyntax("FAKTOR").find("f\xFCr Editor"), std::string::npos);
    // Every statement has a syntax line that begins with its keyword and a separator.
    for (const StatementSpec& s : kStatementTable) {
        std::string line = LookupSyntax(s.keyword);
        ASSERT_FALSE(line.empty()) << s.keyword;
        std::string_view kw = s.keyword;
        EXPECT_EQ(line.substr(0, kw.size()), kw);
        // The prefix TEXT also fits the TEXTURE line, where position 4 holds 'U' instead of a
        // blank; this check tells the two apart.
        EXPECT_EQ(line[kw.size()], ' ') << s.keyword;
    }
}

TEST(ModelStatements, KeywordListNamesEveryStatement) {
    std::string list = kKeywordList;
    for (const StatementSpec& s : kStatementTable) {
        std::string lower;
        for (const char* p = s.keyword; *p; ++p)
            lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
        // Separators round both sides make the match cover a whole list item, the first and last
        // included; without them "text" would be found inside "texture".
        EXPECT_NE((", " + list + ",").find(", " + lower + ","), std::string::npos) << lower;
    }
}

} // namespace
} // namespace formwerk::language
