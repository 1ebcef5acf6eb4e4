#pragma once
// Which library definitions the symbol bar shows: each definition's type button and category,
// the filters of the settings (selection filter, scale, 3D model, manufacturer) and the search
// text. Plain functions over the library, without a window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CGleisDef;
class CGleisList;

// The eight type buttons, in order.
enum SymbolType : int {
    kTypeStraight = 113,
    kTypeCurve = 114,
    kTypeTurnout = 115,
    kTypeSpecial = 116,
    kTypeAccessory = 117,
    kTypeGeneral = 118,
    kTypeElectrical = 119,
    kTypeOwn = 120,
};
inline constexpr int kFirstSymbolType = kTypeStraight;
inline constexpr int kSymbolTypeCount = 8;

// The one-byte category codes of the electrical categories, in the order of their names.
inline constexpr std::array<int, 24> kElectricalCategoryCodes = {199, 180, 198, 197, 193, 196, 181, 183,
                                                                 189, 195, 194, 192, 191, 188, 187, 186,
                                                                 185, 184, 182, 176, 179, 178, 177, 190};
// The string ids of their names.
inline constexpr std::array<unsigned, 24> kElectricalCategoryNames = {313, 411, 319, 320, 323, 314, 410, 387,
                                                                      318, 321, 322, 324, 325, 328, 330, 346,
                                                                      349, 372, 405, 119, 422, 427, 428, 326};
// A code of the second symbol group that the table does not name is listed under "Common".
inline constexpr int kCommonElectricalCategory = 23;
// The scale bits of each gauge class ("NurGroesse").
inline constexpr std::array<int, 20> kGaugeScaleMask = {1, 16, 8, 1, 4, 1, 4, 1,  4, 1,
                                                        1, 4,  2, 4, 1, 1, 1, 32, 1, 64};

struct SymbolClass {
    int type = kTypeAccessory;
    int category = 0; // types 118 and 119 only
};

// The type and category of a definition; `libraryCategoryCount` is the number of category names
// of the library (the category of the catenary parts listed as general symbols).
SymbolClass ClassifyDefinition(const CGleisDef& def, int libraryCategoryCount);
// Index of the code in kElectricalCategoryCodes; kCommonElectricalCategory for other codes.
int ElectricalCategoryOfCode(int code);

// The hidden articles of the selection filter text (",12,112,").
class SelectionFilterSet {
public:
    explicit SelectionFilterSet(std::string_view filterText);
    bool IsHidden(uint16_t key) const;
    bool IsHidden(std::string_view article) const { return m_hidden.count(std::string(article)) != 0; }

private:
    std::unordered_set<std::string> m_hidden;
};

// What the list is built for.
struct SymbolListRequest {
    int currentType = kTypeStraight;
    int generalCategory = 0;    // "ShowRubrik"
    int electricalCategory = 0; // "ShowElektrik"
    std::string search;         // cp1252, as typed
    std::string selectionFilter = ",";
    bool only3D = false;    // "Nur3D"
    bool onlyScale = false; // "NurGroesse"
    int manufacturer = 0;   // "NurHersteller": 0 all, else the maker code + 1
    bool wholeList = false; // "Gesamtliste"
    int gaugeClass = 0;
    const CGleisDef* remembered = nullptr; // the remembered selection of the current type
};

struct SymbolListResult {
    std::vector<uint16_t> shown; // library indices, in library order
    int libraryCount = 0;        // index of the first key 999 (the library's size without one)
    // Per general category (sized from the library, plus the extra last one): whether one of
    // its definitions passed the filters.
    std::vector<char> categoryUsed;
    int selection = -1;    // shown index of the remembered definition
    int scrollTarget = -1; // with the whole list: the first definition of the current type
};

// Builds the shown list and sets each definition's shown flag (m_bShown) when it passes the
// filters.
SymbolListResult BuildSymbolList(const CGleisList& list, const SymbolListRequest& request);

// Whether a definition matches an upper-cased cp1252 search text.
bool MatchesSearch(const CGleisDef& def, std::string_view upperSearch);
