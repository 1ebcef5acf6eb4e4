#pragma once
// Command ids that the plan view handles, and the ids of the status bar panes it fills.

constexpr unsigned ID_VIEW_ZOOM_IN = 32795;         // "&View/&Zoom in\t+"
constexpr unsigned ID_VIEW_ZOOM_OUT = 32796;        // "&View/Z&oom out\t-"
constexpr unsigned ID_VIEW_TRACKING = 32797;        // "&View/Trac&king"
constexpr unsigned ID_VIEW_ZOOM_FULLSCREEN = 32879; // "&View/Zoom &fullscreen\t*"
constexpr unsigned ID_VIEW_PAGE_LAYOUT = 32883;     // "&View/&Page layout"
constexpr unsigned ID_VIEW_DRAW_NEW = 32887;        // "&View/Draw n&ew\tCtrl+B"
constexpr unsigned ID_VIEW_ZOOM_OUT_CUTOUT = 33079; // "&View/Zoom out (cutout)\tAlt+-"
constexpr unsigned ID_INDICATOR_X = 59142;          // pane "+00000": the mouse's plan x
constexpr unsigned ID_INDICATOR_Y = 59143;          // pane "+00000": the mouse's plan y
constexpr unsigned ID_INDICATOR_DISTANCE = 193;     // pane "<- 00000 ->": distance from the last click
