#pragma once
// "~status3d.tmp": the camera positions the 3D view hands back to the planner when it closes. The
// planner reads it on an idle pass into the plan that started the view and deletes it.
//
// Little-endian, no header: the 20 user camera slots as 29-byte records (eye, target, view angle
// as float32 with x + 50 and z - 50, then a used byte), the plan origin as two int32, the 20 names
// as archive strings, the five light values as float32, and the current camera as one record.

#include "raumblick/scene/raumblick_doc.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace raumblick {

inline constexpr const char* kStatusFileName = "~status3d.tmp";

std::vector<uint8_t> StatusFileBytes(const CRaumblickDoc& doc);

// Writes the status file into `dataFolder` when the view is not embedded and its current camera is
// valid. The file is written under a temporary name and renamed over, so the planner never reads
// a half-written one and a stale one never blocks the close. False after telling the user (61452)
// when it cannot be written; true when written or not due.
bool WriteStatusFile(const CRaumblickDoc& doc, const std::filesystem::path& dataFolder, bool embedded);

} // namespace raumblick
