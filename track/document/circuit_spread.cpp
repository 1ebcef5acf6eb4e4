// The rebuild of the electrical model: circuits pass from source terminals along cables and from
// rail terminals into the rails, from piece to piece until an isolated joint, a rail rule or a
// rail that already carries a circuit stops them.

#include "track/document/cable_edit.h"
#include "track/document/circuit_kinds.h"
#include "track/document/circuit_model.h"
#include "track/document/circuit_rails.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"

#include <cmath>

namespace {

// Packs an anchor and a terminal number into one map key. Only the low eight bits of the number
// count, so numbers from 0 to 255 stay distinct on one element, while -1 and 255 give the same
// key.
std::uint64_t CableAnchorKey(const CGleis* element, int number) {
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element)) << 8) ^
           static_cast<std::uint64_t>(number & 0xFF);
}

} // namespace

// Lists the laid cables in document order and by the terminals they touch, so that FollowAll need
// not scan the whole plan at each step. The pointers are borrowed from the document's elements, so
// the index holds only while those elements exist.
void CCircuitModel::IndexForWalk() {
    m_cablesAt.clear();
    m_cables.clear();
    for (const auto& e : m_doc->Elements()) {
        if (!IsLaidCable(*e))
            continue;
        m_cables.push_back(e.get());
        m_cablesAt[CableAnchorKey(e->m_pAnchor1, e->m_nHeight0)].push_back(e.get());
        const std::uint64_t second = CableAnchorKey(e->m_pAnchor2, e->m_nHeight1);
        // A cable with both ends on one terminal is entered once, otherwise FollowAll would handle
        // it twice.
        if (second != CableAnchorKey(e->m_pAnchor1, e->m_nHeight0))
            m_cablesAt[second].push_back(e.get());
    }
}

// Scans the elements directly, so it does not depend on the index of IndexForWalk. Only the first
// cable found at the terminal is followed; FollowAll is the one that takes them all.
const CircuitTerminal* CCircuitModel::FollowCable(const CircuitTerminal& t) const {
    if (m_doc == nullptr)
        return nullptr;
    for (const auto& e : m_doc->Elements()) {
        if (!IsLaidCable(*e))
            continue;
        if (e->m_pAnchor1 == t.element && e->m_nHeight0 == t.number)
            return FindTerminal(e->m_pAnchor2, e->m_nHeight1);
        if (e->m_pAnchor2 == t.element && e->m_nHeight1 == t.number)
            return FindTerminal(e->m_pAnchor1, e->m_nHeight0);
    }
    return nullptr;
}

// Carries the terminal's circuit over each cable attached to it. The terminal must already have a
// circuit, because its number goes to free far ends and to the cable itself. The far ends are not
// followed here: AssignCircuit queues them for Drain.
void CCircuitModel::FollowAll(int index) {
    const auto it = m_cablesAt.find(CableAnchorKey(m_terminals[static_cast<size_t>(index)].element,
                                                   m_terminals[static_cast<size_t>(index)].number));
    if (it == m_cablesAt.end())
        return;
    for (CGleis* cable : it->second) {
        CircuitTerminal& t = m_terminals[static_cast<size_t>(index)];
        const CircuitTerminal* farEnd = nullptr;
        if (cable->m_pAnchor1 == t.element && cable->m_nHeight0 == t.number)
            farEnd = FindTerminal(cable->m_pAnchor2, cable->m_nHeight1);
        else
            farEnd = FindTerminal(cable->m_pAnchor1, cable->m_nHeight0);
        if (farEnd == nullptr)
            continue;
        CircuitTerminal& far = m_terminals[static_cast<size_t>(IndexOf(farEnd))];
        t.wired = true;
        far.wired = true;
        if (far.circuit == 0) {
            AssignCircuit(IndexOf(&far), t.circuit);
        } else if (far.circuit != t.circuit) {
            // Two circuits meet on this cable, and neither terminal is changed. The mark is 16 if
            // both have sharing 1 or both are of kind 14, else 8. Both lie above the isolation
            // bits 1, 2 and 4 in the same byte.
            const auto& a = m_circuits[static_cast<size_t>(t.circuit)];
            const auto& b = m_circuits[static_cast<size_t>(far.circuit)];
            const bool ground = (a.sharing == 1 && b.sharing == 1) || (a.kind == 14 && b.kind == 14);
            cable->m_endAttr[0] |= ground ? 16 : 8;
        }
        cable->m_nCableCircuit = t.circuit;
    }
}

// Gives the circuit to the terminal and to the others of its type on the same element, since these
// are connected inside it. Two terminals that are both marked separate do not pass it to each
// other. A terminal that already has a circuit is skipped, so each one is queued from here once at
// most.
void CCircuitModel::AssignCircuit(int index, int circuit) {
    const CircuitTerminal& t = m_terminals[static_cast<size_t>(index)];
    const auto it = m_terminalsOf.find(t.element);
    if (it == m_terminalsOf.end())
        return;
    for (int pi : it->second) {
        CircuitTerminal& p = m_terminals[static_cast<size_t>(pi)];
        if (p.type != t.type || (pi != index && t.separate && p.separate) || p.circuit != 0)
            continue;
        p.circuit = circuit;
        m_steps.push_back({Step::Kind::Follow, pi, nullptr, nullptr, -1, 0, circuit});
        // Types from 100 up are rail terminals, and the rest is the slot: type 104 feeds slot 4.
        // With no neighbour given, the spread starts inside the element.
        if (p.type >= 100)
            m_steps.push_back({Step::Kind::Spread, -1, p.element, nullptr, -1, p.type - 100, circuit});
    }
}

void CCircuitModel::SpreadIntoElement(CGleis* element, CGleis* from, int fromEnd, int slot, int circuit) {
    if (slot == 2 || (element->m_wFlags & kFlagBothRails) == 0) {
        SpreadThroughElement(element, from, fromEnd, slot, circuit);
        return;
    }
    // Both running rails are one conductor: what enters one fills the other too.
    const int first = from == nullptr && slot >= 3 ? 3 : 0;
    // The partner comes from the slot really filled, as the rules at the end may have swapped the
    // rails. If rail 0 lands in slot 1, the partner is 1 - 1 = 0; on the second track slot 3 gives
    // 7 - 3 = 4.
    const int r = SpreadThroughElement(element, from, fromEnd, first, circuit);
    const int partner = r < 2 ? 1 - r : 7 - r;
    // A partner past the element's slots (nothing entered on a three-slot piece) ends the walk.
    if (partner < 0 || static_cast<size_t>(partner) >= element->m_arrCircuits.size())
        return;
    if (element->m_arrCircuits[static_cast<size_t>(partner)] == 0)
        SpreadThroughElement(element, from, fromEnd, first + 1, circuit);
}

// Puts the circuit into one slot and queues the neighbours and terminals it reaches from there.
// Slots 0 to 2 are the rails of the first track, 3 to 5 those of the second. Returns the slot,
// also when it was already occupied, or 2 if nothing could enter. With a neighbour given, rail is
// the number on which that piece sent it; without one, it is the slot itself.
int CCircuitModel::SpreadThroughElement(CGleis* element, CGleis* from, int fromEnd, int rail, int circuit) {
    const int n = element->GetEndCount();
    if (n < 0)
        return 2;
    const int half = n / 2;
    const bool crossing = element->IsCrossing();
    const bool doubleTrack = element->IsDoubleTrack();
    bool second = false;
    if (from != nullptr) {
        const int e = element->GetEndJoinedTo(from, fromEnd);
        const CVerbindPos* p =
            e >= 0 ? m_doc->FindEndPosition(element, static_cast<uint8_t>(e + 1)) : nullptr;
        if (p == nullptr)
            return 2;
        rail = GetArticleRailMapping(element->m_nKey, e, rail, 1);
        if (rail == -1 || (rail == 2 && (element->m_wFlags & kFlagMiddleRail) == 0))
            return 2;
        if (rail < 2 && RouteKeepsRails(*element, n, *p) == 0)
            rail = 1 - rail;
        // The entry end decides the track. On a double track with four ends half is 2, so ends 3
        // and 4 belong to the second.
        second = (crossing && !element->IsAlongAxis(p->m_angle)) || (doubleTrack && p->m_nEnd > half);
    } else if (rail >= 3) {
        rail -= 3;
        second = true;
    }
    const int slot = rail + (second ? 3 : 0);
    if (slot < 0 || static_cast<size_t>(slot) >= element->m_arrCircuits.size())
        return 2;
    // An occupied slot ends the walk, whichever circuit is in it. As each slot is filled only once
    // per rebuild, closed loops of track come to an end too.
    if (element->m_arrCircuits[static_cast<size_t>(slot)] != 0)
        return slot;
    element->m_arrCircuits[static_cast<size_t>(slot)] = circuit;

    if (n <= 4 || element->IsAllEndsJoinedType()) {
        for (int i = 0; i < n && static_cast<size_t>(i) < element->m_arrEndLinks.size(); ++i) {
            CGleis* neighbour = element->m_arrEndLinks[static_cast<size_t>(i)];
            if (neighbour == nullptr)
                continue;
            const CVerbindPos* p = m_doc->FindEndPosition(element, static_cast<uint8_t>(i + 1));
            if (p == nullptr)
                continue;
            if (crossing && element->IsAlongAxis(p->m_angle) == second)
                continue;
            if (doubleTrack && (i + 1 <= half) == second)
                continue;
            int r = rail;
            // Between pieces the running rails are numbered as seen in the direction of travel. On
            // a two-ended piece with variant 0, rail 0 leaves through end 2 as 0 but through end 1
            // as 1. A like piece entered at its end 2 turns that 1 back into 0.
            if (r != 2 && RouteKeepsRails(*element, n, *p) == 1)
                r = 1 - r;
            r = GetArticleRailMapping(element->m_nKey, i, r, 0);
            if (r == -1)
                continue;
            // The same owner of the joint's isolation that the isolation commands edit.
            std::uint8_t ownerSlot = 0;
            const CGleis* owner = m_doc->GetIsolationOwner(p, &ownerSlot);
            const int bits = owner != nullptr ? owner->m_endAttr[ownerSlot] : 0;
            const bool own = owner == element;
            auto spread = [&](int onRail) {
                m_steps.push_back({Step::Kind::Spread, -1, neighbour, element, i, onRail, circuit});
            };
            if ((bits & 4) == 0 && r == 2)
                spread(2);
            // The isolation bits are numbered from the owner's side. Leaving from the other piece
            // the direction is reversed, so the owner's rail 0 is rail 1 here and both are held
            // back by bit 1. The middle rail has bit 4 from either side. Without an owner bits is
            // 0 and nothing is held back.
            if ((bits & 1) == 0 && ((own && r == 0) || (!own && r == 1)))
                spread(r);
            if ((bits & 2) == 0 && ((own && r == 1) || (!own && r == 0)))
                spread(r);
        }
    }
    if ((element->m_wFlags & kFlagTerminals) != 0) {
        if (const auto it = m_terminalsOf.find(element); it != m_terminalsOf.end())
            for (int ti : it->second)
                if (m_terminals[static_cast<size_t>(ti)].type == 100 + slot) {
                    // The way back from rail to cable: a terminal on this slot takes the circuit
                    // and is queued, so the walk goes on along its cables.
                    m_terminals[static_cast<size_t>(ti)].circuit = circuit;
                    m_steps.push_back({Step::Kind::Follow, ti, nullptr, nullptr, -1, 0, circuit});
                }
    }
    return slot;
}

// Works the queue from its end, so one branch is finished before the next begins. The step is
// copied out before it is removed, because the handlers push new steps onto the same list. The
// queue takes the place of recursion, so a long line does not deepen the call stack.
void CCircuitModel::Drain() {
    while (!m_steps.empty()) {
        const Step step = m_steps.back();
        m_steps.pop_back();
        if (step.kind == Step::Kind::Follow)
            FollowAll(step.terminal);
        else
            SpreadIntoElement(step.element, step.from, step.fromEnd, step.slot, step.circuit);
    }
}

// Computes all circuits anew. The order matters: ends and index must be ready before the walk, the
// source terminals spread before the link articles are judged, and cable colours come last because
// they depend on the final circuit numbers.
void CCircuitModel::Rebuild() {
    if (m_doc == nullptr)
        return;
    m_doc->EnsureEnds();
    ResetCircuits();
    IndexForWalk();
    m_steps.clear();
    for (const auto& e : m_doc->Elements()) {
        // Elements with their own description (cables among them) carry no rails.
        if (!e->HasOwnDescription()) {
            if (e->m_arrCircuits.empty() && e->GetEndCount() > 0)
                e->AllocCircuitSlots();
            else
                e->m_arrCircuits.Reset(e->m_arrCircuits.size());
        }
        // Keeps the isolation bits 1, 2 and 4 and drops the conflict marks 8 and 16 of the last
        // rebuild.
        for (uint8_t& a : e->m_endAttr)
            a &= 7;
    }
    // Ground first, so that a ground circuit claims its rails before the others meet it.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < m_terminals.size(); ++i) {
            const int k = m_terminals[i].circuit;
            // Circuits of kind 2 go in the first pass, the others in the second. Each is drained
            // before the next terminal is looked at, so on a contested rail the earlier one stays.
            if (k > 0 && (KindOf(k) == 2) == (pass == 0)) {
                FollowAll(static_cast<int>(i));
                Drain();
            }
        }
    for (const auto& e : m_doc->Elements()) {
        if (!IsCircuitLinkArticle(*e))
            continue;
        CGleis* link = e.get();
        link->m_wFlags |= kFlagBothRails;
        bool set = false;
        for (size_t s = 0; s < 3 && s < link->m_arrCircuits.size(); ++s)
            set = set || link->m_arrCircuits[s] != 0;
        // A link whose rails were already reached from outside gets the conflict mark and does not
        // feed its own circuits into them.
        if (set) {
            link->m_endAttr[0] |= 8;
            continue;
        }
        // A missing terminal has nothing to pass on.
        const int middle = GetTerminalCircuit(link, 7);
        // Both circuits are read before either spreads, so the walk from the middle rail cannot
        // change which one goes to the running rails.
        const int running = GetTerminalCircuit(link, 8);
        if (middle > 0)
            SpreadIntoElement(link, nullptr, -1, 2, middle);
        Drain();
        if (running > 0)
            SpreadIntoElement(link, nullptr, -1, 0, running);
        Drain();
    }
    for (CGleis* cable : m_cables) {
        const CircuitTerminal* a = FindTerminal(cable->m_pAnchor1, cable->m_nHeight0);
        const CircuitTerminal* b = FindTerminal(cable->m_pAnchor2, cable->m_nHeight1);
        if (a == nullptr || b == nullptr)
            continue;
        const CircuitTerminal* chosen = nullptr;
        // The first end is preferred if both accept one of these kinds. If the chosen end has a
        // circuit already, the cable is left alone, so several cables on one terminal make only
        // one new circuit.
        for (const CircuitTerminal* t : {a, b})
            if (chosen == nullptr && (t->acceptedKind == 32011 || t->acceptedKind == 32012))
                chosen = t;
        if (chosen == nullptr || chosen->circuit != 0)
            continue;
        const int index = IndexOf(chosen);
        AssignCircuit(index, NewCircuitFrom(3));
        m_terminals[static_cast<size_t>(index)].source = true;
        Drain();
    }
    m_colourMap.clear();
    for (CGleis* cable : m_cables) {
        const CircuitTerminal* a = FindTerminal(cable->m_pAnchor1, cable->m_nHeight0);
        if (a == nullptr || FindTerminal(cable->m_pAnchor2, cable->m_nHeight1) == nullptr)
            continue;
        // One end is enough to test: a circuit at either end would have been carried across the
        // cable by FollowAll.
        if (a->circuit == 0) {
            cable->m_nCableCircuit = 0;
            cable->m_wFlags &= static_cast<uint16_t>(~kFlagOwnCableColour);
            continue;
        }
        if ((cable->m_wFlags & kFlagOwnCableColour) == 0)
            continue;
        // One circuit has one colour, and the first cable in document order that brings its own
        // sets it. If two cables of circuit 4 do, the second loses its flag and is coloured like
        // the rest.
        if (m_colourMap.contains(cable->m_nCableCircuit))
            cable->m_wFlags &= static_cast<uint16_t>(~kFlagOwnCableColour);
        else
            m_colourMap.emplace(cable->m_nCableCircuit,
                                CircuitColourEntry{cable->m_colour, cable->m_colour2, cable});
    }
    for (CGleis* cable : m_cables) {
        if (cable->m_nCableCircuit <= 0)
            continue;
        cable->m_colour = GetCircuitColour(cable->m_nCableCircuit);
        cable->m_colour2 = m_secondColour;
    }
    m_doc->m_bCircuitsDirty = false;
}
