/*
 * Turns the document's cameras, plan origin and lighting into one byte block and, when one is due,
 * puts it on disk. The order of the writes is the format itself: the block holds nothing else that
 * tells the fields apart.
 */
#include "raumblick/scene/status_file.h"

#include "platform/base/archive.h"
#include "platform/base/atomic_file.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_strings.h"

#include <string_view>

namespace raumblick {

namespace {

// The planner's camera block keeps the view's positions shifted by 50 in x and -50 in z.
constexpr float kShift = 50;

// Seven floats and a byte make 29 bytes. The eye and target heights and the view angle go out
// unshifted, and the name is not part of the record.
void WriteCamera(platform::ArchiveWriter& ar, const CameraPos& c) {
    for (float v : {c.eyeX + kShift, c.eyeY, c.eyeZ - kShift, c.targetX + kShift, c.targetY,
                    c.targetZ - kShift, c.viewAngle})
        ar.WriteFloat(v);
    ar.WriteByte(c.used ? 1 : 0);
}

} // namespace

std::vector<uint8_t> StatusFileBytes(const CRaumblickDoc& doc) {
    platform::ArchiveWriter ar;
    for (int i = 0; i < kHeaderCameraSlots; ++i)
        WriteCamera(ar, doc.m_cameras[i]);
    ar.WriteInt(doc.m_minX);
    ar.WriteInt(doc.m_minY);
    for (int i = 0; i < kHeaderCameraSlots; ++i)
        ar.WriteString(doc.m_cameras[i].name);
    for (float v : doc.m_lighting)
        ar.WriteFloat(v);
    WriteCamera(ar, doc.m_currentCamera);
    const platform::ByteBuffer& bytes = ar.Bytes();
    return {bytes.data(), bytes.data() + bytes.size()};
}

bool WriteStatusFile(const CRaumblickDoc& doc, const std::filesystem::path& dataFolder, bool embedded) {
    // Nothing due counts as success, so a caller sees false only when the write itself failed.
    if (embedded || !doc.m_currentCameraValid)
        return true;
    const std::vector<uint8_t> bytes = StatusFileBytes(doc);
    const std::string error = platform::WriteFileAtomic(
        dataFolder / kStatusFileName,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (error.empty())
        return true;
    platform::ShowMessage(kTextStatusFileNotCreated, platform::MB_OK);
    return false;
}

} // namespace raumblick
