#pragma once
// The rows of the connections page of the properties sheet: the terminals of one element and
// the terminal each is wired to. Terminals are named by element and terminal number, never by
// pointers into the electrical model, which a rebuild replaces.

#include "track/document/terminal_ref.h"

#include <string>
#include <vector>

// One row: the element's terminal and, when a cable joins it, the terminal at the other end.
struct ConnectionRow {
    TerminalRef terminal;
    int elementOrder = 0; // the element's place in the plan
    std::string tail;     // the element's text tail
    std::string label;    // the terminal's label
    // The partner element's text tail (its definition's name when that is empty) and the partner
    // terminal's label; both empty when nothing is wired to the terminal.
    std::string partnerTail;
    std::string partnerLabel;
};

// What the page shows: the element's text tail (or its definition's name) and its rows.
struct ConnectionsPageValues {
    std::string title;
    std::vector<ConnectionRow> rows;
};
