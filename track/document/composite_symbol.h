#pragma once
// Composite symbols: one own symbol that draws several legends, freehand lines, structures and
// terminals, each part under a header "C" turn "," distance "," turn "," 'P' that carries it from
// the symbol's origin to its place; a closing header ending in 'A' puts the reference point.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTrackDoc;

// What the marked elements of a plan make.
struct CompositeBuild {
    std::string description;     // the headers and parts, closing header included, without the '#'
    bool foreignElement = false; // a marked element that cannot be part of a symbol
    int parts = 0;               // elements taken
    // The groups of terminals that must be joined inside the symbol: "(" names ")\r" each.
    std::string internalConnections;
};
CompositeBuild BuildCompositeDescription(const CTrackDoc& doc);

// One part of a composite description: the header's first turn and distance and second turn
// (degrees, plan units) and the part's description ending in '#'.
struct CompositePart {
    float turn1 = 0.0f;
    float distance = 0.0f;
    float turn2 = 0.0f;
    std::string description;
};
// The parts in order. Headers count only where a part may begin: at the start of the text and
// after a part's text, and only when their letter ('P', or 'A' for the closing one) follows the
// three numbers directly, so shape commands inside a part never split it. Text after the last
// part header belongs to the last part up to a closing header or the end.
std::vector<CompositePart> SplitCompositeDescription(std::string_view description);
// The description starts with a first part's header "C0,0,<angle>,P".
bool IsCompositeDescription(std::string_view description);
