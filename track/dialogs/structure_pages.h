#pragma once
// The "Structures" page of the property sheet: kind, floors, wall colour and measures of a
// structure, and the description they make. Its window form is built by BuildStructurePageForm.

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

void BuildStructurePageForm(QWidget& tab, CGebaeudeDlg& page);
