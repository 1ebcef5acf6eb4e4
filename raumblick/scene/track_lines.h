#pragma once
// The lines of the plan in the 3D export: what a segment line draws at once (the simple lines of
// landscape kind 4, road pieces) and the polylines (record 0x02) that become filled areas, raised
// plates with their sides, terrain marks, terrain lines and wall bands.

#include <array>
#include <cstdint>
#include <optional>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

struct RecordContext;

// What the code of a polyline asks for.
enum class LineClass {
    Coloured,    // the code is a colour 0x00BBGGRR
    Plain,       // no colour of its own
    Textured,    // a texture of the scene textures
    Structure,   // a textured structure along the line, then plain
    TerrainLine, // a textured line in the terrain
};

struct LineCode {
    LineClass kind = LineClass::Plain;
    int32_t code = -255;                        // the code as it is used: plain ones count as -255
    int texture = -1;                           // texture number (Textured)
    float scaleFactor = 0.1f;                   // the texture scale is this / size factor
    std::optional<std::array<float, 3>> colour; // colour node of the class, if any
    bool colourOnlyOutsideSet3 = false;         // the colour is left out with texture set 3
    int structure = -1;                         // 0..100 (Structure)
    int lineCode = 0;                           // 33 or more (TerrainLine)
};
LineCode ClassifyLineCode(int32_t code);

// The piece of a segment line drawn at once, after its segment is kept. `runIn3S`: record 0x01,
// whose road pieces start three size factors before the line (0x0B: one).
struct SegmentLineRecord {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // relative plan coordinates
    float direction = 0;                  // degrees
    float length = 0, rise = 0;
    bool runIn3S = false;
};
void DrawSegmentLine(RecordContext& context, const SegmentLineRecord& line);

// What the wall band of structure number 0..100 builds: the structure code and the wall-list
// entry handed on (-1: the points' own heights; -2: the same with a grey railing). Numbers 19
// and 20 are railings; the others are walls of material s, as thick as 2.5 model-scale units.
struct WallBand {
    uint32_t code = 0;
    int record = -1;
};
WallBand WallBandOf(int structure, float modelScale);

// Record 0x02.
void ReadPolyline(RecordContext& context, platform::ArchiveReader& ar);

} // namespace raumblick
