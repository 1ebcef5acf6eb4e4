// Insert/Connection: a connection point of the electrical model placed through the properties
// sheet's connection page.

#include "platform/base/message_service.h"
#include "track/document/cable_edit.h"
#include "track/document/element_properties.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <memory>

namespace {

// The controls of the appearance page a connection offers.
constexpr uint32_t kConnectionControls = 0x800221;

// The connection chosen last in this program run; the next one starts from it.
ConnectionValues& LastConnection() {
    static ConnectionValues values;
    return values;
}

} // namespace

CGleis* AddConnectionSymbol(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner) {
    CTrackDocApp& app = TheTrackDocApp();
    const uint16_t number = app.FindFreeOwnNumber();
    if (number == 0) {
        platform::ShowMessage(IDS_LEGEND_MEMORY_FULL, platform::MB_OK);
        return nullptr;
    }
    PropertyRequest r;
    r.mask = kConnectionControls;
    r.general.mask = kConnectionControls;
    r.general.name = "Connection";
    r.general.layer = doc.GetCurrentLayer();
    r.targetCount = 1;
    r.pages = {kPageConnection, kPageGeneral};
    r.connection = LastConnection();
    r.connection.name.clear();
    if (!runner.Run(doc, r))
        return nullptr;
    LastConnection() = r.connection;
    const std::string description = r.connection.BuildDescription();
    // The page lets no incomplete connection through; a runner that did places nothing.
    if (description.empty() || !doc.CanAddElements(1))
        return nullptr;
    PlanEdit edit(doc, UndoAction::InsertConnection);
    CGleisDef* def = app.GetGleisList().Add(std::make_unique<CGleisDef>(
        number, "Anschluss", "", "", "S", 1.0f, 0.0f, 0.0f, "Connection\n", description, 0, 0, 0, 0, -1));
    app.m_mapKeyToDef[number] = def;
    const int layer = r.general.layer >= 0 ? r.general.layer : doc.GetCurrentLayer();
    const float angle = NormWinkel(static_cast<float>(std::max(0, r.connection.direction)) * 0.7853981f);
    CGleis* e = doc.AddElement(number, x, y, angle, 0, layer, kFlagItemNumber);
    if (e == nullptr)
        return nullptr;
    edit.Touch(e);
    FinishInsertedSymbol(doc, *e, &r.general);
    return edit.Commit(2) ? e : nullptr;
}
