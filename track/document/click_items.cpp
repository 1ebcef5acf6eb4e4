// Insert/Elevation, Insert/Legend and Insert/Structure: the item the properties sheet describes,
// placed at the click as a generated own symbol.

#include "track/document/click_items.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/element_properties.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/description_builder.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <functional>

namespace {

// Display filter bit of legends and height markers.
constexpr uint16_t kShowLegends = 0x04;

struct ClickItemKind {
    int page;          // the item's page
    const char* name;  // the appearance page's name, also the definition's title
    uint32_t controls; // the controls of the appearance page
    const char* designation;
    StandardLayer standardLayer; // the layer new items of the kind go on
    unsigned fullMessage;        // no own number left
    unsigned showMessage;        // the filter hides the kind (0: it cannot)
    UndoAction action;
    uint16_t flags;
};

const ClickItemKind& KindOf(ClickItem item) {
    static const ClickItemKind kinds[] = {
        {kPageElevation, "Height", 0x82E1, "H\xF6he", StandardLayer::Elevation, IDS_ELEVATION_MEMORY_FULL,
         IDS_SHOW_ELEVATIONS, UndoAction::Elevation, 0},
        {kPageLegend, "Legend", 0x20A1, "Beschrift", StandardLayer::Legend, IDS_LEGEND_MEMORY_FULL,
         IDS_SHOW_LEGENDS, UndoAction::Legend, 0},
        {kPageStructure, "Structures", 0x40C02E3, "Geb\xE4ude", StandardLayer::Structure,
         IDS_STRUCTURE_MEMORY_FULL, 0, UndoAction::Structure, kFlagItemNumber},
    };
    return kinds[static_cast<int>(item)];
}

PropertyRequest RequestFor(const CTrackDoc& doc, const ClickItemKind& kind) {
    PropertyRequest r;
    r.mask = kind.controls;
    r.general.mask = kind.controls;
    r.general.name = kind.name;
    r.general.layer = RememberedLayer(doc, kind.standardLayer);
    r.targetCount = 1;
    r.pages = {kind.page, kPageGeneral};
    return r;
}

// Runs the sheet and, on OK, makes the item whose description `describe` gives (empty: none).
// `finish` then adjusts the new element and its definition inside the same step.
CGleis* PlaceItem(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner, ClickItem item,
                  PropertyRequest& r, const std::function<std::string(const PropertyRequest&)>& describe,
                  const std::function<void(const PropertyRequest&, CGleis&)>& finish = {}) {
    const ClickItemKind& kind = KindOf(item);
    const uint16_t number = TheTrackDocApp().FindFreeOwnNumber();
    if (number == 0) {
        platform::ShowMessage(kind.fullMessage, platform::MB_OK);
        return nullptr;
    }
    if (!runner.Run(doc, r))
        return nullptr;
    GeneratedSymbol symbol;
    symbol.key = number;
    symbol.designation = kind.designation;
    symbol.text = std::string(kind.name) + "\n";
    symbol.description = describe(r);
    if (symbol.description.empty())
        return nullptr;
    if (item == ClickItem::Structure) {
        // As the page keeps it: a comma would split the name line of a symbol file.
        symbol.secondName = r.structure.userText;
        std::replace(symbol.secondName.begin(), symbol.secondName.end(), ',', ' ');
    }
    PlanEdit edit(doc, kind.action);
    const int layer = r.general.layer >= 0 && r.general.layer < CTrackDoc::kLayers
                          ? r.general.layer
                          : RememberedLayer(doc, kind.standardLayer);
    CGleis* e = PlaceGeneratedSymbol(doc, edit, symbol, x, y, 0.0f, layer, kind.flags);
    if (e == nullptr)
        return nullptr;
    if (finish)
        finish(r, *e);
    FinishInsertedSymbol(doc, *e, &r.general);
    return edit.Commit(2) ? e : nullptr;
}

} // namespace

UndoAction ClickItemAction(ClickItem item) {
    return KindOf(item).action;
}

bool PrepareClickItem(CTrackDoc& doc, ClickItem item) {
    const ClickItemKind& kind = KindOf(item);
    if (TheTrackDocApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(kind.fullMessage, platform::MB_OK);
        return false;
    }
    if (kind.showMessage != 0 && (doc.m_wDisplayFilter & kShowLegends) == 0) {
        if (platform::ShowMessage(kind.showMessage, platform::MB_OKCANCEL | platform::MB_ICONQUESTION) !=
            platform::IDOK)
            return false;
        doc.m_wDisplayFilter |= kShowLegends;
        doc.SetModifiedFlag();
        doc.UpdateAllViews(0);
    }
    return true;
}

std::string HeightMarkerDescription(int gleisSystem, int height) {
    switch (gleisSystem) {
    case 2:
        return platform::FormatC("HS%i,NTp-,3,NAD0,15,Dp-,15,Tp+,15,#\n", height);
    case 1:
        return platform::FormatC("HS%i,NTp-,7,NAD0,50,Dp-,50,Tp+,50,#\n", height);
    default:
        return platform::FormatC("HS%i,NTp-,5,NAD0,25,Dp-,25,Tp+,25,#\n", height);
    }
}

uint32_t& LastStructureColour() {
    static uint32_t colour = StructureValues{}.colour;
    return colour;
}

CGleis* AddHeightMarker(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner) {
    PropertyRequest r = RequestFor(doc, KindOf(ClickItem::Elevation));
    return PlaceItem(doc, x, y, runner, ClickItem::Elevation, r, [&doc](const PropertyRequest& answer) {
        return HeightMarkerDescription(doc.GetGleisSystem(), answer.elevation);
    });
}

CGleis* AddLegend(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner) {
    PropertyRequest r = RequestFor(doc, KindOf(ClickItem::Legend));
    r.legend.font = LastLegendFont();
    return PlaceItem(doc, x, y, runner, ClickItem::Legend, r, [](const PropertyRequest& answer) {
        LastLegendFont() = answer.legend.font;
        // '#' ends a section of the shape: such a text cannot be kept.
        if (!IsStorableLegendText(answer.legend.text)) {
            platform::ShowMessage(IDS_TEXT_WITHOUT_HASH, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return std::string();
        }
        const std::string legend = answer.legend.Result();
        return legend.front() == ',' ? std::string() : "AS" + legend;
    });
}

CGleis* AddStructure(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner) {
    PropertyRequest r = RequestFor(doc, KindOf(ClickItem::Structure));
    r.pages.push_back(kPageSymbol3d);
    r.structure = StructureValues{};
    r.structure.colour = LastStructureColour();
    r.symbol3d.mode = 0;
    return PlaceItem(
        doc, x, y, runner, ClickItem::Structure, r,
        [](const PropertyRequest& answer) { return answer.structure.BuildDescription(); },
        [](const PropertyRequest& answer, CGleis& e) {
            if (CGleisDef* def = TheTrackDocApp().FindGleisDef(e.m_nKey))
                MakeBuildingName(*def);
            LastStructureColour() = answer.structure.colour;
            // A second height above 999 reads back as an absolute height (less 10000), else as a
            // correction.
            if (answer.symbol3d.mode == 0)
                e.m_nHeight1 = answer.symbol3d.correction;
            else if (answer.symbol3d.mode == 1)
                e.m_nHeight1 = answer.symbol3d.height + 10000;
        });
}
