/*
 * Translates rail numbers at the ends of a piece while a circuit is walked from piece to piece.
 * These are plain lookups that keep no state. SpreadThroughElement applies the two rules in
 * mirrored order: on entering, it maps the article with mode 1 and then swaps rails 0 and 1 if the
 * answer is 0; on leaving, it swaps if the answer is 1 and then maps with mode 0. Ends count from
 * 1 in RouteKeepsRails but from 0 in the article table.
 */
#include "track/document/circuit_rails.h"

#include "track/document/gleis.h"
#include "track/library/geometry.h"

#include <cmath>

namespace {

constexpr int kAny = -2;

struct RailRow {
    std::uint16_t article;
    int end, rail;
    int mode[4];
};

// Article 5183 at end 1 shows how the rows work together: rail 1 entering (mode 1) lands on slot
// 2, and slot 2 leaving (mode 0) goes out on rail 0. Rail 2 entering there gives -1, so it is
// stopped.
constexpr RailRow kRailRows[] = {
    {5183, 1, 2, {0, -1, -1, -1}},   {5193, 1, 2, {0, -1, -1, -1}},    {5181, 1, 2, {0, -1, -1, -1}},
    {5181, 2, 2, {-1, -1, -1, -1}},  {5191, 1, 2, {0, -1, -1, -1}},    {5183, 1, 0, {-1, 0, 2, 2}},
    {5193, 1, 0, {-1, 0, 2, 2}},     {5181, 1, 0, {-1, 0, 2, 2}},      {5191, 1, 0, {-1, 0, 2, 2}},
    {5183, 1, 1, {1, 2, 1, 0}},      {5193, 1, 1, {1, 2, 1, 0}},       {5181, 1, 1, {1, 2, 1, 0}},
    {5191, 1, 1, {1, 2, 1, 0}},      {5195, 2, 2, {-1, -1, -1, -1}},   {5197, 2, 2, {-1, -1, -1, -1}},
    {5184, 1, 2, {1, -1, -1, -1}},   {5194, 1, 2, {1, -1, -1, -1}},    {5182, 1, 2, {1, -1, -1, -1}},
    {5182, 2, 2, {-1, -1, -1, -1}},  {5192, 1, 2, {1, -1, -1, -1}},    {5184, 1, 1, {-1, 1, 2, 2}},
    {5194, 1, 1, {-1, 1, 2, 2}},     {5182, 1, 1, {-1, 1, 2, 2}},      {5192, 1, 1, {-1, 1, 2, 2}},
    {5184, 1, 0, {0, 2, 0, 1}},      {5194, 1, 0, {0, 2, 0, 1}},       {5182, 1, 0, {0, 2, 0, 1}},
    {5192, 1, 0, {0, 2, 0, 1}},      {5196, 2, 2, {-1, -1, -1, -1}},   {5198, 2, 2, {-1, -1, -1, -1}},
    {5185, kAny, 2, {-1, -1, 2, 2}}, {5186, kAny, 2, {-1, -1, 2, 2}},  {5187, kAny, 2, {-1, -1, 2, 2}},
    {5188, kAny, 2, {-1, -1, 2, 2}}, {33187, kAny, 2, {-1, -1, 2, 2}}, {33188, kAny, 2, {-1, -1, 2, 2}},
    {33383, 2, 2, {0, -1, -1, -1}},  {33383, 1, 2, {-1, -1, -1, -1}},  {33383, 2, 0, {-1, 0, 2, 2}},
    {33383, 2, 1, {1, 2, 1, 0}},     {33385, 2, 2, {0, -1, -1, -1}},   {33385, 2, 0, {-1, 0, 2, 2}},
    {33385, 2, 1, {1, 2, 1, 0}},     {33384, 2, 2, {1, -1, -1, -1}},   {33384, 1, 2, {-1, -1, -1, -1}},
    {33384, 2, 1, {-1, 1, 2, 2}},    {33384, 2, 0, {0, 2, 0, 1}},      {33386, 2, 2, {1, -1, -1, -1}},
    {33386, 2, 1, {-1, 1, 2, 2}},    {33386, 2, 0, {0, 2, 0, 1}},
};
static_assert(std::size(kRailRows) == 50);

} // namespace

int RouteKeepsRails(const CGleis& element, int endCount, const CVerbindPos& end) {
    const int v = element.m_nVariant;
    const int k = end.m_nEnd;
    if (endCount == 2)
        return ((k != 2 && v == 0) || (k == 2 && v != 0)) ? 1 : 0;
    if (element.m_nKey == 17766)
        return (((v == 0 || v == 3) && (k == 1 || k == 3)) || ((v == 1 || v == 2) && (k == 2 || k == 4))) ? 1
                                                                                                          : 0;
    if (element.m_nKey == 17656)
        return (((v == 0 || v == 3) && (k == 1 || k == 4)) ||
                ((v == 1 || v == 2 || v == 4 || v == 5) && (k == 2 || k == 3 || k == 5 || k == 6)))
                   ? 1
                   : 0;
    // The added 0.05235987 is 3 degrees and shifts the right-angle border: an end 88 degrees off
    // counts as 91 and gives 1.
    return std::fabs(NormWinkel(element.m_angle - end.m_angle + 0.05235987f)) >= 1.5707963f ? 1 : 0;
}

int GetArticleRailMapping(std::uint16_t article, int end, int rail, int mode) {
    if (mode < 0 || mode > 3)
        return rail;
    if ((article >= 5180 && article <= 5199) || (article >= 33187 && article <= 33386)) {
        for (const RailRow& row : kRailRows)
            if (row.article == article && (row.end == kAny || row.end == end) && row.rail == rail)
                return row.mode[mode];
    }
    // No row matched. For mode 3 the running rails trade places, 0 with 1; otherwise the rail
    // keeps its number.
    if (mode == 3 && rail == 0)
        return 1;
    if (mode == 3 && rail == 1)
        return 0;
    return rail;
}

bool IsCircuitLinkArticle(const CGleis& element) {
    return element.m_nKey == 24088 || element.m_nKey == 24089;
}
