#pragma once
// The order of the rows of terminal lists: rows of elements with a text tail come first, ordered
// by it; the rows of one element stay together, ordered by their labels (the number after the
// last space counts as a number when the text before it is the same).

#include <string>

struct TerminalRow {
    const void* element = nullptr; // the element the terminal belongs to
    int elementOrder = 0;          // its place in the plan, to order elements with equal tails
    std::string tail;              // the element's text tail
    std::string label;             // the terminal's label
};

// -1 when a comes first, 1 when b does, 0 for the same place. A strict weak order, so it may sort.
int CompareTerminals(const TerminalRow& a, const TerminalRow& b);
inline bool TerminalBefore(const TerminalRow& a, const TerminalRow& b) {
    return CompareTerminals(a, b) < 0;
}
