#pragma once
// The electrical model of a plan: the terminals that the elements' descriptions declare ('X'),
// the circuits that flow from source terminals along cables and rails, their colours and the
// marks of cables that join two circuits. It is derived from the plan and never stored: the
// document builds it again after each change (CTrackDoc::RefreshCircuits).

#include "platform/gdi/gdi_types.h"
#include "track/document/terminal_ref.h"
#include "track/document/verbind_pos.h"
#include "track/library/end_sink.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CGleis;
class CTrackDoc;

// One terminal met while an element's description was run. Valid until the next terminal list;
// whoever keeps a terminal longer keeps its TerminalRef.
struct CircuitTerminal {
    float x = 0.0f, y = 0.0f;
    float angle = 0.0f;       // outward direction, radians in (-pi, pi]
    float labelOffset = 0.0f; // stagger of the label
    POSITION element = nullptr;
    bool source = false;   // feeds its circuit
    bool separate = false; // the command's type was negative
    bool wired = false;    // a cable reaches it (set by Rebuild)
    std::uint8_t number = 0;
    // Below 99 a simple terminal, 99 one that can be left on both sides, 100 + slot a rail terminal.
    std::uint8_t type = 0;
    int circuit = 0;         // 0 = none
    int declaredCircuit = 0; // the circuit its command names, where every rebuild starts
    std::uint16_t acceptedKind = 0;
    std::uint8_t colourLetter = 0; // 0..25 for a..z
    std::string name;
};

struct CircuitRecord {
    std::uint8_t kind = 0;
    std::uint8_t colourIndex = 0;
    std::uint16_t nameId = 0;
    // 0 one circuit per source, two joined are a short circuit; 1 the same, a ground conflict;
    // 2 and above one circuit for every terminal of the kind.
    std::uint8_t sharing = 0;
    std::uint8_t useCount = 0; // terminals that named it at the last reset, up to 255
};

struct CircuitColourEntry {
    platform::ColorRef colour = 0;
    platform::ColorRef second = platform::kNoColour;
    POSITION cable = nullptr;
};

class CCircuitModel : public ITerminalSink {
public:
    explicit CCircuitModel(CTrackDoc* doc = nullptr);
    ~CCircuitModel() override;
    CCircuitModel(const CCircuitModel&) = delete;
    CCircuitModel& operator=(const CCircuitModel&) = delete;
    void SetDocument(CTrackDoc* doc) { m_doc = doc; }

    // The terminal list in the order the elements declared them.
    const std::vector<CircuitTerminal>& Terminals() const { return m_terminals; }
    // Empties the terminal list (and the element ids that go with it).
    void ClearTerminals();
    // An element leaves the plan: its terminals are no longer found, its id names nothing.
    void ForgetElement(const CGleis* element);
    // Rebuilds the terminal list from every element of the plan whose description declares
    // terminals or that carries the terminal flag.
    void CreateAnschlussliste();

    // The id by which the shape interpreter names an element to the model (PlacedElement::
    // listPosition) while the current terminal list lasts; -1 for an element it does not know.
    int ElementId(const CGleis* element) const;
    POSITION ElementOfId(int id) const;

    // Sink of the interpreter's terminal command; listPosition is an ElementId.
    void AddTerminal(float x, float y, float angle, int listPosition, std::uint8_t number, int type,
                     int circuit, int acceptedKind, std::uint8_t colourLetter,
                     std::string_view name) override;
    // The same with the element given directly.
    void AddTerminal(float x, float y, float angle, POSITION element, std::uint8_t number, int type,
                     int circuit, int acceptedKind, std::uint8_t colourLetter, std::string_view name);
    // The on-screen marker of a terminal (called by the interpreter while it draws).
    void DrawTerminal(platform::Device& dc, float zoom, int listPosition, int number, int type, float x,
                      float y) override;

    // First terminal of the element with the number (-1 any); null when none.
    const CircuitTerminal* FindTerminal(POSITION element, int number) const;
    const CircuitTerminal* FindTerminal(const TerminalRef& ref) const {
        return FindTerminal(ref.element, ref.number);
    }
    static TerminalRef RefOf(const CircuitTerminal& t) { return {t.element, t.number}; }
    // The circuit of the terminal, -1 when it does not exist.
    int GetTerminalCircuit(const CGleis* element, int number) const;
    // The named terminal on a shown layer and passing the display filter nearest to the point,
    // closer than 20 x the scale ratio; the earlier one on a tie; null when none.
    const CircuitTerminal* FindNearestTerminal(float x, float y) const;
    // The nearest terminal with the point moved onto it, or null with the point unchanged.
    const CircuitTerminal* SnapToTerminal(float point[2]) const;
    // The terminal whose circuit the drawing shows highlighted (Show electric circuit); a view
    // state, never part of the plan.
    void SetHighlightedTerminal(const TerminalRef& ref) { m_highlighted = ref; }
    const TerminalRef& HighlightedTerminal() const { return m_highlighted; }
    // The highlighted terminal's circuit; 0 when none is highlighted or it carries none.
    int HighlightedCircuit() const;

    // ---- circuits ----
    // The circuit table: index = circuit number; the kinds at their own numbers, then one copy
    // per further source of a per-source kind.
    const std::vector<CircuitRecord>& CircuitTable() const { return m_circuits; }
    // Rebuilds the circuit table from the kinds and the terminals' declared circuits.
    void ResetCircuits();
    // Recomputes every circuit from the current terminal list: terminals, circuit slots of the
    // pieces, cables' circuits and colours, the short-circuit (8) and ground-conflict (16) marks
    // in the first end attribute byte of cables and circuit-link articles. Clears the document's
    // circuits-out-of-date flag.
    void Rebuild();
    // The terminal at the far end of the first cable at t; null when none or when it is missing.
    const CircuitTerminal* FollowCable(const CircuitTerminal& t) const;
    // The first source terminal of the circuit; null when none.
    const CircuitTerminal* FindSourceTerminal(int circuit) const;
    // Whether the terminal takes the circuit: its accepted kind is the circuit's kind, or a
    // combined kind one of whose five places (unused ones are 0) is.
    bool AcceptsCircuit(const CircuitTerminal& t, int circuit) const;
    bool AcceptsOwnCircuit(const CircuitTerminal& t) const { return AcceptsCircuit(t, t.circuit); }
    // The colour of a circuit; also sets CurrentSecondColour (kNoColour for none). A colour a
    // cable's user chose comes first; the ten kinds of "KabelFarben" take the setting.
    platform::ColorRef GetCircuitColour(int circuit);
    platform::ColorRef CurrentSecondColour() const { return m_secondColour; }
    bool LookupCircuitColour(int circuit, CircuitColourEntry& out) const;
    // The name of a kind; a combined kind names its alternatives joined by " / ".
    std::string GetKindName(int kind) const;

    // A terminal's label from the command's name text: "%id rest" takes a string-table text (an
    // id below 5000 the name of the circuit's kind, else of the accepted kind), otherwise the text
    // up to the first '\\' with 0xA1 read as ','.
    static std::string MakeLabel(std::string_view name, int circuit, int acceptedKind);

private:
    CircuitTerminal* FindTerminalMutable(POSITION element, int number);
    int KindOf(int circuit) const;
    int NewCircuitFrom(int kind);
    // The rebuild's walk (circuit_spread.cpp): one list of pending steps instead of recursion,
    // so that a long run of pieces or cables cannot exhaust the stack.
    struct Step {
        enum class Kind : std::uint8_t { Follow, Spread } kind;
        int terminal;    // Follow: terminal index
        CGleis* element; // Spread
        CGleis* from;
        int fromEnd;
        int slot;
        int circuit;
    };
    void IndexForWalk();
    void Drain();
    void FollowAll(int terminal);
    void AssignCircuit(int terminal, int circuit);
    void SpreadIntoElement(CGleis* element, CGleis* from, int fromEnd, int slot, int circuit);
    int SpreadThroughElement(CGleis* element, CGleis* from, int fromEnd, int rail, int circuit);
    int IndexOf(const CircuitTerminal* t) const {
        return t != nullptr ? static_cast<int>(t - m_terminals.data()) : -1;
    }

    std::vector<CircuitRecord> m_circuits;
    std::unordered_map<int, CircuitColourEntry> m_colourMap;
    platform::ColorRef m_secondColour = platform::kNoColour;
    // What the walk looks up: the terminals of each element and the cables at each terminal.
    std::unordered_map<const CGleis*, std::vector<int>> m_terminalsOf;
    std::unordered_map<std::uint64_t, std::vector<CGleis*>> m_cablesAt;
    std::vector<CGleis*> m_cables;
    std::vector<Step> m_steps;

    CTrackDoc* m_doc = nullptr;
    std::vector<CircuitTerminal> m_terminals;
    TerminalRef m_highlighted;
    // Element ids of the current terminal list: index + 1 into m_byId.
    std::vector<POSITION> m_byId;
    std::unordered_map<const CGleis*, int> m_idOf;
    // Label stagger of AddTerminal.
    POSITION m_lastElement = nullptr;
    float m_lastAngle = 0.0f;
    float m_stagger = 0.0f;
    // A terminal of the last list named a circuit or kind that the tables lack.
    bool m_badKinds = false;
};
