#pragma once
// What the document's cable commands need: the terminals cables run between, and the keys of
// cables and of the junctions where one cable branches off another.

#include "track/document/cable_route.h"
#include "track/document/terminal_ref.h"
#include "track/document/verbind_pos.h"
#include "track/library/reserved_keys.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGleis;
class CTrackDoc;

// A cable is an own-description element anchored at both ends; the anchors' terminal numbers
// are its first and second heights.
inline constexpr std::uint16_t kCableKey = kOwnDescriptionKey;
// The junction a branched cable starts from; cables meet at its terminal 2.
inline constexpr std::uint16_t kCableJunctionKey = 12832;
inline constexpr int kCableJunctionTerminal = 2;
// A click this close to a cable's path hits the cable.
inline constexpr float kCableHitDistance = 10.0f;

// A cable that joins two terminals: an element with its own description anchored at both ends.
// Only such a one carries a circuit or names a partner terminal.
bool IsLaidCable(const CGleis& element);

// One terminal the insert cable dialog offers: the label of its element, the title of the
// element's definition and the terminal's name.
struct CableTargetRow {
    TerminalRef terminal;
    std::string label;
    std::string title;
    std::string name;
};

// The insert cable dialog's values: the terminal the cable starts at and the rows it may run to
// (the dialog filters them); on OK the row chosen (-1 none) and the option of drawing device
// and connection ids instead of the route.
struct InsertCableValues {
    TerminalRef from;
    std::string fromName;
    std::vector<CableTargetRow> rows;
    int chosen = -1;
    bool useId = false;
};

// The terminal list of a plan, as the cable commands read it.
class CableTerminalSource {
public:
    virtual ~CableTerminalSource() = default;
    // Brings the list in line with the plan as it is now.
    virtual void Rebuild(CTrackDoc& doc) = 0;
    // The first terminal of the element with that number; nullopt when there is none.
    virtual std::optional<CableRouteEnd> Find(const CGleis* element, int number) const = 0;
    // The terminal a click at (x, y) picks (the nearest within reach), nullopt when none.
    virtual std::optional<TerminalRef> Nearest(const CTrackDoc& doc, float x, float y) const = 0;
    // The name of that terminal (empty when none).
    virtual std::string Name(const TerminalRef& terminal) const = 0;
    // The terminals a cable from `from` may run to, in the order the dialog lists them.
    virtual std::vector<CableTargetRow> TargetsFrom(const CTrackDoc& doc, const TerminalRef& from) const = 0;
};

class PropertySheetRunner;
// Insert/Connection at (x, y): the properties sheet's connection and appearance pages, starting
// from the connection chosen last; on OK the connection point is placed, turned to the chosen
// direction, and made current, one step "Insert connection" (connection_symbol.cpp). nullptr
// on Cancel, and with message 33 when no own number is free.
CGleis* AddConnectionSymbol(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner);

// The terminals of the document's circuit model (cable_terminals.cpp).
std::shared_ptr<CableTerminalSource> MakeCircuitCableTerminals(CTrackDoc& doc);
