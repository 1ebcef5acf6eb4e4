/*
 * Checks the article tables and the renumbering with chosen keys, mostly at the edges of ranges,
 * and runs through all 16-bit keys to compare the two functions that know the system codes.
 */
#include "track/document/plan_articles.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanArticles, MigrationBySystemCode) {
    // Code 10 shows the order of the moves: 1180 goes to 1181, while 11809 ends at 1180 and is not
    // carried on.
    struct Case {
        int system;
        uint16_t from, to;
    } cases[] = {
        {10, 1180, 1181}, {10, 11809, 1180}, {10, 1080, 1181}, {10, 9998, 9995}, {3, 2205, 12205},
        {3, 2211, 2211},  {3, 6002, 16002},  {14, 952, 1952},  {5, 6131, 6132},  {16, 9998, 9997},
        {7, 9999, 9996},  {11, 1002, 1704},  {0, 7686, 7286},  {10, 7686, 7286}, {4, 1180, 1180},
        {11, 9998, 9996}, {16, 2440, 2442},  {3, 5145, 15145},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MigrateArticleKey(c.from, c.system), c.to) << c.system << ": " << c.from;
}

// The element reader skips the rules of system codes that have none: every key of such a code
// must come back unchanged but 7686, and every code with rules must be known as one.
TEST(PlanArticles, CodesWithoutRulesChangeOnly7686) {
    for (int code = -1; code <= 20; ++code) {
        bool changed = false;
        // The counter is wider than the key, because a 16-bit one would wrap to 0 after 0xFFFF and
        // the loop would not end.
        for (uint32_t key = 0; key <= 0xFFFF; ++key) {
            const uint16_t k = static_cast<uint16_t>(key);
            const uint16_t to = MigrateArticleKey(k, code);
            // 7686 is left out, as it changes under every code and would mark each of them as
            // having rules.
            changed = changed || (k != 7686 && to != k);
        }
        EXPECT_EQ(changed, SystemCodeRenumbersArticles(code)) << code;
    }
}

TEST(PlanArticles, HeaderCodes) {
    EXPECT_EQ(NormalizePlanSystemCode(13), 4);
    EXPECT_EQ(NormalizePlanSystemCode(6), 4);
    EXPECT_EQ(NormalizePlanSystemCode(8), 4);
    EXPECT_EQ(NormalizePlanSystemCode(12), 12);
    for (int code : {3, 5, 7, 9, 10, 14, 16})
        EXPECT_EQ(GaugeClassOfSystemCode(code), 0) << code;
    EXPECT_EQ(GaugeClassOfSystemCode(11), 4);
    EXPECT_EQ(GaugeClassOfSystemCode(2), 2);
}

TEST(PlanArticles, OldSymbolNumbers) {
    struct Case {
        // The keys with result 0 lie just past a range or in a gap: 4019 follows 4018, and 5353
        // follows 5352. 6022 is already a new number.
        uint16_t from, to;
    } cases[] = {{4010, 4110}, {4018, 4118}, {4019, 0}, {4030, 4130}, {5314, 0}, {5344, 5444},
                 {5345, 5545}, {5352, 5552}, {5353, 0}, {6000, 6022}, {6022, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(OldSymbolReplacement(c.from), c.to) << c.from;
}

TEST(PlanArticles, Tables) {
    EXPECT_TRUE(IsBothRailsArticle(24188));
    EXPECT_TRUE(IsBothRailsArticle(3835));
    // 3841 falls into the gap between the range that ends at 3840 and the single entry 3842.
    EXPECT_FALSE(IsBothRailsArticle(3841));
    EXPECT_FALSE(IsBothRailsArticle(2200)) << "middle rail only";
    EXPECT_TRUE(IsMiddleRailArticle(2200));
    EXPECT_TRUE(IsMiddleRailArticle(33245));
    EXPECT_FALSE(IsMiddleRailArticle(33251));
    EXPECT_TRUE(IsTerminalArticle(17785));
    EXPECT_FALSE(IsTerminalArticle(17786));
    EXPECT_TRUE(IsMiddleRailDesignation("M\xE4"
                                        "2205"));
    // A plain a in place of the cp1252 byte is a different name.
    EXPECT_FALSE(IsMiddleRailDesignation("Ma2205"));
}

} // namespace
