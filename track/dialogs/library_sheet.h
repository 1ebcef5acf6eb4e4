#pragma once
// The library sheet of Options/Symbol files: the track system, the catenary systems for new
// catenary, the folders of own symbol files and own 3D models ("Symbol files"), and the options
// of the symbol selection window. The pages hold plain values; the command presets them from
// the settings and stores them back after OK.

#include "platform/ui/property_sheet.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class QtModalRunner;
}

// The catenary lists' entries (string ids) in list order.
const std::array<unsigned, 25>& CatenaryPoleStrings();
const std::array<unsigned, 25>& CatenaryWireStrings();

class CLibDlg : public platform::PropertyPage {
public:
    static constexpr int kId = 155;
    CLibDlg() : PropertyPage(kId, "Symbol files") {}

    std::vector<std::string> systemNames; // the installed systems' display names, in order
    int system = -1;                      // list 205
    std::string symbolFolder;             // edit 312
    int poles = -1;                       // drop-down 615
    int wire = -1;                        // drop-down 616
    std::string modelFolder;              // edit 266

    void DoDataExchange(platform::DataExchange& dx) override;
    // "&Modify..." (symbol folder) and "M&odify..." (3D model folder): the folder picker starting
    // at the path; a chosen folder replaces it. True when it did.
    bool ModifySymbolFolder() { return ChooseFolder(symbolFolder); }
    bool ModifyModelFolder() { return ChooseFolder(modelFolder); }

private:
    static bool ChooseFolder(std::string& path);
};

class CGleisauswahl : public platform::PropertyPage {
public:
    static constexpr int kId = 293;
    CGleisauswahl() : PropertyPage(kId, "Symbol selection window") {}

    int lastUsed = 0;   // 479 "LetztesGleis"
    int allSymbols = 0; // 481 "Gesamtliste"
    int remainder = 0;  // 480 "RestBestand"
    int textures = 0;   // 427 "TexturenGAWF"
    int takesFocus = 0; // 428: shown inverted from "FocusGAWF"
    int altColour = 0;  // 429 "AltFarbe"
    int sizeFactor = 0; // 302, 5-20 "GroesseSymbole"
    int shortlist = -1; // radios 552-554 "SmartListe"
    // "&Selection filter...": the command runs the selection filter dialog.
    std::function<void()> selectionFilter;

    void DoDataExchange(platform::DataExchange& dx) override;
    void SelectionFilter() {
        if (selectionFilter)
            selectionFilter();
    }
};

class CLibSheet : public platform::PropertySheet {
public:
    static constexpr int kId = 32779;
    // `symbolFilesOnly` leaves out the page of the symbol selection window.
    CLibSheet(std::string caption, int firstPage, bool symbolFilesOnly);
    CLibDlg files;
    CGleisauswahl selection;
};

void RegisterLibrarySheetForm(platform::QtModalRunner& runner);
