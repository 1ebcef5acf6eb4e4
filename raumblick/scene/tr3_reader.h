#pragma once
// The first reading of the planner's 3D export "track.tr3": the header items and the framing of
// the records of its four passes. It checks that a file is a whole export and gives the header's
// values; building a scene from the records comes on top of this walk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

// A file that is no readable export; the message says what was wrong and where.
class Tr3Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first byte of every export.
inline constexpr uint8_t kTr3Mark = 0xC8;
// Bytes of the one-bit preview picture after its width and height.
inline constexpr std::size_t kTr3PreviewBytes = 20000;
// A camera record: seven floats and the used byte.
inline constexpr std::size_t kTr3CameraRecordBytes = 29;
inline constexpr int kTr3CameraSlots = 20;

// One camera slot of the header: eye, target, view angle (degrees) and whether it is in use.
struct Tr3Camera {
    float eye[3] = {};
    float target[3] = {};
    float viewAngle = 0;
    uint8_t used = 0;
};

// The header as the planner writes it (strings as cp1252 bytes).
struct Tr3Header {
    bool hasPreview = false;
    uint32_t previewWidth = 0;
    uint32_t previewHeight = 0;
    std::vector<uint8_t> previewBits; // kTr3PreviewBytes when there is a preview
    std::string planPath;
    std::string modelFolder;
    float gaugeRatio = 0;
    float scaleRatio = 0;
    int roughness = 0;
    int landscapeMode = 0; // the export variant 0-4
    uint8_t bridgeOption = 0;
    uint8_t option2 = 0;
    int routeWidth = 0;
    int ribThickness = 0;
    int surfaceHeight[3] = {};
    uint8_t ribsShown = 0;
    uint8_t option3 = 0;
    uint8_t openViewDialog = 0;
    uint8_t wireOption = 0;
    int detail = 0;
    uint8_t ballastOption = 0;
    uint8_t closeWithEsc = 0;
    uint8_t floorOption = 0;
    uint8_t terrainOption = 0;
    int ballastSpacing = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int baseHeight = 0;
    float cameraOffsetX = 0, cameraOffsetZ = 0;
    Tr3Camera cameras[kTr3CameraSlots];
    std::string cameraNames[kTr3CameraSlots];
    float lighting[5] = {};
    Tr3Camera view; // the camera the planner's view last had
};

// What the walk found: the header and how many records of each section it framed.
struct Tr3Summary {
    Tr3Header header;
    std::size_t records = 0;
    std::size_t sectionEnds = 0; // 4 for a whole export
};

// The header from the mark on; throws Tr3Error for a wrong mark and platform::ArchiveError for
// an end inside a field.
void ReadTr3Header(platform::ArchiveReader& ar, bool withPreview, Tr3Header& header);

// Moves past the fields of one record of the given kind (its kind byte already read). False for
// a kind this reader does not know, whose length it cannot tell.
bool SkipTr3Record(platform::ArchiveReader& ar, uint8_t kind);

// Reads an export held in memory. Without the preview block (a 3D view embedded in another
// window reads exports written without one) the strings follow the mark directly. Throws
// Tr3Error for a file that is not a whole export: a wrong mark, an end inside a field, section
// ends out of order or missing.
Tr3Summary ReadTr3(std::span<const uint8_t> data, bool withPreview = true);

// The same for a file; a file that cannot be read gives Tr3Error too.
Tr3Summary ReadTr3File(const std::string& utf8Path, bool withPreview = true);

} // namespace raumblick
