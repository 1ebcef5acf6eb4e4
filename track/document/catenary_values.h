#pragma once
// What the pole dialog is asked with and hands back while catenary is placed with the mouse.

#include <cstdint>
#include <string>

struct CatenaryDialogValues {
    // In: 0 poles along a track, 1 a single pole or cantilever, 2 on a mast, 3 on a tube.
    int step = 0;
    int poleSystem = 0;    // the current catenary pole system, 0-24
    std::string filter;    // the selection filter ("AuswahlFilter")
    bool allowLast = true; // "&Insert last pole/arm" offered
    // Out on OK: the chosen part, the side, the distance beyond its reach (mm), the show-again
    // choice and whether it was the last pole.
    std::uint16_t key = 0;
    int side = 0;
    float distance = 0.0f;
    bool showAgain = true;
    bool last = false;
};

// Results of the pole dialog besides platform::IDOK and IDCANCEL: no part to show.
inline constexpr int kCatenaryNoPole = 4;
inline constexpr int kCatenaryDialogOk = 1;
inline constexpr int kCatenaryDialogCancel = 2;
