// The rows of the connections page and the line that shows a highlighted connection. A cable
// element names its two terminals by the elements it is anchored to and the terminal numbers in
// its two height fields; the partner of a terminal is the other end of a cable that names it.

#include "track/document/connection_rows.h"

#include "track/document/cable_edit.h"
#include "track/document/circuit_model.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"

namespace {

// The element's text tail, or its definition's name when it has none.
std::string TailOrName(const CGleis& element) {
    std::string tail = element.GetTextTail();
    if (tail.empty())
        if (const CGleisDef* def = plan_edit::FindDef(element.m_nKey))
            tail = def->m_strDesignation;
    return tail;
}

std::string LabelOf(const CircuitTerminal& t) {
    return CCircuitModel::MakeLabel(t.name, t.circuit, t.acceptedKind);
}

// The terminal a cable joins to (element, number), or null.
const CircuitTerminal* PartnerOf(const CTrackDoc& doc, const CGleis* element, int number) {
    for (const auto& e : doc.Elements()) {
        const CGleis& c = *e;
        if (!IsLaidCable(c))
            continue;
        if (c.m_pAnchor1 == element && c.m_nHeight0 == number)
            return doc.Circuits().FindTerminal(c.m_pAnchor2, c.m_nHeight1);
        if (c.m_pAnchor2 == element && c.m_nHeight1 == number)
            return doc.Circuits().FindTerminal(c.m_pAnchor1, c.m_nHeight0);
    }
    return nullptr;
}

} // namespace

ConnectionsPageValues CTrackDoc::ConnectionsOf(const CGleis& element) const {
    ConnectionsPageValues values;
    values.title = TailOrName(element);
    const CCircuitModel& model = Circuits();
    const int id = model.ElementId(&element);
    if (id < 0)
        return values;
    const std::string tail = element.GetTextTail();
    for (const CircuitTerminal& t : model.Terminals()) {
        if (t.element != &element)
            continue;
        ConnectionRow row;
        row.terminal = {t.element, t.number};
        row.elementOrder = id;
        row.tail = tail;
        row.label = LabelOf(t);
        if (const CircuitTerminal* partner = PartnerOf(*this, &element, t.number)) {
            row.partnerTail = TailOrName(*partner->element);
            row.partnerLabel = LabelOf(*partner);
        }
        values.rows.push_back(std::move(row));
    }
    return values;
}

std::vector<PlanPointF> CTrackDoc::ConnectionLine(const TerminalRef& key) const {
    const CCircuitModel& model = Circuits();
    const CircuitTerminal* from = key.IsSet() ? model.FindTerminal(key) : nullptr;
    const CircuitTerminal* to = from != nullptr ? PartnerOf(*this, key.element, key.number) : nullptr;
    if (to == nullptr)
        return {};
    return {{from->x, from->y}, {to->x, to->y}};
}
