/*
 * Stores the 3D settings of a plan in an archive and reads them back, in three sections with
 * matching writers and readers. The values carry no tags, so each reader has to take them in the
 * order and width in which its writer put them. The bytes from the 3D view have an order of their
 * own and are taken over only when complete.
 */
#include "track/document/plan_3d_settings.h"

#include "platform/base/archive.h"

void Plan3dSettings::WriteCameras(platform::ArchiveWriter& ar, int fileVersion) const {
    // Old formats get 145 bytes, which is 5 records of 29; newer ones get all 20 records, 580
    // bytes.
    ar.WriteBytes(cameraRecords.data(), fileVersion <= 80 ? kOldCameraBytes : cameraRecords.size());
    if (fileVersion > 80)
        for (const std::string& name : cameraNames)
            ar.WriteString(name);
    ar.WriteBytes(lightValues.data(), lightValues.size());
}

void Plan3dSettings::ReadCameras(platform::ArchiveReader& ar, bool before90) {
    // An old file fills only the first 145 bytes; the rest would otherwise keep the records held
    // before.
    cameraRecords.fill(0);
    ar.ReadBytes(cameraRecords.data(), before90 ? kOldCameraBytes : cameraRecords.size());
    if (!before90)
        for (std::string& name : cameraNames)
            name = ar.ReadString();
    ar.ReadBytes(lightValues.data(), lightValues.size());
}

bool Plan3dSettings::ReadViewerStatus(std::span<const uint8_t> bytes) {
    // Working on a copy leaves this object untouched when the bytes run out halfway, and keeps
    // settings the bytes do not contain, such as the terrain.
    Plan3dSettings read = *this;
    try {
        platform::ArchiveReader ar(bytes);
        ar.ReadBytes(read.cameraRecords.data(), read.cameraRecords.size());
        read.originX = ar.ReadInt();
        read.originY = ar.ReadInt();
        for (std::string& name : read.cameraNames)
            name = ar.ReadString();
        ar.ReadBytes(read.lightValues.data(), read.lightValues.size());
        ar.ReadBytes(read.currentViewRecord.data(), read.currentViewRecord.size());
    } catch (const platform::ArchiveError&) {
        return false;
    }
    *this = std::move(read);
    return true;
}

void Plan3dSettings::WriteTerrainAndView(platform::ArchiveWriter& ar) const {
    ar.WriteByte(terrain);
    ar.WriteByte(startOption);
    ar.WriteWord(static_cast<uint16_t>(ribCutTracks));
    ar.WriteBytes(currentViewRecord.data(), currentViewRecord.size());
}

void Plan3dSettings::ReadTerrainAndView(platform::ArchiveReader& ar) {
    terrain = ar.ReadByte();
    startOption = ar.ReadByte();
    ribCutTracks = ar.ReadWord();
    ar.ReadBytes(currentViewRecord.data(), currentViewRecord.size());
}

void Plan3dSettings::WriteGroundAndRibs(platform::ArchiveWriter& ar) const {
    ar.WriteWord(static_cast<uint16_t>(ballastDistance));
    // Stored signed, so heights below zero survive, within -32768 to 32767.
    ar.WriteShort(static_cast<int16_t>(referenceHeight));
    ar.WriteInt(originX);
    ar.WriteInt(originY);
    ar.WriteWord(static_cast<uint16_t>(ribCutRoads));
    ar.WriteWord(static_cast<uint16_t>(ribCutSpecial));
}

void Plan3dSettings::ReadGroundAndRibs(platform::ArchiveReader& ar) {
    ballastDistance = ar.ReadWord();
    referenceHeight = ar.ReadShort();
    originX = ar.ReadInt();
    originY = ar.ReadInt();
    ribCutRoads = ar.ReadWord();
    if (ribCutRoads == 0)
        ribCutRoads = 60;
    ribCutSpecial = ar.ReadWord();
    // Falls back to the tracks' value, so ReadTerrainAndView has to run first.
    if (ribCutSpecial == 0)
        ribCutSpecial = ribCutTracks;
}
