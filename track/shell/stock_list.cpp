#include "track/shell/stock_list.h"

#include "platform/base/archive.h"
#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/text_file.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <algorithm>

namespace {

// Stock files are small text files; anything far larger is no stock file.
constexpr std::uintmax_t kMaxStockFileBytes = std::uintmax_t{64} << 20;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string CStockList::FileName(int stockFile) {
    if (stockFile < 1 || stockFile > 4)
        return "track.bst";
    return "track" + std::to_string(stockFile) + ".bst";
}

std::string CStockList::KeyFor(uint16_t article, const CGleisList& library) {
    if (!CGleisDef::IsOwnNumber(article))
        return std::to_string(article);
    CGleisDef* def = nullptr;
    if (!library.FindByKey(article, def) || def == nullptr)
        return {};
    std::string key = "_" + def->m_strDesignation;
    if (key.size() > kMaxKeyLength)
        key.resize(kMaxKeyLength);
    std::replace_if(
        key.begin(), key.end(), [](char c) { return c == ',' || c == '\r' || c == '\n'; }, '_');
    return key;
}

bool CStockList::Load(const std::filesystem::path& file, bool merge) {
    if (!merge)
        m_unread.clear();
    std::optional<std::string> bytes = platform::ReadFile(file, nullptr, kMaxStockFileBytes);
    if (!bytes)
        return true;
    const std::vector<std::string> lines = SplitLines(*bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string key;
        int count = 0;
        float price = 0.0f;
        if (platform::ScanC(line, "%[^,],%i,%f", &key, &count, &price) < 3) {
            platform::ShowMessage(IDS_STOCK_INCORRECT, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            if (!merge)
                m_unread.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
            return false;
        }
        if (key.size() > kMaxKeyLength)
            key.resize(kMaxKeyLength);
        if (merge) {
            auto at = std::find_if(m_records.begin(), m_records.end(),
                                   [&](const StockRecord& r) { return r.key == key; });
            if (at != m_records.end()) {
                at->count = count;
                continue;
            }
            price = 0.0f;
        }
        m_records.push_back({std::move(key), count, price});
    }
    return true;
}

bool CStockList::Save(const std::filesystem::path& file) const {
    std::string text;
    for (const StockRecord& r : m_records) {
        if (r.count <= 0 && !(r.price > 0))
            continue;
        text += platform::FormatC("%s,%i,%f", r.key, r.count, static_cast<double>(r.price));
        text += '\n';
    }
    for (const std::string& line : m_unread) {
        text += line;
        text += '\n';
    }
    // An empty list makes no new file.
    std::error_code ec;
    if (text.empty() && !std::filesystem::exists(file, ec))
        return true;
    if (!platform::WriteFileAtomic(file, platform::ToTextMode(text)).empty()) {
        platform::ShowMessage(IDS_STOCK_NOT_SAVED, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CStockList::Free() {
    m_records.clear();
    m_unread.clear();
}

int CStockList::GetStock(const std::string& key, float* price) const {
    for (const StockRecord& r : m_records)
        if (r.key == key) {
            if (price)
                *price = r.price;
            return r.count;
        }
    if (price)
        *price = 0.0f;
    return 0;
}

void CStockList::SetStockByKey(const std::string& key, int count, float price) {
    std::string cut = key.substr(0, kMaxKeyLength);
    for (StockRecord& r : m_records)
        if (r.key == cut) {
            r.count = count;
            r.price = price;
            return;
        }
    if (count != 0 || price != 0.0f)
        m_records.push_back({std::move(cut), count, price});
}

std::vector<std::string> BuiltInModuleProfiles() {
    return {"Muster-eben-2gl.,600,250,50,400,100,600,=60", "Muster-eben-2gl-flach,700,250,50,400,50"};
}

bool LoadModuleProfiles(const std::filesystem::path& file, std::vector<std::string>& profiles) {
    std::optional<std::string> bytes = platform::ReadFile(file, nullptr, kMaxStockFileBytes);
    if (!bytes) {
        for (std::string& p : BuiltInModuleProfiles())
            profiles.push_back(std::move(p));
        return false;
    }
    platform::ArchiveReader ar(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    try {
        const uint32_t count = ar.ReadDword();
        for (uint32_t i = 0; i < count; ++i)
            profiles.push_back(ar.ReadString());
    } catch (const platform::ArchiveError&) {
        // Damaged data: the strings read so far stay.
    }
    return true;
}

bool SaveModuleProfiles(const std::filesystem::path& file, const std::vector<std::string>& profiles) {
    platform::ArchiveWriter ar;
    ar.WriteDword(static_cast<uint32_t>(profiles.size()));
    for (const std::string& p : profiles)
        ar.WriteString(p);
    const auto& b = ar.Bytes();
    return platform::WriteFileAtomic(file,
                                     std::string_view(reinterpret_cast<const char*>(b.data()), b.size()))
        .empty();
}
