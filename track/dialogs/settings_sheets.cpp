/*
 * Moves the values of two settings sheets between page members and controls, and carries out what
 * their buttons and list clicks do. The same DoDataExchange runs in both directions: on loading it
 * fills the controls from the members, on saving it reads them back and reports a bad entry
 * through dx.Fail. Numeric fields mostly go through IntInRange, so limit and message stay
 * together. The sheet constructors add the pages in a fixed order. Colours and fonts bypass the
 * exchange, and the wiring list talks to the plan through a callback set by the caller.
 */
#include "track/dialogs/settings_sheets.h"

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/colour_field.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/folder_browser.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <tuple>

namespace {

std::string RangeText(int min, int max) {
    return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".";
}

// An integer control with the range check of the framework.
void IntInRange(platform::DataExchange& dx, int id, int& value, int min, int max) {
    // The number has to be read first, because the check below tests what is now in value. The
    // check applies only on saving, so a member outside the range can still be shown, and an
    // exchange that has already failed gets no range message on top. Both limits are allowed
    // values.
    dx.Int(id, value);
    if (dx.Saving() && !dx.Failed() && (value < min || value > max))
        dx.Fail(id, RangeText(min, max));
}

// Font records and colours have no control of their own: the buttons edit the members.

// The leading integer of a text typed so far; large enough for every edit of the sheets and small
// enough that the products below stay exact.
int TypedInteger(const std::string& text) {
    return platform::ReadIntClamped(text, -1000000, 1000000);
}

} // namespace

// The cast to int cuts the fraction off instead of rounding: "87" gives 63.51, 47.85 and 34.8,
// shown as "(TT: 63, N: 47, Z: 34)".
std::string ConvertedGaugesLabel(const std::string& text) {
    const int v = TypedInteger(text);
    return platform::FormatC("(TT: %i, N: %i, Z: %i)", int(double(v) * 0.73), int(double(v) * 0.55),
                             int(double(v) * 0.4));
}

// Unlike the label for whole numbers, this one keeps one decimal: "2" gives 1.46 and 1.1, shown as
// "(TT: 1.5, N: 1.1)". Text that does not parse gives the label for zero, so half-typed input
// brings no error.
std::string ConvertedDeviationLabel(const std::string& text) {
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v))
        v = 0.0f;
    return "(TT: " + platform::FormatFloatFixed(v * 0.73f, 1) +
           ", N: " + platform::FormatFloatFixed(v * 0.55f, 1) + ")";
}

void TakeChosenFace(const std::string& chosen, std::string& face) {
    // Cut before comparing: a long name whose first 31 characters equal the working face counts as
    // the same face and brings no hint.
    const std::string taken = chosen.substr(0, 31);
    if (taken != face)
        platform::ShowMessage(IDS_FONT_FACE_HINT, platform::MB_ICONINFORMATION);
    face = taken;
}

bool ChooseSheetColour(uint32_t& colour) {
    // The chooser works on a copy, so cancelling leaves the member untouched. Picking the colour
    // already set also returns false, so the caller sees true only for a real change.
    uint32_t c = colour;
    if (!platform::PickColor(&c, 0) || c == colour)
        return false;
    colour = c;
    return true;
}

// ---- Screen ----

void CBildschirm::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(145, detail);
    dx.Check(163, dashed);
    dx.Check(411, bridgesXXX);
    dx.Check(529, tunnelOutline);
    IntInRange(dx, 606, fillWidth, 0, 10);
    IntInRange(dx, 605, tunnelIntensity, 0, 10);
    dx.Radio(501, routeDraw);
    IntInRange(dx, 480, routeWidth, 0, 1000);
    dx.Check(291, texturesIn2d);
    dx.Radio(838, waterTexture);
    // The two line widths start at 0 in the class, below their lower limit of 1, so the
    // application has to fill them before the page is shown.
    IntInRange(dx, 260, lineWidth, 1, 10);
    IntInRange(dx, 263, lineWidthPower, 1, 10);
    dx.Check(292, connector);
    dx.Check(290, alwaysFilled);
}

// The dashed mark is only ever set here, not cleared: going from detail 1 to detail 3 leaves it at
// 1, and the user can then uncheck it because its control is enabled above 2.
void CBildschirm::SetDetail(int index) {
    detail = index;
    if (detail < 2)
        dashed = 1;
}

void CArtNumDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(133, alignment);
    dx.Check(261, autoSize);
    dx.Check(124, cancelBackdrop);
    dx.Check(531, lengthOnFlex);
    dx.Check(532, lengthOnCatenary);
}

void CHoehenDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(431, mode);
}

const std::array<C3DAnsicht::Entry, 14> C3DAnsicht::kEntries = {{
    {428, "Don't show menu while in 3D view "},
    {552, "3D-view can also be closed via ESC"},
    {438, "High detailing of terrain"},
    {427, "Draw textures and ties"},
    {429, "Draft tracks with bedding"},
    {435, "Show ribs immediately"},
    {439, "Show backdrop"},
    {553, "Show floor"},
    {620, "Catenary wiring with realistic diameter"},
    {549, "Note last camera position"},
    {550, "Show camera position dialog first"},
    {551, "Path/water with individual color"},
    {554, "Show no retaining wall automatically (only rocks)"},
    {303, "Report missing FWK file"},
}};

void C3DAnsicht::DoDataExchange(platform::DataExchange& dx) {
    // Entry and value are paired by index alone. Moving a line in kEntries therefore changes which
    // setting an element of checks stands for, and the code that fills and reads checks would have
    // to follow.
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        dx.Check(kEntries[i].id, checks[i]);
    if (!planActive)
        return; // the plan's controls are disabled: nothing of them is checked or read
    IntInRange(dx, 426, terrain, 0, 9);
    dx.Radio(541, landscape);
    IntInRange(dx, 187, ribCutTracks, 10, 500);
    IntInRange(dx, 188, ribCutRoads, 10, 500);
    IntInRange(dx, 416, ribCutSpecial, 10, 500);
    IntInRange(dx, 694, frameThickness, 0, 100);
    IntInRange(dx, 833, ballastDistance, 0, 1000);
    IntInRange(dx, 696, referenceHeight, -500, 10000);
    dx.Check(437, createBridges);
}

void CZusatzInfoDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(559, connectionLine);
    dx.Check(560, frame);
    dx.Radio(727, deviceIdKind);
}

// Has to run before the page is loaded, since the exchange looks up gridLayer in these entries.
// Clearing first keeps a second call from doubling the list.
void CBildRasterDlg::FillDefaultLayers() {
    layerEntries.clear();
    for (int layer = 0; layer < 99; ++layer)
        layerEntries.emplace_back(platform::ActiveStringTable().Format(IDS_LAYER_NUMBER, layer + 1), layer);
}

void CBildRasterDlg::DoDataExchange(platform::DataExchange& dx) {
    // The combo box works with positions, the member with layer numbers, so loading translates one
    // into the other. With entries for the layers 0, 3 and 7, a gridLayer of 7 becomes position 2.
    // A layer that is not in the list becomes -1, no selection.
    if (!dx.Saving()) {
        const auto at = std::find_if(layerEntries.begin(), layerEntries.end(),
                                     [this](const auto& e) { return e.second == gridLayer; });
        m_layerPosition = at == layerEntries.end() ? -1 : int(at - layerEntries.begin());
    }
    dx.Check(242, gridShown);
    dx.Int(165, m_layerPosition);
    dx.Radio(765, gridSpace);
    IntInRange(dx, 241, mainEvery, 1, 100);
    dx.Int(786, showMode);
    if (dx.Saving() && !dx.Failed() && (showMode < 0 || showMode > 3))
        dx.Fail(786, RangeText(0, 3));
    dx.Radio(772, catchMode);
    dx.Check(399, anchors);
    dx.Check(302, freehandCoordinates);
    dx.Check(271, fixedMark);
    dx.Check(450, isolationsInside);
    dx.Check(451, crossHairs);
    dx.Check(452, connectionsScaled);
}

// Completes the translation begun on loading: position 2 in a list of the layers 0, 3 and 7 gives
// layer 7 again. With no selection (-1) gridLayer keeps its old value, so a layer missing from the
// list is not lost by pressing OK.
void CBildRasterDlg::OnOK() {
    // The member holds the layer, not the place of its entry in the list.
    if (m_layerPosition >= 0 && m_layerPosition < int(layerEntries.size()))
        gridLayer = layerEntries[std::size_t(m_layerPosition)].second;
}

CEinstellungenDlg::CEinstellungenDlg()
    : PropertySheet(kScreenSheetId, platform::LoadString(IDS_SCREEN_CAPTION)) {
    // The list fixes the order in which the pages are added. Its type is spelled out because the
    // pages are of different classes and a plain braced list of their addresses would have no
    // common type. Four of them refer to the sheet's one fonts member, so a face chosen on one
    // page is where the next font button starts.
    for (platform::PropertyPage* page : std::initializer_list<platform::PropertyPage*>{
             &symbols, &itemNumbers, &heights, &view3d, &additionalInfo, &misc})
        AddPage(page);
}

// ---- Settings ----

std::vector<std::string> CRButtonDlg::RightButtonCommands() {
    std::vector<std::string> out;
    const std::string all = platform::LoadString(IDS_RIGHT_BUTTON_COMMANDS);
    std::size_t from = 0;
    // Equality is let through so that a text ending in ';' still yields its last, empty piece:
    // "A;B;" gives "A", "B" and "". Empty pieces are kept everywhere, so the commands after them
    // do not shift to another index.
    while (from <= all.size()) {
        const std::size_t semi = all.find(';', from);
        out.push_back(all.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
    return out;
}

void CRButtonDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(265, planFolder);
    IntInRange(dx, 264, autoSave, 0, 120);
    dx.Check(499, loadRecent);
    IntInRange(dx, 655, undoLevels, 1, 100);
    dx.Check(446, middleButton);
    dx.Int(674, rightButton);
    // Checked by hand because -1, no command selected, must pass too, while the message names only
    // 0 to 7; IntInRange would use the same limits for both.
    if (dx.Saving() && !dx.Failed() && (rightButton < -1 || rightButton > 7))
        dx.Fail(674, RangeText(0, 7));
    dx.Check(544, dontAbortMove);
    dx.Check(447, autoDock);
    dx.Check(448, warnMove);
    dx.Check(449, sameCurveDirection);
    dx.Check(272, savedViewPosition);
}

bool CRButtonDlg::ChooseFolder() {
    platform::CFolderBrowser picker;
    picker.title = platform::LoadString(IDS_SELECT_FOLDER);
    picker.startFolder = planFolder;
    if (!picker.Browse())
        return false;
    // Reached only after a choice, so a cancelled picker leaves the folder text as it was.
    planFolder = picker.chosenPath;
    return true;
}

void CRasterDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(256, input);
    dx.Check(447, layerFixed);
    IntInRange(dx, 500, relativeThickness, 0, 19);
}

void CToleranzDlg::DoDataExchange(platform::DataExchange& dx) {
    // Controls of the pairs 3, 1 and 2, length and angle each.
    struct Edit {
        int id;
        std::size_t index;
        int max;
    };
    // The control ids do not follow the array: 140 and 141 edit the third pair at indexes 4 and 5,
    // 142 to 145 the first two pairs at 0 to 3. Control 144, for example, writes tolerance[2] and
    // is the one that allows up to 20.
    static constexpr Edit kEdits[] = {{140, 4, 10}, {141, 5, 10}, {142, 0, 10},
                                      {143, 1, 10}, {144, 2, 20}, {145, 3, 10}};
    for (const Edit& e : kEdits)
        IntInRange(dx, e.id, tolerance[e.index], 1, e.max);
    dx.Check(583, autoConnect);
    dx.Check(273, impreciseJoins);
    dx.Check(717, roundOpenEnd);
    IntInRange(dx, 148, minRadius, 0, 9999);
    IntInRange(dx, 146, pickDistance, 10, 9999);
    IntInRange(dx, 149, contextDistance, 1, 1000);
    IntInRange(dx, 147, moveStep, 0, 999);
    IntInRange(dx, 136, turnStep, 0, 180);
}

void COberleitungDlg::DoDataExchange(platform::DataExchange& dx) {
    IntInRange(dx, 500, lineWidth, 0, 19);
    if (!dx.Saving()) {
        // Remembered so that saving can tell an edited text from an untouched one. A value of 2.54
        // is shown as "2.5"; if that text comes back unchanged, 2.54 stays. Loading must therefore
        // come before saving.
        m_shownDeviation = platform::FormatFloatFixed(maxDeviation, 1);
        std::string text = m_shownDeviation;
        dx.Text(501, text);
        return;
    }
    std::string text = m_shownDeviation;
    dx.Text(501, text);
    if (dx.Failed() || text == m_shownDeviation)
        return; // untouched: the value stays as it came, not as it was rounded for the edit
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v))
        v = 0.0f; // text that is no number reads as 0
    // Written as a negated range so that a value that is not a number fails as well; the test v <
    // 0 || v > 12 would let it through.
    if (!(v >= 0.0f && v <= 12.0f)) {
        dx.Fail(501, "Please enter a number between 0 and 12.0.");
        return;
    }
    maxDeviation = v;
    // The accepted text becomes the new reference, so saving again without another edit counts as
    // untouched.
    m_shownDeviation = text;
}

const std::array<const char*, 10> CDiversStromlaufDlg::kCableNames = {
    "Digital track power (K or B)",
    "Digital track power (J or 0/ground)",
    "Fixed AC (Lighting)",
    "Fixed AC (0/ground)",
    "Variable DC +",
    "Variable DC -",
    "Fixed DC +",
    "Fixed DC -",
    "Switching pulse (Turnouts, Signals)",
    "Feedback contact s88",
};

void CDiversStromlaufDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(684, connectProfiles);
    dx.Check(685, routeAnew);
    dx.Check(686, groundAsLightning);
}

// Takes the mark out of the plan if the page goes away while a connection is shown. Whatever the
// callback uses must therefore outlive the page.
CDiversStromlaufDlg::~CDiversStromlaufDlg() {
    if (m_highlighted && highlight)
        highlight(nullptr);
}

std::array<std::string, 3> CDiversStromlaufDlg::Headers() {
    return {"ID", platform::LoadString(IDS_ELECTRICAL_DIGITAL), platform::LoadString(IDS_CONNECTION_COLUMN)};
}

void CDiversStromlaufDlg::SortRows() {
    // The texts are compared character by character, so id "10" comes before "9". Kind decides
    // between equal ids, then connection; rows equal in all three keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const WiringRow& a, const WiringRow& b) {
        return std::tie(a.id, a.kind, a.connection) < std::tie(b.id, b.kind, b.connection);
    });
}

void CDiversStromlaufDlg::ClickRow(int row) {
    if (row >= 0 && row < int(rows.size())) {
        m_highlighted = true;
        // The callback gets a pointer into rows, good only until rows is changed or sorted again.
        // The row number counts in the current order, so sorting belongs before the list is shown.
        if (highlight)
            highlight(&rows[std::size_t(row)].terminal);
    } else if (m_highlighted) {
        m_highlighted = false;
        if (highlight)
            highlight(nullptr);
    }
}

bool CResetDlg::Reset() {
    if (platform::ShowMessage(IDS_RESET_SETTINGS_ASK, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return false;
    if (resetSettings)
        resetSettings();
    // On true the sheet closes as with Cancel, so the values still held by the other pages are not
    // read back over the reset settings.
    return true;
}

CEinstellungen2Dlg::CEinstellungen2Dlg()
    : PropertySheet(kSettingsSheetId, platform::LoadString(IDS_SETTINGS_CAPTION)) {
    for (platform::PropertyPage* page : std::initializer_list<platform::PropertyPage*>{
             &misc, &framework, &tolerances, &catenary, &electrical, &reset})
        AddPage(page);
}
