#pragma once
// The example plan shipped in data/examples: an oval of the 3-rail H0 C-track system with a
// siding at a left turnout, built piece by piece from the library's own end positions.

#include <filesystem>

class CTrackDoc;
class CTrackDocApp;

// The library file and track system the example is made of.
inline constexpr const char* kExampleLibrary = "mae_h024.trl";
inline constexpr int kExampleSystemId = 48;
inline constexpr int kExampleGaugeClass = 0;

// Makes the application's current system the example's and loads its library from the
// application's program folder; false when it cannot be loaded.
bool LoadExampleLibrary(CTrackDocApp& app);

// Fills an empty document with the example plan; false when a piece is missing.
bool BuildExamplePlan(CTrackDoc& doc);
