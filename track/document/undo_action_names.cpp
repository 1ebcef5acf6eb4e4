// The names of the undo action codes, as the Undo and Redo menu entries show them.

#include "track/document/track_doc.h"

#include <algorithm>
#include <iterator>

namespace {

struct ActionName {
    int code;
    const char* name;
};

// One row per code that has a name, in code order.
constexpr ActionName kActionNames[] = {
    {1, "Cut"},
    {2, "Remove"},
    {3, "Remove && Tracking"},
    {4, "Paste"},
    {5, "Bend"},
    {8, "Move symbols"},
    {9, "Scroll"},
    {10, "Connect"},
    {11, "Link/Disconnect"},
    {12, "Scroll track plan"},
    {13, "Add track"},
    {15, "Insert track"},
    {16, "Structure"},
    {17, "Freehand line"},
    {18, "Plate"},
    {19, "Elevation"},
    {20, "Legend"},
    {21, "Cable"},
    {22, "Ribs"},
    {23, "Delete all"},
    {24, "Properies"},
    {25, "Rotate track"},
    {26, "Z-position"},
    {27, "All item numbers"},
    {28, "Needfull item numbers"},
    {29, "Parallel track"},
    {30, "Baseplate"},
    {31, "Helix"},
    {33, "Layers"},
    {34, "Save view"},
    {35, "Scroll additional informations"},
    {36, "Change freehand line/cable"},
    {37, "Change flex track"},
    {38, "Set elevation"},
    {39, "Insert catenary"},
    {40, "Dock symbols"},
    {41, "Disconnect docked symbols"},
    {42, "Inclined plane"},
    {43, "Insert image"},
    {44, "Image size"},
    {45, "Insert module intersection"},
    {46, "Insert module"},
    {47, "Delete module"},
    {48, "Update module"},
    {49, "Create module"},
    {50, "Insert dimensioning"},
    {51, "Insert platform"},
    {52, "Assign/remove profile"},
    {53, "Isolation"},
    {54, "Delete view"},
    {55, "Mirror tracks"},
    {56, "Divide Flex track"},
    {57, "Combine flex track"},
    {58, "Insert connection"},
    {59, "Insert simulation start"},
    {60, "Desolve symbol"},
    {61, "Transfer properties"},
    {62, "Insert camera position"},
    {63, "Bend flexible turnout"},
    {64, "Change framework side(s)"},
    {65, "Convert track plan"},
    {66, "Flexgleis ersetzen"},
};

} // namespace

std::string CTrackDoc::GetActionName(int code) {
    const auto* row = std::lower_bound(std::begin(kActionNames), std::end(kActionNames), code,
                                       [](const ActionName& a, int c) { return a.code < c; });
    return row != std::end(kActionNames) && row->code == code ? row->name : std::string();
}
