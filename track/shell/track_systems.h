#pragma once
// The table of the track systems the planner knows, in its fixed order. A system is installed
// when its library file lies in the program folder; its display name comes from the string table.

#include <array>

struct TrackSystemEntry {
    const char* file; // library file name in the program folder
    unsigned nameId;  // string table id of the display name
    int gaugeClass;   // 0-19, index of the per-gauge tables
};

constexpr int kTrackSystemCount = 75;
extern const std::array<TrackSystemEntry, kTrackSystemCount> kTrackSystems;
