#pragma once
// The layers sheet of View/Layers/symbols: the 99 layers of the plan in display order with
// their names, colours, states, flags and elevations ("Attributes"), the kinds of symbols shown
// ("Displayed symbols") and the layers new items go on ("Standard layers"). The pages hold the
// values and the operations of their buttons and cells; Apply and OK hand the values to the
// plan through the sheet's apply hook, which the document sets.

#include "platform/ui/property_sheet.h"
#include "track/document/layer_settings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class QtModalRunner;
}

class CEbenePage1 : public platform::PropertyPage {
public:
    static constexpr int kId = 130;
    CEbenePage1() : PropertyPage(kId, "Attributes") {}

    // The cells of a row that react to clicks.
    enum class Cell { None, Colour, Act, Fixed, El, ThreeD, Sim };
    // What an edit in the list edits.
    enum class EditMode { Refused = -1, Name = 0, Elevation = 5 };

    int currentLayer = 9;
    std::array<PlanLayer, LayerSettings::kLayers> layers{};
    int selectedPosition = -1;
    int setHeights = 0; // "Set &height..." was confirmed
    bool modified = false;

    // The layer shown at a list position.
    int LayerAt(int position) const;
    int SelectedLayer() const { return selectedPosition < 0 ? -1 : LayerAt(selectedPosition); }

    void Select(int position);
    // The state buttons are for any layer but the current one; "&Set color" for any.
    bool StateButtonsEnabled() const;
    bool CanMoveAbove() const { return selectedPosition >= 1 && selectedPosition <= 97; }
    bool CanMoveBelow() const { return selectedPosition >= 2 && selectedPosition <= 98; }

    // "&Visible", "&Hidden", "&Inactive" on the selected layer; false when refused.
    bool SetState(uint8_t state);
    // "&Set color": the colour chooser on the selected layer's colour.
    bool SetColour();
    // "Layer &above" / "Layer &below": the selected layer swaps places with its neighbour and
    // stays selected.
    bool MoveAbove();
    bool MoveBelow();
    // "Set &height...": asks first; on Yes the sheet ends as with OK and the plan's elements take
    // their layers' elevations.
    bool ConfirmSetHeights();

    // A click on a cell of the row at `position` (Alt held or not); false when nothing changed.
    bool Click(int position, Cell cell, bool alt);

    // An edit of the row at `position` in list column `column` (0 name, 7 elevation) begins;
    // the text the edit starts with goes to `text`.
    EditMode BeginEdit(int position, int column, std::string* text);
    // The edit ended with this text.
    void EndEdit(const std::string& text);

    void DoDataExchange(platform::DataExchange&) override {}

private:
    void Modified() { modified = true; }
    EditMode m_editMode = EditMode::Refused;
};

class CEbenePage2 : public platform::PropertyPage {
public:
    static constexpr int kId = 313;
    CEbenePage2() : PropertyPage(kId, "Displayed symbols") {}
    // The check boxes and the filter bit each holds.
    static const std::array<std::pair<int, int>, 8>& Controls();
    uint8_t filter = 0xFF;
    bool modified = false;
    void DoDataExchange(platform::DataExchange& dx) override;
};

class CEbenenDefDlg : public platform::PropertyPage {
public:
    static constexpr int kId = 316;
    CEbenenDefDlg() : PropertyPage(kId, "Standard layers") {}
    // The drop-downs in the order of the plan's standard layers (legend, elevation, structure,
    // freehand line, cable, catenary).
    static const std::array<int, 6>& Controls();
    // List indices: the first five as the plan keeps them, the catenary one plus 1.
    std::array<int, 6> indices{};
    std::vector<std::string> layerNames; // for the lists
    bool modified = false;
    void DoDataExchange(platform::DataExchange& dx) override;
};

class CEbeneDlg : public platform::PropertySheet {
public:
    static constexpr int kId = 32785;
    explicit CEbeneDlg(std::string caption);

    CEbenePage1 attributes;
    CEbenePage2 symbols;
    CEbenenDefDlg standard;

    void SetValues(const LayerSettings& values);
    LayerSettings Values() const;
    bool IsModified() const { return attributes.modified || symbols.modified || standard.modified; }

    // Hands the values to the plan. After it Cancel reads "Close": what was applied stays.
    std::function<void(const LayerSettings&)> apply;
    void Apply();
    bool Applied() const { return m_applied; }

    bool OnOK() override;

private:
    bool m_applied = false;
};

void RegisterLayersSheetForm(platform::QtModalRunner& runner);
