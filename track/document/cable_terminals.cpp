// The cable commands' view of the circuit model's terminal list.

#include "track/document/cable_edit.h"
#include "track/document/circuit_model.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"

namespace {

// Docked turnout accessories take no cable of their own in the dialog.
constexpr int kFirstAccessoryVariant = 250;

// Answers the cable commands' questions from the circuit model and hands back values of its own.
// CircuitTerminal pointers are used within a single call and not stored, so callers hold a
// TerminalRef and look the terminal up again.
class CircuitCableTerminals : public CableTerminalSource {
public:
    explicit CircuitCableTerminals(CTrackDoc& doc) : m_doc(doc) {}

    // The lookups below do not call this themselves; they read the list as the model holds it at
    // that moment.
    void Rebuild(CTrackDoc& doc) override { doc.Circuits().CreateAnschlussliste(); }

    std::optional<CableRouteEnd> Find(const CGleis* element, int number) const override {
        if (element == nullptr)
            return std::nullopt;
        // The cast only satisfies FindTerminal's parameter type; nothing is written through the
        // pointer here.
        const CircuitTerminal* t = m_doc.Circuits().FindTerminal(const_cast<CGleis*>(element), number);
        if (t == nullptr)
            return std::nullopt;
        CableRouteEnd end;
        end.x = t->x;
        end.y = t->y;
        end.angle = t->angle;
        end.type = t->type;
        end.labelOffset = t->labelOffset;
        // Without a definition trackWidth stays at its default of -1, which GetCableLead takes as
        // no offset beside the rail.
        if (const CGleisDef* def = plan_edit::FindDef(element->m_nKey))
            end.trackWidth = GetTrackWidth(*def);
        return end;
    }

    std::optional<TerminalRef> Nearest(const CTrackDoc& doc, float x, float y) const override {
        const CircuitTerminal* t = doc.Circuits().FindNearestTerminal(x, y);
        if (t == nullptr)
            return std::nullopt;
        return TerminalRef{t->element, t->number};
    }

    std::string Name(const TerminalRef& ref) const override {
        const CircuitTerminal* t = m_doc.Circuits().FindTerminal(ref.element, ref.number);
        return t != nullptr ? CCircuitModel::MakeLabel(t->name, t->circuit, t->acceptedKind) : std::string();
    }

    std::vector<CableTargetRow> TargetsFrom(const CTrackDoc& doc, const TerminalRef& from) const override {
        std::vector<CableTargetRow> rows;
        const CircuitTerminal* start = doc.Circuits().FindTerminal(from.element, from.number);
        if (start == nullptr)
            return rows;
        for (const CircuitTerminal& t : doc.Circuits().Terminals()) {
            // The start is recognised by address, so FindTerminal and Terminals() must refer to
            // the same stored objects. The null test has to come before the variant is read.
            if (&t == start || t.type >= 100 || t.element == nullptr ||
                t.element->m_nVariant >= kFirstAccessoryVariant || !Fits(doc.Circuits(), *start, t))
                continue;
            // A target whose definition is not found is still listed, with an empty title.
            const CGleisDef* def = plan_edit::FindDef(t.element->m_nKey);
            rows.push_back({{t.element, t.number},
                            t.element->GetTextTail(),
                            def != nullptr ? def->GetTitle() : std::string(),
                            CCircuitModel::MakeLabel(t.name, t.circuit, t.acceptedKind)});
        }
        return rows;
    }

private:
    // Whether a cable from `from` may run to `to`: the same circuit, a terminal open to any, or
    // one side accepting the other's circuit.
    static bool Fits(const CCircuitModel& model, const CircuitTerminal& from, const CircuitTerminal& to) {
        // A start on circuit 3 fits a target on 3, one with both circuit and acceptedKind 0, or
        // one that accepts 3. A start without a circuit fits everything if its acceptedKind is 0,
        // otherwise just targets whose circuit it accepts.
        if (from.circuit != 0)
            return to.circuit == from.circuit || (to.acceptedKind == 0 && to.circuit == 0) ||
                   model.AcceptsCircuit(to, from.circuit);
        return from.acceptedKind == 0 || (to.circuit != 0 && model.AcceptsCircuit(from, to.circuit));
    }

    // Not owned: the document must outlive this object.
    CTrackDoc& m_doc;
};

} // namespace

// Sharing the returned pointer extends the life of the source, not of doc.
std::shared_ptr<CableTerminalSource> MakeCircuitCableTerminals(CTrackDoc& doc) {
    return std::make_shared<CircuitCableTerminals>(doc);
}
