/*
 * Answers questions about article numbers from fixed tables and renumbers the articles of old
 * plans. The lookups by key scan lists of single numbers and ranges, while the renumbering depends
 * on the plan's system code. MigrateArticleKey applies the rules, and SystemCodeRenumbersArticles
 * tells a caller beforehand whether a code has any. The functions keep no state, so a result
 * depends on the arguments alone.
 */
#include "track/document/plan_articles.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Both ends belong to the range.
struct Range {
    uint16_t first;
    uint16_t last;
};

// Scans the whole table in order and stops at the first hit. The entries therefore need no
// sorting, and a number listed twice does no harm.
template <size_t N> bool InRanges(const std::array<Range, N>& table, uint16_t key) {
    return std::any_of(table.begin(), table.end(),
                       [key](const Range& r) { return key >= r.first && key <= r.last; });
}

// Lets a single number stand in the same table as the ranges.
constexpr Range One(uint16_t k) {
    return {k, k};
}

// 24xxx and 5xxx pieces shared by the two-rail and middle-rail tables.
constexpr auto kBothRails = std::to_array<Range>({
    One(24188), One(24172), One(24094), One(24077), One(24236), One(24229), One(24064),   One(24977),
    One(24978), One(24001), One(24530), One(24430), One(24330), One(24230), One(24215),   One(24207),
    One(24224), One(24206), One(24130), One(24115), One(24107), One(24912), One(24611),   One(24612),
    One(24711), One(24712), One(24071), One(24671), One(24672), One(24620), One(24624),   One(24630),
    One(24640), One(24740), One(24720), One(24649), One(24951), One(24922), One(24088),   One(24997),
    One(24994), One(24294), One(24194), One(24360), One(24089), One(24315), One(24771),   One(24772),
    One(14871), One(5106),  One(5107),  One(5129),  One(5108),  One(5109),  One(5110),    One(5210),
    One(5208),  One(7190),  One(7191),  One(5200),  One(5201),  One(5206),  One(5205),    One(5100),
    One(5101),  One(5102),  One(5120),  One(5138),  One(5139),  One(5203),  One(5204),    One(5222),
    One(5223),  One(5141),  One(5142),  One(5214),  One(5128),  One(5114),  One(5207),    One(5215),
    One(5211),  One(5122),  One(5123),  One(5118),  One(5119),  One(7287),  One(5111),    One(5131),
    One(5103),  One(5112),  One(5146),  One(5213),  One(5147),  One(7390),  {3830, 3840}, {3846, 3851},
    One(3842),  One(3843),
});

// Overlaps with the table above on purpose of lookup: each table is searched alone, so an article
// that belongs to both has to be entered in both.
constexpr auto kMiddleRail = std::to_array<Range>({
    One(24188),     One(24172),     One(24094),     One(24077), One(24236), One(24229), One(24064),
    One(24977),     One(24978),     One(24001),     One(24530), One(24430), One(24330), One(24230),
    One(24215),     One(24207),     One(24224),     One(24206), One(24130), One(24115), One(24107),
    One(24912),     One(24611),     One(24612),     One(24711), One(24712), One(24071), One(24671),
    One(24672),     One(24620),     One(24624),     One(24630), One(24640), One(24740), One(24720),
    One(24649),     One(24951),     One(24922),     One(24088), One(24997), One(24994), One(24294),
    One(24194),     One(24360),     One(24089),     One(24315), One(24771), One(24772), One(14871),
    One(24995),     One(4924),      One(4925),      One(7492),  One(7493),  One(14922), One(5106),
    One(5107),      One(5129),      One(5108),      One(5109),  One(5110),  One(5210),  One(5208),
    One(5200),      One(5201),      One(5206),      One(5205),  One(5100),  One(5101),  One(5102),
    One(5120),      One(5138),      One(5139),      One(5203),  One(5204),  One(5222),  One(5223),
    One(5141),      One(5142),      One(5214),      One(5128),  One(5114),  One(5207),  One(5215),
    One(5211),      One(5122),      One(5123),      One(5118),  One(5119),  One(7287),  One(5111),
    One(5131),      One(5103),      One(5112),      One(5146),  One(5213),  One(5147),  One(7390),
    One(7190),      One(7191),      One(7192),      One(7193),  One(7292),  One(7293),  {3830, 3840},
    {3846, 3851},   One(3842),      One(3843),      One(6552),  One(6553),  One(2200),  One(2205),
    One(2209),      One(2206),      One(2207),      One(2201),  One(2202),  One(2293),  One(2208),
    One(2203),      One(2204),      One(2251),      One(2241),  One(2231),  One(2232),  One(2233),
    One(2234),      One(2235),      One(2221),      One(2223),  One(2224),  One(2274),  One(2210),
    One(2262),      One(2263),      One(2265),      One(2266),  One(2272),  One(2273),  One(22715),
    One(22716),     One(2268),      One(2269),      One(2270),  One(2260),  One(2259),  One(2275),
    One(2257),      One(2258),      One(7294),      One(1180),  One(7186),  One(17286), One(7287),
    One(2290),      One(2292),      One(2291),      One(2295),  One(2297),  One(2299),  One(2239),
    One(2229),      One(7592),      One(7593),      One(5127),  One(5187),  One(5188),  One(5183),
    One(5184),      One(5193),      One(5194),      One(5197),  One(5198),  One(5126),  One(5185),
    One(5186),      One(5181),      One(5182),      One(5191),  One(5192),  One(5195),  One(5196),
    {33190, 33197}, {33240, 33250}, {33383, 33386}, One(33187), One(33188),
});

// Plain numbers compared for equality; a range cannot be entered here.
constexpr auto kTerminal = std::to_array<uint16_t>({
    2290,  2292,  5111,  5131, 5103,  8590,  6008,  4372,  2521,  2520,  2517,  9108,
    22238, 22220, 27151, 8140, 21041, 21002, 21043, 14972, 12306, 17796, 17797, 17785,
});

// Articles of system code 3 that moved up by 10000.
constexpr auto kPlus10000 = std::to_array<Range>({
    {2201, 2210},
    One(2221),
    One(2223),
    One(2224),
    {2232, 2235},
    One(2265),
    One(2270),
    One(5118),
    One(5128),
    One(5129),
    One(5131),
    One(5141),
    One(5142),
    One(5145),
    One(5146),
    One(6002),
});

// The gaps count: 5314 lies between two entries and gets no new number.
constexpr auto kOldSymbolsPlus100 = std::to_array<Range>({
    {4010, 4018},
    One(4030),
    {5307, 5313},
    One(5315),
    One(5317),
    {5320, 5324},
    One(5328),
    One(5329),
    One(5332),
    One(5333),
    {5342, 5344},
});

struct Move {
    uint16_t from;
    uint16_t to;
};

// Runs through the moves once, in order, and goes on with the changed key, so a later move can
// pick up the result of an earlier one. The order of the list is therefore part of the rule.
uint16_t ApplyMoves(uint16_t key, std::initializer_list<Move> moves) {
    for (const Move& m : moves) {
        if (key == m.from)
            key = m.to;
    }
    return key;
}

} // namespace

bool IsBothRailsArticle(uint16_t key) {
    return InRanges(kBothRails, key);
}

bool IsMiddleRailArticle(uint16_t key) {
    return InRanges(kMiddleRail, key);
}

bool IsTerminalArticle(uint16_t key) {
    return std::find(kTerminal.begin(), kTerminal.end(), key) != kTerminal.end();
}

// Other codes pass through unchanged, 12 for example.
int NormalizePlanSystemCode(int rawCode) {
    return (rawCode == 13 || rawCode == 6 || rawCode == 8) ? 4 : rawCode;
}

int GaugeClassOfSystemCode(int systemCode) {
    switch (systemCode) {
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
    case 14:
    case 16:
        return 0;
    case 11:
        return 4;
    // Codes without a case of their own serve as their own gauge class, so 2 gives 2.
    default:
        return systemCode;
    }
}

// Meant to run once per key: with system code 10, 11809 becomes 1180, and a second run would turn
// that into 1181.
uint16_t MigrateArticleKey(uint16_t key, int systemCode) {
    // Applies to every system code, and the rules below then see 7286.
    if (key == 7686)
        key = 7286;
    switch (systemCode) {
    case 14:
        return ApplyMoves(key, {{951, 1951}, {952, 1952}, {953, 1953}});
    case 5:
        return ApplyMoves(key, {{6131, 6132}});
    case 16:
        return ApplyMoves(key, {{2440, 2442}, {9998, 9997}});
    case 7:
        return ApplyMoves(key, {{9998, 9997}, {9999, 9996}});
    case 11:
        return ApplyMoves(key, {{9998, 9996}, {1001, 1702}, {1002, 1704}});
    case 10:
        // The move from 11809 to 1180 has to stay behind the one from 1180 to 1181. Placed before
        // it, 11809 would end as 1181 and fall together with the old 1180.
        return ApplyMoves(key, {{9998, 9995}, {1180, 1181}, {1080, 1181}, {11809, 1180}});
    case 3:
        // Adds the offset once for a key in the table: 2205 becomes 12205, while 2211 lies just
        // outside the first range and stays. The highest result, 16002, fits into 16 bits.
        return InRanges(kPlus10000, key) ? static_cast<uint16_t>(key + 10000) : key;
    default:
        return key;
    }
}

// Has to name the same codes as the switch in MigrateArticleKey. A code with rules that is missing
// here would be reported as having none.
bool SystemCodeRenumbersArticles(int systemCode) {
    switch (systemCode) {
    case 3:
    case 5:
    case 7:
    case 10:
    case 11:
    case 14:
    case 16:
        return true;
    default:
        return false;
    }
}

// Three rules for separate numbers: 4010 becomes 4110, 5345 becomes 5545 and 6000 becomes 6022.
// None of the new numbers is itself an old one, so asking again with a result gives 0.
uint16_t OldSymbolReplacement(uint16_t key) {
    if (InRanges(kOldSymbolsPlus100, key))
        return static_cast<uint16_t>(key + 100);
    if (key >= 5345 && key <= 5352)
        return static_cast<uint16_t>(key + 200);
    if (key == 6000)
        return 6022;
    return 0;
}

// Compares the whole text, byte by byte and with case, so the designation has to be a terminated
// string in cp1252; UTF-8 text would not match the first name. The literal is split after E4
// because a hex escape would otherwise take in the digits that follow.
bool IsMiddleRailDesignation(const char* designation) {
    // "Mä2205" with the cp1252 byte 0xE4.
    return std::strcmp(designation, "M\xE4"
                                    "2205") == 0 ||
           std::strcmp(designation, "Ti85126") == 0 || std::strcmp(designation, "Ti85127") == 0;
}
