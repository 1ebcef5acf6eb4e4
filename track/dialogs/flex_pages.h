#pragma once
// The pages of the property sheet for flex pieces ("Flexsymbol"), height markers ("Elevation"),
// legends ("Legend") and dimensions ("Dimensioning"). Each holds its document values as plain
// members, exchanges them with its controls by id and checks them; the code that opens the sheet
// fills them before and reads them after OK. Their window forms are built by BuildFlexPageForm
// and the others below (flex_pages.cpp).

#include "platform/ui/property_sheet.h"
#include "track/document/element_properties.h"
#include "track/document/flex_page.h"

class QWidget;

// "Flexsymbol": radius or length and angle of a flex piece, its kind and band width.
class CFlexgleisDlg : public platform::PropertyPage, public FlexPageValues {
public:
    CFlexgleisDlg() : PropertyPage(kPageFlex, "Flexsymbol") {}
    // Controls. The shape and kind radios each have consecutive ids from their first.
    static constexpr int kRadius = 174, kAngle = 170, kWidth = 242, kWidthSpin = 569, kPictures = 404;
    static constexpr int kShapeFirst = 571; // straight, curve to the left, curve to the right
    static constexpr int kKindFirst = 814;  // track, street, path, body of water
    static constexpr float kMinRadius = 1.0f, kMaxRadius = 20000.0f;

    // As the page opens: kind -1 is taken from the names, and the kind radios stay disabled.
    void OnInitDialog();
    bool KindFixed() const { return m_kindFixed; }
    // A radius or angle as the edit shows it: two decimals with one trailing '0' dropped.
    static std::string ShownNumber(float value);
    // The track radio's text: "Tr&ack %s" with the flex piece's name for track, else "-".
    std::string TrackRadioText() const;

    void DoDataExchange(platform::DataExchange& dx) override;

private:
    bool m_kindFixed = false;
};

// "Elevation": the height of a height marker.
class CHoeheDlg : public platform::PropertyPage {
public:
    CHoeheDlg() : PropertyPage(kPageElevation, "Elevation") {}
    static constexpr int kHeight = 187, kSpin = 321, kMin = -10000, kMax = 10000;
    int height = 0;
    void DoDataExchange(platform::DataExchange& dx) override;
};

// "Legend": the text of a legend, its font and alignment.
class CBeschriftDlg : public platform::PropertyPage, public LegendValues {
public:
    CBeschriftDlg() : PropertyPage(kPageLegend, "Legend") {}
    static constexpr int kText = 190, kFontLabel = 123, kAlignFirst = 175, kFont = 265, kPreview = 474;
    static constexpr size_t kMaxText = 200;
    // The font label: the face name and its size in points.
    std::string FontLabel(int pixelsPerInch) const;
    void DoDataExchange(platform::DataExchange& dx) override;
    // The font confirmed becomes the one the next legend starts with.
    void OnOK() override { LastLegendFont() = font; }
};

// "Dimensioning": the text a dimension shows.
class CBemassungDlg : public platform::PropertyPage {
public:
    CBemassungDlg() : PropertyPage(kPageDimension, "Dimensioning") {}
    static constexpr int kText = 190;
    static constexpr size_t kMaxText = 30;
    std::string text;
    void DoDataExchange(platform::DataExchange& dx) override;
};

// The window forms of the pages, built into their tabs.
void BuildFlexPageForm(QWidget& tab, CFlexgleisDlg& page);
void BuildElevationPageForm(QWidget& tab, CHoeheDlg& page);
void BuildLegendPageForm(QWidget& tab, CBeschriftDlg& page);
void BuildDimensionPageForm(QWidget& tab, CBemassungDlg& page);
