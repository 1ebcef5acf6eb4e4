/*
 * Turns a drawn item into a library definition and the element that uses it. RememberedLayer picks
 * a layer, PlaceGeneratedSymbol adds both parts inside the caller's running edit, and
 * FinishInsertedSymbol then sets the appearance and selects the element. Committing the edit is
 * left to the caller, after both calls.
 */
#include "track/document/inserted_symbol.h"

#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

#include <memory>

int RememberedLayer(const CTrackDoc& doc, StandardLayer kind) {
    const int stored = doc.Layers().standardLayers[static_cast<size_t>(kind)];
    return stored > 0 && stored <= CTrackDoc::kLayers ? stored - 1 : doc.GetCurrentLayer();
}

CGleis* PlaceGeneratedSymbol(CTrackDoc& doc, PlanEdit& edit, const GeneratedSymbol& symbol, float x, float y,
                             float angle, int layer, uint16_t flags) {
    // Both refusals come before the library is changed.
    if (symbol.key == 0 || !doc.CanAddElements(1))
        return nullptr;
    CTrackAppBase& app = TheTrackApp();
    CGleisDef* def = app.GetGleisList().Add(
        std::make_unique<CGleisDef>(symbol.key, symbol.designation, symbol.secondName, "", "F", 0.0f, 0.0f,
                                    0.0f, symbol.text, symbol.description, 0, 0, 0, 0, 0));
    // The map entry is made before AddElement is given the key.
    app.m_mapKeyToDef[symbol.key] = def;
    CGleis* e = doc.AddElement(symbol.key, x, y, angle, 0, layer, flags);
    if (e == nullptr) {
        app.GetGleisList().RemoveByKey(symbol.key, false);
        return nullptr;
    }
    edit.Touch(e);
    return e;
}

// With general null, the colour, thickness, texts and fixed flag stay as they were placed.
void FinishInsertedSymbol(CTrackDoc& doc, CGleis& e, const GeneralValues* general, bool use3d) {
    if (general != nullptr) {
        if (general->colour != platform::kNoColour)
            e.m_colour = general->colour;
        // A thickness outside 0..19 leaves the element's own value.
        if (general->lineThickness >= 0 && general->lineThickness <= 19)
            e.m_nKindValue = general->lineThickness;
        // The texts are taken over even when empty; they have no value that means "leave as it
        // is".
        e.m_strText = general->info;
        e.m_strText2 = general->fileLink;
        // Fixed keeps what the item's own flags say (item number, 3D use) and protects it.
        if (general->fixed == 1)
            e.m_wFlags |= kFlagFixed;
    }
    if (use3d)
        e.m_wFlags |= kFlagBridge;
    if (doc.MarkedCount() > 0)
        doc.ClearMarks();
    doc.SetCurrentPos(&e);
}
