#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class GleisListTest : public ::testing::Test {
protected:
    CGleisDef* Add(uint16_t key, const std::string& kind = "G", const std::string& name = "",
                   float length = 100.0f, int ends = 2, const std::string& description = "L100,") {
        return List().Add(std::make_unique<CGleisDef>(key, name, "", "", kind, 1.0f, length, 0.0f, "t\n",
                                                      description, ends, 0, 0, 0, -1));
    }
    CGleisList& List() { return m_app->GetGleisList(); }
    std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const auto& def : List())
            kinds.push_back(std::to_string(def->m_nKey) + def->m_strKind);
        return kinds;
    }
    ScopedTrackApp<> m_app;
};

TEST_F(GleisListTest, FindByKeyPrefersTheMapThenTheListOrder) {
    CGleisDef* first = Add(3010, "G", "first");
    CGleisDef* second = Add(3010, "G", "second");
    CGleisDef* found = nullptr;
    ASSERT_TRUE(List().FindByKey(3010, found));
    EXPECT_EQ(found, first); // not in the map yet: first in list order
    m_app->RebuildSymbolMaps();
    ASSERT_TRUE(List().FindByKey(3010, found));
    EXPECT_EQ(found, second);
    EXPECT_FALSE(List().FindByKey(3011, found));
    EXPECT_EQ(List().FindByName("second"), second);
    EXPECT_EQ(List().FindByName("Second"), nullptr);
    EXPECT_EQ(m_app->GetSymbolStateCount(3010), 2);
    EXPECT_EQ(m_app->GetSymbolStateCount(3011), -1);
    EXPECT_EQ(m_app->GetSymbolPartCount(3011), -1);
}

TEST_F(GleisListTest, UnloadKeepsGeneratedOwnNumbersUnlessAll) {
    Add(3000);
    Add(55001, "F");
    Add(55001, "A");
    Add(64999, "F");
    Add(65000, "F");
    List().m_arrKonvert.push_back({});
    List().m_arrGleisVerbind.push_back({});
    List().m_arrGtLines.push_back("Gleise");
    m_app->RebuildSymbolMaps();
    List().Unload(false);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"55001F", "64999F"}));
    EXPECT_TRUE(List().m_arrKonvert.empty());
    EXPECT_TRUE(List().m_arrGleisVerbind.empty());
    EXPECT_EQ(List().m_arrGtLines.size(), 1u);
    EXPECT_TRUE(m_app->m_mapKeyToDef.empty());
    EXPECT_TRUE(m_app->m_mapNameToDef.empty());
    List().Unload(true);
    EXPECT_TRUE(List().IsEmpty());
}

TEST_F(GleisListTest, RemoveByKeyFromEitherEnd) {
    Add(5, "F");
    Add(7, "A");
    Add(5, "G");
    Add(5, "W");
    EXPECT_TRUE(List().RemoveByKey(5, false));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"5F", "7A", "5G"}));
    EXPECT_TRUE(List().RemoveByKey(5, true));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"7A", "5G"}));
    EXPECT_FALSE(List().RemoveByKey(6, true));
    List().DeleteAt(0);
    List().DeleteAt(5); // out of range: nothing
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"5G"}));
}

TEST_F(GleisListTest, FindAdjacentVariant) {
    CGleisDef* left = Add(1, "W", "", 200.0f, 3);
    CGleisDef* right = Add(2, "W", "", 200.0f, 3);
    CGleisDef* crossing = Add(3, "W", "", 200.0f, 3, "NSkreuz,");
    CGleisDef* five = Add(4, "W", "", 200.0f, 5);
    CGleisDef* fiveTwin = Add(5, "W", "", 200.0f, 5);
    CGleisDef* shorter = Add(6, "W", "", 150.0f, 5);
    EXPECT_EQ(List().FindAdjacentVariant(left), right); // first of the list: only the next one
    EXPECT_EQ(List().FindAdjacentVariant(right), left); // the one before wins
    EXPECT_EQ(List().FindAdjacentVariant(crossing), nullptr);
    EXPECT_EQ(List().FindAdjacentVariant(five), nullptr);
    EXPECT_EQ(List().FindAdjacentVariant(fiveTwin), nullptr);
    EXPECT_EQ(List().FindAdjacentVariant(shorter), nullptr);
    shorter->m_nEndCount = 4;
    EXPECT_EQ(List().FindAdjacentVariant(shorter), nullptr); // length differs from both neighbours
    CGleisDef outside;
    EXPECT_EQ(List().FindAdjacentVariant(&outside), nullptr);
}

TEST_F(GleisListTest, CategoryLinesAndCounts) {
    List().m_arrGtLines = {"Gleise", "Signale", "Signale"};
    EXPECT_EQ(List().FindCategoryLine("Signale"), 1);
    EXPECT_EQ(List().FindCategoryLine("signale"), -1);
    Add(1)->m_nUsageCount = 4;
    Add(2)->m_nUsageCount = 1;
    List().ResetCounts();
    EXPECT_EQ(List().GetAt(0)->m_nUsageCount + List().GetAt(1)->m_nUsageCount, 0);
}

TEST_F(GleisListTest, FreeOwnNumbers) {
    EXPECT_EQ(m_app->FindFreeOwnNumber(), 55000);
    for (uint16_t key : {55000, 55001, 55002, 55004, 3000})
        Add(key);
    EXPECT_EQ(m_app->FindFreeOwnNumber(), 55003);
    List().Unload(true);
    for (int key = 55000; key <= 64999; ++key)
        Add(static_cast<uint16_t>(key));
    EXPECT_EQ(m_app->FindFreeOwnNumber(), 0);
    List().RemoveByKey(64999, false);
    EXPECT_EQ(m_app->FindFreeOwnNumber(), 64999);
}

TEST_F(GleisListTest, NameMapHoldsOwnNumbersOnly) {
    Add(3000, "G", "Gleis");
    CGleisDef* own = Add(55000, "A", "Haus");
    Add(55001, "A", "Haus");
    m_app->RebuildSymbolMaps();
    EXPECT_EQ(m_app->m_mapNameToDef.size(), 1u);
    EXPECT_EQ(m_app->m_mapNameToDef.at("Haus"), own);
    EXPECT_EQ(m_app->m_mapKeyToDef.size(), 3u);
}

} // namespace
