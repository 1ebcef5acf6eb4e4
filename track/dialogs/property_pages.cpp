#include "track/dialogs/property_pages.h"

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/colour_field.h"
#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/palette.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <cmath>

namespace {

std::string RangeText(int min, int max) {
    return "Please enter an integer between " + std::to_string(min) + " and " + std::to_string(max) + ".";
}

// An integer control with the range check of the framework.
void IntInRange(platform::DataExchange& dx, int id, int& value, int min, int max) {
    dx.Int(id, value);
    if (dx.Saving() && !dx.Failed() && (value < min || value > max))
        dx.Fail(id, RangeText(min, max));
}

void FloatInRange(platform::DataExchange& dx, int id, float& value, float min, float max) {
    dx.Float(id, value);
    if (dx.Saving() && !dx.Failed() && (!(value >= min) || !(value <= max)))
        dx.Fail(id, "Please enter a number between " + std::to_string(int(min)) + " and " +
                        std::to_string(int(max)) + ".");
}

} // namespace

// ---- General ----

uint32_t CDarstellDlg::s_lastCableColour = 0x0000FF;
uint32_t CDarstellDlg::s_lastSecondCableColour = platform::kNoColour;

CDarstellDlg::CDarstellDlg() : PropertyPage(kPageGeneral, "General") {}

std::vector<int> CDarstellDlg::CheckBoxOrder(uint32_t mask) {
    struct Box {
        int bit, id;
    };
    static constexpr Box kOrder[] = {{kPmItemNumber, 164},  {kPmItemNumber, 269}, {kPmDeviceId, 412},
                                     {kPmFrameCutout, 166}, {kPmTunnel, 163},     {kPmOnlyBackdrop, 272},
                                     {kPmBridge, 411},      {kPmFixed, 271}};
    std::vector<int> ids;
    for (const Box& b : kOrder)
        if (mask & PmBit(b.bit))
            ids.push_back(b.id);
    return ids;
}

void CDarstellDlg::FillLayers(const CTrackDoc& doc) {
    m_layerOfIndex.clear();
    m_layerNames.clear();
    if (layer < 0) {
        m_layerOfIndex.push_back(-1);
        m_layerNames.push_back(kMixedText);
    }
    for (int i = 0; i < CTrackDoc::kLayers; ++i) {
        m_layerOfIndex.push_back(i);
        const std::string& name = doc.Layers()[size_t(i)].name;
        m_layerNames.push_back(std::to_string(i) + (name.empty() ? "" : ": " + name));
    }
    layerIndex = 0;
    for (size_t i = 0; i < m_layerOfIndex.size(); ++i)
        if (m_layerOfIndex[i] == layer)
            layerIndex = int(i);
}

void CDarstellDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(286, name);
    if (mask & PmBit(kPmItemNumber)) {
        dx.Check(164, itemVisible);
        dx.Check(269, itemBelow);
    }
    if (mask & PmBit(kPmDeviceId))
        dx.Check(412, deviceId);
    if (mask & PmBit(kPmFrameCutout))
        dx.Check(166, frameCutout);
    if (mask & PmBit(kPmTunnel))
        dx.Check(163, tunnel);
    else if (mask & PmBit(kPmOnlyBackdrop))
        dx.Check(272, tunnel);
    if (mask & PmBit(kPmBridge))
        dx.Check(411, bridge);
    if (mask & PmBit(kPmFixed))
        dx.Check(271, fixed);
    if (!m_layerOfIndex.empty()) {
        dx.Int(165, layerIndex);
        if (dx.Saving() && (layerIndex < 0 || layerIndex >= int(m_layerOfIndex.size())))
            dx.Fail(165, RangeText(0, int(m_layerOfIndex.size()) - 1));
    }
    // The thickness is shown for every element (disabled where the page may not change it) and
    // read back only where it may. An empty edit is -1: the thickness is left as it was.
    const bool thicknessEditable = (mask & PmBit(kPmKindValue)) != 0;
    if (!dx.Saving() || thicknessEditable) {
        std::string text = lineThickness < 0 ? std::string() : std::to_string(lineThickness);
        dx.Text(500, text);
        if (dx.Saving()) {
            size_t end = text.find_last_not_of(' ');
            text =
                end == std::string::npos ? std::string() : text.substr(text.find_first_not_of(' '), end + 1);
            int value = -1;
            bool ok = true;
            if (!text.empty()) {
                try {
                    size_t used = 0;
                    value = std::stoi(text, &used);
                    ok = used == text.size();
                } catch (...) {
                    ok = false;
                }
            }
            if (!ok || value < -1 || value > 19)
                dx.Fail(500, RangeText(-1, 19));
            else
                lineThickness = value;
        }
    }
    if (mask & PmBit(kPmText))
        dx.Text(558, info);
    if (mask & PmBit(kPmFileLink))
        dx.Text(559, fileLink);
}

void CDarstellDlg::OnOK() {
    if (layerIndex >= 0 && layerIndex < int(m_layerOfIndex.size()))
        layer = m_layerOfIndex[size_t(layerIndex)];
    if (TwoColours()) {
        s_lastCableColour = colour;
        s_lastSecondCableColour = secondColour;
    }
}

bool CDarstellDlg::ChangeColour() {
    uint32_t c = colour;
    if (TwoColours())
        c = ownColour ? colour : s_lastCableColour;
    if (c == platform::kNoColour || c == kColourMixed)
        c = 0;
    if (!platform::PickColor(&c, 0))
        return false;
    if (TwoColours())
        ownColour = true;
    colour = c;
    return true;
}

bool CDarstellDlg::ChangeSecondColour() {
    uint32_t c = secondColour != platform::kNoColour && secondColour != kColourMixed
                     ? secondColour
                     : s_lastSecondCableColour;
    if (c == platform::kNoColour || c == kColourMixed)
        c = 0;
    if (!platform::PickColor(&c, 4))
        return false;
    secondColour = PaletteColor(NearestPaletteIndex(c));
    const bool cable = (mask & PmBit(kPmCable)) != 0;
    if (cable && !ownColour) {
        colour = s_lastCableColour;
        ownColour = true;
    } else if (colour == platform::kNoColour) {
        colour = s_lastCableColour;
    }
    return true;
}

void CDarstellDlg::ClickColourField() {
    if (secondColour == platform::kNoColour || secondColour == kColourMixed) {
        if (mask & PmBit(kPmBridge))
            colour = platform::kNoColour;
        ownColour = false;
    } else {
        secondColour = platform::kNoColour;
    }
}

std::pair<uint32_t, uint32_t> CDarstellDlg::ShownColours() const {
    if (!TwoColours())
        return {colour, platform::kNoColour};
    const bool cable = (mask & PmBit(kPmCable)) != 0;
    if (cable && !ownColour)
        return {platform::kNoColour, platform::kNoColour};
    return {colour, secondColour};
}

int CDarstellDlg::TooltipString() const {
    if (TwoColours()) {
        const bool cable = (mask & PmBit(kPmCable)) != 0;
        return int(!cable      ? IDS_CABLE_COLOUR_FREE
                   : ownColour ? IDS_CABLE_COLOUR_OWN
                               : IDS_CABLE_COLOUR_CHECKED);
    }
    return (mask & PmBit(kPmBridge)) && colour != platform::kNoColour ? int(IDS_TRACK_COLOUR_DELETE) : 0;
}

void CDarstellDlg::SetTunnel(int state) {
    tunnel = state;
    if (state == 1 && (mask & PmBit(kPmTunnel)))
        bridge = bridge == 1 ? 0 : bridge;
}

void CDarstellDlg::SetBridge(int state) {
    bridge = state;
    if (state == 1 && (mask & PmBit(kPmTunnel)))
        tunnel = tunnel == 1 ? 0 : tunnel;
}

// ---- Electrical, 3D pages ----

void CPolungDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(683, showConnections);
    dx.Check(684, connectRails);
    dx.Check(685, centreConductor);
}

void C3dWeicheDlg::DoDataExchange(platform::DataExchange& dx) {
    IntInRange(dx, 187, height, -1000, 5000);
    if (element)
        FloatInRange(dx, 294, grade, -100.0f, 100.0f);
}

std::vector<int> C3dWeicheDlg::EndHeights(const CTrackDoc& doc) const {
    std::vector<int> heights;
    if (!element)
        return heights;
    for (int i = 0; i < element->GetEndCount(); ++i)
        heights.push_back(element->EndHeight(doc, i, height, grade));
    return heights;
}

void C3dZubehoerDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(kFirstRadio, mode);
    if (dx.Saving() && (mode < 0 || mode > (changeOffered ? 2 : 1)))
        dx.Fail(kFirstRadio, RangeText(0, changeOffered ? 2 : 1));
    // A correction above 999 would read back as an absolute height: the page offers up to 999.
    IntInRange(dx, 628, correction, -2000, 999);
    IntInRange(dx, 630, height, -1000, 5000);
    if (changeOffered)
        IntInRange(dx, 632, change, -2000, 2000);
}

C3dDlg::C3dDlg() : PropertyPage(kPageProfile, "3D-profile") {
    decimalSteps = m_storedSteps = TheTrackApp().Profile().GetInt("Profil3d", "SpinDezimal", 0) != 0 ? 1 : 0;
}

C3dDlg::~C3dDlg() {
    // The page may outlive the application object; its choice is then not kept.
    if (HasTrackApp() && decimalSteps != m_storedSteps)
        TheTrackApp().Profile().WriteInt("Profil3d", "SpinDezimal", decimalSteps ? 1 : 0);
}

void C3dDlg::DoDataExchange(platform::DataExchange& dx) {
    IntInRange(dx, 416, height, -500, 5000);
    FloatInRange(dx, 294, grade, -100.0f, 100.0f);
    dx.Check(508, backwards);
    dx.Check(855, decimalSteps);
}

void C3dDlg::OnSetActive() {
    // The run shows highlighted in the plan while the page is active.
    profile.MarkRun(true);
    if (profile.Document())
        profile.Document()->UpdateAllViews(4);
    if (general && !profile.points.empty()) {
        for (ProfilePoint& p : profile.points) {
            if (p.element != profile.start)
                continue;
            if (general->bridge == 1)
                p.flags = uint16_t(p.flags | HeightProfile::kBridge);
            else if (general->bridge == 0)
                p.flags = uint16_t(p.flags & ~(HeightProfile::kBridge | HeightProfile::kPillar));
            if (general->tunnel == 1)
                p.flags = uint16_t(p.flags | HeightProfile::kTunnel);
            else if (general->tunnel == 0)
                p.flags = uint16_t(p.flags & ~HeightProfile::kTunnel);
        }
    }
}

bool C3dDlg::OnKillActive() {
    profile.MarkRun(false);
    if (profile.Document())
        profile.Document()->UpdateAllViews(4);
    return true;
}

void C3dDlg::UpdateGradeFromRange(bool computeGrade) {
    height = profile.HeightAtJoint(profile.firstJoint);
    if (computeGrade)
        grade = profile.GradeOfStretch(backwards != 0);
}

void C3dDlg::StepGrade(int delta) {
    if (decimalSteps)
        grade = float(delta <= 0 ? std::ceil(grade * 10.0f - 0.0001f) + float(delta)
                                 : std::floor(grade * 10.0f + 0.0001f) + float(delta)) *
                0.1f;
    else
        grade = delta <= 0 ? std::ceil(grade) + float(delta) : std::floor(grade) + float(delta);
    Compute();
}

void C3dDlg::SetBridge(bool on) {
    profile.SetBridge(on);
    if (!general)
        return;
    for (int i = std::max(profile.firstJoint, 0); i < profile.lastJoint && i < profile.PointCount(); ++i) {
        if (profile.points[size_t(i)].element == profile.start) {
            general->bridge = on ? 1 : 0;
            if (on)
                general->tunnel = 0;
        }
    }
}

void C3dDlg::ParallelTrack() {
    profile.CopyLastProfile();
    if (profile.firstJoint != profile.lastJoint)
        UpdateGradeFromRange(true);
}

void C3dDlg::PressAt(int joint) {
    profile.firstJoint = joint;
    height = profile.HeightAtJoint(joint);
}

void C3dDlg::ReleaseAt(int joint) {
    profile.lastJoint = joint;
    if (profile.lastJoint == profile.firstJoint)
        return;
    if (profile.lastJoint < profile.firstJoint)
        std::swap(profile.firstJoint, profile.lastJoint);
    UpdateGradeFromRange(true);
}

// ---- Image, connection, camera ----

void CGrafikDlg::DoDataExchange(platform::DataExchange& dx) {
    IntInRange(dx, 196, width, -30000, 30000);
    IntInRange(dx, 197, height, -30000, 30000);
}

void CGrafikDlg::WidthChanged(int w) {
    width = w;
    if (ratio != 0.0f && std::isfinite(ratio))
        height = int(std::lround(float(w) / ratio));
}

void CGrafikDlg::HeightChanged(int h) {
    height = h;
    if (std::isfinite(ratio))
        width = int(std::lround(float(h) * ratio));
}

void CAnschlussDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(773, output);
    dx.Int(775, potential);
    dx.Int(239, colour);
    // The name shows its stored 0xA1 bytes as commas and is at most 50 characters.
    std::string shown = name;
    for (char& c : shown)
        if (c == '\xA1')
            c = ',';
    dx.Text(190, shown);
    if (dx.Saving())
        name = shown.substr(0, 50);
    for (int i = 0; i < int(kDirectionIds.size()); ++i) {
        int on = direction == i ? 1 : 0;
        const int was = on;
        dx.Check(kDirectionIds[size_t(i)], on);
        if (dx.Saving() && on != was && on == 1)
            direction = i;
    }
}

bool CAnschlussDlg::OnKillActive() {
    const size_t first = name.find_first_not_of(" \t");
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(" \t") - first + 1);
    if (!IsComplete()) {
        platform::ShowMessage(IDS_CONNECTION_INCOMPLETE, platform::MB_ICONWARNING);
        return false;
    }
    for (char& c : name)
        if (c == ',')
            c = '\xA1';
    description = BuildDescription();
    return true;
}

void CWeichenzubehoerDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(647, showAutomatically);
    for (size_t i = 0; i < rows.size(); ++i) {
        int on = rows[i].ticked ? 1 : 0;
        const int was = on;
        dx.Check(kFirstRow + int(i), on);
        if (dx.Saving() && on != was)
            SetRow(i, on == 1);
    }
}

void CWeichenzubehoerDlg::SetRow(size_t row, bool ticked) {
    if (row >= rows.size())
        return;
    rows[row].ticked = ticked;
    ApplyAccessoryChoiceRules(rows, row);
}

void CKameraposDlg::DoDataExchange(platform::DataExchange& dx) {
    IntInRange(dx, 170, angle, 1, 89);
    IntInRange(dx, 185, zoom, 1, 60);
    IntInRange(dx, 177, distance, 1, 1000);
}

// ---- the sheet ----

CEigenschaftenDlg::CEigenschaftenDlg(int caption)
    : PropertySheet(kPropertiesSheetId, platform::LoadString(unsigned(caption))) {}

platform::PropertyPage* CEigenschaftenDlg::PageOf(int templateId) {
    switch (templateId) {
    case kPageGeneral:
        return &general;
    case kPagePiece3d:
        return &piece3d;
    case kPageProfile:
        return &profile;
    case kPageSymbol3d:
        return &symbol3d;
    case kPageElectrical:
        return &electrical;
    case kPageImage:
        return &image;
    case kPageConnection:
        return &connection;
    case kPageConnections:
        return &connections;
    case kPageCamera:
        return &camera;
    case kPageAccessories:
        return &accessories;
    case kPageFlex:
        return &flex;
    case kPageElevation:
        return &elevation;
    case kPageLegend:
        return &legend;
    case kPageDimension:
        return &dimension;
    case kPageBackdrop:
        return &backdrop;
    case kPageRoofPitch:
        return &roofPitch;
    case kPageStructure:
        return &structure;
    case kPagePlatform:
        return &platform;
    case kPageFreehand:
        return &freehand;
    default:
        return nullptr;
    }
}

bool SheetRunner::Run(CTrackDoc& doc, PropertyRequest& r) {
    CEigenschaftenDlg sheet(int(r.caption));
    sheet.document = &doc;
    sheet.element = r.placeBeside;
    static_cast<GeneralValues&>(sheet.general) = r.general;
    sheet.general.FillLayers(doc);
    static_cast<ElectricalValues&>(sheet.electrical) = r.electrical;
    static_cast<Piece3dValues&>(sheet.piece3d) = r.piece3d;
    static_cast<Symbol3dValues&>(sheet.symbol3d) = r.symbol3d;
    sheet.symbol3d.changeOffered = r.symbol3d.mode == 2;
    if (!r.symbol3d.title.empty())
        sheet.symbol3d.SetTitle(r.symbol3d.title);
    static_cast<CameraValues&>(sheet.camera) = r.camera;
    static_cast<ImageValues&>(sheet.image) = r.image;
    static_cast<ConnectionValues&>(sheet.connection) = r.connection;
    static_cast<FlexPageValues&>(sheet.flex) = r.flex;
    sheet.elevation.height = r.elevation;
    static_cast<LegendValues&>(sheet.legend) = r.legend;
    sheet.dimension.text = r.dimension;
    sheet.backdrop.list = r.backdrop.list;
    sheet.backdrop.edgeLength = r.backdrop.edgeLength;
    sheet.backdrop.scaleRatio = TheTrackApp().GetScaleRatio();
    sheet.roofPitch.show = r.backdrop.roofShow;
    sheet.roofPitch.elevation = r.backdrop.roofElevation;
    sheet.roofPitch.angle = r.backdrop.roofAngle;
    static_cast<StructureValues&>(sheet.structure) = r.structure;
    static_cast<PlatformValues&>(sheet.platform) = r.platform;
    static_cast<FreehandValues&>(sheet.freehand) = r.freehand;
    sheet.profile.profile = r.profile;
    sheet.accessories.rows = r.accessories;
    sheet.connections.title = r.connections.title;
    sheet.connections.rows = r.connections.rows;
    sheet.accessories.showAutomatically = r.accessoryDialogAfterInsert;
    sheet.profile.UpdateGradeFromRange(true);
    sheet.profile.general = r.pages.size() > 1 ? &sheet.general : nullptr;
    for (int id : r.pages)
        if (platform::PropertyPage* page = sheet.PageOf(id))
            sheet.AddPage(page);
    if (prepare)
        prepare(sheet);
    if (!sheet.Pages().empty())
        sheet.Pages().front()->OnSetActive();
    const int result = sheet.DoModal();
    if (result != platform::IDOK)
        return false;
    r.general = sheet.general;
    r.electrical = sheet.electrical;
    r.piece3d = sheet.piece3d;
    r.symbol3d = sheet.symbol3d;
    r.camera = sheet.camera;
    r.image = sheet.image;
    r.connection = sheet.connection;
    r.flex = sheet.flex;
    r.elevation = sheet.elevation.height;
    r.legend = sheet.legend;
    r.dimension = sheet.dimension.text;
    r.backdrop.list = sheet.backdrop.list;
    r.backdrop.roofShow = sheet.roofPitch.show;
    r.backdrop.roofElevation = sheet.roofPitch.elevation;
    r.backdrop.roofAngle = sheet.roofPitch.angle;
    r.structure = sheet.structure;
    r.platform = sheet.platform;
    r.freehand = sheet.freehand;
    r.profile = sheet.profile.profile;
    r.accessories = sheet.accessories.rows;
    r.accessoryDialogAfterInsert = sheet.accessories.showAutomatically;
    return true;
}
