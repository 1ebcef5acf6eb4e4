#pragma once
// For tests: a small 3D export laid out byte by byte as the planner writes it.

#include "platform/base/archive.h"
#include "raumblick/scene/tr3_reader.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace raumblick::test {

// Header values a test may change; the others count up (1, 2, 3, ...) so a misread shifts them.
struct Tr3TestHeader {
    std::string planPath = "plan.tra";
    int landscapeMode = 2;
    int detail = 2;
    uint8_t openViewDialog = 0;
    int minX = -100, maxX = 900, minY = -50, maxY = 450;
    float cameraOffsetX = 10.0f, cameraOffsetZ = -20.0f;
    Tr3Camera cameras[kTr3CameraSlots] = {};
    std::string cameraNames[kTr3CameraSlots] = {"", "", "", "Bahnhof"};
    float lighting[5] = {0.7f, 0.3f, 15.0f, 30.0f, 30.0f};
    Tr3Camera view = {};
    uint8_t floorOption = 0, terrainOption = 0;
};

inline void WriteTr3Camera(platform::ArchiveWriter& w, const Tr3Camera& c) {
    for (float v : c.eye)
        w.WriteFloat(v);
    for (float v : c.target)
        w.WriteFloat(v);
    w.WriteFloat(c.viewAngle);
    w.WriteByte(c.used);
}

// The header, then the records of each of the four sections, each closed by its end.
inline std::vector<uint8_t> MakeTr3Sections(const Tr3TestHeader& h, const std::vector<uint8_t> (&sections)[4],
                                            bool withPreview = true) {
    platform::ArchiveWriter w;
    w.WriteByte(kTr3Mark);
    if (withPreview) {
        w.WriteDword(400);
        w.WriteDword(400);
        w.WriteZeros(kTr3PreviewBytes);
    }
    w.WriteString(h.planPath);
    w.WriteString("models");
    w.WriteFloat(1.0f);  // gauge ratio
    w.WriteFloat(87.0f); // scale ratio
    w.WriteInt(4);       // terrain type
    w.WriteInt(h.landscapeMode);
    w.WriteByte(1);
    w.WriteByte(0);
    w.WriteInt(70); // route band
    w.WriteInt(16); // frame thickness
    w.WriteInt(90);
    w.WriteInt(60);
    w.WriteInt(61);
    for (uint8_t b : {uint8_t{1}, uint8_t{0}, h.openViewDialog, uint8_t{1}})
        w.WriteByte(b);
    w.WriteInt(h.detail);
    for (uint8_t b : {uint8_t{1}, uint8_t{1}, h.floorOption, h.terrainOption})
        w.WriteByte(b);
    w.WriteInt(80);
    for (int v : {h.minX, h.maxX, h.minY, h.maxY, 0})
        w.WriteInt(v);
    w.WriteFloat(h.cameraOffsetX);
    w.WriteFloat(h.cameraOffsetZ);
    for (const Tr3Camera& c : h.cameras)
        WriteTr3Camera(w, c);
    for (const std::string& name : h.cameraNames)
        w.WriteString(name);
    for (float v : h.lighting)
        w.WriteFloat(v);
    WriteTr3Camera(w, h.view);
    const uint8_t ends[4] = {0xFF, 0xFE, 0xFD, 0xFC};
    for (int i = 0; i < 4; ++i) {
        w.WriteBytes(sections[i].data(), sections[i].size());
        w.WriteByte(ends[i]);
    }
    return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end());
}

// The header, then the given record bytes and the four section ends.
inline std::vector<uint8_t> MakeTr3(const Tr3TestHeader& h, const std::vector<uint8_t>& records = {},
                                    bool withPreview = true) {
    return MakeTr3Sections(h, {records, {}, {}, {}}, withPreview);
}

// The header of an export of the plan at planPath, then the given record bytes and the four
// section ends.
inline std::vector<uint8_t> MakeTr3(const std::string& planPath, const std::vector<uint8_t>& records = {},
                                    bool withPreview = true) {
    Tr3TestHeader h;
    h.planPath = planPath;
    return MakeTr3(h, records, withPreview);
}

// Records of one straight at the given height as the planner writes them: element header, end
// point, width, straight segment, end point. It runs from (0, 0) to (180, 0); with the default
// plan box that is grid row 47, columns 12 to 30, three rows wide.
// Writes the bytes to a file (a test's export), replacing what was there.
inline void WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> StraightRecords(int height = 0) {
    platform::ArchiveWriter w;
    w.WriteByte(0x00);
    w.WriteInt(height);
    w.WriteInt(0);
    w.WriteInt(0);
    w.WriteWord(16);
    w.WriteByte(1);
    w.WriteByte(1);
    w.WriteByte(0x0F);
    for (float v : {0.0f, 0.0f, 3.14159f, 0.0f})
        w.WriteFloat(v);
    w.WriteByte(0x07);
    w.WriteFloat(16.5f / 28);
    w.WriteFloat(0.0f);
    w.WriteByte(0x0B);
    for (float v : {0.0f, 0.0f, 180.0f, 0.0f, 0.0f, 180.0f, 0.0f})
        w.WriteFloat(v);
    w.WriteByte(0x0F);
    for (float v : {180.0f, 0.0f, 0.0f, 3.4e38f})
        w.WriteFloat(v);
    return std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end());
}

} // namespace raumblick::test
