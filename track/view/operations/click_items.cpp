// Insert/Elevation, Insert/Legend and Insert/Structure: the next click inside the planning square
// places the item through the properties sheet.

#include "track/document/click_items.h"

#include "track/dialogs/property_pages.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/view/track_view.h"

namespace {

// Turns the next click into a height marker, a legend or a structure. The three arming methods
// differ only in the item they pass; if its preparation fails, nothing is armed. The stored
// callback rounds the click and uses the item to pick the placing method, which supplies a sheet
// runner and reports whether an element was created.
void ArmClickItem(CTrackView& view, ClickItem item) {
    CTrackDoc* doc = view.GetDocument();
    if (doc == nullptr || !PrepareClickItem(*doc, item))
        return;
    SingleClickPlacement placement;
    placement.undoCode = ClickItemAction(item);
    // The point is taken as it was clicked, in whole millimetres.
    placement.place = [&view, item](PlanPointF at) {
        const int x = RoundInt(at.x), y = RoundInt(at.y);
        switch (item) {
        case ClickItem::Elevation:
            return view.PlaceHeightMarker(x, y);
        case ClickItem::Legend:
            return view.PlaceLegend(x, y);
        case ClickItem::Structure:
            return view.PlaceStructure(x, y);
        }
        // Reached only for a value outside the three cases; false reports that nothing was placed.
        return false;
    };
    view.ArmSingleClickPlacement(std::move(placement));
}

} // namespace

void CTrackView::ArmHeightMarker() {
    ArmClickItem(*this, ClickItem::Elevation);
}

void CTrackView::ArmLegend() {
    ArmClickItem(*this, ClickItem::Legend);
}

void CTrackView::ArmStructure() {
    ArmClickItem(*this, ClickItem::Structure);
}

// The document is not tested here, as ArmClickItem refuses to arm a view without one.
bool CTrackView::PlaceHeightMarker(int x, int y) {
    SheetRunner sheets;
    return AddHeightMarker(*m_pDoc, float(x), float(y), sheets) != nullptr;
}

bool CTrackView::PlaceLegend(int x, int y) {
    SheetRunner sheets;
    return AddLegend(*m_pDoc, float(x), float(y), sheets) != nullptr;
}

bool CTrackView::PlaceStructure(int x, int y) {
    SheetRunner sheets;
    return AddStructure(*m_pDoc, float(x), float(y), sheets) != nullptr;
}
