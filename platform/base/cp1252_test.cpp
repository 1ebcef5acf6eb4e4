#include "platform/base/cp1252.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp1252, ConvertsToUtf8AndBack) {
    struct Case {
        std::string cp1252;
        std::string utf8;
    };
    const Case cases[] = {
        {"Gleis", "Gleis"}, {"\xE4\xF6\xFC\xC4\xD6\xDC\xDF", "äöüÄÖÜß"},
        {"30\xB0", "30°"},  {"\x80 \x8A\x9A \x9F \x99", "€ Šš Ÿ ™"},
        {"\xA1\xAC", "¡¬"}, {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
    // Every byte survives the round trip, the five unassigned ones included.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, UnmappableAndMalformedUtf8BecomeQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"日本", "??"},          {"a\xF0\x9F\x98\x80z", "a?z"}, // outside the code page
        {"\xC3", "?"},                                          // cut short
        {"\xC3(", "?("},                                        // bad continuation
        {"\xC0\xAF", "??"},                                     // overlong
        {"\xED\xA0\x80", "???"},                                // surrogate
        {"\xFF\xFE", "??"},
    };
    for (const auto& [utf8, cp] : cases)
        EXPECT_EQ(Utf8ToCp1252(utf8), cp) << utf8;
}

TEST(Cp1252, CaseRulesCoverTheCodePageLetters) {
    EXPECT_EQ(MakeUpper("gleis \xE4\xF6\xFC \xE9 \x9A\x9C\x9E\xFF \xDF \xF7"),
              "GLEIS \xC4\xD6\xDC \xC9 \x8A\x8C\x8E\x9F \xDF \xF7");
    EXPECT_EQ(MakeLower("GLEIS \xC4\xD6\xDC \xC9 \x8A\x8C\x8E\x9F \xD7"),
              "gleis \xE4\xF6\xFC \xE9 \x9A\x9C\x9E\xFF \xD7");
    EXPECT_EQ(CompareNoCase("Weiche", "WEICHE"), 0);
    EXPECT_EQ(CompareNoCase("Br\xFC"
                            "cke",
                            "BR\xDC"
                            "CKE"),
              0);
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(CompareNoCase("abcd", "ABC"), 0);
    EXPECT_LT(CompareNoCase("", "a"), 0);
    EXPECT_LT(CompareNoCase("z", "\xE4"), 0); // bytes above 0x7F sort after ASCII
    EXPECT_TRUE(EqualsNoCase("*.TRL", "*.trl"));
    EXPECT_FALSE(EqualsNoCase("ab", "abc"));
    EXPECT_EQ(FindNoCase("NSneupara;6", "NEUPARA"), 2u);
    EXPECT_EQ(FindNoCase("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("aXbX", "x", 2), 3u);
}

TEST(Cp1252, DescriptionTextsTurnIntoDisplayTextAndBack) {
    EXPECT_EQ(DescriptionToDisplay("Halle 3\xA1 Nord\xACZeile 2"), "Halle 3, Nord\r\nZeile 2");
    EXPECT_EQ(DisplayToDescription("Halle 3, Nord\r\nZeile 2\nZeile 3\rEnde"),
              "Halle 3\xA1 Nord\xACZeile 2\xACZeile 3\xAC"
              "Ende");
    EXPECT_EQ(DisplayToDescription(DescriptionToDisplay("a\xA1\xACz")), "a\xA1\xACz");
    EXPECT_EQ(kDegreeSign, '\xB0');
}

} // namespace
} // namespace platform
