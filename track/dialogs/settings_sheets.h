#pragma once
// The two sheets of the application's settings: "Screen" (how plans are drawn) and "Settings"
// (how the planner behaves). Every page holds plain members that the application fills from its
// settings before the sheet runs and reads back after OK; the sheets themselves write nothing.
// The window forms are in settings_sheet_forms.cpp.

#include "platform/ui/property_sheet.h"
#include "track/document/terminal_ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class QtModalRunner;
}

// Dialog ids of the sheets (their caption strings).
constexpr int kScreenSheetId = 110;
constexpr int kSettingsSheetId = 109;

// A font record as the font buttons edit it.
struct SheetFont {
    int height = 0;
    int weight = 0;
    int italic = 0;
    bool operator==(const SheetFont&) const = default;
};

// What the font buttons share: the one working face and the chooser that edits a record and the
// face (true on OK). The application sets the chooser.
struct SheetFonts {
    std::string face;
    std::function<bool(SheetFont& font, std::string& face)> choose;
    bool Choose(SheetFont& font) { return choose && choose(font, face); }
};

// "(TT: %i, N: %i, Z: %i)" for a value given in H0: the value times 0.73, 0.55 and 0.4, each cut
// to an integer. The text is what an edit holds while it is typed: its leading integer (0 for
// none) is taken as it is, so no range message comes up while typing.
std::string ConvertedGaugesLabel(const std::string& text);
// "(TT: %.1f, N: %.1f)" of a decimal text (0 for what is no number).
std::string ConvertedDeviationLabel(const std::string& text);

// After the font dialog's OK: a face other than the working face brings the hint that it applies
// to all item-number and label fonts (string 60); then it becomes the working face (at most 31
// characters, as the font record keeps it).
void TakeChosenFace(const std::string& chosen, std::string& face);

// Colour button: runs the colour chooser on the member; true when it changed.
bool ChooseSheetColour(uint32_t& colour);

// ---- Screen ----

class CBildschirm : public platform::PropertyPage {
public:
    CBildschirm() : PropertyPage(129, "Symbols") {}
    int detail = -1;
    int dashed = 0;
    int bridgesXXX = 0;
    uint32_t lineColour = 0;
    uint32_t keptColour = 0; // "Farben" field 2: handed in and out, no control shows it
    int tunnelOutline = 0;
    int fillWidth = 0;
    int tunnelIntensity = 0;
    int routeDraw = -1;
    uint32_t routeColour = 0;
    int routeWidth = 0;
    int texturesIn2d = 0;
    int waterTexture = -1;
    uint32_t selectionColour = 0;
    int lineWidth = 0;
    int lineWidthPower = 0;
    int connector = 0;
    int alwaysFilled = 0;

    void DoDataExchange(platform::DataExchange& dx) override;
    // A click of a detail radio: below 2 the tunnel tracks are drawn dashed.
    void SetDetail(int index);
    // Check 163 and slider 605 are used only above 2.
    bool TunnelControlsEnabled() const { return detail > 2; }
};

class CArtNumDlg : public platform::PropertyPage {
public:
    explicit CArtNumDlg(SheetFonts& fonts) : PropertyPage(126, "Item No."), m_fonts(fonts) {}
    int alignment = -1;
    int autoSize = 0;
    SheetFont font;
    uint32_t colour = 0;
    int cancelBackdrop = 0; // checked: no backdrop
    int lengthOnFlex = 0;
    int lengthOnCatenary = 0;

    void DoDataExchange(platform::DataExchange& dx) override;
    bool AutoSizeEnabled() const { return alignment == 2; }
    bool ChooseFont() { return m_fonts.Choose(font); }

private:
    SheetFonts& m_fonts;
};

class CHoehenDlg : public platform::PropertyPage {
public:
    explicit CHoehenDlg(SheetFonts& fonts) : PropertyPage(271, "3D - heights"), m_fonts(fonts) {}
    int mode = -1;
    SheetFont font; // its height is also "Hoehen" field 2
    uint32_t colour = 0;

    void DoDataExchange(platform::DataExchange& dx) override;
    bool ChooseFont() { return m_fonts.Choose(font); }

private:
    SheetFonts& m_fonts;
};

class C3DAnsicht : public platform::PropertyPage {
public:
    C3DAnsicht() : PropertyPage(264, "3D - view") {}
    // The hidden check boxes in list order, with their captions (the '&' marks removed).
    struct Entry {
        int id;
        const char* caption;
    };
    static const std::array<Entry, 14> kEntries;
    std::array<int, 14> checks{};

    // The active plan's values (rib cut-outs and ballast in the current gauge).
    bool planActive = false;
    int terrain = 4;
    int landscape = -1;
    int ribCutTracks = 0;
    int ribCutRoads = 0;
    int ribCutSpecial = 0;
    int frameThickness = 0;
    int ballastDistance = 0;
    int referenceHeight = 0;
    int createBridges = 0;

    void DoDataExchange(platform::DataExchange& dx) override;
};

class CZusatzInfoDlg : public platform::PropertyPage {
public:
    explicit CZusatzInfoDlg(SheetFonts& fonts) : PropertyPage(314, "Additional Info"), m_fonts(fonts) {}
    SheetFont font;
    uint32_t colour = 0;
    int connectionLine = 0;
    int frame = 0;
    int deviceIdKind = -1;

    void DoDataExchange(platform::DataExchange& dx) override;
    bool ChooseFont() { return m_fonts.Choose(font); }

private:
    SheetFonts& m_fonts;
};

class CBildRasterDlg : public platform::PropertyPage {
public:
    explicit CBildRasterDlg(SheetFonts& fonts) : PropertyPage(236, "Miscellaneous"), m_fonts(fonts) {}
    int gridShown = 0;
    // The layer combo box: its entries (text, layer) and the layer before the grid.
    std::vector<std::pair<std::string, int>> layerEntries;
    int gridLayer = 0;
    uint32_t gridColour = 0;
    int gridSpace = -1;
    int mainEvery = 1;
    int showMode = 0;
    int catchMode = -1;
    SheetFont font;
    uint32_t openEndColour = 0;
    int anchors = 0;
    int freehandCoordinates = 0;
    int fixedMark = 0;
    int isolationsInside = 0;
    int crossHairs = 0;
    int connectionsScaled = 0;

    // Without a plan: "Layer 1" to "Layer 99" for the layers 0 to 98.
    void FillDefaultLayers();
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override;
    bool ChooseFont() { return m_fonts.Choose(font); }

private:
    int m_layerPosition = 0; // the combo box's selected entry
    SheetFonts& m_fonts;
};

class CEinstellungenDlg : public platform::PropertySheet {
public:
    CEinstellungenDlg();
    SheetFonts fonts;
    CBildschirm symbols;
    CArtNumDlg itemNumbers{fonts};
    CHoehenDlg heights{fonts};
    C3DAnsicht view3d;
    CZusatzInfoDlg additionalInfo{fonts};
    CBildRasterDlg misc{fonts};
};

// ---- Settings ----

class CRButtonDlg : public platform::PropertyPage {
public:
    CRButtonDlg() : PropertyPage(153, "Miscellaneous") {}
    std::string planFolder;
    int autoSave = 0;
    int loadRecent = 0;
    int undoLevels = 1;
    uint32_t fullColourTrack = 0;
    int middleButton = 0;
    int rightButton = -1;
    int dontAbortMove = 0;
    int autoDock = 0;
    int warnMove = 0;
    int sameCurveDirection = 0;
    int savedViewPosition = 0;

    // The commands of the right mouse button (string 278 split at ';').
    static std::vector<std::string> RightButtonCommands();
    void DoDataExchange(platform::DataExchange& dx) override;
    // The folder button: the folder picker starts at the folder text, titled "Please select
    // folder:"; a chosen folder replaces the text (true).
    bool ChooseFolder();
};

class CRasterDlg : public platform::PropertyPage {
public:
    CRasterDlg() : PropertyPage(151, "Framework") {}
    int input = -1;
    int layerFixed = 0;
    int relativeThickness = 0;
    uint32_t individualColour = 0;
    void DoDataExchange(platform::DataExchange& dx) override;
};

class CToleranzDlg : public platform::PropertyPage {
public:
    CToleranzDlg() : PropertyPage(128, "Tolerances") {}
    // Three pairs as "Toleranz" keeps them (H0/TT, gauge 1, Z/N): whole mm and whole degrees.
    std::array<int, 6> tolerance{};
    int autoConnect = 0;
    int impreciseJoins = 0;
    int roundOpenEnd = 0;
    int minRadius = 0;
    int pickDistance = 10;
    int contextDistance = 1;
    int moveStep = 0;
    int turnStep = 0;
    void DoDataExchange(platform::DataExchange& dx) override;
};

class COberleitungDlg : public platform::PropertyPage {
public:
    COberleitungDlg() : PropertyPage(362, "Catenary") {}
    int lineWidth = 0;
    uint32_t colour = 0;
    float maxDeviation = 0.0f;
    uint32_t mountColour = 0;
    // The edit shows "%.1f"; a text left as it was shown keeps the value as it came in.
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    std::string m_shownDeviation;
};

// One row of the electrical page's list: a wired terminal of the active plan.
struct WiringRow {
    std::string id;         // the element's text tail
    std::string kind;       // the title of the element's definition
    std::string connection; // the terminal and the one its cable leads to
    TerminalRef terminal;
};

class CDiversStromlaufDlg : public platform::PropertyPage {
public:
    CDiversStromlaufDlg() : PropertyPage(389, "Electrical") {}
    // A connection still shown in the plan is taken away with the page.
    ~CDiversStromlaufDlg() override;
    static const std::array<const char*, 10> kCableNames;
    int connectProfiles = 0;
    int routeAnew = 0;
    int groundAsLightning = 0;
    std::array<uint32_t, 10> cableColours{};
    void DoDataExchange(platform::DataExchange& dx) override;

    // "Different colors in the current plan:": filled only while a plan with the electric test on
    // is active; without rows the list has no columns either.
    std::vector<WiringRow> rows;
    // Shows a row's connection in the plan (nullptr: none); set by the caller.
    std::function<void(const TerminalRef* terminal)> highlight;
    static std::array<std::string, 3> Headers();
    // Orders the rows by their texts; called as the page opens.
    void SortRows();
    // A click on row `row`, or beside the rows (-1): shows that connection, or takes a shown one
    // away.
    void ClickRow(int row);
    bool Highlighted() const { return m_highlighted; }

private:
    bool m_highlighted = false;
};

class CResetDlg : public platform::PropertyPage {
public:
    CResetDlg() : PropertyPage(395, "Reset") {}
    void DoDataExchange(platform::DataExchange&) override {}
    // The button: asks (string 312) and on Yes resets every setting; true when it did, and the
    // sheet then closes as with Cancel.
    std::function<void()> resetSettings;
    bool Reset();
};

class CEinstellungen2Dlg : public platform::PropertySheet {
public:
    CEinstellungen2Dlg();
    CRButtonDlg misc;
    CRasterDlg framework;
    CToleranzDlg tolerances;
    COberleitungDlg catenary;
    CDiversStromlaufDlg electrical;
    CResetDlg reset;
};

void RegisterSettingsSheetForms(platform::QtModalRunner& runner);
