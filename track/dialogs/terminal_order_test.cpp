#include "track/dialogs/terminal_order.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

TEST(TerminalOrder, IsAStrictWeakOrderThatKeepsElementsTogether) {
    const int e[3] = {0, 1, 2};
    std::vector<TerminalRow> rows = {
        {&e[0], 0, "W1", "Out 10"}, {&e[0], 0, "W1", "Out 9"}, {&e[0], 0, "W1", "Out 9"},
        {&e[0], 0, "W1", "A"},      {&e[1], 1, "W1", "Out 1"}, {&e[2], 2, "", "Z"},
        {&e[2], 2, "", "B 2"},      {&e[1], 1, "W1", "Out x"}, {&e[0], 0, "W1", "Out"},
        {&e[1], 1, "A7", "In 2"},
    };
    // Irreflexive, asymmetric and transitive over every triple, with equal rows equivalent.
    for (const auto& a : rows) {
        EXPECT_FALSE(TerminalBefore(a, a));
        for (const auto& b : rows) {
            EXPECT_FALSE(TerminalBefore(a, b) && TerminalBefore(b, a));
            EXPECT_EQ(CompareTerminals(a, b), -CompareTerminals(b, a));
            for (const auto& c : rows) {
                if (TerminalBefore(a, b) && TerminalBefore(b, c)) {
                    EXPECT_TRUE(TerminalBefore(a, c)) << a.label << " " << b.label << " " << c.label;
                }
            }
        }
    }
    std::mt19937 random(7);
    std::shuffle(rows.begin(), rows.end(), random);
    std::sort(rows.begin(), rows.end(), TerminalBefore);
    std::vector<std::string> order;
    for (const auto& r : rows)
        order.push_back(r.tail + "/" + r.label);
    EXPECT_EQ(order, (std::vector<std::string>{"A7/In 2", "W1/A", "W1/Out", "W1/Out 9", "W1/Out 9",
                                               "W1/Out 10", "W1/Out 1", "W1/Out x", "/B 2", "/Z"}));
}

} // namespace
