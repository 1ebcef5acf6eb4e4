// The names of the undo actions, as the Undo and Redo menu entries show them.

#include "track/document/undo_action.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace {

struct ActionName {
    UndoAction action;
    const char* name;
};

// One row per action that has a name, in code order.
constexpr ActionName kActionNames[] = {
    {UndoAction::Cut, "Cut"},
    {UndoAction::Remove, "Remove"},
    {UndoAction::RemoveAndTracking, "Remove && Tracking"},
    {UndoAction::Paste, "Paste"},
    {UndoAction::Bend, "Bend"},
    {UndoAction::MoveSymbols, "Move symbols"},
    {UndoAction::Scroll, "Scroll"},
    {UndoAction::Connect, "Connect"},
    {UndoAction::LinkDisconnect, "Link/Disconnect"},
    {UndoAction::ScrollTrackPlan, "Scroll track plan"},
    {UndoAction::AddTrack, "Add track"},
    {UndoAction::InsertTrack, "Insert track"},
    {UndoAction::Structure, "Structure"},
    {UndoAction::FreehandLine, "Freehand line"},
    {UndoAction::Plate, "Plate"},
    {UndoAction::Elevation, "Elevation"},
    {UndoAction::Legend, "Legend"},
    {UndoAction::Cable, "Cable"},
    {UndoAction::Ribs, "Ribs"},
    {UndoAction::DeleteAll, "Delete all"},
    {UndoAction::Properties, "Properies"},
    {UndoAction::RotateTrack, "Rotate track"},
    {UndoAction::ZPosition, "Z-position"},
    {UndoAction::AllItemNumbers, "All item numbers"},
    {UndoAction::NeededItemNumbers, "Needfull item numbers"},
    {UndoAction::ParallelTrack, "Parallel track"},
    {UndoAction::Baseplate, "Baseplate"},
    {UndoAction::Helix, "Helix"},
    {UndoAction::Layers, "Layers"},
    {UndoAction::SaveView, "Save view"},
    {UndoAction::ScrollAdditionalInfo, "Scroll additional informations"},
    {UndoAction::ChangeFreehandLine, "Change freehand line/cable"},
    {UndoAction::ChangeFlexTrack, "Change flex track"},
    {UndoAction::SetElevation, "Set elevation"},
    {UndoAction::InsertCatenary, "Insert catenary"},
    {UndoAction::DockSymbols, "Dock symbols"},
    {UndoAction::DetachDockedSymbols, "Disconnect docked symbols"},
    {UndoAction::InclinedPlane, "Inclined plane"},
    {UndoAction::InsertImage, "Insert image"},
    {UndoAction::ImageSize, "Image size"},
    {UndoAction::InsertModuleIntersection, "Insert module intersection"},
    {UndoAction::InsertModule, "Insert module"},
    {UndoAction::DeleteModule, "Delete module"},
    {UndoAction::UpdateModule, "Update module"},
    {UndoAction::CreateModule, "Create module"},
    {UndoAction::InsertDimension, "Insert dimensioning"},
    {UndoAction::InsertPlatform, "Insert platform"},
    {UndoAction::AssignProfile, "Assign/remove profile"},
    {UndoAction::Isolation, "Isolation"},
    {UndoAction::DeleteView, "Delete view"},
    {UndoAction::MirrorTracks, "Mirror tracks"},
    {UndoAction::DivideFlexTrack, "Divide Flex track"},
    {UndoAction::CombineFlexTrack, "Combine flex track"},
    {UndoAction::InsertConnection, "Insert connection"},
    {UndoAction::InsertSimulationStart, "Insert simulation start"},
    {UndoAction::DissolveSymbol, "Desolve symbol"},
    {UndoAction::TransferProperties, "Transfer properties"},
    {UndoAction::InsertCameraPosition, "Insert camera position"},
    {UndoAction::BendFlexTurnout, "Bend flexible turnout"},
    {UndoAction::ChangeFrameworkSides, "Change framework side(s)"},
    {UndoAction::ConvertTrackPlan, "Convert track plan"},
    {UndoAction::ReplaceFlexTrack, "Flexgleis ersetzen"},
};

} // namespace

std::string UndoActionName(UndoAction action) {
    const auto* row = std::lower_bound(std::begin(kActionNames), std::end(kActionNames), action,
                                       [](const ActionName& a, UndoAction c) { return a.action < c; });
    return row != std::end(kActionNames) && row->action == action ? row->name : std::string();
}

std::ostream& operator<<(std::ostream& out, UndoAction action) {
    out << static_cast<int>(action);
    if (const std::string name = UndoActionName(action); !name.empty())
        out << " (" << name << ")";
    return out;
}
