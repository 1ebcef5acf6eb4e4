#pragma once
// The stock list: for every article the pieces the user owns and its price, kept in one of the
// five stock files of the data folder ("track.bst", "track1.bst" ... "track4.bst"), one line
// "key,count,price" per article. And the module profile file "bmdata.dat". Plain C++.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CGleisList;

struct StockRecord {
    std::string key; // at most kMaxKeyLength characters
    int count = 0;
    float price = 0.0f;
};

class CStockList {
public:
    static constexpr std::size_t kMaxKeyLength = 19;

    // "track.bst" for 0, "track<n>.bst" for 1-4 (other values count as 0).
    static std::string FileName(int stockFile);
    // The key of an article: its number, or for an own symbol "_" and the definition's name
    // (empty when the library has no definition of the number). Keys are cut to 19 characters;
    // a comma or line end, which would split the line, becomes "_".
    static std::string KeyFor(uint16_t article, const CGleisList& library);

    // Reads the file. Without merge every line becomes a record; with merge a known key only
    // takes the count and a new key comes with price 0. A missing file leaves the list as it is
    // (true). A malformed line shows message 44 and ends reading (false); the lines from there on
    // are kept as they stand and written back at the next save, so that no stock is lost.
    bool Load(const std::filesystem::path& file, bool merge);
    // Writes the records with a count or price above 0, replacing the file atomically; on failure
    // message 43 and the old file stays. Returns whether it was written.
    bool Save(const std::filesystem::path& file) const;
    void Free();

    int GetStock(const std::string& key, float* price) const;
    int GetStock(uint16_t article, const CGleisList& library, float* price) const {
        return GetStock(KeyFor(article, library), price);
    }
    void SetStockByKey(const std::string& key, int count, float price);
    void SetStock(uint16_t article, const CGleisList& library, int count, float price) {
        SetStockByKey(KeyFor(article, library), count, price);
    }
    const std::vector<StockRecord>& Records() const { return m_records; }
    // The lines of the file from its first malformed line on.
    const std::vector<std::string>& UnreadLines() const { return m_unread; }

private:
    std::vector<StockRecord> m_records;
    std::vector<std::string> m_unread;
};

// The module profiles of "bmdata.dat": a 32-bit count and that many archive strings.
std::vector<std::string> BuiltInModuleProfiles();
// Appends the file's strings; without a readable file the two built-in profiles (false).
// Damaged data inside the file ends reading, keeping the strings read so far.
bool LoadModuleProfiles(const std::filesystem::path& file, std::vector<std::string>& profiles);
// Writes the profiles atomically; false (no message) when the file cannot be written.
bool SaveModuleProfiles(const std::filesystem::path& file, const std::vector<std::string>& profiles);
