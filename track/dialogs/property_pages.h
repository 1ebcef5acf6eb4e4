#pragma once
// The property sheet of placed elements and its pages. Each page holds the values it edits as
// plain members (the document's page values), exchanges them with its controls by id and checks
// their ranges; the window forms of the pages are in property_forms.cpp.

#include "platform/ui/property_sheet.h"
#include "track/dialogs/backdrop_pages.h"
#include "track/dialogs/connections_page.h"
#include "track/dialogs/flex_pages.h"
#include "track/dialogs/structure_pages.h"
#include "track/document/element_properties.h"

#include <array>
#include <string>
#include <vector>

class CTrackDoc;

// Dialog ids of the sheets.
constexpr int kPropertiesSheetId = 103;

// "General": layer, colours, thickness, texts and display flags by the page mask.
class CDarstellDlg : public platform::PropertyPage, public GeneralValues {
public:
    CDarstellDlg();
    // Control ids of the check boxes in layout order for a mask: three rows filled column by
    // column.
    static std::vector<int> CheckBoxOrder(uint32_t mask);
    // The layers offered: index 0 "unchanged" when the layer is mixed, then layers 0 to 98.
    void FillLayers(const CTrackDoc& doc);
    const std::vector<std::string>& LayerNames() const { return m_layerNames; }
    int layerIndex = 0;

    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;

    // Buttons and clicks of the page.
    bool ChangeColour();       // "C&hange..."
    bool ChangeSecondColour(); // "..."
    void ClickColourField();
    // The colours the field shows and its tooltip string (0: none).
    std::pair<uint32_t, uint32_t> ShownColours() const;
    int TooltipString() const;
    // "&Tunnel / dashed" and "&Bridge" exclude each other.
    void SetTunnel(int state);
    void SetBridge(int state);

    // The last two colours chosen in two-colour mode, while the planner runs.
    static uint32_t s_lastCableColour;
    static uint32_t s_lastSecondCableColour;

private:
    bool TwoColours() const { return (mask & PmBit(kPmStyle)) != 0; }
    std::vector<int> m_layerOfIndex;
    std::vector<std::string> m_layerNames;
};

// "Electrical" of track pieces.
class CPolungDlg : public platform::PropertyPage, public ElectricalValues {
public:
    CPolungDlg() : PropertyPage(kPageElectrical, "Electrical") {}
    void DoDataExchange(platform::DataExchange& dx) override;
};

// "3D" of pieces with more than two ends: height and grade.
class C3dWeicheDlg : public platform::PropertyPage, public Piece3dValues {
public:
    C3dWeicheDlg() : PropertyPage(kPagePiece3d, "3D") {}
    void DoDataExchange(platform::DataExchange& dx) override;
    // The height at each end with the page's values.
    std::vector<int> EndHeights(const CTrackDoc& doc) const;
};

// "3D" of symbols: automatic height with correction, this height, or change by.
class C3dZubehoerDlg : public platform::PropertyPage, public Symbol3dValues {
public:
    C3dZubehoerDlg() : PropertyPage(kPageSymbol3d, "3D") {}
    static constexpr int kFirstRadio = 620; // three radios 620..622 in the order of the modes
    void DoDataExchange(platform::DataExchange& dx) override;
    bool changeOffered = false; // the third mode is shown (mode 2 on entry)
};

// "3D-profile": the heights along a run of two-ended pieces.
class C3dDlg : public platform::PropertyPage {
public:
    // The grade spin's decimal steps are kept in the profile ("Profil3d", "SpinDezimal").
    C3dDlg();
    ~C3dDlg() override;
    HeightProfile profile;
    int height = 0;
    float grade = 0.0f;
    int backwards = 0;
    int decimalSteps = 0;
    CDarstellDlg* general = nullptr; // tunnel and bridge of the start element, when shown

private:
    int m_storedSteps = 0;

public:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnSetActive() override;
    bool OnKillActive() override;

    // "&Set": every joint of the stretch gets the height.
    void Set() { profile.SetStretchHeight(height); }
    // "&Compute": lays the grade over the stretch.
    void Compute() { profile.ApplyGrade(grade, backwards != 0); }
    // The height edit shows the first joint's height; optionally the grade follows the stretch.
    void UpdateGradeFromRange(bool computeGrade);
    // A step of the grade spin by delta.
    void StepGrade(int delta);
    void SetBridge(bool on);
    void SetPillar(bool on) { profile.SetPillar(on); }
    void ParallelTrack();
    // Mouse: a press chooses the first joint, a release the last one (ordered).
    void PressAt(int joint);
    void ReleaseAt(int joint);
};

// "Image/Sketch": the size with the aspect ratio kept.
class CGrafikDlg : public platform::PropertyPage, public ImageValues {
public:
    CGrafikDlg() : PropertyPage(kPageImage, "Image/Sketch") {}
    void DoDataExchange(platform::DataExchange& dx) override;
    void WidthChanged(int w);
    void HeightChanged(int h);
};

// "Connection": a connection point of the electrical model.
class CAnschlussDlg : public platform::PropertyPage, public ConnectionValues {
public:
    CAnschlussDlg() : PropertyPage(kPageConnection, "Connection") {}
    static constexpr std::array<int, 8> kDirectionIds{508, 782, 778, 783, 777, 781, 776, 780};
    void DoDataExchange(platform::DataExchange& dx) override;
    // Leaving the page: the values must make a connection; then the description is built.
    bool OnKillActive() override;
};

// "Accessories": which of the accessories its definition offers a turnout carries.
class CWeichenzubehoerDlg : public platform::PropertyPage {
public:
    CWeichenzubehoerDlg() : PropertyPage(kPageAccessories, "Accessories") {}
    static constexpr int kFirstRow = 700; // one check box per row
    std::vector<AccessoryRow> rows;
    int showAutomatically = 0; // "&Show dialogue automaticly while insert turnouts or accessory"
    void DoDataExchange(platform::DataExchange& dx) override;
    // The user changed a row's check mark: the rows of its group follow the choice rules.
    void SetRow(size_t row, bool ticked);
};

// "Camera position".
class CKameraposDlg : public platform::PropertyPage, public CameraValues {
public:
    CKameraposDlg() : PropertyPage(kPageCamera, "Camera position") {}
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override { description = BuildDescription(); }
};

// The sheet: one page object of every kind; the caller adds the pages to show.
class CEigenschaftenDlg : public platform::PropertySheet {
public:
    explicit CEigenschaftenDlg(int caption = kPropertiesSheetId);
    CDarstellDlg general;
    C3dWeicheDlg piece3d;
    C3dDlg profile;
    C3dZubehoerDlg symbol3d;
    CPolungDlg electrical;
    CGrafikDlg image;
    CAnschlussDlg connection;
    CKameraposDlg camera;
    CWeichenzubehoerDlg accessories;
    CFlexgleisDlg flex;
    CHoeheDlg elevation;
    CBeschriftDlg legend;
    CBemassungDlg dimension;
    CKulisseDlg backdrop;
    CDachschraegeDlg roofPitch;
    CGebaeudeDlg structure;
    CBahnsteig2Dlg platform;
    CFreihandDlg freehand;
    CElektrikDlg connections;
    CGleis* element = nullptr; // the sheet opens beside it
    CTrackDoc* document = nullptr;

    platform::PropertyPage* PageOf(int templateId);
};

// Runs the Properties command's sheet through the modal runner.
class SheetRunner : public PropertySheetRunner {
public:
    bool Run(CTrackDoc& doc, PropertyRequest& request) override;
    // Called with the sheet before it runs (the view places it beside the element).
    std::function<void(CEigenschaftenDlg&)> prepare;
};
