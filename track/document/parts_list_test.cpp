/*
 * Builds small plans, turns them into parts lists and compares the tab-separated rows, red flags
 * and sums with fixed expectations. The fixture owns the plan and a stock table that its service
 * callback looks up while a list is built, so a test places elements and sets the stock first and
 * calls Build afterwards. Later tests follow a list onwards: single rows reshaped for a file, a
 * whole export compared byte by byte, an export that fails, and the number of printed pages. The
 * last one checks plan format names and needs no plan.
 */
#include "platform/base/message_service.h"
#include "track/document/parts_list.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

class PartsListTest : public PlanTest {
protected:
    PartsListTest() {
        doc.OnNewDocument();
        // An article missing from the table counts as none in stock at a price of 0. The lambda
        // captures this and reads the table at call time, so entries added after construction
        // still take effect.
        services.stock = [this](uint16_t key, float* price) {
            const auto it = stock.find(key);
            *price = it == stock.end() ? 0.0f : it->second.second;
            return it == stock.end() ? 0 : it->second.first;
        };
        services.money = PlainMoney;
    }
    // Places the copies at steps of 200: three copies get 0, 200 and 400. A count of 0 places
    // nothing.
    void Use(uint16_t key, int times) {
        for (int i = 0; i < times; ++i)
            doc.AddElement(key, float(i) * 200.0f, 0.0f, 0.0f, 0, 0, 0);
    }
    // An own flex piece of the given length under the article name.
    uint16_t AddFlexPiece(const std::string& name, float length) {
        // Two pieces with the same name still get separate definitions, so a total over both has
        // to go by the name.
        const uint16_t key = nextOwn++;
        // The length argument varies while the description string stays the same; expected row
        // texts such as 2350 mm follow the argument.
        AddDef(key, name, "", "", "A", 0.0f, length, "Flexgleis R-\n", "L100,AL100,E", 2);
        Use(key, 1);
        return key;
    }
    PartsList Build(int mode, bool flexSeparate = false, int category = 0, const std::string& filter = "") {
        PartsListOptions o;
        o.mode = mode;
        o.flexSeparate = flexSeparate;
        o.category = category;
        o.filter = filter;
        return BuildPartsList(doc, o, services);
    }
    static std::vector<std::string> Texts(const PartsList& list) {
        std::vector<std::string> out;
        for (const auto& r : list.rows)
            out.push_back(r.text);
        return out;
    }
    // Matches at the start of a row or right after a tab, so the text has to begin a column. The
    // result points into the passed list; a call on a temporary list may only compare it with null
    // within the same statement.
    static const PartsListRow* Find(const PartsList& list, const std::string& start) {
        for (const auto& r : list.rows)
            if (r.text.starts_with(start) || r.text.find("\t" + start) != std::string::npos)
                return &r;
        return nullptr;
    }

    CTrackDoc doc;
    // Article key to the count in stock and the unit price.
    std::map<uint16_t, std::pair<int, float>> stock;
    PartsListServices services;
    // Not reset by OnNewDocument, so keys stay distinct across the cases of one test.
    uint16_t nextOwn = 56000;
};

// Three straights are placed and one is in stock at 2.50, so the stock column reads (1/-2): one
// held, two short. Modes 0 and 2 price all three at 7.50, mode 3 prices only the two to be ordered
// at 5.00, and mode 1 leaves the article out because nothing remains.
TEST_F(PartsListTest, ShortageRowByMode) {
    Use(kStraight, 3);
    stock[kStraight] = {1, 2.5f};
    struct Case {
        int mode;
        const char* row; // nullptr: not listed
    };
    const Case cases[] = {
        {0, "3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50"},
        {1, nullptr},
        {2, "3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50"},
        {3, "2x\tGerade\t(1/-2)\tStraight\t2.50\t5.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const PartsList list = Build(c.mode);
        // Mode 2 also lists another definition whose name starts with Gerade, so the search text
        // includes the stock figure of 1 to hit the right row.
        const PartsListRow* row = Find(list, "Gerade\t(1/");
        if (c.row == nullptr) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        // A missing row has to end the test here, since the next checks dereference the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text, c.row);
        EXPECT_TRUE(row->red);
        // The shortfall is an amount of money, not a number of pieces: 2 missing at 2.50.
        EXPECT_FLOAT_EQ(row->def->m_fShortfall, 5.0f);
    }
    // The sums split by stock: 3 at 2.50 make 7.50 in total, of which 2 (5.00) are still required
    // and 1 (2.50) is covered by the inventory.
    const PartsListTotals t = PartsListSums(Build(0));
    EXPECT_DOUBLE_EQ(t.total, 7.5);
    EXPECT_DOUBLE_EQ(t.required, 5.0);
    EXPECT_DOUBLE_EQ(t.inventory, 2.5);
}

TEST_F(PartsListTest, ModesListWhatTheyShould) {
    Use(kTurnout, 1);
    // The house is in stock but not placed, which leaves its count column empty and its remainder
    // at +2 in mode 1.
    stock[kSymbol] = {2, 1.0f};
    // Mode 0: only the used turnout, in default colour (stock 0 is a shortage: red).
    EXPECT_EQ(Texts(Build(0)), std::vector<std::string>{"1x\tWeiche\t(0/-1)\tTurnout\t0.00\t0.00"});
    // Mode 1: only what has remaining stock.
    const PartsList withStock = Build(1);
    ASSERT_EQ(withStock.rows.size(), 1u);
    EXPECT_EQ(withStock.rows[0].text, "\tHaus\t(2/+2)\tHouse\t1.00\t0.00");
    EXPECT_FALSE(withStock.rows[0].red);
    // Mode 2: every definition but the header and the base plate; pieces with a length first.
    std::vector<std::string> names;
    // The loop binds to a member of the temporary list, which extends the lifetime of the whole
    // list to the end of the loop. A function returning a reference into the list would not do
    // that before C++23.
    for (const auto& r : Build(2).rows)
        names.push_back(r.def->m_strDesignation + r.def->m_strSecondName);
    EXPECT_EQ(names, (std::vector<std::string>{"GeradeG100", "WeicheW15", "GeradeC", "FlexFW", "HausH1"}));
    // An empty plan lists nothing in mode 0.
    CTrackDoc empty;
    empty.OnNewDocument();
    EXPECT_TRUE(BuildPartsList(empty, PartsListOptions{}, services).rows.empty());
}

TEST_F(PartsListTest, FilterAndCategory) {
    Use(kStraight, 1);
    Use(kSymbol, 1);
    // A price without stock: the house shows 12.50 in its money columns while the straight shows
    // 0.00, so a filter on 12.50 can hit one row only.
    stock[kSymbol] = {0, 12.5f};
    // The filter matches anywhere, in any case, also in the money columns.
    EXPECT_EQ(Build(0, false, 0, "hAuS").rows.size(), 1u);
    EXPECT_EQ(Build(0, false, 0, "12.50").rows.size(), 1u);
    EXPECT_EQ(Build(0, false, 0, "").rows.size(), 2u);
    EXPECT_TRUE(Build(0, false, 0, "nothing like it").rows.empty());
    // Tracks keep the straight, accessories (for tracks) the house.
    EXPECT_EQ(Texts(Build(0, false, 1)).size(), 1u);
    EXPECT_NE(Find(Build(0, false, 1), "Gerade"), nullptr);
    EXPECT_NE(Find(Build(0, false, 3), "Haus"), nullptr);
    // Neither of the two placed pieces belongs to category 2.
    EXPECT_TRUE(Build(0, false, 2).rows.empty());
}

TEST_F(PartsListTest, FlexTotalsInWholePieces) {
    struct Case {
        std::vector<float> lengths;
        const char* row;
    };
    // Lengths under one name are added before they are rounded up: 1200 + 1250 = 2450 mm needs
    // three pieces of 1000. The second text stops after "2." because 2.005 m lies halfway between
    // two values with two decimals.
    const Case cases[] = {
        {{1200.0f, 1250.0f}, "3x\tFLX\t \tFlex track (2.45 m)"},
        {{2005.0f}, "2x\tFLX\t \tFlex track (2."},
    };
    for (const Case& c : cases) {
        for (float l : c.lengths)
            AddFlexPiece("FLX", l);
        const PartsList list = Build(0);
        ASSERT_FALSE(list.rows.empty());
        EXPECT_TRUE(list.rows.back().text.starts_with(c.row)) << list.rows.back().text;
        EXPECT_TRUE(list.rows.back().red);
        // Without the reset, the 2450 mm of the first case would be added to the 2005 mm of the
        // second, as both use the same name.
        doc.OnNewDocument();
    }
    // A started piece counts as a whole one, so 2450 mm gives 3. An excess of 5 mm over two pieces
    // is let go, and an exact fit adds nothing.
    EXPECT_EQ(FlexPieceCount(2450.0f, 1000.0f), 3);
    EXPECT_EQ(FlexPieceCount(2005.0f, 1000.0f), 2);
    EXPECT_EQ(FlexPieceCount(900.0f, 900.0f), 1);
}

TEST_F(PartsListTest, FlexBaseArticleGivesPricesAndTotals) {
    AddDef(1010, "FLX", "", "", "G", 1, 900, "Flex track piece\n", "L450,AL450,E", 2);
    // The slots are indexed by letter, so f is slot 5; it gets the same 900 as the base article's
    // length.
    app().m_fLibParam[static_cast<size_t>('f' - 'a')] = 900.0f;
    stock[1010] = {1, 10.0f};
    AddFlexPiece("FLX", 1000.0f);
    AddFlexPiece("FLX", 800.0f);
    // 1000 + 800 = 1800 mm fills exactly two pieces of 900 at 10.00 each.
    const PartsList list = Build(0);
    EXPECT_FLOAT_EQ(list.flexPieceLength, 900.0f);
    EXPECT_EQ(list.rows.back().text, "2x\tFLX\t \tFlex track (1.80 m)\t10.00\t20.00");
    const PartsListTotals t = PartsListSums(list);
    EXPECT_DOUBLE_EQ(t.total, 20.0);
    EXPECT_DOUBLE_EQ(t.required, 10.0); // one piece in stock
    EXPECT_DOUBLE_EQ(t.inventory, 10.0);
    // The order list names the unused base article.
    EXPECT_NE(Find(Build(3), "FLX\t(1/+1)"), nullptr);
}

TEST_F(PartsListTest, FlexSeparatelyAndManyNames) {
    AddFlexPiece("FLX", 2350.0f);
    // Listed separately, a piece gets a row of its own in place of the total: 2350 mm splits into
    // two full 100 cm lengths and a rest of 35.0 cm.
    const PartsList separate = Build(0, true);
    ASSERT_EQ(separate.rows.size(), 1u);
    EXPECT_EQ(separate.rows[0].text, "1x\tFLX\t \tFlexgleis R- (2350 mm = 2x 100 cm + 35.0 cm)");
    EXPECT_NE(separate.rows[0].def, nullptr);
    doc.OnNewDocument();
    // More names than the old fixed table held: every one is totalled.
    for (int i = 0; i < 25; ++i)
        AddFlexPiece("F" + std::to_string(i), 500.0f);
    const PartsList list = Build(0);
    EXPECT_EQ(list.flex.size(), 25u);
    // Searching for "Flex track" picks out the totals, because the pieces' own text says
    // "Flexgleis".
    EXPECT_EQ(
        std::count_if(list.rows.begin(), list.rows.end(),
                      [](const PartsListRow& r) { return r.text.find("Flex track") != std::string::npos; }),
        25);
}

TEST_F(PartsListTest, CableAndIsolationRows) {
    struct Cable {
        // Red sits in the lowest byte: 0x0000FF is red, and 0xFFFF00 is blue plus green, which
        // makes cyan.
        uint32_t colour;
        const char* description;
    };
    // Red, cyan (the class of letter G, missing from the colour list) and the default black.
    for (const Cable c : {Cable{0x0000FF, "L1500,"}, Cable{0xFFFF00, "L300,"}, Cable{0, "L100,L100,"}}) {
        CGleis* e = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 0, 0);
        // The cable's length comes from this text, with its L parts added up: "L100,L100," gives
        // 0.2 m.
        e->m_strText = c.description;
        e->m_colour = c.colour;
    }
    CGleis* piece = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    // The end attributes are bit flags. Bits 1 and 2 count as one isolation rail each, which makes
    // 2x, and bit 4 as one isolation of the 3rd rail.
    piece->m_endAttr[0] = 1 | 2;
    piece->m_endAttr[1] = 4;
    const std::vector<std::string> expected = {
        "1x\tGerade\t(0/-1)\tStraight\t0.00\t0.00",
        "1x\t\t \tCable red 1.5 m",
        "1x\t\t \tCable G 0.3 m",
        "1x\t\t \tCable black 0.2 m",
        "2x\t\t \tIsolation rail",
        "1x\t\t \tIsolation 3rd rail",
    };
    EXPECT_EQ(Texts(Build(0)), expected);
    // Category 6 keeps just the cables and category 3 the isolation parts; the straight drops out
    // of both.
    EXPECT_EQ(Texts(Build(0, false, 6)), (std::vector<std::string>{expected[1], expected[2], expected[3]}));
    EXPECT_EQ(Texts(Build(0, false, 3)), (std::vector<std::string>{expected[4], expected[5]}));
}

// Without prices the last two columns are cut off. For a sheet the x after the count becomes a
// blank and the stock column splits in two, (1/-2) giving " 1" and "-2 ". The blank stock column
// of a cable also becomes two, both empty, so the text stays in the same column as in the other
// rows.
TEST(PartsListFile, RowsForTheFile) {
    struct Case {
        const char* row;
        bool prices, sheet;
        const char* out;
    };
    const Case cases[] = {
        {"3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50", true, false, "3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50"},
        {"3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50", false, false, "3x\tGerade\t(1/-2)\tStraight"},
        {"3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50", true, true, "3 \tGerade\t 1\t-2 \tStraight\t2.50\t7.50"},
        {"3x\tGerade\t(1/-2)\tStraight\t2.50\t7.50", false, true, "3 \tGerade\t 1\t-2 \tStraight"},
        {"1x\t\t \tCable red 1.5 m", true, true, "1 \t\t\t\tCable red 1.5 m"},
        {"\tHaus\t(2/+2)\tHouse\t1.00\t0.00", true, true, "\tHaus\t 2\t+2 \tHouse\t1.00\t0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartsRowForFile(c.row, c.prices, c.sheet), c.out) << c.row;
}

TEST_F(PartsListTest, SpreadSheetFileMatchesFixture) {
    Use(kStraight, 3);
    stock[kStraight] = {1, 2.5f};
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, 0, 0, 0, 0, 0);
    cable->m_strText = "L1500,";
    cable->m_colour = 0x0000FF;
    const auto file = Root() / "plan.csv";
    ASSERT_TRUE(SavePartsListFile(file, Build(0), true, true));
    // Both files are opened in binary mode, so a difference in line ends fails the comparison too.
    std::ifstream written(file, std::ios::binary),
        fixture(std::filesystem::path(BRAMBEL_SOURCE_DIR) / "track/document/testdata/parts_list.csv",
                std::ios::binary);
    // A fixture that cannot be opened would read as empty text, so the test stops before
    // comparing.
    ASSERT_TRUE(fixture.good());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
              std::string(std::istreambuf_iterator<char>(fixture), {}));
}

TEST_F(PartsListTest, FailedExportKeepsTheOldFile) {
    Use(kStraight, 1);
    const auto file = Root() / "list.txt";
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the link is made.
    std::ofstream(file) << "old list\n";
    // A second hard link makes the file one that is not replaced.
    std::filesystem::create_hard_link(file, Root() / "other.txt");
    // Has to exist before the save, so that it receives the error message.
    platform::MessageRecorder messages;
    EXPECT_FALSE(SavePartsListFile(file, Build(0), true, false));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(messages.Last().text.starts_with("An error occured with output of inventory list"));
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old list\n");
}

// Prices take three further lines: 57 rows and 3 lines fill one page of 60, while 58 rows need a
// second. An empty list still counts as one page.
TEST(PartsListPrint, PagesHoldEveryLine) {
    struct Case {
        int rows;
        bool prices;
        int perPage, pages;
    };
    const Case cases[] = {{100, true, 60, 2}, {60, false, 60, 1}, {0, false, 60, 1},
                          {57, true, 60, 1},  {58, true, 60, 2},  {121, false, 60, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(PartsPrintPageCount(c.rows, c.prices, c.perPage), c.pages) << c.rows << " " << c.prices;
}

// The tag is not the name shown: A stands for 10, B and E for a range of versions, and a tag
// without a name, such as F.1, comes back unchanged.
TEST(PartsListInfo, FormatNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"7.1", "8.0"}, {"A.0", "10.0"}, {"B.0", "11.0-13.0"}, {"E.0", "14.0-17.0"}, {"F.1", "F.1"}};
    for (const auto& [tag, name] : cases)
        EXPECT_EQ(PlanFormatName(tag), name);
}

} // namespace
