#include "track/library/symbol_list.h"

#include "platform/base/cp1252.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"

#include <algorithm>
#include <string>

namespace {

bool IsGeneralSymbolKey(uint16_t key) {
    return key < 1000 || (key >= 40000 && key <= 45999);
}

} // namespace

int ElectricalCategoryOfCode(int code) {
    const auto at = std::find(kElectricalCategoryCodes.begin(), kElectricalCategoryCodes.end(), code);
    return at == kElectricalCategoryCodes.end() ? kCommonElectricalCategory
                                                : static_cast<int>(at - kElectricalCategoryCodes.begin());
}

SymbolClass ClassifyDefinition(const CGleisDef& def, int libraryCategoryCount) {
    const char letter = def.m_strKind.empty() ? '\0' : def.m_strKind.front();
    switch (letter) {
    case 'G':
        return {kTypeStraight, 0};
    case 'B':
        return {kTypeCurve, 0};
    case 'W':
        return {kTypeTurnout, 0};
    case 'S':
        return {kTypeSpecial, 0};
    default:
        break;
    }
    if (IsGeneralSymbolKey(def.m_nKey)) {
        // A definition without a category (or with one the library does not name) goes to the
        // first category rather than outside the list.
        int category = def.m_nCategoryIndex;
        if (category < 0 || category > libraryCategoryCount)
            category = 0;
        return {kTypeGeneral, category};
    }
    if (def.m_nKey / 1000 == 30)
        return {kTypeGeneral, libraryCategoryCount};
    if (def.IsSymbolGroup2())
        return {kTypeElectrical, ElectricalCategoryOfCode(def.GetCategoryCode())};
    if (CGleisDef::IsOwnNumber(def.m_nKey))
        return {kTypeOwn, 0};
    return {kTypeAccessory, 0};
}

SelectionFilterSet::SelectionFilterSet(std::string_view text) {
    // Every hidden article stands between two commas; what precedes the first comma is none.
    std::size_t start = text.find(',');
    while (start != std::string_view::npos) {
        const std::size_t comma = text.find(',', start + 1);
        if (comma == std::string_view::npos)
            break;
        if (comma > start + 1)
            m_hidden.insert(std::string(text.substr(start + 1, comma - start - 1)));
        start = comma;
    }
}

bool SelectionFilterSet::IsHidden(uint16_t key) const {
    return m_hidden.count(std::to_string(key)) != 0;
}

bool MatchesSearch(const CGleisDef& def, std::string_view upperSearch) {
    if (upperSearch.empty())
        return true;
    const std::string number = std::to_string(def.m_nKey);
    if (upperSearch.size() <= 3 && upperSearch.front() >= '0' && upperSearch.front() <= '9') {
        const char letter = def.m_strKind.empty() ? '\0' : def.m_strKind.front();
        return letter != '\0' && std::string_view("GBWS").find(letter) != std::string_view::npos &&
               number.compare(0, upperSearch.size(), upperSearch) == 0;
    }
    std::string text = number;
    text += platform::kDegreeSign;
    text += def.GetTitle();
    return platform::MakeUpper(text).find(upperSearch) != std::string::npos;
}

SymbolListResult BuildSymbolList(const CGleisList& list, const SymbolListRequest& request) {
    SymbolListResult result;
    const int categoryCount = static_cast<int>(list.m_arrGtLines.size());
    result.categoryUsed.assign(static_cast<std::size_t>(categoryCount) + 1, 0);
    const std::string search = platform::MakeUpper(request.search);
    const SelectionFilterSet hidden(request.selectionFilter);
    const int scaleMask = kGaugeScaleMask[static_cast<std::size_t>(
        std::clamp(request.gaugeClass, 0, int(kGaugeScaleMask.size()) - 1))];

    const int size = list.GetSize();
    result.libraryCount = size;
    for (int i = 0; i < size; ++i) {
        CGleisDef& def = *list.GetAt(i);
        def.m_bShown = 0;
        if (def.m_nKey == kOwnDescriptionKey) {
            result.libraryCount = i;
            for (int j = i + 1; j < size; ++j)
                list.GetAt(j)->m_bShown = 0;
            break;
        }
        if (def.IsStreetKind() || def.m_nSystemCode == 999 || hidden.IsHidden(def.m_nKey))
            continue;
        if (request.onlyScale && def.m_nSystemCode % 1000 != 0 && (def.m_nSystemCode % 1000 & scaleMask) == 0)
            continue;
        if (request.only3D && !def.m_bHas3D)
            continue;
        if (IsGeneralSymbolKey(def.m_nKey) && request.manufacturer > 0 &&
            request.manufacturer != def.m_nSystemCode / 1000 + 1)
            continue;

        def.m_bShown = 1;
        const SymbolClass cls = ClassifyDefinition(def, categoryCount);
        if (cls.type == kTypeGeneral)
            result.categoryUsed[static_cast<std::size_t>(cls.category)] = 1;

        if (!search.empty()) {
            if (MatchesSearch(def, search))
                result.shown.push_back(static_cast<uint16_t>(i));
            continue;
        }
        bool matches = cls.type == request.currentType;
        if (matches && cls.type == kTypeGeneral)
            matches = cls.category == request.generalCategory;
        else if (matches && cls.type == kTypeElectrical)
            matches = cls.category == request.electricalCategory;
        if (!matches && !request.wholeList)
            continue;
        if (matches && request.wholeList && result.scrollTarget < 0)
            result.scrollTarget = static_cast<int>(result.shown.size());
        if (&def == request.remembered)
            result.selection = static_cast<int>(result.shown.size());
        result.shown.push_back(static_cast<uint16_t>(i));
    }
    return result;
}
