#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"
#include "track/shell/stock_list.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class StockListTest : public ::testing::Test {
protected:
    ScopedTrackApp<> app;
    fs::path file = app.DataDir() / "track.bst";
    platform::MessageRecorder messages;
};

TEST_F(StockListTest, SaveDropsEmptyRecordsAndReadsBack) {
    CStockList stock;
    stock.SetStockByKey("2200", 3, 1.5f);
    stock.SetStockByKey("2210", 0, 0.0f); // nothing added
    stock.SetStockByKey("2230", 2, 0.0f);
    stock.SetStockByKey("2230", 0, 0.0f); // kept until the save drops it
    stock.SetStockByKey("_Bahnhof", 0, 4.25f);
    EXPECT_EQ(stock.Records().size(), 3u);
    ASSERT_TRUE(stock.Save(file));
    EXPECT_EQ(Read(file), "2200,3,1.500000\r\n_Bahnhof,0,4.250000\r\n");

    CStockList read;
    EXPECT_TRUE(read.Load(file, false));
    float price = -1;
    EXPECT_EQ(read.GetStock("2200", &price), 3);
    EXPECT_FLOAT_EQ(price, 1.5f);
    EXPECT_EQ(read.GetStock("2230", &price), 0);
    EXPECT_EQ(price, 0.0f);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(StockListTest, MergeKeepsPricesAndGivesNewArticlesPriceZero) {
    CStockList stock;
    stock.SetStockByKey("2200", 3, 1.5f);
    Write(file, "2200,7,9.0\n2210,2,5.0\n");
    EXPECT_TRUE(stock.Load(file, true));
    float price = 0;
    EXPECT_EQ(stock.GetStock("2200", &price), 7);
    EXPECT_FLOAT_EQ(price, 1.5f);
    EXPECT_EQ(stock.GetStock("2210", &price), 2);
    EXPECT_EQ(price, 0.0f);
}

TEST_F(StockListTest, MissingFileIsAnEmptyList) {
    CStockList stock;
    EXPECT_TRUE(stock.Load(app.DataDir() / "none.bst", false));
    EXPECT_TRUE(stock.Records().empty());
    EXPECT_TRUE(messages.Messages().empty());
}

// A malformed line stops reading with message 44; the next save keeps the lines not read, so the
// stock of the user's articles behind the damage is not lost.
TEST_F(StockListTest, MalformedLineIsReportedAndTheRestOfTheFileSurvivesASave) {
    Write(file, "2200,3,1.5\r\nbroken line\r\n2210,4,2.0\r\n");
    CStockList stock;
    EXPECT_FALSE(stock.Load(file, false));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Last().text, "Stock data of track incorrect. Loading process canceled.");
    EXPECT_EQ(stock.Records().size(), 1u);
    stock.SetStockByKey("2200", 5, 1.5f);
    ASSERT_TRUE(stock.Save(file));
    EXPECT_EQ(Read(file), "2200,5,1.500000\r\nbroken line\r\n2210,4,2.0\r\n");
}

TEST_F(StockListTest, FailedSaveKeepsTheOldFile) {
    Write(file, "2200,3,1.5\r\n");
    CStockList stock;
    stock.SetStockByKey("2200", 9, 0.0f);
    const fs::path blocked = app.DataDir() / "no-folder" / "track.bst";
    EXPECT_FALSE(stock.Save(blocked));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Last().text, "An error occured while saving the stock list");
    // A target that is a folder cannot be replaced either; the folder and the old file stay.
    fs::create_directory(app.DataDir() / "dir.bst");
    EXPECT_FALSE(stock.Save(app.DataDir() / "dir.bst"));
    EXPECT_EQ(Read(file), "2200,3,1.5\r\n");
}

TEST(StockKeys, NumbersOwnSymbolNamesAndCutting) {
    CGleisList list;
    auto own = std::make_unique<CGleisDef>();
    own->m_nKey = 55003;
    own->m_strDesignation = "Stellwerk, gross und sehr lang";
    list.Add(std::move(own));
    EXPECT_EQ(CStockList::KeyFor(2200, list), "2200");
    EXPECT_EQ(CStockList::KeyFor(55003, list), "_Stellwerk_ gross u"); // 19 characters, no comma
    EXPECT_EQ(CStockList::KeyFor(55004, list), "");
    EXPECT_EQ(CStockList::FileName(0), "track.bst");
    EXPECT_EQ(CStockList::FileName(3), "track3.bst");
    EXPECT_EQ(CStockList::FileName(9), "track.bst");

    // Stock set under a long name is found again under the same name.
    CStockList stock;
    stock.SetStock(55003, list, 2, 0.0f);
    EXPECT_EQ(stock.GetStock(55003, list, nullptr), 2);
}

TEST(ModuleProfiles, BuiltInWithoutFileAndRoundTrip) {
    platform::TestFolder folder;
    const fs::path file = folder.Path() / "bmdata.dat";
    std::vector<std::string> profiles;
    EXPECT_FALSE(LoadModuleProfiles(file, profiles));
    EXPECT_EQ(profiles, BuiltInModuleProfiles());
    ASSERT_TRUE(SaveModuleProfiles(file, profiles));
    std::vector<std::string> read;
    EXPECT_TRUE(LoadModuleProfiles(file, read));
    EXPECT_EQ(read, profiles);

    // A count beyond the data keeps what was read.
    platform::ArchiveWriter ar;
    ar.WriteDword(1000000);
    ar.WriteString("Eins,1,2");
    const auto& b = ar.Bytes();
    Write(file, std::string(b.begin(), b.end()));
    read.clear();
    EXPECT_TRUE(LoadModuleProfiles(file, read));
    EXPECT_EQ(read, (std::vector<std::string>{"Eins,1,2"}));
}

} // namespace
