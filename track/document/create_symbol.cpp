// Extras/Create symbol and Separate symbol: marked drawn items become one own symbol, and a
// composite symbol placed in the plan becomes its items again.
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/composite_symbol.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_properties.h"
#include "track/document/gleis.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/model_file_symbols.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <vector>

// Merges the marked elements into a new definition and returns its key, or 0 when no number is
// free, the marks do not fit or the user cancels. The plan's elements are not replaced by the new
// symbol; it has to be placed separately.
uint16_t CTrackDoc::OnCreateSymbol() {
    CTrackDocApp& app = TheTrackDocApp();
    const uint16_t key = app.FindFreeOwnNumber();
    if (key == 0) {
        platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL);
        return 0;
    }
    const CompositeBuild build = BuildCompositeDescription(*this);
    // Tested before the count of parts, so a mix of usable and foreign elements is refused instead
    // of being merged in part.
    if (build.foreignElement) {
        platform::ShowMessage(IDS_SYMBOL_OF_OWN_SYMBOLS, platform::MB_OK | platform::MB_ICONWARNING);
        return 0;
    }
    if (build.parts == 0) {
        platform::ShowMessage(IDS_NOTHING_TO_MERGE, platform::MB_OK | platform::MB_ICONINFORMATION);
        return 0;
    }
    if (!build.internalConnections.empty() &&
        platform::ShowMessage(platform::LoadString(IDS_INTERNAL_CONNECTIONS) + build.internalConnections,
                              platform::MB_OKCANCEL | platform::MB_ICONINFORMATION) != platform::IDOK)
        return 0;
    CEditPrompts* prompts = CurrentEditPrompts();
    // Without prompts the callback returns false, which counts like Cancel on the page: no
    // definition comes back and the result is 0.
    const CGleisDef* def = AddOwnSymbol(app, key, build.description, "", [&](ModelSymbolFields& fields) {
        return prompts != nullptr && prompts->RunOwnSymbolPage(*this, fields);
    });
    return def != nullptr ? key : 0;
}

namespace {

const CGleisDef* DefinitionOf(const CGleis* element) {
    CGleisDef* def = nullptr;
    if (element == nullptr || !TheTrackApp().GetGleisList().FindByKey(element->m_nKey, def))
        return nullptr;
    return def;
}

// The generated symbol one part of a composite becomes, named by what it draws.
GeneratedSymbol SymbolOfPart(uint16_t key, const std::string& description) {
    // These names stay when none of the branches below recognises the part.
    GeneratedSymbol symbol{key, "gleisn1", "gleisinfo\n", description, ""};
    // A temporary definition that is never added to the list; it exists so that the kind tests can
    // be asked about the bare description.
    CGleisDef probe(key, "", "", "", "F", 0.0f, 0.0f, 0.0f, "", description, 0, 0, 0, 0, 0);
    if (probe.IsLegend()) {
        symbol.designation = "Beschrift";
        symbol.text = "Legend\n";
    } else if (probe.IsFreehandLine()) {
        symbol.designation = "Freihand";
        symbol.text = "Freehand line\n";
    } else if (IsBuilding(probe)) {
        // Writes the name into the probe, so it must run before the designation is read from it.
        MakeBuildingName(probe);
        symbol.designation = probe.m_strDesignation;
        symbol.text = "Structures\n";
    } else if (probe.IsConnectionPoint()) {
        symbol.designation = "Anschluss";
        symbol.text = "Connection\n";
        // the terminal becomes number 1 of type 1 again
        const size_t first = description.find(',');
        // A missing first comma is passed on as npos, because npos + 1 would wrap to 0 and search
        // from the start. With both commas found, "X3,2,0,5" becomes "X1,1,0,5"; with fewer, the
        // description stays as it is.
        const size_t second = first == std::string::npos ? first : description.find(',', first + 1);
        if (second != std::string::npos)
            symbol.description = "X1,1" + description.substr(second);
    }
    return symbol;
}

} // namespace

bool CTrackDoc::CanSeparateSymbol() const {
    const CGleisDef* def = DefinitionOf(GetCurrentPos());
    return def != nullptr && IsCompositeDescription(def->m_strDescription);
}

// Places each part as an element with a definition of its own and then removes the composite, all
// in one edit. It either succeeds as a whole or puts back the plan and takes out the definitions
// it added.
bool CTrackDoc::SeparateSymbol() {
    if (!CanSeparateSymbol())
        return false;
    CGleis* composite = GetCurrentPos();
    const std::vector<CompositePart> parts =
        SplitCompositeDescription(DefinitionOf(composite)->m_strDescription);
    if (parts.empty())
        return false;
    CTrackDocApp& app = TheTrackDocApp();
    std::vector<uint16_t> added;
    bool placed = true;
    bool committed = false;
    {
        // The edit has a block of its own because it must end, and take the placed elements back,
        // before the clean-up below removes the definitions those elements use.
        PlanEdit edit(*this, UndoAction::DissolveSymbol);
        for (const CompositePart& part : parts) {
            // Looked up anew for each part, since the part before has just taken the last number
            // found.
            const uint16_t key = app.FindFreeOwnNumber();
            if (key == 0) {
                platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL);
                placed = false;
                break;
            }
            // Header turns are in degrees and element angles in radians. For a composite turned by
            // 90 degrees, the header "C90.00,30.0,-61.35,P" gives the direction 180, so the part
            // lies 30 units towards smaller x, and its own angle becomes 180 - 61.35 = 118.65
            // degrees.
            const float direction = NormWinkel(composite->m_angle + part.turn1 / kRadToDeg);
            const float x = composite->m_x + part.distance * std::cos(direction);
            const float y = composite->m_y + part.distance * std::sin(direction);
            CGleis* e =
                PlaceGeneratedSymbol(*this, edit, SymbolOfPart(key, part.description), x, y,
                                     NormWinkel(direction + part.turn2 / kRadToDeg), GetCurrentLayer(), 2);
            if (e == nullptr) {
                placed = false; // the plan is full; it said so
                break;
            }
            added.push_back(key);
            e->m_colour = composite->m_colour;
            e->m_nKindValue = composite->m_nKindValue;
        }
        if (placed) {
            // Comes after the loop, because each part reads its place, angle and colour from the
            // composite.
            RemoveElement(composite->m_pos);
            edit.Changed();
            committed = edit.Commit(0);
        }
        // an uncommitted edit puts the plan back as it was when it ends here
    }
    if (!committed) {
        // the parts' definitions go with their elements
        for (uint16_t key : added) {
            // The definition is in the list and in the key map; both entries must go, or the map
            // would still name a definition that the list no longer has.
            app.GetGleisList().RemoveByKey(key, false);
            app.m_mapKeyToDef.erase(key);
        }
        // The rollback has exchanged elements of the plan, so no current element or end is carried
        // over it.
        SetCurrentPos(nullptr);
        SetCurrentEnd(nullptr);
        UpdateAllViews(0);
    }
    return committed;
}
