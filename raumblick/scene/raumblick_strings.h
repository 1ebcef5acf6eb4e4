/*
 * Pairs numeric string ids with the texts for messages, menu entries and titles; the texts are
 * compile-time constants, and nothing here looks one up by its id. Some texts are printf-style
 * patterns, so a caller must pass arguments in the number, type and order of the placeholders, as
 * RibTitle does for the rib titles. Being inline constants, they can be included from many source
 * files and still have one definition.
 */
#pragma once
// The 3D view's own texts by string id (cp1252), as the planner's window and the viewer show them.

namespace raumblick {

inline constexpr unsigned kIdsNoThreeDData = 153;
inline constexpr const char* kTextNoThreeDData =
    ">this symbol has no 3D data. Out of this reason there is no 3D-view<";
inline constexpr unsigned kIdsBallastBetweenTracks = 162;
inline constexpr const char* kTextBallastBetweenTracks = "Calculate ballast between tracks";
inline constexpr unsigned kIdsNameless = 32793;
inline constexpr const char* kTextNameless = "nameless";
inline constexpr unsigned kIdsLoadTrackPlan = 61449;
inline constexpr const char* kTextLoadTrackPlan = "Load Track plan...";
inline constexpr unsigned kIdsEmptyFrameView = 61450;
inline constexpr const char* kTextEmptyFrameView =
    "Hint: The 3D View was opened with the Option \"Show up from layout frame\".\n"
    "Because the track plan doesn't use frame elements this view stays empty.";
// The literal is split after \xF6 because a hex escape takes in every hex digit that follows it;
// joined up, the "ff" of the next piece would become part of the escape. This text has no id
// constant.
inline constexpr const char* kTextCannotOpen = "Datei kann nicht ge\xF6"
                                               "ffnet werden !";
inline constexpr unsigned kIdsStatusFileNotCreated = 61452;
inline constexpr const char* kTextStatusFileNotCreated = "Couldn't create file for camera postion !";
// Camera positions.
inline constexpr unsigned kIdsDeletePosition = 136;
inline constexpr const char* kTextDeletePosition = "Would you like to delete camera position '%s'?";
inline constexpr unsigned kIdsTakeNamedPosition = 137;
inline constexpr const char* kTextTakeNamedPosition = "'%s' Take position";
inline constexpr unsigned kIdsTakeNumberedPosition = 138;
inline constexpr const char* kTextTakeNumberedPosition = "%i Take position";
inline constexpr unsigned kIdsPositionInUse = 140;
inline constexpr const char* kTextPositionInUse =
    "This number is already in use.\nOverwrite the there used camera position ?";
inline constexpr unsigned kIdsFreePositionEntry = 164;
// Takes the number alone, while the entry with a name takes number and name: 3 gives "3: -", 3
// with "Yard" gives "3: Yard".
inline constexpr const char* kTextFreePositionEntry = "%i: -";
inline constexpr unsigned kIdsPositionEntry = 165;
inline constexpr const char* kTextPositionEntry = "%i: %s";
inline constexpr unsigned kIdsDeleteAllPositions = 166;
inline constexpr const char* kTextDeleteAllPositions =
    "Delete all camera positions?\n(all camera positions specified in the 3D-view will be deleted; camera "
    "positions marked with \"2D\" will not)";
inline constexpr unsigned kIdsCameraPositionHead = 32782;
inline constexpr const char* kTextCameraPositionHead = "- Camera position -";
inline constexpr unsigned kIdsDxfNotCreated = 32802;
inline constexpr const char* kTextDxfNotCreated =
    "During creation the DXF-file an error occured. The file was not created.";
// Added to the name of a camera position placed in the plan.
inline constexpr const char* kTextPlacedCameraSuffix = " (2D)";

// ---- rib view ----
inline constexpr unsigned kIdsRibTitle = 135;
// Takes start x and y, end x and y, then the scale. ShortRibTitle cuts at the last opening
// parenthesis and drops the character before it too, so the scale must stay last, in parentheses,
// after one blank.
inline constexpr const char* kTextRibTitle = "Position: %i/%i <-> %i/%i (M1:%i)";
inline constexpr unsigned kIdsRibTitleNamed = 139;
inline constexpr const char* kTextRibTitleNamed = "Rib: %s / Position: %i/%i <-> %i/%i (M1:%i)";
inline constexpr unsigned kIdsRibTooLongToCopy = 32780;
inline constexpr const char* kTextRibTooLongToCopy =
    "Ribs longer then 327 cm couldn't be copied to the clipboard in the moment.";

} // namespace raumblick
