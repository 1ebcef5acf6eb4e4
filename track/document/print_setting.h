#pragma once
// What a printout of the plan is made with: the page setup the user chose (scale, margins, the
// extras printed beside the plan) and the printable paper size of the current printer.

#include <array>

struct PrintSetting {
    // Print zoom slot of the view's zoom table: 6 fits the plan onto one page, 7 prints at 1:scale,
    // 2 to 5 at their fixed scales (1:15, 1:10, 1:5, 1:1).
    int slot = 6;
    float scale = 20.0f; // 1:scale of slot 7
    // Margins in mm in the order the setting keeps them: top, bottom, left, right.
    std::array<unsigned, 4> margins{};
    // The printable paper size in mm.
    float paperWidth = 210.0f;
    float paperHeight = 297.0f;
    bool header = false;      // the line with date, file, scale and page
    bool headerTop = true;    // that line on the page's lower edge rather than the paper's
    bool cutMarks = false;    // crosses at the page corners for gluing the sheets together
    bool coordinates = false; // the coordinates of every coordinateEvery-th piece with ends
    int coordinateEvery = 1;

    unsigned Top() const { return margins[0]; }
    unsigned Bottom() const { return margins[1]; }
    unsigned Left() const { return margins[2]; }
    unsigned Right() const { return margins[3]; }
};
