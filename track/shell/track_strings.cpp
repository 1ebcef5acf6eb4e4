#include "platform/base/string_table.h"
#include "track/shell/string_ids.h"

namespace {

// cp1252 bytes, exactly as the user sees them.
constexpr platform::StringEntry kStrings[] = {
    {IDS_SYMBOL_FILE_ERROR, "An error occured while reading the symbol file !"},
    {IDS_NEED_TRA_EXTENSION, "Track plan file must have the extension *.tra !"},
    {IDS_MACRO_OPEN_ERROR, "An error occured while opening macro/module"},
    {IDS_MACRO_OTHER_SYSTEM, "Macro/module couldn't be found. It's part of another track system."},
    {IDS_CLOSE_PLANS_FOR_LIBRARY,
     "The choosen track library or the choosen track plan could only be opened after all "
     "opened track plans were closed.\n\nClose track plan now ?"},
    {IDS_LEGEND_MEMORY_FULL, "Legend memory is complete !"},
    {IDS_FLEX_MEMORY_FULL, "Flex track memory is complete !"},
    {IDS_STRUCTURE_MEMORY_FULL, "Structure memory is complete !"},
    {IDS_FREEHAND_MEMORY_FULL, "Freehand line memory is complete !"},
    {IDS_SYMBOL_MEMORY_FULL, "Symbol memory is complete !"},
    {IDS_LAYERS_CAPTION, "Layers"},
    {IDS_PROPERTIES_CAPTION, "Properties"},
    {IDS_GRADE_CHECK_RESULT, "There were %i track(s) found for which elevation was bigger then %.1f %%."},
    {IDS_OFFER_AUTOSAVE,
     "Your last work with BRAMBEL couldn't be finished correctly. It's possible that the plan you actually "
     "worked on is not saved.\nShould it be tried to open the last autosave file?"},
    {IDS_SYMBOL_FOLDER_MISSING, "The \"Own symbols\" would be saved in a seperate file. Unfortunately the "
                                "folder doesn't exsist.\n\n Please "
                                "adjust the path for this file in the menu options | symbol files. Otherwise "
                                "new symbols couldn't be saved "
                                "and will be lost if you close this session."},
    {IDS_OWN_SYMBOLS_NOT_SAVED, "An error occured while saving the own symbols !\n\nBecause of an incorrect "
                                "naming of the path the newly "
                                "created symbols couldn't get saved. To protect from this in the future, "
                                "please correct with menu optios | "
                                "symbol files."},
    {IDS_TURNOUT_ACCESSORIES_CAPTION, "Insert turnout accessories"},
    {IDS_PROFILE_WRONG_EXTENSION, "Wrong file extension !\n\nNo profile will be saved."},
    {IDS_LINK_NOT_FOUND, "The file or link couldn't be found.\n\nIf it is a link, perhaps its prefix (such "
                         "as \"http://\") is missing."},
    {IDS_NO_APPLICATION, "The according application for this file couldn't be started."},
    {IDS_CHOOSE_SYMBOL_FILES, "Choose symbol files"},
    // Display names of the track systems.
    {48, "Marklin H0 C-track"},
    {8, "Marklin H0 K-track"},
    {9, "Marklin H0 M-track"},
    {257, "Marklin H0 Metal track (1953 - 1957)"},
    {10, "Marklin mini-club Z"},
    {11, "Marklin No. 1 to '87"},
    {12, "Marklin No. 1 from '87"},
    {13, "Marklin No. 1 from '93"},
    {14, "Huebner No. 1 Gauge"},
    {47, "Fleischmann Profi-track H0"},
    {41, "Fleischmann Modell-track H0"},
    {49, "Fleischmann piccolo-track N"},
    {180, "Trix C-track H0"},
    {50, "Trix H0"},
    {126, "Trix Express H0"},
    {51, "MiniTrix N scale"},
    {442, "MiniTrix N scale concrete"},
    {71, "Arnold Rapido N scale"},
    {234, "Roco geoLINE H0"},
    {53, "RocoLine without bedding"},
    {54, "RocoLine with bedding"},
    {55, "Roco 2,5 mm H0"},
    {122, "Roco H0e for DC"},
    {56, "Roco/Fleischmann N scale"},
    {39, "Lima H0 nickel silver"},
    {66, "Peco H0 Code 100"},
    {67, "Peco H0 Code 75"},
    {262, "Peco H0 Code 83"},
    {263, "Peco H0m for 2L"},
    {264, "Peco H0e for 2L"},
    {68, "Peco N Code 80"},
    {69, "Peco N Code 55"},
    {375, "Peco 0 Code 124"},
    {141, "Peco 0e Code 100"},
    {290, "KATO Unitrack H0 scale"},
    {175, "KATO Unitrack N Scale"},
    {287, "Hornby N scale"},
    {72, "Tillig/PILZ TT Modell track"},
    {164, "Tillig TT track with bedding"},
    {421, "Tillig TT-track with bedding brown"},
    {70, "Tillig TT Standard track"},
    {81, "Tillig H0 Elite"},
    {174, "Tillig H0 Standard"},
    {159, "Tillig H0m"},
    {380, "Tillig H0m Bettungsgleis"},
    {393, "Tillig H0m TT-Model track"},
    {161, "Tillig H0e Elite"},
    {353, "Tillig Luna-Tram H0 scale"},
    {394, "Tillig Luna-Tram TT"},
    {165, "Piko H0 A-track"},
    {425, "Piko H0 A-track with bedding"},
    {350, "Piko G"},
    {73, "Bemo H0m"},
    {74, "Bemo H0m (Code 70)"},
    {173, "Bemo H0e"},
    {111, "LGB (Lehmann-Gro\xDF-Bahn)"},
    {254, "LGB (Lehmann-Gro\xDF-Bahn) nickel-plated"},
    {288, "Lenz 0 scale"},
    {355, "Ferro-Flex scale 0m"},
    {327, "Tomix N scale"},
    {329, "Rokuhan Spur Z"},
    {347, "Kuehn-modell TT"},
    {423, "Roco TTm with N-track"},
    {352, "Busch/M\xE4rklin H0f (Z)"},
    {426, "M\xE4rklin gauge Nm (with Z-track)"},
    {374, "Weinert Mein Gleis H0"},
    {351, "Brawa, NOCH, Hapo H0 scale"},
    {378, "KM1 Modellbau Echtholz"},
    {379, "KM1 Modellbau Schmalspur 1e Echtholz"},
    {444, "KM1 Modellbau gauge 0 Echtholz"},
    {25, "Heki GBS (Display interlocking machine)"},
    {76, "Display interlocking machine"},
    {131, "Road (Faller) H0 gauge"},
    {142, "Road (Vollmer), H0 gauge"},
    {143, "Road (Faller), misc. N gauge"},
};

} // namespace

const platform::StringTable& TrackStringTable() {
    static const platform::StringTable table(kStrings);
    return table;
}
