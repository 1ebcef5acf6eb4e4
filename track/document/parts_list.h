#pragma once
// The parts list of a plan: what the plan needs from the track library, one row per library
// definition (used ones, ones with stock, or all), then summary rows for flex track, cables and
// rail isolations; the money totals over it, the two file forms of it and the page count of its
// printout. Rows are cp1252 texts of six tab-separated columns: quantity, article number,
// "(stock/difference)", title, unit price, row total. Plain C++: stock and money formatting come
// from the caller, so that the list can be built without the application's stock file or locale.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CGleisDef;
class CGleisList;
class CTrackDoc;

// What the list shows. Kept by the application between openings of the list until the program ends.
struct PartsListOptions {
    int mode = 0; // 0 used items, 1 also items with remaining stock, 2 all items, 3 order list
    bool flexSeparate = false;
    bool visibleLayersOnly = false;
    bool highlightedOnly = false;
    bool withPrices = true;
    int category = 0; // index into PartsListCategoryNames()
    std::string filter;
};

// The nine categories of the drop-down, in its order.
const std::vector<std::string>& PartsListCategoryNames();
// The captions of the four modes, in value order.
const std::vector<std::string>& PartsListModeNames();

struct PartsListServices {
    // Pieces in stock and unit price of an article (0 and 0 when the stock file does not list it).
    std::function<int(uint16_t key, float* price)> stock;
    // A money value as the user reads it; the value is first rounded to `decimals` places.
    std::function<std::string(double value, int decimals)> money;
};
// Money without a currency: "%.2f" of the value rounded to its decimals (tests, benchmarks).
std::string PlainMoney(double value, int decimals);

struct PartsListRow {
    std::string text;
    bool red = false;         // a shortage or a flex row, drawn in red
    CGleisDef* def = nullptr; // the definition the row stands for; none for summary rows
};

struct FlexTotal {
    std::string name; // the article name of the flex track
    float length = 0; // mm
};

struct PartsList {
    std::vector<PartsListRow> rows; // rows with a definition come before all summary rows
    std::vector<FlexTotal> flex;    // totals by flex name, in the order the names were met
    float flexPieceLength = 1000;   // mm of one flex track piece
};

// Counts the plan and builds the list over the application's library. Every definition visited
// gets its usage, stock count, unit price and shortfall set.
PartsList BuildPartsList(CTrackDoc& doc, const PartsListOptions& options, const PartsListServices& services);
// The row of one definition for the mode (also stores its stock and price in it).
std::string FormatPartsRow(CGleisDef& def, int mode, const PartsListServices& services);
// Pieces of flex track needed for a total length: int(total / piece + 0.99).
int FlexPieceCount(float totalLength, float pieceLength);

struct PartsListTotals {
    double total = 0;
    double required = 0;
    double inventory = 0;
};
// The money sums of the list as last built: price of what is used, what must still be bought
// (flex counted in whole pieces), and the value of the whole stock.
PartsListTotals PartsListSums(const PartsList& list);

// A row as it goes to the file: without prices cut before its fourth tab; in spread-sheet form
// the quantity loses its "x" and stock and difference become two columns.
std::string PartsRowForFile(const std::string& row, bool withPrices, bool spreadSheet);
// The whole file: every row in list order, each ended by "\n".
std::string PartsListFileText(const PartsList& list, bool withPrices, bool spreadSheet);
// Writes the file atomically; on failure shows message 40 with the reason, keeps the old file and
// returns false.
bool SavePartsListFile(const std::filesystem::path& file, const PartsList& list, bool withPrices,
                       bool spreadSheet);

// Lines of a printout: the rows and, with prices, an empty line and the two total lines.
int PartsPrintLineCount(int rows, bool withPrices);
// Pages of a printout: every line on a page, at least one page.
int PartsPrintPageCount(int rows, bool withPrices, int linesPerPage);

// What the Info page tells about the plan.
struct PlanCharacteristics {
    double trackLength = 0; // m, all pieces
    int elementCount = 0;
    double footprint = 0;           // square metres
    bool footprintIsExtent = false; // the enclosing rectangle stands in for an open framework
    double catenaryLength = 0;      // m
    std::string fileFormat;         // the plan's version as a program version
};
PlanCharacteristics DescribePlan(CTrackDoc& doc);
// Total length of the catenary wires of the plan in mm.
float CatenaryWireLength(const CTrackDoc& doc);
// The plan's version tag as the program version that wrote it ("7.1" -> "8.0", ...).
std::string PlanFormatName(const std::string& versionTag);
