#pragma once
// The pages of the property sheet for framework sides: the backdrop pictures along the side
// ("3D - backdrop") and its sloping roof ("Roof pitch"). Values are plain members exchanged with
// the controls by id; BuildBackdropPageForm and BuildRoofPitchPageForm make their window forms.

#include "platform/ui/property_sheet.h"
#include "track/document/element_properties.h"

#include <string>
#include <vector>

class QWidget;

// "3D - backdrop": the list of backdrops and the values of the selected one.
class CKulisseDlg : public platform::PropertyPage {
public:
    CKulisseDlg() : PropertyPage(kPageBackdrop, "3D - backdrop") {}
    static constexpr int kList = 205, kAdd = 3, kRemove = 4, kExchange = 5, kPixelSize = 302, kTitle = 663;
    static constexpr int kHeight = 187, kBase = 650, kPosition = 652, kLength = 293, kCutLeft = 655,
                         kCutRight = 661;

    std::vector<BackdropRecord> list;
    float edgeLength = 0.0f;
    float scaleRatio = 1.0f; // of the plan's gauge to H0
    int selected = -1;
    int height = 0, baseHeight = 0, position = 0, length = 0, cutLeft = 0, cutRight = 0;

    // Stores the values into the selected backdrop, then loads the one at index (-1 none).
    void Select(int index);
    // Keeps the cuts within the length and writes the values into the selected backdrop.
    void StoreSelected();
    // Stores, then removes the selected backdrop; nothing is selected afterwards.
    void RemoveSelected();
    // Appends a picture of that pixel size behind the last backdrop and selects it. Its length
    // comes from "(H0=<length>x" in the file name, scaled to the gauge; false when the name has
    // none and the default of 2000 mm was taken.
    bool AddPicture(const std::string& path, int pixelWidth, int pixelHeight);
    // The selected backdrop takes the picture; its former visible length becomes its length.
    void ExchangePicture(const std::string& path, int pixelWidth, int pixelHeight);
    std::string Title() const;
    std::string PixelSize() const;

    void DoDataExchange(platform::DataExchange& dx) override;
    void OnOK() override { StoreSelected(); }
};

// "Roof pitch": whether the roof is shown, its elevation at the start and its angle.
class CDachschraegeDlg : public platform::PropertyPage {
public:
    CDachschraegeDlg() : PropertyPage(kPageRoofPitch, "Roof pitch") {}
    static constexpr int kShow = 691, kElevation = 692, kAngle = 170;
    int show = 0;
    int elevation = 0;
    int angle = 0;
    void DoDataExchange(platform::DataExchange& dx) override;
};

void BuildBackdropPageForm(QWidget& tab, CKulisseDlg& page);
void BuildRoofPitchPageForm(QWidget& tab, CDachschraegeDlg& page);
