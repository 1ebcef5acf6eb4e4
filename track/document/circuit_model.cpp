/*
 * Keeps the list of electrical terminals of a document's elements and the circuits they carry, and
 * draws and names them. CTrackDoc::RefreshCircuits starts the work when the circuits are dirty:
 * CreateAnschlussliste numbers the elements and runs their descriptions, AddTerminal stores what
 * these declare, and Rebuild follows while the electric test is on. A circuit is an index into
 * m_circuits, whose first 101 entries are the predefined kinds and whose later ones are copies
 * made for separate sources. Terminals are found through index lists kept for each element, so the
 * terminal list and its maps have to change together.
 */
#include "track/document/circuit_model.h"

#include "platform/base/message_service.h"
#include "track/document/circuit_kinds.h"
#include "track/document/gleis.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/drawing_primitives.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <cmath>
#include <cstdlib>

namespace {

// The library load whose bad terminal kinds were last reported (one message per load).
unsigned g_reportedLoad = 0;

// Null when the library has no definition for the key, so callers must test the result.
CGleisDef* DefOf(std::uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

} // namespace

// ResetCircuits runs here with no terminals yet, which fills m_circuits with the predefined kinds,
// so colours and names can be asked for before a list is read.
CCircuitModel::CCircuitModel(CTrackDoc* doc) : m_doc(doc) {
    m_terminals.reserve(100);
    ResetCircuits();
}

CCircuitModel::~CCircuitModel() = default;

// These four refer to each other by index and id, so none may be cleared alone. The circuits and
// the highlighted terminal are left as they are.
void CCircuitModel::ClearTerminals() {
    m_terminals.clear();
    m_terminalsOf.clear();
    m_byId.clear();
    m_idOf.clear();
}

// Clears the references to an element without moving anything. Terminals keep their places because
// m_terminalsOf stores indices, and the id slot is set to null instead of being erased: after
// forgetting id 2 of three, id 3 still leads to its element.
void CCircuitModel::ForgetElement(const CGleis* element) {
    if (m_highlighted.element == element)
        m_highlighted = {};
    if (const auto it = m_terminalsOf.find(element); it != m_terminalsOf.end()) {
        for (int i : it->second)
            m_terminals[static_cast<size_t>(i)].element = nullptr;
        m_terminalsOf.erase(it);
    }
    if (const auto it = m_idOf.find(element); it != m_idOf.end()) {
        m_byId[static_cast<size_t>(it->second - 1)] = nullptr;
        m_idOf.erase(it);
    }
}

// Ids start at 1 in the order of the document's elements; -1 means the element was not there when
// the list was read, or has been forgotten.
int CCircuitModel::ElementId(const CGleis* element) const {
    const auto it = m_idOf.find(element);
    return it != m_idOf.end() ? it->second : -1;
}

// The result can be null even for an id in range, once ForgetElement has emptied its slot.
POSITION CCircuitModel::ElementOfId(int id) const {
    return id >= 1 && static_cast<size_t>(id) <= m_byId.size() ? m_byId[static_cast<size_t>(id - 1)]
                                                               : nullptr;
}

void CCircuitModel::CreateAnschlussliste() {
    ClearTerminals();
    m_badKinds = false;
    if (m_doc == nullptr)
        return;
    m_byId.reserve(static_cast<size_t>(m_doc->GetElementCount()));
    m_idOf.reserve(static_cast<size_t>(m_doc->GetElementCount()));
    PlacedElement placed;
    CTrackAppBase& app = TheTrackApp();
    for (const auto& e : m_doc->Elements()) {
        CGleis* element = e.get();
        // The id is given before the definition is looked up, so elements without a definition or
        // terminals still have one.
        m_byId.push_back(element);
        const int id = static_cast<int>(m_byId.size());
        m_idOf.emplace(element, id);
        const CGleisDef* def = DefOf(element->m_nKey);
        if (def == nullptr)
            continue;
        // An element's own description replaces the one of its definition in this test. Searching
        // for an 'X' avoids running descriptions that declare no terminal.
        const bool declares = element->HasOwnDescription()
                                  ? element->m_strText.find('X') != std::string::npos
                                  : def->m_strDescription.find('X') != std::string::npos;
        if (!declares && (element->m_wFlags & kFlagTerminals) == 0)
            continue;
        FillPlacedElement(*element, placed);
        // The id travels with the drawing, so that AddTerminal can turn the list position back
        // into the element.
        placed.listPosition = id;
        def->Draw(nullptr, kDrawOutlines, true, placed, nullptr, 1.0f, nullptr, 1.0f, nullptr, this);
    }
    // AddTerminal sets m_badKinds during the loop, so it is read after it. Comparing load serials
    // gives the message again after the library is loaded anew, but not at each refresh.
    if (m_badKinds && g_reportedLoad != app.GetGleisList().LoadSerial()) {
        g_reportedLoad = app.GetGleisList().LoadSerial();
        platform::ShowMessage(IDS_UNKNOWN_CIRCUIT_KIND);
    }
}

void CCircuitModel::AddTerminal(float x, float y, float angle, int listPosition, std::uint8_t number,
                                int type, int circuit, int acceptedKind, std::uint8_t colourLetter,
                                std::string_view name) {
    // An id that leads to no element passes null on; such a terminal is stored but gets no entry
    // in m_terminalsOf.
    AddTerminal(x, y, angle, ElementOfId(listPosition), number, type, circuit, acceptedKind, colourLetter,
                name);
}

// Checks and stores one declared terminal. An accepted kind of 1005 becomes 32005, while 1018
// becomes 32018, which is no combined kind, and so falls back to 0. Elements must be added one
// after the other, because the label offset depends on the terminal added before.
void CCircuitModel::AddTerminal(float x, float y, float angle, POSITION element, std::uint8_t number,
                                int type, int circuit, int acceptedKind, std::uint8_t colourLetter,
                                std::string_view name) {
    namespace ck = circuit_kinds;
    // The description writes combined kinds as 1000 to 1017.
    if (acceptedKind >= 1000)
        acceptedKind += 31000;
    // A number that names no kind counts as none, so that nothing indexes past the tables.
    if (circuit < 0 || circuit >= ck::kTableSize) {
        circuit = 0;
        m_badKinds = true;
    }
    if (acceptedKind < 0 || (acceptedKind >= ck::kTableSize && !ck::IsCombined(acceptedKind))) {
        acceptedKind = 0;
        m_badKinds = true;
    }

    CircuitTerminal t;
    t.x = x;
    t.y = y;
    t.angle = angle;
    t.element = element;
    t.number = number;
    // The sign is kept apart in separate: a type of -120 is stored as 120 with separate set.
    t.type = static_cast<std::uint8_t>(std::min(std::abs(type), 255));
    t.circuit = circuit;
    // The declared number is kept because circuit may later be replaced by a circuit of its own;
    // ResetCircuits goes back to this one.
    t.declaredCircuit = circuit;
    t.acceptedKind = static_cast<std::uint16_t>(acceptedKind);
    // Letters beyond z count as 0, which DrawTerminal takes as no letter.
    t.colourLetter = colourLetter < 26 ? colourLetter : 0;
    // Circuit 1 with accepted kind 0 is a source; circuit 1 with accepted kind 32000 is not.
    // ResetCircuits repeats this rule on the declared circuit, so both must stay alike.
    t.source = circuit > acceptedKind;
    t.separate = type < 0;
    t.name = MakeLabel(name, circuit, acceptedKind);

    // The test for an empty list matters because m_lastElement and m_lastAngle are left over from
    // the list before ClearTerminals.
    if (m_terminals.empty() || element != m_lastElement || std::fabs(angle - m_lastAngle) > 0.01f)
        m_stagger = 0.0f;
    // Spreads the labels of neighbouring terminals that point the same way: the first gets 0, the
    // second 3.5 times the scale ratio, the third 7 times. The cosine gives the full offset at 0
    // and 90 degrees and none at 45.
    t.labelOffset = std::fabs(std::cos(2.0f * angle)) * m_stagger;
    m_stagger += 3.5f * TheTrackApp().GetScaleRatio();
    m_lastElement = element;
    m_lastAngle = angle;
    m_terminals.push_back(std::move(t));
    if (element != nullptr)
        m_terminalsOf[element].push_back(static_cast<int>(m_terminals.size()) - 1);
}

// Builds the text beside a terminal. "%5013 2" becomes string 5013 followed by " 2". A number
// below 5000, or none at all, takes the name of the terminal's own kind instead: "%" with circuit
// 0 and accepted kind 32000 leads to kind 1 and thus to string 5013.
std::string CCircuitModel::MakeLabel(std::string_view name, int circuit, int acceptedKind) {
    namespace ck = circuit_kinds;
    if (!name.empty() && name[0] == '%') {
        size_t end = 1;
        // Takes at most six digits, which keeps the number well within an int.
        while (end < name.size() && name[end] >= '0' && name[end] <= '9' && end < 7)
            ++end;
        unsigned id = static_cast<unsigned>(std::atoi(std::string(name.substr(1, end - 1)).c_str()));
        if (id < 5000) {
            const int kind = circuit > 0 ? circuit : ck::FirstAlternative(acceptedKind);
            id = kind >= 0 && kind < ck::kTableSize
                     ? ck::PredefinedRecords()[static_cast<size_t>(kind)].nameId
                     : 0;
        }
        std::string label = id != 0 ? platform::LoadString(id) : std::string();
        const size_t blank = name.find(' ');
        if (blank != std::string_view::npos)
            label.append(name.substr(blank));
        return label;
    }
    // Text from a backslash on is not shown; without one, find gives npos and the whole name is
    // kept.
    std::string label(name.substr(0, name.find('\\')));
    // Byte 0xA1 stands for a comma. The cast is needed because a signed char would hold it as -95
    // and never compare equal.
    for (char& c : label)
        if (static_cast<unsigned char>(c) == 0xA1)
            c = ',';
    return label;
}

// Draws one terminal in layers: the filled circle, rings for a warning or the highlight, then for
// an open terminal a short line and its name. With the electric test off, or without a stored
// terminal, a plain white circle is all.
void CCircuitModel::DrawTerminal(platform::Device& dc, float zoom, int listPosition, int number, int type,
                                 float x, float y) {
    namespace ck = circuit_kinds;
    const CTrackDocApp& app = TheTrackDocApp();
    const platform::ColorRef white = platform::Rgb(255, 255, 255);
    float r = 5.0f;
    if (type >= 100 && app.TerminalsGrowWithScale())
        r *= app.GetScaleRatio();
    const int sx = RoundInt(x * zoom);
    const int sy = RoundInt(y * zoom);
    const int radius = RoundInt(r * zoom);
    const CircuitTerminal* t = FindTerminal(ElementOfId(listPosition), number);
    if (m_doc == nullptr || !m_doc->m_bElectricTest || t == nullptr) {
        DrawCircleMark(dc, sx, sy, radius, true, white, 1);
        return;
    }
    // The circuit whose colour the short line takes; -1 means no line.
    int stub = -1;
    if (t->circuit == 0) {
        DrawCircleMark(dc, sx, sy, radius, true, white, 1);
        const platform::ColorRef letter = ck::LetterColour(t->colourLetter);
        if (letter != white)
            DrawCircleMark(dc, sx, sy, RoundInt(0.5f * r * zoom), true, letter, 1);
        stub = ck::FirstAlternative(t->acceptedKind);
    } else {
        // A colour letter takes precedence over the colour of the circuit.
        const platform::ColorRef fill =
            t->colourLetter != 0 ? ck::LetterColour(t->colourLetter) : GetCircuitColour(t->circuit);
        DrawCircleMark(dc, sx, sy, radius, true, fill, 1);
        // The warning ring marks a terminal that names an accepted kind but carries a circuit that
        // does not fit it.
        if (t->acceptedKind != 0 && !AcceptsOwnCircuit(*t))
            DrawCircleMark(dc, sx, sy, radius, false, app.WarningColour(), RoundInt(2.0f * zoom));
        // The terminal whose circuit is shown gets a wide ring in that colour.
        if (RefOf(*t) == m_highlighted)
            DrawCircleMark(dc, sx, sy, 2 * radius, false, fill, std::max(2, RoundInt(2.0f * zoom)));
        if (t->acceptedKind != 0 || t->type < 100)
            stub = t->circuit;
    }
    // Nothing more while the terminal is dragged (drawn inverted).
    if (t->wired || dc.GetROP2() == platform::R2_NOT)
        return;
    const float c = std::cos(t->angle), s = std::sin(t->angle);
    // An open terminal shows the circuit it carries or wants, and its name beyond.
    if (stub >= 0) {
        const platform::ColorRef colour = GetCircuitColour(stub);
        platform::Pen pen = platform::Pen::Solid(std::max(1, RoundInt(zoom)), colour);
        platform::PenGuard guard(dc, pen);
        dc.MoveTo(sx, sy);
        dc.LineTo(RoundInt((x + 10.0f * c) * zoom), RoundInt((y + 10.0f * s) * zoom));
    }
    if (!t->name.empty()) {
        // The line ends 10 units out, so the name starts 2 units beyond it, plus its stagger.
        const float along = 12.0f + t->labelOffset;
        platform::Font font;
        // A negative height asks for the character height, as in GDI; the minimum of 1 keeps it
        // from rounding to 0 at small zooms.
        font.height = -std::max(1, RoundInt(3.0f * app.GetScaleRatio() * zoom));
        platform::FontGuard guard(dc, font);
        const platform::ColorRef oldColour = dc.SetTextColor(platform::Rgb(0, 0, 0));
        dc.TextOut(RoundInt((x + along * c) * zoom), RoundInt((y + along * s) * zoom), t->name);
        dc.SetTextColor(oldColour);
    }
}

// A number of -1 gives the element's first terminal in the order of declaration. The pointer leads
// into m_terminals, so it must not be kept across AddTerminal or ClearTerminals.
const CircuitTerminal* CCircuitModel::FindTerminal(POSITION element, int number) const {
    const auto it = m_terminalsOf.find(element);
    if (element == nullptr || it == m_terminalsOf.end())
        return nullptr;
    for (int i : it->second) {
        const CircuitTerminal& t = m_terminals[static_cast<size_t>(i)];
        if (number == -1 || t.number == number)
            return &t;
    }
    return nullptr;
}

CircuitTerminal* CCircuitModel::FindTerminalMutable(POSITION element, int number) {
    return const_cast<CircuitTerminal*>(std::as_const(*this).FindTerminal(element, number));
}

// -1 means no such terminal, while 0 means a terminal without a circuit.
int CCircuitModel::GetTerminalCircuit(const CGleis* element, int number) const {
    const CircuitTerminal* t = FindTerminal(const_cast<CGleis*>(element), number);
    return t != nullptr ? t->circuit : -1;
}

const CircuitTerminal* CCircuitModel::FindNearestTerminal(float x, float y) const {
    if (m_doc == nullptr)
        return nullptr;
    // Starts at the reach of the search and shrinks with each hit. A terminal exactly at the limit
    // does not count, and of two equally near ones the earlier stays.
    float best = 20.0f * TheTrackApp().GetScaleRatio();
    const CircuitTerminal* nearest = nullptr;
    for (const CircuitTerminal& t : m_terminals) {
        if (t.name.empty() || t.element == nullptr)
            continue;
        const float d = std::hypot(t.x - x, t.y - y);
        if (d >= best)
            continue;
        CGleisDef* def = nullptr;
        if (!m_doc->IsLayerShown(t.element->m_nLayer) || !m_doc->IsShownByFilter(t.element, &def))
            continue;
        // Set after the visibility test, so that a hidden terminal close by cannot hide a visible
        // one farther off.
        best = d;
        nearest = &t;
    }
    return nearest;
}

// Looks the terminal up again at each call instead of holding a pointer, since the list may have
// been read anew. A terminal that is gone gives 0, as does no highlight.
int CCircuitModel::HighlightedCircuit() const {
    const CircuitTerminal* t = m_highlighted.IsSet() ? FindTerminal(m_highlighted) : nullptr;
    return t != nullptr ? t->circuit : 0;
}

// Moves the point onto the terminal found; without one the point stays as it was.
const CircuitTerminal* CCircuitModel::SnapToTerminal(float point[2]) const {
    const CircuitTerminal* t = FindNearestTerminal(point[0], point[1]);
    if (t != nullptr) {
        point[0] = t->x;
        point[1] = t->y;
    }
    return t;
}

void CTrackDoc::ToggleElectricTest() {
    m_bElectricTest = !m_bElectricTest;
    // Rebuild runs only while the test is on, so a list read with it off has to be read again.
    // Switching off keeps the list.
    if (m_bElectricTest) {
        m_circuitModel.ClearTerminals();
        SetCircuitsDirty();
    }
    RefreshCircuits();
    UpdateAllViews(0);
}

void CTrackDoc::RefreshCircuits() {
    if (!m_bCircuitsDirty)
        return;
    // The terminals must be there before Rebuild works on them, so this order matters.
    m_circuitModel.CreateAnschlussliste();
    if (m_bElectricTest)
        m_circuitModel.Rebuild();
    m_bCircuitsDirty = false;
}

// Puts the terminals back to their declared circuits and drops circuits added since. With three
// terminals declaring kind 1, the first keeps circuit 1 and the others get 101 and 102, the next
// free indices after the table. Kind 0 has sharing 2, so its terminals all stay at circuit 0.
void CCircuitModel::ResetCircuits() {
    const auto& predefined = circuit_kinds::PredefinedRecords();
    m_circuits.assign(predefined.begin(), predefined.end());
    for (CircuitTerminal& t : m_terminals) {
        t.circuit = t.declaredCircuit;
        t.source = t.declaredCircuit > t.acceptedKind;
        t.wired = false;
        const int k = t.circuit;
        if (k < 0 || k >= circuit_kinds::kTableSize)
            continue;
        // A copy, not a reference: the push_back below may move the records.
        const CircuitRecord record = m_circuits[static_cast<size_t>(k)];
        // Every further source of a per-source kind gets a circuit of its own.
        if (record.sharing <= 1 && record.useCount != 0) {
            m_circuits.push_back(record);
            t.circuit = static_cast<int>(m_circuits.size()) - 1;
        }
        // Counts on the predefined record, not on the new one. Stopping at 255 keeps the count
        // from ever returning to 0, which would read as unused.
        if (m_circuits[static_cast<size_t>(k)].useCount < 255)
            ++m_circuits[static_cast<size_t>(k)].useCount;
    }
}

// Leads from a circuit back to its kind: a circuit 101 copied from kind 1 gives 1. Numbers outside
// the list give -1, which equals no accepted kind.
int CCircuitModel::KindOf(int circuit) const {
    return circuit >= 0 && static_cast<size_t>(circuit) < m_circuits.size()
               ? m_circuits[static_cast<size_t>(circuit)].kind
               : -1;
}

// The argument must be a valid index, as it is not checked here. After push_back the reference may
// dangle, so the count is raised through a fresh index.
int CCircuitModel::NewCircuitFrom(int kind) {
    CircuitRecord& record = m_circuits[static_cast<size_t>(kind)];
    m_circuits.push_back(record);
    if (m_circuits[static_cast<size_t>(kind)].useCount < 255)
        ++m_circuits[static_cast<size_t>(kind)].useCount;
    return static_cast<int>(m_circuits.size()) - 1;
}

const CircuitTerminal* CCircuitModel::FindSourceTerminal(int circuit) const {
    for (const CircuitTerminal& t : m_terminals)
        if (t.circuit == circuit && t.source)
            return &t;
    return nullptr;
}

// Compares kinds rather than circuit numbers, so a terminal accepting 32003 takes every circuit
// copied from kind 6 or 10.
bool CCircuitModel::AcceptsCircuit(const CircuitTerminal& t, int circuit) const {
    const int kind = KindOf(circuit);
    if (t.acceptedKind == kind)
        return true;
    if (const auto* alternatives = circuit_kinds::Alternatives(t.acceptedKind))
        for (std::uint16_t a : *alternatives)
            if (a == kind)
                return true;
    return false;
}

bool CCircuitModel::LookupCircuitColour(int circuit, CircuitColourEntry& out) const {
    const auto it = m_colourMap.find(circuit);
    if (it == m_colourMap.end())
        return false;
    out = it->second;
    return true;
}

// Tries the colour map first, then the cable colour setting or its default, then the fixed table.
// A circuit of kind 8 without map entry or setting is yellow, one of kind 20 grey. Each call also
// replaces m_secondColour, so a caller that wants the second colour must read it before asking for
// another circuit.
platform::ColorRef CCircuitModel::GetCircuitColour(int circuit) {
    namespace ck = circuit_kinds;
    m_secondColour = platform::kNoColour;
    if (CircuitColourEntry entry; LookupCircuitColour(circuit, entry)) {
        m_secondColour = entry.second;
        return entry.colour;
    }
    // Combined kinds lie far beyond m_circuits, so they are reduced to their first alternative
    // before indexing.
    circuit = ck::FirstAlternative(circuit);
    if (circuit < 0 || static_cast<size_t>(circuit) >= m_circuits.size())
        return platform::Rgb(255, 255, 255);
    const CircuitRecord& record = m_circuits[static_cast<size_t>(circuit)];
    for (size_t i = 0; i < ck::kCableColourKinds.size(); ++i) {
        if (ck::kCableColourKinds[i] != record.kind)
            continue;
        const platform::ColorRef setting = TheTrackDocApp().CableColourSetting(static_cast<int>(i));
        return setting != platform::kNoColour ? setting : ck::DefaultCableColours()[i];
    }
    return ck::FixedColour(record.colourIndex);
}

// A combined kind lists its alternatives: 32009 gives the names of kinds 1 and 2 with " / "
// between them. A number from 32000 up that is not combined gives an empty text.
std::string CCircuitModel::GetKindName(int kind) const {
    auto nameOf = [this](int k) -> std::string {
        if (k < 0 || static_cast<size_t>(k) >= m_circuits.size())
            return {};
        const std::uint16_t id = m_circuits[static_cast<size_t>(k)].nameId;
        return id != 0 ? platform::LoadString(id) : std::string();
    };
    const auto* alternatives = circuit_kinds::Alternatives(kind);
    if (alternatives == nullptr)
        return kind < circuit_kinds::kFirstCombined ? nameOf(kind) : std::string();
    std::string out;
    for (size_t i = 0; i < alternatives->size(); ++i) {
        // Unused places follow the used ones, so skipping them leaves no separator at the end.
        if ((*alternatives)[i] == 0)
            continue;
        if (i != 0)
            out += " / ";
        out += nameOf((*alternatives)[i]);
    }
    return out;
}
