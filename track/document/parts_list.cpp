/*
 * Counts the plan, matches the counts against the track library and turns the result into
 * tab-separated rows, money sums, file text, page counts and a few plan figures. BuildPartsList
 * comes first: it stores stock, unit price and shortfall in the library definitions themselves,
 * formatting each row before it decides whether to keep it. PartsListSums then reads those stored
 * values instead of asking for stock again, so it reflects the latest build. Flex track takes its
 * own path, collected as lengths by name and priced through the library article of the same name.
 * The file functions work on the finished row text alone and depend on its column layout.
 */
#include "track/document/parts_list.h"

#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Size of the cable array filled by the count; class 0 maps to the letter A and class 15 to P.
constexpr int kColourClasses = 16;

bool IsOwn(const CGleisDef& def) {
    return CGleisDef::IsOwnNumber(def.m_nKey);
}

// An own two-end symbol without a size of its own: a flex track piece of the plan.
bool IsUnsizedOwn(const CGleisDef& def) {
    return IsOwn(def) && def.m_nEndCount == 2 && def.m_fFirstNumber < 0.01f;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// cp1252 letters above 127 give where char is signed.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The filter must already be in upper case, since only the text is converted here; an empty filter
// passes everything.
bool PassesFilter(const std::string& text, const std::string& upperFilter) {
    return upperFilter.empty() || Upper(text).find(upperFilter) != std::string::npos;
}

bool IsRoad(const CGleisDef& def) {
    return def.m_strModelFile.size() == 4 && def.m_strModelFile.compare(0, 3, "18x") == 0;
}

// Definitions that are drawing aids, not articles.
bool NeverListed(const CGleisDef& def) {
    const std::string& model = def.m_strModelFile;
    return def.IsLegend() || def.IsPlatform() || def.IsFreehandLine() || def.IsElevationMarker() ||
           def.IsDimension() || def.IsPlatte() || def.IsSpante() || model.starts_with("18xw") ||
           model.starts_with("18xg") || def.IsImage();
}

// Category index of a definition (the first of the tests that applies).
int CategoryOf(const CGleisDef& def) {
    // The order of the tests decides overlaps: key 30500 gives 5 only if it has no ends and no
    // matching kind letter, and an own key is caught before the key ranges are tried. The result
    // is never 0 or 6: 0 means no restriction, and 6 is served by the cable summary rows.
    const int key = def.m_nKey;
    if (def.m_nEndCount > 0)
        return IsRoad(def) ? 2 : 1;
    if (def.m_strKind.find_first_of("OMUVD") != std::string::npos)
        return 7;
    if (key / 1000 == 30)
        return 5;
    if (IsOwn(def))
        return 8;
    if (key < 1000 || (key >= 40000 && key < 46000))
        return 4;
    return 3;
}

bool PassesCategory(const CGleisDef& def, int category) {
    // An own graphic line passes whatever category is chosen.
    if (category == 0 || (IsOwn(def) && def.IsGraphicLine()))
        return true;
    return CategoryOf(def) == category;
}

bool PassesMode(const CGleisDef& def, int mode) {
    // Modes 0 and 3 share the default branch: both list what the plan uses and differ in how the
    // row is formatted.
    switch (mode) {
    case 1:
        return def.m_nStockCount - def.m_nUsageCount > 0;
    case 2:
        return true;
    default:
        return def.m_nUsageCount > 0;
    }
}

bool IsFlexSymbol(const CGleisDef& def) {
    return IsOwn(def) && def.m_strText.starts_with("Flexgleis");
}

// Returns the total for a name, adding a zero entry on first sight, so the vector keeps the order
// in which names were met. The pointer goes into the vector and may dangle after the next
// addition, so use it at once.
FlexTotal* FlexSlot(std::vector<FlexTotal>& flex, const std::string& name) {
    for (FlexTotal& f : flex)
        if (f.name == name)
            return &f;
    return &flex.emplace_back(FlexTotal{name, 0.0f});
}

std::string Money(const PartsListServices& s, double value, int decimals) {
    return s.money ? s.money(value, decimals) : PlainMoney(value, decimals);
}

// "Cable" followed by the colour of the class: its name in the colour list, else its letter.
std::string CableColourName(const std::string& colours, int index) {
    // The list alternates letters and names. With "A,red,B,blue" and index 1, the scan steps from
    // comma to comma until it finds "B," and returns "blue", the last name running to the end of
    // the string.
    const char letter = static_cast<char>('A' + index);
    for (std::size_t at = 0; at < colours.size(); at = colours.find(',', at) + 1) {
        if (colours[at] == letter && at + 1 < colours.size() && colours[at + 1] == ',') {
            const std::size_t from = at + 2;
            const std::size_t to = colours.find(',', from);
            return colours.substr(from, to == std::string::npos ? std::string::npos : to - from);
        }
        // Without this exit the loop step would add 1 to npos, wrap to 0 and scan the list
        // forever.
        if (colours.find(',', at) == std::string::npos)
            break;
    }
    return std::string(1, letter);
}

// The library article a flex name stands for: the first definition of that name that is not
// itself a piece of flex track laid in a plan.
CGleisDef* FlexBase(const CGleisList& library, const std::string& name) {
    // Pieces laid in a plan can carry the same designation as the article, so they are skipped
    // here. The library keeps ownership of the result.
    for (const auto& def : library)
        if (def->m_strDesignation == name && !IsUnsizedOwn(*def))
            return def.get();
    return nullptr;
}

int Trunc(double v) {
    return static_cast<int>(v);
}

} // namespace

const std::vector<std::string>& PartsListCategoryNames() {
    // The positions are a contract: CategoryOf returns them, and BuildPartsList tests 3 and 6 for
    // its summary rows. Reordering the names changes what each choice shows.
    static const std::vector<std::string> names = {
        "All",   "Tracks",   "Streets",      "Accessories (for tracks)", "Accessories (general)", "RuvozEdav",
        "Cable", "Catenary", "Miscellaneous"};
    return names;
}

const std::vector<std::string>& PartsListModeNames() {
    static const std::vector<std::string> names = {"&Show used items",
                                                   "Show also items with (remaining) stock",
                                                   "&Show all items", "Display as order list"};
    return names;
}

std::string PlainMoney(double value, int decimals) {
    // With three decimals the value is rounded twice: 0.3746 becomes 0.375 and then "0.38",
    // whereas two decimals give "0.37".
    const double rounded =
        std::strtod(platform::FormatC(decimals >= 3 ? "%.3f" : "%.2f", value).c_str(), nullptr);
    return platform::FormatC("%.2f", rounded);
}

int FlexPieceCount(float totalLength, float pieceLength) {
    if (pieceLength <= 0.0f)
        return 0;
    // Adding 0.99 rounds up but forgives a remainder below about one hundredth of a piece: with
    // 1000 mm pieces, 2500 mm gives 3 and 2005 mm gives 2.
    return Trunc(static_cast<double>(totalLength) / static_cast<double>(pieceLength) + 0.99);
}

std::string FormatPartsRow(CGleisDef& def, int mode, const PartsListServices& services) {
    // Without a stock service both stock and price are 0. The usage count must already be set, as
    // it is only read here.
    float price = 0.0f;
    const int stock = services.stock ? services.stock(def.m_nKey, &price) : 0;
    def.m_nStockCount = stock;
    def.m_fUnitPrice = price;
    const int used = def.m_nUsageCount;
    std::string row;
    // An order list shows the missing quantity, the other modes the used one. With 3 in stock and
    // 5 used, mode 3 starts with "2x" and the other modes with "5x"; both show "(3/-2)". A zero
    // quantity leaves the column empty but keeps its tab.
    if (mode == 3)
        row = stock < used ? platform::FormatC("%ix\t", used - stock) : "\t";
    else
        row = used > 0 ? platform::FormatC("%ix\t", used) : "\t";
    row += def.m_strDesignation;
    row += platform::FormatC("\t(%i/%+i)\t", stock, stock - used);
    row += def.GetTitle();
    double total = static_cast<double>(used) * price;
    if (mode == 3)
        total = stock < used ? static_cast<double>(used - stock) * price : 0.0;
    row += "\t" + Money(services, price, 3) + "\t" + Money(services, total, 3);
    return row;
}

PartsList BuildPartsList(CTrackDoc& doc, const PartsListOptions& options, const PartsListServices& services) {
    CTrackAppBase& app = TheTrackApp();
    CGleisList& library = app.GetGleisList();
    PartsList list;
    const float f = app.GetLibParam('f');
    // The fallback to 1000 mm also keeps the divisions by the piece length below from dividing by
    // zero.
    list.flexPieceLength = f != 0.0f ? f : 1000.0f;

    float cables[kColourClasses] = {};
    int isolations[2] = {0, 0};
    // Must run before the loop, which reads the usage counts for row text, mode test and shortage.
    doc.CountItems(options.visibleLayersOnly, options.highlightedOnly, cables, isolations);

    const std::string filter = Upper(options.filter);
    std::vector<PartsListRow> pieces; // definitions with a length, library order
    std::vector<PartsListRow> others; // the rest of the listed definitions
    std::vector<PartsListRow> separateFlex;
    for (int i = 0; i < library.GetSize(); ++i) {
        CGleisDef& def = *library.GetAt(i);
        // Reset ahead of every skip, so a definition left out this time does not keep the
        // shortfall of an earlier build.
        def.m_fShortfall = 0.0f;
        // Formatted before any filtering on purpose: the call stores stock and price, which
        // PassesMode needs and which PartsListSums reads even for definitions that are not listed.
        const std::string row = FormatPartsRow(def, options.mode, services);
        if (!PassesFilter(row, filter) || NeverListed(def))
            continue;
        if (options.category != 0 && !PassesCategory(def, options.category))
            continue;
        // Definitions caught here never become ordinary rows. Of these, a used own two-end piece
        // without a size still counts as flex track, except in mode 1, which collects no flex at
        // all.
        if (!PassesMode(def, options.mode) || IsFlexSymbol(def) || def.m_nKey == 999) {
            if (!IsUnsizedOwn(def) || def.m_nUsageCount <= 0 || options.mode == 1)
                continue;
            const float length = def.m_fLength;
            FlexSlot(list.flex, def.m_strDesignation)->length += length;
            if (options.flexSeparate) {
                const float piece = list.flexPieceLength;
                std::string extra;
                // A piece longer than one unit is also broken down: 2350 mm with 1000 mm units
                // gives " = 2x 100 cm + 35.0 cm".
                if (length > piece) {
                    const int n = Trunc(length / piece);
                    extra = platform::FormatC(" = %ix %i cm + %.1f cm", n, Trunc(piece * 0.1),
                                              (length - static_cast<float>(n) * piece) * 0.1);
                }
                std::string text = "1x\t" + def.m_strDesignation + "\t \t" + def.GetTitle() +
                                   platform::FormatC(" (%.0f mm", length) + extra + ")";
                // The price is a share of the article's price by length: 500 mm of a 1000 mm piece
                // costing 8.00 gives 4.00. The unit price column stays empty.
                if (CGleisDef* base = FlexBase(library, def.m_strDesignation)) {
                    float price = 0.0f;
                    if (services.stock)
                        services.stock(base->m_nKey, &price);
                    text += "\t\t" + Money(services, static_cast<double>(price) * length / piece, 3);
                }
                separateFlex.push_back({std::move(text), true, &def});
            }
            continue;
        }
        if (IsOwn(def)) {
            // When the name map leads to a definition with another key, that one stands for the
            // name and this one is dropped, so the article is not listed twice. A name absent from
            // the map is still listed.
            const auto it = app.m_mapNameToDef.find(def.GetFullName());
            if (it != app.m_mapNameToDef.end() && it->second != nullptr && it->second->m_nKey != def.m_nKey)
                continue;
        }
        PartsListRow r{row, false, &def};
        // With 3 in stock, 5 used and a price of 2.00, the row turns red and the shortfall is
        // 4.00.
        if (def.m_nStockCount - def.m_nUsageCount < 0) {
            r.red = true;
            def.m_fShortfall = static_cast<float>(def.m_nUsageCount - def.m_nStockCount) * def.m_fUnitPrice;
        }
        (def.m_fLength > 0.1f ? pieces : others).push_back(std::move(r));
    }
    // An unused base article fails the mode test above, so its stock and price would be absent
    // from an order list that needs it for flex track. These rows are added without a further
    // filter or category check.
    if (options.mode == 3)
        for (const FlexTotal& flex : list.flex)
            if (CGleisDef* base = FlexBase(library, flex.name); base != nullptr && base->m_nUsageCount == 0)
                others.push_back({FormatPartsRow(*base, options.mode, services), false, base});
    // Definitions with a length come first, then the rest, then separate flex rows. Summary rows
    // are appended only after this, which keeps them last.
    list.rows = std::move(pieces);
    list.rows.insert(list.rows.end(), others.begin(), others.end());
    list.rows.insert(list.rows.end(), separateFlex.begin(), separateFlex.end());

    // Summary rows have no definition, so PartsListSums skips them; flex enters the sums through
    // list.flex instead.
    auto addSummary = [&](std::string text, bool red) {
        if (PassesFilter(text, filter))
            list.rows.push_back({std::move(text), red, nullptr});
    };
    if (!options.flexSeparate) {
        for (const FlexTotal& flex : list.flex) {
            // Flex is charged in whole pieces: 2500 mm in 1000 mm pieces becomes "3x" with "(2.50
            // m)" and three times the unit price.
            const int count = FlexPieceCount(flex.length, list.flexPieceLength);
            std::string text = platform::FormatC("%ix\t%s\t \t%s (%.2f m)", count, flex.name.c_str(),
                                                 "Flex track", flex.length / 1000.0);
            if (CGleisDef* base = FlexBase(library, flex.name)) {
                float price = 0.0f;
                if (services.stock)
                    services.stock(base->m_nKey, &price);
                text += "\t" + Money(services, price, 3) + "\t" + Money(services, double(count) * price, 3);
            }
            addSummary(std::move(text), true);
        }
    }
    if (options.category == 0 || options.category == 6) {
        // Cable lengths are scaled by 0.001 for display in metres, and classes without any length
        // get no row.
        const std::string colours = platform::LoadString(IDS_CABLE_COLOURS);
        for (int i = 0; i < kColourClasses; ++i)
            if (cables[i] > 0.0f)
                addSummary(platform::FormatC("1x\t\t \t%s %s %.1f m", "Cable",
                                             CableColourName(colours, i).c_str(), cables[i] * 0.001),
                           false);
    }
    if (options.category == 0 || options.category == 3) {
        if (isolations[0] > 0)
            addSummary(platform::FormatC("%ix\t\t \t%s", isolations[0],
                                         platform::LoadString(IDS_ISOLATION_RAIL).c_str()),
                       false);
        if (isolations[1] > 0)
            addSummary(platform::FormatC("%ix\t\t \t%s", isolations[1],
                                         platform::LoadString(IDS_ISOLATION_THIRD_RAIL).c_str()),
                       false);
    }
    return list;
}

// Inventory covers the whole library whatever the filter, while total and required follow the
// listed rows and flex totals. The row pointers must still refer to live library definitions.
PartsListTotals PartsListSums(const PartsList& list) {
    PartsListTotals t;
    CTrackAppBase& app = TheTrackApp();
    CGleisList& library = app.GetGleisList();
    for (const auto& owned : library) {
        const CGleisDef& def = *owned;
        if (IsOwn(def)) {
            // An own definition counts only if the name map points to this very object, so several
            // definitions sharing a full name add their stock once.
            const auto it = app.m_mapNameToDef.find(def.GetFullName());
            if (it == app.m_mapNameToDef.end() || it->second != &def)
                continue;
        }
        t.inventory += static_cast<double>(def.m_nStockCount) * def.m_fUnitPrice;
    }
    for (const PartsListRow& row : list.rows) {
        if (row.def == nullptr)
            continue;
        const CGleisDef& def = *row.def;
        t.total += static_cast<double>(def.m_nUsageCount) * def.m_fUnitPrice;
        if (def.m_nStockCount < def.m_nUsageCount)
            t.required += static_cast<double>(def.m_nUsageCount - def.m_nStockCount) * def.m_fUnitPrice;
    }
    for (const FlexTotal& flex : list.flex) {
        const CGleisDef* base = FlexBase(library, flex.name);
        if (base == nullptr)
            continue;
        const int n = FlexPieceCount(flex.length, list.flexPieceLength);
        t.total += static_cast<double>(n) * base->m_fUnitPrice;
        // Only stock left after direct use can cover flex pieces: with 4 in stock, 2 used and 3
        // flex pieces needed, 2 are available and 1 must be bought. The clamp keeps a direct
        // shortage, which the row loop charges, from being added again here.
        const int available = std::max(0, base->m_nStockCount - base->m_nUsageCount);
        if (available < n)
            t.required += static_cast<double>(n - available) * base->m_fUnitPrice;
    }
    return t;
}

std::string PartsRowForFile(const std::string& row, bool withPrices, bool spreadSheet) {
    std::string text = row;
    if (!withPrices) {
        std::size_t at = std::string::npos;
        // Finds the fourth tab, the one before the unit price. Rows with fewer tabs, such as cable
        // and isolation rows, stay whole.
        for (int k = 0, from = 0; k < 4; ++k) {
            at = text.find('\t', static_cast<std::size_t>(from));
            if (at == std::string::npos)
                break;
            from = static_cast<int>(at) + 1;
        }
        if (at != std::string::npos)
            text.erase(at);
    }
    if (spreadSheet) {
        // Every replacement swaps one character for another, so the length never changes.
        // "2x\tA\t(3/-2)\tT" becomes "2 \tA\t 3\t-2 \tT". A match at the very start of the row is
        // ignored.
        auto found = [&text](const char* what) {
            const std::size_t at = text.find(what);
            return at != std::string::npos && at > 0 ? at : std::string::npos;
        };
        if (const std::size_t at = found("x\t"); at != std::string::npos)
            text[at] = ' ';
        // Summary rows hold a single blank where others hold stock and difference; turning it into
        // a tab gives them the same extra column, so the titles stay aligned.
        if (const std::size_t at = found("\t \t"); at != std::string::npos)
            text[at + 1] = '\t';
        if (const std::size_t at = found(")\t"); at != std::string::npos)
            text[at] = ' ';
        if (const std::size_t at = found("\t("); at != std::string::npos) {
            text[at + 1] = ' ';
            if (const std::size_t slash = text.find('/', at + 1); slash != std::string::npos)
                text[slash] = '\t';
        }
    }
    return text;
}

std::string PartsListFileText(const PartsList& list, bool withPrices, bool spreadSheet) {
    std::string out;
    for (const PartsListRow& row : list.rows)
        out += PartsRowForFile(row.text, withPrices, spreadSheet) + "\n";
    return out;
}

bool SavePartsListFile(const std::filesystem::path& file, const PartsList& list, bool withPrices,
                       bool spreadSheet) {
    // An empty string means success; otherwise it is the reason, shown below the message.
    const std::string error =
        platform::WriteFileAtomic(file, PartsListFileText(list, withPrices, spreadSheet));
    if (error.empty())
        return true;
    platform::ShowMessage(platform::LoadString(IDS_PARTS_LIST_NOT_WRITTEN) + "\n\n" + error, platform::MB_OK);
    return false;
}

int PartsPrintLineCount(int rows, bool withPrices) {
    return std::max(0, rows) + (withPrices ? 3 : 0);
}

int PartsPrintPageCount(int rows, bool withPrices, int linesPerPage) {
    const int lines = PartsPrintLineCount(rows, withPrices);
    if (linesPerPage <= 0)
        return 1;
    // Rounds up: 60 rows with prices make 63 lines, and at 30 lines per page (63 + 29) / 30 gives
    // 3 pages.
    return std::max(1, (lines + linesPerPage - 1) / linesPerPage);
}

float CatenaryWireLength(const CTrackDoc& doc) {
    CTrackAppBase& app = TheTrackApp();
    float sum = 0.0f;
    // Sums the length stored in each placed element, not in its definition; elements whose key has
    // no definition are passed over.
    for (const auto& e : doc.Elements()) {
        const CGleisDef* def = app.FindGleisDef(e->m_nKey);
        if (def != nullptr && def->IsCatenaryWire())
            sum += e->m_fExtraFloat;
    }
    return sum;
}

std::string PlanFormatName(const std::string& versionTag) {
    if (versionTag == "7.1")
        return "8.0";
    if (versionTag == "A.0")
        return "10.0";
    if (versionTag == "B.0")
        return "11.0-13.0";
    if (versionTag == "E.0")
        return "14.0-17.0";
    // Any other tag is returned unchanged.
    return versionTag;
}

PlanCharacteristics DescribePlan(CTrackDoc& doc) {
    PlanCharacteristics c;
    // Millimetres become metres with 4 mm added, so even a plan without track reports 0.004 rather
    // than 0.
    c.trackLength = doc.GetTrackLength(true) / 1000.0 + 0.004;
    c.elementCount = doc.GetElementCount();
    long long area = doc.CalcFootprintArea();
    const long long limit = doc.GetAreaLimit() / 10;
    // An area that reaches the square of the reduced limit is replaced by the rectangle around the
    // plan, and the flag records it. Extents of 2000 by 1000 give 2000000 / 100 = 20000, which the
    // factor below turns into 2.0 square metres. The cast comes before the multiplication so that
    // integer extents are multiplied as long long.
    if (area >= limit * limit) {
        const auto& ext = doc.PlanExtents();
        area = static_cast<long long>(ext[1] - ext[0]) * (ext[3] - ext[2]) / 100;
        c.footprintIsExtent = true;
    }
    c.footprint = static_cast<double>(area) * 0.0001;
    c.catenaryLength = CatenaryWireLength(doc) / 1000.0 + 0.004;
    c.fileFormat = PlanFormatName(doc.m_strVersionTag);
    return c;
}
