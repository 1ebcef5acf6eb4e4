#pragma once
// A terminal named by its element and its number. Nothing keeps pointers into the electrical
// model's terminal list, which every rebuild replaces; the element itself stays valid while it is
// in the plan, and no edit can take it away while a dialog showing it is open.

#include "track/document/verbind_pos.h"

struct TerminalRef {
    POSITION element = nullptr;
    int number = -1;
    bool IsSet() const { return element != nullptr; }
    bool operator==(const TerminalRef&) const = default;
};
