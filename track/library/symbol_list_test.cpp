#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/symbol_list.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DefRow {
    uint16_t key;
    const char* kind;
    const char* title; // cp1252
    int categoryCode = 0;
    int categoryIndex = -1;
    int systemCode = 0;
    int has3D = 1;
};

// A small library: pieces of each kind, general symbols in two categories, electrical parts,
// an own symbol, the key-999 record and a definition behind it.
class SymbolListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.m_arrGtLines = {"Buildings", "Trees"};
        const DefRow rows[] = {
            {2200, "G", "Gerade 188 mm"},   // 0
            {2210, "B", "Bogen R1 30\xB0"}, // 1  "30°"
            {2211, "B", "Bogen R2 30\xB0"}, // 2
            {2230, "W", "Weiche links"},    // 3
            {2231, "W", "Weiche rechts"},   // 4
            {2250, "S", "Drehscheibe"},     // 5
            {12, "A",
             "Bahnh\xF6"
             "f",
             0, 0, 0, 1},                    // 6  general, category 0, "Bahnhöf"
            {112, "A", "Tanne", 0, 1, 0, 0}, // 7  general, category 1, no 3D model
            {40001, "A",
             "Br\xFC"
             "cke",
             0, 1, 2000, 1},                       // 8  general, maker 2 -> manufacturer 3
            {30005, "A", "Mast", 0, -1},           // 9  catenary part listed as general
            {7001, "A", "Signal M\xE4rklin", 180}, // 10 electrical category 1
            {7002, "A", "Decoder", 150 + 40},      // 11 code 190: "Common" (23)
            {7003, "A", "Unnamed code", 175},      // 12 a code the table does not name
            {5555, "A", "Prellbock"},              // 13 accessory
            {55000, "A",
             "Mein \xDC"
             "bergang"},                             // 14 own symbol "Mein Übergang"
            {7100, "O", "Fahrdraht"},                // 15 street kind: never listed
            {7200, "A", "Hidden maker", 0, -1, 999}, // 16 system code 999: never listed
            {999, "F", "header"},                    // 17
            {2201, "G", "behind the header"},        // 18
        };
        for (const DefRow& s : rows) {
            auto def = std::make_unique<CGleisDef>();
            def->m_nKey = s.key;
            def->m_strKind = s.kind;
            def->m_strText = std::string(s.title) + "\r\nsecond line";
            def->m_nCategoryCode = s.categoryCode;
            def->m_nCategoryIndex = s.categoryIndex;
            def->m_nSystemCode = s.systemCode;
            def->m_bHas3D = s.has3D;
            list.Add(std::move(def));
        }
    }
    std::vector<uint16_t> Shown(const SymbolListRequest& r) { return BuildSymbolList(list, r).shown; }
    CGleisList list;
};

TEST_F(SymbolListTest, ClassifiesEveryKind) {
    struct Case {
        int index, type, category;
    } cases[] = {{0, kTypeStraight, 0},
                 {1, kTypeCurve, 0},
                 {3, kTypeTurnout, 0},
                 {5, kTypeSpecial, 0},
                 {6, kTypeGeneral, 0},
                 {7, kTypeGeneral, 1},
                 {8, kTypeGeneral, 1},
                 {9, kTypeGeneral, 2},
                 {10, kTypeElectrical, 1},
                 {11, kTypeElectrical, 23},
                 {12, kTypeElectrical, kCommonElectricalCategory},
                 {13, kTypeAccessory, 0},
                 {14, kTypeOwn, 0}};
    for (const Case& c : cases) {
        const SymbolClass cls = ClassifyDefinition(*list.GetAt(c.index), 2);
        EXPECT_EQ(cls.type, c.type) << c.index;
        EXPECT_EQ(cls.category, c.category) << c.index;
    }
    // A category index beyond the library's names stays inside the category flags.
    list.GetAt(6)->m_nCategoryIndex = 40;
    EXPECT_EQ(ClassifyDefinition(*list.GetAt(6), 2).category, 0);
}

TEST_F(SymbolListTest, TypesAndCategories) {
    struct Case {
        int type, general, electrical;
        std::vector<uint16_t> shown;
    } cases[] = {
        {kTypeStraight, 0, 0, {0}}, // the piece behind the key-999 record is not listed
        {kTypeCurve, 0, 0, {1, 2}},    {kTypeGeneral, 0, 0, {6}},
        {kTypeGeneral, 1, 0, {7, 8}},  {kTypeGeneral, 2, 0, {9}}, // the extra last category
        {kTypeElectrical, 0, 1, {10}}, {kTypeElectrical, 0, 23, {11, 12}},
        {kTypeAccessory, 0, 0, {13}},  {kTypeOwn, 0, 0, {14}},
    };
    for (const Case& c : cases) {
        SymbolListRequest r;
        r.currentType = c.type;
        r.generalCategory = c.general;
        r.electricalCategory = c.electrical;
        EXPECT_EQ(Shown(r), c.shown) << c.type << "/" << c.general << "/" << c.electrical;
    }
    const SymbolListResult result = BuildSymbolList(list, SymbolListRequest{});
    EXPECT_EQ(result.libraryCount, 17);
    EXPECT_EQ(result.categoryUsed, (std::vector<char>{1, 1, 1}));
    EXPECT_EQ(list.GetAt(15)->m_bShown, 0);
    EXPECT_EQ(list.GetAt(13)->m_bShown, 1);
}

TEST_F(SymbolListTest, SearchTexts) {
    struct Case {
        const char* search; // cp1252
        std::vector<uint16_t> shown;
    } cases[] = {
        {"22", {0, 1, 2, 3, 4, 5}}, // numbers of pieces only
        {"221", {1, 2}},
        {"1", {}},     // no piece number starts with 1
        {"2231", {4}}, // 4 digits: number + "°" + title
        {"0\xB0"
         "bo",
         {1}},              // 4 characters from a digit: contained
        {"bogen", {1, 2}},  // case-insensitive
        {"R1 30\xB0", {1}}, // the degree sign of the titles
        {"2210\xB0"
         "BOGEN",
         {1}},              // number, degree sign and title
        {"bahnh\xF6", {6}}, // ö
        {"BAHNH\xD6", {6}}, // Ö finds ö
        {"br\xFC"
         "c",
         {8}},             // ü
        {"m\xC4rk", {10}}, // Ä finds ä
        {"\xFC"
         "berg",
         {14}},            // ü finds Ü
        {"second", {}},    // only the first line of the text is the title
        {"fahrdraht", {}}, // street kinds are never listed
    };
    for (const Case& c : cases) {
        SymbolListRequest r;
        r.search = c.search;
        r.currentType = kTypeOwn; // a search ignores the type
        EXPECT_EQ(Shown(r), c.shown) << c.search;
    }
}

TEST_F(SymbolListTest, Filters) {
    struct Case {
        const char* name;
        SymbolListRequest request;
        std::vector<uint16_t> shown;
    };
    auto with = [](auto change) {
        SymbolListRequest r;
        r.currentType = kTypeGeneral;
        r.generalCategory = 1;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"none", with([](auto&) {}), {7, 8}},
        {"selection filter", with([](auto& r) { r.selectionFilter = ",12,112,"; }), {8}},
        {"filter needs both commas", with([](auto& r) { r.selectionFilter = "112"; }), {7, 8}},
        {"filter without leading comma", with([](auto& r) { r.selectionFilter = "112,"; }), {7, 8}},
        {"only 3D", with([](auto& r) { r.only3D = true; }), {8}},
        {"manufacturer 3", with([](auto& r) { r.manufacturer = 3; }), {8}},
        {"manufacturer 1", with([](auto& r) { r.manufacturer = 1; }), {7}},
        {"filtered search",
         with([](auto& r) {
             r.search = "tanne";
             r.selectionFilter = ",112,";
         }),
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.request), c.shown) << c.name;

    // Scale: code % 1000 with no bit of the gauge class's mask.
    list.GetAt(0)->m_nSystemCode = 4; // H0m-like bit
    SymbolListRequest r;
    r.onlyScale = true;
    r.gaugeClass = 0; // mask 1
    EXPECT_EQ(Shown(r), (std::vector<uint16_t>{}));
    r.gaugeClass = 4; // mask 4
    EXPECT_EQ(Shown(r), (std::vector<uint16_t>{0}));
}

TEST_F(SymbolListTest, WholeListAndRememberedSelection) {
    SymbolListRequest r;
    r.currentType = kTypeTurnout;
    r.remembered = list.GetAt(4);
    SymbolListResult plain = BuildSymbolList(list, r);
    EXPECT_EQ(plain.shown, (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(plain.selection, 1);
    EXPECT_EQ(plain.scrollTarget, -1);

    r.wholeList = true;
    SymbolListResult whole = BuildSymbolList(list, r);
    EXPECT_EQ(whole.shown.size(), 15u); // everything that passes the filters
    EXPECT_EQ(whole.scrollTarget, 3);
    EXPECT_EQ(whole.selection, 4);
}

TEST(SelectionFilterSet, HiddenArticlesStandBetweenCommas) {
    const SelectionFilterSet set(",12,112,abc,");
    EXPECT_TRUE(set.IsHidden(12));
    EXPECT_TRUE(set.IsHidden(112));
    EXPECT_FALSE(set.IsHidden(1));
    EXPECT_FALSE(set.IsHidden(11));
    EXPECT_TRUE(set.IsHidden("abc"));
    EXPECT_FALSE(SelectionFilterSet(",").IsHidden(0));
    EXPECT_FALSE(SelectionFilterSet("").IsHidden(0));
}

} // namespace
