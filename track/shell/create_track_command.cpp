// Extras/Create track and the symbol bar's Create similar track: the new-track wizard, and the
// finished piece shown selected among the own symbols.

#include "track/document/create_track.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/own_symbols.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/track_app.h"

void CTrackApp::RegisterCreateTrackCommands() {
    Commands().On(ID_EXTRAS_CREATE_TRACK, [this] { RunCreateTrackWizard(nullptr); });
}

int CTrackApp::OwnSymbolInsertIndex() {
    // behind the own symbol selected in the bar, else where the own symbols end
    const CGleisDef* selected = m_pSymbolBar != nullptr ? m_pSymbolBar->GetSelectedGleisDef() : nullptr;
    CGleisList& list = GetGleisList();
    const int key999 = GetKey999Index(list);
    if (selected == nullptr || !CGleisDef::IsOwnNumber(selected->m_nKey))
        return key999;
    const int at = list.IndexOf(selected);
    return at >= 0 && at < key999 ? at + 1 : key999;
}

CGleisDef* CTrackApp::RunCreateTrackWizard(const CGleisDef* from) {
    CGleisDef* def = ::RunCreateTrackWizard(*this, from, OwnSymbolInsertIndex());
    if (def != nullptr && m_pSymbolBar != nullptr)
        m_pSymbolBar->ShowDefinition(def);
    return def;
}
