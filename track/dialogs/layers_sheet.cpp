/*
 * Keeps a working copy of the plan's layer settings while the sheet is open and holds the rules
 * for changing it. SetValues spreads the settings over the three pages, the pages edit them and
 * set their modified flags, and Values gathers them again for the apply hook, which both Apply and
 * OK run. An index into the layers array means a layer number for name, colour and states, but a
 * list position for order. The first page's operations act on the selected position, which LayerAt
 * turns into a layer.
 */
#include "track/dialogs/layers_sheet.h"

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/colour_field.h"
#include "platform/ui/dialog_helpers.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <string>

// ---- Attributes ----

int CEbenePage1::LayerAt(int position) const {
    if (position < 0 || position >= LayerSettings::kLayers)
        return -1;
    // The entry at the position lends only its order, the number of the layer shown there: with
    // layers[4].order at 7, row 4 shows layers[7]. Callers test for a negative result.
    const int layer = layers[std::size_t(position)].order;
    return layer < LayerSettings::kLayers ? layer : -1;
}

void CEbenePage1::Select(int position) {
    selectedPosition = position >= 0 && position < LayerSettings::kLayers ? position : -1;
}

bool CEbenePage1::StateButtonsEnabled() const {
    const int layer = SelectedLayer();
    return layer >= 0 && layer != currentLayer;
}

bool CEbenePage1::SetState(uint8_t state) {
    const int layer = SelectedLayer();
    if (layer < 0)
        return false;
    // The current layer is always shown.
    if (layer == currentLayer && state != 1)
        return false;
    layers[std::size_t(layer)].visibility = state;
    Modified();
    return true;
}

bool CEbenePage1::SetColour() {
    const int layer = SelectedLayer();
    if (layer < 0)
        return false;
    uint32_t colour = layers[std::size_t(layer)].colour;
    if (platform::PickColor(&colour) != 1)
        return false;
    layers[std::size_t(layer)].colour = colour;
    Modified();
    return true;
}

bool CEbenePage1::MoveAbove() {
    if (!CanMoveAbove())
        return false;
    // Above is the next higher position. Only the order values trade places; names, colours and
    // states stay with their layer number. With orders 7 and 2 at positions 4 and 5, moving
    // position 4 leaves 2 and 7 and selects position 5, still layer 7. The CanMove tests keep
    // position 0 out of every swap.
    std::swap(layers[std::size_t(selectedPosition)].order, layers[std::size_t(selectedPosition + 1)].order);
    ++selectedPosition;
    Modified();
    return true;
}

bool CEbenePage1::MoveBelow() {
    if (!CanMoveBelow())
        return false;
    std::swap(layers[std::size_t(selectedPosition)].order, layers[std::size_t(selectedPosition - 1)].order);
    --selectedPosition;
    Modified();
    return true;
}

bool CEbenePage1::ConfirmSetHeights() {
    if (platform::ShowMessage(IDS_SET_LAYER_HEIGHTS, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return false;
    // This does not mark the page modified; RunLayersSheet reads it and passes it on only when the
    // sheet ended with OK.
    setHeights = 1;
    return true;
}

bool CEbenePage1::Click(int position, Cell cell, bool alt) {
    const int layer = LayerAt(position);
    if (layer < 0)
        return false;
    // The row becomes selected even if the click is refused below, so false can still mean a new
    // selection.
    Select(position);
    PlanLayer& l = layers[std::size_t(layer)];
    const bool current = layer == currentLayer;
    switch (cell) {
    // A plain click turns 1 into 0 and any other state into 1; with Alt, 2 becomes 1 and any other
    // state 2. For the current layer the tests let through only the steps that end at 1.
    case Cell::Colour:
        if (!alt) {
            if (l.visibility == 1 && current)
                return false;
            l.visibility = l.visibility == 1 ? 0 : 1;
        } else {
            if (l.visibility != 2 && current)
                return false;
            l.visibility = l.visibility == 2 ? 1 : 2;
        }
        break;
    case Cell::Act:
        // The framework layer is never the current one.
        if (layer == 0 || current)
            return false;
        currentLayer = layer;
        l.visibility = 1;
        break;
    case Cell::Fixed:
        l.fixed = l.fixed ? 0 : 1;
        break;
    case Cell::El:
        l.inMenu = l.inMenu ? 0 : 1;
        break;
    case Cell::ThreeD:
        // Sim depends on 3D: clearing in3d clears sim too, and setting sim below sets in3d.
        l.in3d = l.in3d ? 0 : 1;
        if (!l.in3d)
            l.sim = 0;
        break;
    case Cell::Sim:
        l.sim = l.sim ? 0 : 1;
        if (l.sim)
            l.in3d = 1;
        break;
    case Cell::None:
        return false;
    }
    Modified();
    return true;
}

CEbenePage1::EditMode CEbenePage1::BeginEdit(int position, int column, std::string* text) {
    const int layer = LayerAt(position);
    m_editMode = EditMode::Refused;
    if (layer < 0 || (column != 0 && column != 7))
        return m_editMode;
    Select(position);
    m_editMode = column == 0 ? EditMode::Name : EditMode::Elevation;
    if (text)
        *text = column == 0 ? layers[std::size_t(layer)].name
                            : std::to_string(layers[std::size_t(layer)].elevation);
    return m_editMode;
}

void CEbenePage1::EndEdit(const std::string& text) {
    // One call uses the mode up, so a second EndEdit without a new BeginEdit changes nothing. The
    // text goes to the selected layer, which BeginEdit chose.
    const EditMode mode = m_editMode;
    m_editMode = EditMode::Refused;
    const int layer = SelectedLayer();
    if (layer < 0 || mode == EditMode::Refused || text.empty())
        return;
    PlanLayer& l = layers[std::size_t(layer)];
    if (mode == EditMode::Name) {
        if (text != l.name) {
            l.name = text;
            Modified();
        }
        return;
    }
    // Text that is no number keeps the elevation the layer had.
    float number = 0;
    // Only the first five characters are read, and the comparison refuses fractions: 12.5 becomes
    // 12 as an int and no longer matches. A whole number outside the limits is accepted and
    // clamped.
    if (!platform::ParseWholeFloat(text.substr(0, 5), number) || number != float(int(number)))
        return;
    const int elevation = std::clamp(int(number), LayerSettings::kMinElevation, LayerSettings::kMaxElevation);
    if (elevation != l.elevation) {
        l.elevation = elevation;
        Modified();
    }
}

// ---- Displayed symbols ----

const std::array<std::pair<int, int>, 8>& CEbenePage2::Controls() {
    static const std::array<std::pair<int, int>, 8> controls = {{{165, 0x01},
                                                                 {167, 0x02},
                                                                 {166, 0x04},
                                                                 {308, 0x08},
                                                                 {557, 0x10},
                                                                 {163, 0x20},
                                                                 {164, 0x40},
                                                                 {309, 0x80}}};
    return controls;
}

void CEbenePage2::DoDataExchange(platform::DataExchange& dx) {
    for (auto [id, bit] : Controls()) {
        int state = (filter & bit) ? 1 : 0;
        const int before = state;
        dx.Check(id, state);
        if (dx.Saving() && state != before) {
            filter = static_cast<uint8_t>(state ? filter | bit : filter & ~bit);
            modified = true;
        }
    }
}

// ---- Standard layers ----

const std::array<int, 6>& CEbenenDefDlg::Controls() {
    static const std::array<int, 6> controls = {166, 165, 181, 167, 308, 309};
    return controls;
}

void CEbenenDefDlg::DoDataExchange(platform::DataExchange& dx) {
    for (std::size_t i = 0; i < Controls().size(); ++i) {
        int index = indices[i];
        dx.Int(Controls()[i], index);
        if (dx.Saving() && index >= 0 && index != indices[i]) {
            indices[i] = index;
            modified = true;
        }
    }
}

// ---- The sheet ----

CEbeneDlg::CEbeneDlg(std::string caption) : PropertySheet(kId, std::move(caption)) {
    AddPage(&attributes);
    AddPage(&symbols);
    AddPage(&standard);
}

void CEbeneDlg::SetValues(const LayerSettings& values) {
    attributes.currentLayer = values.currentLayer;
    attributes.layers = values.layers;
    symbols.filter = values.displayFilter;
    standard.indices = values.standardLayers;
    // The catenary list has one more entry ahead of the layer names, so its index runs one higher:
    // a plan value of 10 is entry 11 there and entry 10 in the other lists, the same layer in
    // both. A value of -1 becomes entry 0. Values takes the 1 off again.
    standard.indices[5] = values.standardLayers[5] + 1;
    standard.layerNames.clear();
    for (const PlanLayer& layer : values.layers)
        standard.layerNames.push_back(layer.name);
}

LayerSettings CEbeneDlg::Values() const {
    LayerSettings values;
    values.currentLayer = attributes.currentLayer;
    values.layers = attributes.layers;
    values.displayFilter = symbols.filter;
    values.standardLayers = standard.indices;
    values.standardLayers[5] = standard.indices[5] - 1;
    return values;
}

void CEbeneDlg::Apply() {
    if (apply)
        apply(Values());
    attributes.modified = symbols.modified = standard.modified = false;
    m_applied = true;
}

bool CEbeneDlg::OnOK() {
    // The base class has to accept first; after that the values are handed over even if no page
    // was modified.
    if (!PropertySheet::OnOK())
        return false;
    Apply();
    return true;
}

// ---- The command's dialog ----

bool CEditDialogs::RunLayersSheet(CTrackDoc& /*doc*/, const LayerSettings& values,
                                  const std::function<void(const LayerSettings&)>& apply, bool& setHeights) {
    CEbeneDlg sheet(platform::LoadString(IDS_LAYERS_CAPTION));
    sheet.SetValues(values);
    sheet.apply = apply;
    // A false result does not mean an unchanged plan: Apply may have run the hook before the sheet
    // was cancelled.
    const bool ok = sheet.DoModal() == platform::IDOK;
    setHeights = ok && sheet.attributes.setHeights != 0;
    return ok;
}
