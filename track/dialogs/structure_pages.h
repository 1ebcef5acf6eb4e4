#pragma once
// The "Structures", "Freehand line" and "Platform/ Sidewalk" pages of the property sheet: kind, floors, wall
// colour and measures of a structure, and the description they make; measures, edge and surface of a
// platform. Their window forms are built by BuildStructurePageForm and BuildPlatformPageForm.

#include "platform/ui/property_sheet.h"
#include "track/document/element_properties.h"

class QWidget;

class CGebaeudeDlg : public platform::PropertyPage, public StructureValues {
public:
    CGebaeudeDlg() : PropertyPage(kPageStructure, "Structures") {}
    static constexpr int kKinds = 181, kText = 190, kFloors = 187, kX = 196, kY = 197;
    static constexpr int kSwatch = 267, kChange = 239, kFloorsLabel = 442;
    static constexpr int kMinFloors = 1, kMaxFloors = 2000, kMinSide = 2, kMaxSide = 10000;
    static constexpr int kKindCount = 5;
    // The names of the kinds, in the order of the list.
    static const char* KindName(int kind);
    // The floors label: a cuboid's floors are its height.
    std::string FloorsLabel() const;
    // "&Change ...": a new wall colour; false when the user cancels.
    bool ChangeColour();
    void DoDataExchange(platform::DataExchange& dx) override;
};

class CBahnsteig2Dlg : public platform::PropertyPage, public PlatformValues {
public:
    CBahnsteig2Dlg() : PropertyPage(kPagePlatform, "Platform/ Sidewalk") {}
    static constexpr int kDistance = 177, kHeight = 187, kWidth = 178, kEdgeStone = 890;
    static constexpr int kRailingDistance = 180, kSecondary = 179, kSurfaces = 404, kEdges = 405;
    static constexpr int kRailingLabel = 891;
    static constexpr int kMaxDistance = 100, kMaxWidth = 10000;
    static constexpr int kEdgeTextures = 8;
    // As the page opens: the surface list shows the code's position; an edge beyond the list
    // becomes the first.
    void OnInitDialog();
    // A click in the surface list: the position and its code.
    void ChooseSurface(int position);
    void DoDataExchange(platform::DataExchange& dx) override;
};

class CFreihandDlg : public platform::PropertyPage, public FreehandValues {
public:
    CFreihandDlg() : PropertyPage(kPageFreehand, "Freehand line") {}
    // The look radios in the order of the looks.
    static constexpr int kLooks[4] = {409, 402, 403, 405};
    static constexpr int kPatterns = 404, kWallTextures = 406, kAdditions = 407, kThickness = 500;
    static constexpr int kCover = 817, kRailing = 818, kUse3d = 302, kHeight = 187, kDifference = 295;
    static constexpr int kTaper = 819, kPillars = 820, kNavigable = 821, kSwatch = 240, kChange = 288;
    static constexpr int kPatternCount = 22, kWallTextureCount = 17, kAdditionCount = 21;
    static constexpr int kOwnStructure = 32; // how the last wall texture is stored
    // The last wall texture picture ("Own structure").
    static constexpr int kLastWallTexture = kWallTextureCount - 1;
    // Taper and support pillars exclude each other.
    void SetTaper(bool on);
    void SetPillars(bool on);
    bool ChangeColour();
    void DoDataExchange(platform::DataExchange& dx) override;
};

void BuildStructurePageForm(QWidget& tab, CGebaeudeDlg& page);
void BuildFreehandPageForm(QWidget& tab, CFreihandDlg& page);
void BuildPlatformPageForm(QWidget& tab, CBahnsteig2Dlg& page);
