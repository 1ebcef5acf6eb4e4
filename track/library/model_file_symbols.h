#pragma once

// Own symbols made from model files: the generated 2D line that the model editor writes into a
// ".fwk" file (a shape description after "//Formwerk_...:"), the checks on the model file's
// name, the presets of the symbol's properties and the new own-symbol definition itself.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CGleisDef;
class CTrackAppBase;

// The description of the file's generated 2D line: the text after the first ':' of the first
// line containing "//Formwerk_", trailing white space removed, with "A" appended (after a
// warning) when it has no handle. Empty, after a message, when the file cannot be read or has no
// such line.
std::string ReadModelSymbol(const std::filesystem::path& path);
// The same for a file's content already read.
std::string ReadModelSymbolText(std::string_view content);

// The model file field holds at most 30 characters and no comma (the own-symbol file's name line
// is comma-separated); false, after message 281, otherwise.
bool CheckModelFileName(std::string_view fileName);

// What the properties page shows and edits for a symbol made from a description.
struct ModelSymbolFields {
    std::string designation; // brief description
    std::string secondName;  // item number
    std::string modelFile;
    std::string text;          // description shown in the lists
    int size = 10;             // size in the symbol bar, 1-20
    bool alignToGrade = false; // "Align to &grade/slope of track"
    bool frameElement = false; // "&Frame element"
    std::string shape;         // the description the page's preview draws (not edited)
};
// Presets from the model file name (name and extension, no folder; empty when there is none).
ModelSymbolFields PresetModelSymbolFields(std::string_view modelFileName);

// The own-symbol definition under `key` from the description and the page's fields.
std::unique_ptr<CGleisDef> MakeModelSymbol(uint16_t key, std::string_view description,
                                           const ModelSymbolFields& fields);

// The page's fields for an existing own symbol: its names, its title (the text's first line),
// the first number x 10 rounded as the size (1-20) and the choice its category code makes.
ModelSymbolFields SymbolPropertiesOf(const CGleisDef& def);
// Writes the page's fields back: names, title (further lines of the text kept), first number =
// size x 0.1, category code 255 for align, 253 for frame, else 0 (a code of another meaning is
// kept when neither is ticked), and the new description when one is given. The symbol maps are
// rebuilt and the own symbols marked modified.
void ApplySymbolProperties(CTrackAppBase& app, CGleisDef& def, const ModelSymbolFields& fields,
                           const std::string* description = nullptr);
// The renewed description of an own symbol from its model file below `modelFolder`: the
// generated 2D line followed by "#" and a line end; empty (after the reader's message) when
// there is none.
std::string RenewedModelDescription(const std::filesystem::path& modelFolder, const CGleisDef& def);

// Lets the user complete the fields (`editPage` returns false on Cancel) and inserts the new own
// symbol at `insertAt` (the key-999 position when negative). The modified flag of the own
// symbols is set. Returns the definition, or nullptr when cancelled.
CGleisDef* AddOwnSymbol(CTrackAppBase& app, uint16_t key, std::string_view description,
                        std::string_view modelFile, const std::function<bool(ModelSymbolFields&)>& editPage,
                        int insertAt = -1);

// Extras/Import 3D model with the file the user chose: reserves a free own number, checks the
// name, reads the 2D line and makes the symbol. nullptr when nothing was made.
CGleisDef* ImportModel(CTrackAppBase& app, const std::filesystem::path& modelFile,
                       const std::function<bool(ModelSymbolFields&)>& editPage, int insertAt = -1);
// The whole command: the number is reserved before the file dialog (`chooseModelFile`, an empty
// path when cancelled) is shown, so that with no number left nothing is asked.
CGleisDef* ImportModel(CTrackAppBase& app, const std::function<std::filesystem::path()>& chooseModelFile,
                       const std::function<bool(ModelSymbolFields&)>& editPage, int insertAt = -1);
