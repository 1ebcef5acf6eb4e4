// Options/Symbol files: the library sheet preset from the settings, stored back after OK, and
// the library exchanged only when the track system or the symbol folder changed.

#include "platform/base/string_table.h"
#include "track/dialogs/library_sheet.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/library/symbol_files.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/track_app.h"

#include <algorithm>

void CTrackApp::RegisterLibraryCommands() {
    Commands().On(ID_OPTIONS_SYMBOL_FILES, [this] { OnOptionsSymbolFiles(); });
}

void CTrackApp::PresetLibrarySheet(CLibSheet& sheet) const {
    const CTrackSettings& s = m_settings;
    CLibDlg& files = sheet.files;
    files.systemNames.clear();
    for (int i = 0; i <= m_nLastSystem; ++i)
        files.systemNames.push_back(m_strSystemName[std::size_t(i)]);
    files.system = m_nSystem;
    files.symbolFolder = m_strSymbolDir;
    files.modelFolder = s.PfadFwk;
    files.poles = s.Oberleitung.poleType;
    files.wire = s.Oberleitung.catenaryType;
    CGleisauswahl& bar = sheet.selection;
    bar.lastUsed = s.LetztesGleis;
    bar.allSymbols = s.Gesamtliste;
    bar.remainder = s.RestBestand;
    bar.textures = s.TexturenGAWF;
    bar.takesFocus = s.FocusGAWF ? 0 : 1;
    bar.altColour = s.AltFarbe;
    bar.sizeFactor = s.GroesseSymbole;
    bar.shortlist = s.SmartListe;
}

bool CTrackApp::OnOptionsSymbolFiles() {
    CLibSheet sheet(platform::LoadString(IDS_CHOOSE_SYMBOL_FILES), 0, false);
    PresetLibrarySheet(sheet);
    sheet.selection.selectionFilter = [this] {
        CSelectionFilterDlg filter(GetGleisList(), m_settings.AuswahlFilter);
        // The catenary parts offered are those of the category the symbol bar shows.
        const int category = m_pSymbolBar ? m_pSymbolBar->Settings().ShowRubrik : 0;
        filter.m_nCatenarySystem = std::clamp(category, 0, 24);
        filter.Begin();
        if (filter.DoModal() == platform::IDOK && m_pSymbolBar)
            m_pSymbolBar->UpdateSymbolList(false);
    };
    if (sheet.DoModal() != platform::IDOK)
        return false;
    CTrackSettings& s = m_settings;
    const CLibDlg& files = sheet.files;
    const CGleisauswahl& bar = sheet.selection;
    s.PfadFwk = files.modelFolder;
    // A list left without a choice keeps the system it had.
    if (files.poles >= 0)
        s.Oberleitung.poleType = files.poles;
    if (files.wire >= 0)
        s.Oberleitung.catenaryType = files.wire;
    s.LetztesGleis = bar.lastUsed;
    s.Gesamtliste = bar.allSymbols;
    s.RestBestand = bar.remainder;
    s.TexturenGAWF = bar.textures;
    s.FocusGAWF = bar.takesFocus ? 0 : 1;
    s.AltFarbe = bar.altColour;
    s.GroesseSymbole = bar.sizeFactor;
    if (bar.shortlist >= 0)
        s.SmartListe = bar.shortlist;
    const int system = files.system >= 0 && files.system <= m_nLastSystem ? files.system : m_nSystem;
    if (system != m_nSystem || files.symbolFolder != m_strSymbolDir) {
        ChangeLibrary(*this, system, files.symbolFolder, LibraryChangeHooksFor(false));
        if (m_pSymbolBar)
            m_pSymbolBar->UpdateSymbolList(true);
    } else if (m_pSymbolBar) {
        m_pSymbolBar->UpdateSymbolList(true);
    }
    return true;
}
