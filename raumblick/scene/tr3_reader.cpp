/*
 * Decodes the header of a 3D export and then walks the records behind it by their kind bytes,
 * keeping the header values and two counts. ReadTr3File loads a file into memory for ReadTr3,
 * which calls ReadTr3Header and then SkipTr3Record until the last section end. They share one
 * ArchiveReader, and its position is what links them, so the reads must stay in file order.
 * ReadTr3 turns the reader's ArchiveError into Tr3Error; the other two functions let it through to
 * a direct caller.
 */
#include "raumblick/scene/tr3_reader.h"

#include "platform/base/archive.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace raumblick {

namespace {

// Section ends count down from 0xFF to 0xFC, so a kind byte in that range is never taken as a
// record.
constexpr uint8_t kFirstSectionEnd = 0xFF;
constexpr uint8_t kLastSectionEnd = 0xFC;

// Prints the low byte only, as two digits: 0x41 gives the nibbles 4 and 1 and so "0x41".
std::string Hex(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    s += digits[(value >> 4) & 0xF];
    s += digits[value & 0xF];
    return s;
}

// Consumes seven floats and one byte, 29 in all. This must agree with kTr3CameraRecordBytes, by
// which ReadTr3Header checks the length beforehand.
void ReadCamera(platform::ArchiveReader& ar, Tr3Camera& c) {
    for (float& v : c.eye)
        v = ar.ReadFloat();
    for (float& v : c.target)
        v = ar.ReadFloat();
    c.viewAngle = ar.ReadFloat();
    c.used = ar.ReadByte();
}

} // namespace

// The file does not say whether it holds a preview, so the caller must know. With the wrong flag
// the strings would be read from picture bytes, or the picture from the strings.
void ReadTr3Header(platform::ArchiveReader& ar, bool withPreview, Tr3Header& h) {
    const uint8_t mark = ar.ReadByte();
    if (mark != kTr3Mark)
        throw Tr3Error("not a 3D export: the first byte is " + Hex(mark) + ", not " + Hex(kTr3Mark));
    h.hasPreview = withPreview;
    if (withPreview) {
        h.previewWidth = ar.ReadDword();
        h.previewHeight = ar.ReadDword();
        // The size is fixed and does not follow from the width and height just read.
        const uint8_t* bits = ar.Take(kTr3PreviewBytes, "the preview picture");
        h.previewBits.assign(bits, bits + kTr3PreviewBytes);
    }
    h.planPath = ar.ReadString();
    h.modelFolder = ar.ReadString();
    h.gaugeRatio = ar.ReadFloat();
    h.scaleRatio = ar.ReadFloat();
    h.roughness = ar.ReadInt();
    h.landscapeMode = ar.ReadInt();
    h.bridgeOption = ar.ReadByte();
    h.option2 = ar.ReadByte();
    h.routeWidth = ar.ReadInt();
    h.ribThickness = ar.ReadInt();
    for (int& height : h.surfaceHeight)
        height = ar.ReadInt();
    h.ribsShown = ar.ReadByte();
    h.option3 = ar.ReadByte();
    h.openViewDialog = ar.ReadByte();
    h.wireOption = ar.ReadByte();
    h.detail = ar.ReadInt();
    h.ballastOption = ar.ReadByte();
    h.closeWithEsc = ar.ReadByte();
    h.floorOption = ar.ReadByte();
    h.terrainOption = ar.ReadByte();
    h.ballastSpacing = ar.ReadInt();
    h.minX = ar.ReadInt();
    h.maxX = ar.ReadInt();
    h.minY = ar.ReadInt();
    h.maxY = ar.ReadInt();
    h.baseHeight = ar.ReadInt();
    h.cameraOffsetX = ar.ReadFloat();
    h.cameraOffsetZ = ar.ReadFloat();
    ar.Take(kTr3CameraSlots * kTr3CameraRecordBytes, "the camera positions"); // checks the length once
    // Take has moved past all 20 * 29 = 580 bytes, so the position goes back to the first slot
    // before the slots are decoded.
    ar.Seek(ar.Tell() - kTr3CameraSlots * kTr3CameraRecordBytes);
    for (Tr3Camera& camera : h.cameras)
        ReadCamera(ar, camera);
    for (std::string& name : h.cameraNames)
        name = ar.ReadString();
    for (float& value : h.lighting)
        value = ar.ReadFloat();
    ar.Take(kTr3CameraRecordBytes, "the view record");
    ar.Seek(ar.Tell() - kTr3CameraRecordBytes);
    ReadCamera(ar, h.view);
}

// The lengths below leave out the kind byte. Records holding a string have no fixed size, so
// ReadString has to find the end of that part.
bool SkipTr3Record(platform::ArchiveReader& ar, uint8_t kind) {
    switch (kind) {
    case 0x00: // element header: base height, second value, colour, width code, kind, continuation
        ar.Take(16, "an element header");
        break;
    case 0x01: // chord and straight segments: four coordinates, direction, length, rise
    case 0x0B:
        ar.Take(28, "a segment");
        break;
    case 0x02: { // polygon: code, point count, points
        ar.ReadInt();
        // The count is a single byte, which bounds the points at 255 * 8 = 2040 bytes; a count of
        // 0 takes nothing.
        const uint8_t count = ar.ReadByte();
        ar.Take(std::size_t{count} * 8, "the points of a polygon");
        break;
    }
    case 0x03:
        ar.Take(1, "a plate kind");
        break;
    case 0x04: // marker, end-piece models: x, y, direction
    case 0x08:
    case 0x09:
        ar.Take(12, "a placed model");
        break;
    case 0x05:
        ar.Take(33, "a building block");
        break;
    case 0x06:
        ar.Take(16, "a rib");
        ar.ReadString();
        break;
    case 0x07:
        ar.Take(8, "a width");
        break;
    case 0x0C: { // backdrop: six values, picture, form and its fields
        ar.Take(24, "a backdrop");
        ar.ReadString();
        const uint8_t form = ar.ReadByte();
        // Form 0 is followed by 8 bytes, every other form by 20.
        ar.Take(form == 0 ? 8 : 20, "the edge of a backdrop");
        break;
    }
    case 0x0D:
        ar.Take(27, "a bridge");
        break;
    case 0x0E:
        ar.Take(9, "a platform");
        break;
    case 0x0F:
        ar.Take(16, "an end point");
        break;
    case 0x10: // camera symbol: six floats, name, height offset
        ar.Take(24, "a camera symbol");
        ar.ReadString();
        ar.Take(4, "a camera symbol");
        break;
    case 0xF9: // catenary wire: two wire-end blocks
        ar.Take(74, "a catenary wire");
        break;
    case 0xFA:
        ar.Take(18, "a symbol");
        break;
    case 0xFB: // placed model or tunnel: symbol, tunnel byte, model file, reach, category, switch, place
        ar.Take(3, "a model");
        ar.ReadString();
        ar.Take(30, "a model");
        break;
    default:
        // The position is still right behind the kind byte here.
        return false;
    }
    return true;
}

Tr3Summary ReadTr3(std::span<const uint8_t> data, bool withPreview) {
    Tr3Summary summary;
    platform::ArchiveReader ar(data);
    try {
        ReadTr3Header(ar, withPreview, summary.header);
        uint8_t nextEnd = kFirstSectionEnd;
        for (;;) {
            // This catches an end between records; an end inside a record arrives as ArchiveError
            // from the reads.
            if (ar.Remaining() == 0)
                throw Tr3Error("the 3D export ends before its section end " + Hex(nextEnd) + " (after " +
                               std::to_string(summary.records) + " records)");
            const std::size_t at = ar.Tell();
            const uint8_t kind = ar.ReadByte();
            if (kind >= kLastSectionEnd) {
                // If 0xFE comes while 0xFF is due, the walk stops here and the message names both.
                if (kind != nextEnd)
                    throw Tr3Error("section end " + Hex(kind) + " at byte " + std::to_string(at) + " where " +
                                   Hex(nextEnd) + " was due");
                ++summary.sectionEnds;
                // Reached only after 0xFF, 0xFE and 0xFD were met in turn, so sectionEnds is 4.
                // Bytes behind this end are not looked at.
                if (kind == kLastSectionEnd)
                    break;
                --nextEnd;
                continue;
            }
            SkipTr3Record(ar, kind); // the walk passes over unknown kinds as fieldless
            ++summary.records;
        }
    } catch (const platform::ArchiveError& e) {
        // The reader is declared outside the try block so that its position can still be reported
        // here.
        throw Tr3Error(std::string("the 3D export is damaged: ") + e.what() + " (at byte " +
                       std::to_string(ar.Tell()) + ")");
    }
    return summary;
}

Tr3Summary ReadTr3File(const std::string& utf8Path, bool withPreview) {
    // The char8_t pointer makes the path read the bytes as UTF-8 instead of the platform's narrow
    // encoding.
    const std::filesystem::path path(reinterpret_cast<const char8_t*>(utf8Path.c_str()));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Tr3Error("cannot open the 3D export \"" + utf8Path + "\"");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Tr3Error("cannot read the 3D export \"" + utf8Path + "\"");
    return ReadTr3(bytes, withPreview);
}

} // namespace raumblick
