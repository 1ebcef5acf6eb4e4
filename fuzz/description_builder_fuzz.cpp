// Feeds arbitrary bytes as a description to the readers of the description builders: backdrop
// sections, accessory records, flexible-turnout parameters, building names, mirroring, fitting
// between points and the value readers. The first byte picks the bend angle.

#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/scoped_track_app.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One application object for the whole run (its tables and the library parameters the
    // readers fall back on); its temporary folders go at exit.
    static ScopedTrackApp<> app;
    if (size == 0)
        return 0;
    const float bend = static_cast<float>(static_cast<int8_t>(data[0]));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CGleisDef def(3000, "n", "", "", "W", 1.0f, 100.0f, 0.0f, "t\n", text, 3, 2, 0, 0, -1);

    std::vector<BackdropRecord> backdrops;
    int first = 0, second = 0;
    ParseBackdrops(def, backdrops, first, second);
    FormatBackdrops(backdrops, first, second);
    AccessoryTable table{};
    FormatAccessoryPositions(table, ParseAccessoryPositions(def, table));
    TurnoutRecord record;
    MakeFlexTurnoutDescription(def, bend, &record);
    DescriptionLength(text);
    GetTrackWidth(def);
    GetPoleValue(def, true);
    float offset = 0, length = 0;
    GetMeasureLength(def, offset, length);
    MakeBuildingName(def);
    MirrorDescription(def);
    FitBetweenPoints(def, 0, 0, bend, 100);
    return 0;
}
