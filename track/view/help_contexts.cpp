#include "track/view/help_contexts.h"

#include "track/library/command_ids.h"
#include "track/view/operations/operations.h"

#include <array>

namespace {

struct OperationTopic {
    unsigned command;
    unsigned context;
};

// The commands that arm a mouse operation, each with its topic, in the order of precedence
// (the topic of a command is 65536 + its id).
constexpr std::array<OperationTopic, 29> kTopics{{
    {ID_EDIT_MOVE_TO_TRACK, 98340},
    {ID_EDIT_AUTO_CONNECT, 98313},
    {ID_INSERT_FIXED_RADIUS, 98570},
    {ID_INSERT_STRUCTURE, 98372},
    {ID_INSERT_ELEVATION, 98323},
    {ID_INSERT_LEGEND, 98322},
    {ID_EDIT_DIVIDE_FLEX, 98568},
    {ID_EDIT_MOVE_ALONG_ALIGNMENT, 98569},
    {ID_EXTRAS_DISTANCE, 98369},
    {ID_INSERT_RIB, 98420},
    {ID_INSERT_CAMERA, 98607},
    {ID_INSERT_DIMENSION, 98554},
    {ID_INSERT_FRAMEWORK_SIDE, 98365},
    {ID_INSERT_FREEHAND, 98370},
    {ID_INSERT_CABLE, 98387},
    {ID_INSERT_PLATFORM, 98551},
    {ID_EDIT_COMPLEX_SLOPE, 98534},
    {ID_EDIT_SELECT_TRACKS, 98335},
    {ID_VIEW_ZOOM_CUTOUT, 98373},
    {ID_INSERT_FLEX_MOUSE, 98320},
    {ID_FILE_PRINT_SECTOR, 98503},
    {ID_INSERT_IMAGE, 98528},
    {ID_EDIT_TRANSFER_PROPERTIES, 98601},
    {ID_EDIT_DOCK_SYMBOL, 98504},
    {ID_INSERT_POLE, 98500},
    {ID_INSERT_CATENARY, 98499},
    {ID_EXTRAS_SHOW_CIRCUIT, 98577},
    {ID_INSERT_CONNECTION, 98595},
    {ID_EDIT_BEND_FLEX_TURNOUT, 98608},
}};

// An element on the mouse, as after a drag from the symbol bar: the symbol bar's topic.
constexpr unsigned kSymbolBarTopic = kHelpDialogBase + 103;

} // namespace

unsigned HelpContextOfOperation(const PendingOperation& pending) {
    if (pending.owner == nullptr || pending.operation == nullptr)
        return 0;
    for (const OperationTopic& t : kTopics)
        if (t.command == pending.command)
            return t.context;
    if (pending.As<ElementDragOperation>() != nullptr)
        return kSymbolBarTopic;
    // Point entry without a command of its own is the selection of tracks.
    if (pending.As<PointEntryOperation>() != nullptr)
        return kHelpCommandBase + ID_EDIT_SELECT_TRACKS;
    return 0;
}
