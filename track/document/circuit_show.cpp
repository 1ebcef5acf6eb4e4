// Extras/Show electric circuit: while the button is held on a terminal, its circuit is drawn
// highlighted. The highlight lives in the circuit model only, so the plan and its undo history
// stay as they were.

#include "track/document/circuit_model.h"
#include "track/document/track_doc.h"

bool CTrackDoc::ShowCircuitAt(float x, float y) {
    RefreshCircuits();
    const CircuitTerminal* t = m_circuitModel.FindNearestTerminal(x, y);
    if (!m_bElectricTest || t == nullptr || t->circuit == 0) {
        ClearShownCircuit();
        Beep();
        return false;
    }
    m_circuitModel.SetHighlightedTerminal(CCircuitModel::RefOf(*t));
    UpdateAllViews(0);
    return true;
}

void CTrackDoc::ClearShownCircuit() {
    if (!m_circuitModel.HighlightedTerminal().IsSet())
        return;
    m_circuitModel.SetHighlightedTerminal({});
    UpdateAllViews(0);
}

std::string CTrackDoc::TerminalCaption(const CircuitTerminal* terminal) {
    if (terminal == nullptr)
        return {};
    std::string caption = CCircuitModel::MakeLabel(terminal->name, terminal->circuit, terminal->acceptedKind);
    if (terminal->source)
        caption += " <-";
    return caption;
}
