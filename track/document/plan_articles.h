#pragma once
// Article-number tables of the plan reader: which pieces carry two joined
// running rails, a middle rail or electrical terminals, and how old plans'
// article numbers are moved to the numbers of the current libraries.

#include <cstdint>

// Pieces whose two running rails are one conductor (three-rail track).
bool IsBothRailsArticle(uint16_t key);
// Pieces with a middle rail that carries circuits (own symbols are decided by
// CGleisDef::IsUnsizedUserSymbol and their designation elsewhere).
bool IsMiddleRailArticle(uint16_t key);
// Pieces that carry electrical terminals.
bool IsTerminalArticle(uint16_t key);

// The plan's raw system code as the element reader uses it: 13, 6 and 8 read
// as 4.
int NormalizePlanSystemCode(int rawCode);
// The gauge class of a plan's system code: 3, 5, 7, 9, 10, 14 and 16 give 0,
// 11 gives 4, all others stay.
int GaugeClassOfSystemCode(int systemCode);

// Renumbers an article of an old plan: 7686 -> 7286 first, then the rules
// of the plan's system code in their order.
uint16_t MigrateArticleKey(uint16_t key, int systemCode);
// Whether the system code has rules of its own: without, only 7686 changes.
bool SystemCodeRenumbersArticles(int systemCode);

// New number of an old symbol number (0 when the key is not one), applied
// only to records without end links.
uint16_t OldSymbolReplacement(uint16_t key);

// Designations of unsized own two-end symbols that count as middle-rail
// articles.
bool IsMiddleRailDesignation(const char* designation);
