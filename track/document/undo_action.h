#pragma once
// The actions an undo step is recorded for. The Undo and Redo menu entries name the action of the
// step at the head of their list; the codes are those the history has always stored.

#include <iosfwd>
#include <string>

enum class UndoAction : int {
    None = -1,   // no step: the list is empty
    NewPlan = 0, // the snapshot of a plan just created or opened
    Cut = 1,
    Remove = 2,
    RemoveAndTracking = 3,
    Paste = 4,
    Bend = 5,
    MoveSymbols = 8,
    Scroll = 9,
    Connect = 10,
    LinkDisconnect = 11,
    ScrollTrackPlan = 12,
    AddTrack = 13,
    InsertTrack = 15,
    Structure = 16,
    FreehandLine = 17,
    Plate = 18,
    Elevation = 19,
    Legend = 20,
    Cable = 21,
    Ribs = 22,
    DeleteAll = 23,
    Properties = 24,
    RotateTrack = 25,
    ZPosition = 26,
    AllItemNumbers = 27,
    NeededItemNumbers = 28,
    ParallelTrack = 29,
    Baseplate = 30,
    Helix = 31,
    Layers = 33,
    SaveView = 34,
    ScrollAdditionalInfo = 35,
    ChangeFreehandLine = 36,
    ChangeFlexTrack = 37,
    SetElevation = 38,
    InsertCatenary = 39,
    DockSymbols = 40,
    DetachDockedSymbols = 41,
    InclinedPlane = 42,
    InsertImage = 43,
    ImageSize = 44,
    InsertModuleIntersection = 45,
    InsertModule = 46,
    DeleteModule = 47,
    UpdateModule = 48,
    CreateModule = 49,
    InsertDimension = 50,
    InsertPlatform = 51,
    AssignProfile = 52,
    Isolation = 53,
    DeleteView = 54,
    MirrorTracks = 55,
    DivideFlexTrack = 56,
    CombineFlexTrack = 57,
    InsertConnection = 58,
    InsertSimulationStart = 59,
    DissolveSymbol = 60,
    TransferProperties = 61,
    InsertCameraPosition = 62,
    BendFlexTurnout = 63,
    ChangeFrameworkSides = 64,
    ConvertTrackPlan = 65,
    ReplaceFlexTrack = 66,
};

// The name the Undo and Redo entries show for the action ("Add track"); empty for None, NewPlan and
// codes without a name.
std::string UndoActionName(UndoAction action);

// For test output: the code with its name.
std::ostream& operator<<(std::ostream& out, UndoAction action);
