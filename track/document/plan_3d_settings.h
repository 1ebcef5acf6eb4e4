#pragma once
// What a plan keeps for its 3D view and 3D export: the stored cameras, the current view, the
// light, the terrain, the origin, the rib cut-outs, bridges, ballast and the reference height.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

struct Plan3dSettings {
    static constexpr int kCameraRecords = 20;
    static constexpr int kCameraRecordSize = 29;
    // Formats up to 80 (files below "9.0") keep the first five camera records and no names.
    static constexpr std::size_t kOldCameraBytes = 145;

    std::array<uint8_t, kCameraRecords * kCameraRecordSize> cameraRecords{};
    std::array<std::string, kCameraRecords> cameraNames;
    std::array<uint8_t, kCameraRecordSize> currentViewRecord{};
    std::array<uint8_t, 20> lightValues{};
    int originX = 0;
    int originY = 0;
    uint8_t startOption = 0;
    uint8_t terrain = 4;
    int ribCutTracks = 90;
    int ribCutSpecial = 60;
    int ribCutRoads = 60;
    uint8_t createBridges = 0;
    int ballastDistance = 80;
    int referenceHeight = 0;

    bool operator==(const Plan3dSettings&) const = default;

    // The camera records (with their names after format 80) and the light values.
    void WriteCameras(platform::ArchiveWriter& ar, int fileVersion) const;
    void ReadCameras(platform::ArchiveReader& ar, bool before90);
    // Terrain, start option, the tracks' rib cut-out and the current view record.
    void WriteTerrainAndView(platform::ArchiveWriter& ar) const;
    void ReadTerrainAndView(platform::ArchiveReader& ar);
    // Ballast distance, reference height, origin and the other rib cut-outs; a stored cut-out of
    // 0 (a file from before they were kept) reads as the default.
    void WriteGroundAndRibs(platform::ArchiveWriter& ar) const;
    void ReadGroundAndRibs(platform::ArchiveReader& ar);
    // What the 3D view hands back when it closes ("~status3d.tmp"): camera records, origin,
    // names, light values and the current view. False, with nothing changed, for bytes that end
    // before all of it.
    bool ReadViewerStatus(std::span<const uint8_t> bytes);
};
