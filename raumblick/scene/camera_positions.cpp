/*
 * Keeps camera positions in the document's slots, words them for the combo box, dialog and
 * buttons, and holds an undo history of whole-document snapshots. A slot's used flag decides
 * whether it counts; the first kUserCameraSlots are the user's, and only the combo box looks at
 * the rest.
 */
#include "raumblick/scene/camera_positions.h"

#include "platform/base/archive.h"
#include "platform/base/c_number.h"
#include "raumblick/scene/raumblick_strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace raumblick {

// The slot's name is left as it was.
void StoreCameraPos(CameraPos& slot, const CameraPos& camera) {
    slot.eyeX = camera.eyeX, slot.eyeY = camera.eyeY, slot.eyeZ = camera.eyeZ;
    slot.targetX = camera.targetX, slot.targetY = camera.targetY, slot.targetZ = camera.targetZ;
    slot.viewAngle = camera.viewAngle;
    slot.used = 1;
}

// Each value may differ by just under 0.001. The negated comparison makes a NaN count as
// different.
bool IsCurrentCameraPos(const CameraPos& slot, const CameraPos& camera) {
    const float a[7] = {slot.targetX, slot.targetY, slot.targetZ,  slot.eyeX,
                        slot.eyeY,    slot.eyeZ,    slot.viewAngle};
    const float b[7] = {camera.targetX, camera.targetY, camera.targetZ,  camera.eyeX,
                        camera.eyeY,    camera.eyeZ,    camera.viewAngle};
    for (int i = 0; i < 7; ++i)
        if (!(std::fabs(a[i] - b[i]) < 0.001f))
            return false;
    return true;
}

int FindFreeCameraSlot(const CRaumblickDoc& doc) {
    for (int i = 0; i < kUserCameraSlots; ++i)
        if (!doc.m_cameras[i].used)
            return i;
    return -1;
}

bool AnyUserCameraPos(const CRaumblickDoc& doc) {
    return std::any_of(doc.m_cameras.begin(), doc.m_cameras.begin() + kUserCameraSlots,
                       [](const CameraPos& c) { return c.used != 0; });
}

// Clears only the flags; names and coordinates stay in the slots.
void DeleteAllCameraPositions(CRaumblickDoc& doc) {
    for (int i = 0; i < kUserCameraSlots; ++i)
        doc.m_cameras[i].used = 0;
}

// Entry and slot numbers drift apart when slots are free: with slots 0 and 2 used, slot 2 is entry
// 2 and reads as position 3. If several slots match the camera, the last one is selected.
CameraPosList CameraPosCombo(const CRaumblickDoc& doc, const CameraPos& camera) {
    CameraPosList list;
    list.entries.push_back({kTextCameraPositionHead, -1});
    for (int i = 0; i < kCameraSlots; ++i) {
        const CameraPos& slot = doc.m_cameras[i];
        if (!slot.used)
            continue;
        list.entries.push_back({platform::FormatC(kTextPositionEntry, i + 1, slot.name), i});
        if (IsCurrentCameraPos(slot, camera)) {
            list.selected = static_cast<int>(list.entries.size()) - 1;
            list.selectedSlot = i;
        }
    }
    return list;
}

// Free slots are listed too, so an entry's index is its slot index.
std::vector<std::string> CameraPosDialogEntries(const CRaumblickDoc& doc) {
    std::vector<std::string> entries;
    for (int i = 0; i < kUserCameraSlots; ++i) {
        const CameraPos& slot = doc.m_cameras[i];
        entries.push_back(slot.used ? platform::FormatC(kTextPositionEntry, i + 1, slot.name)
                                    : platform::FormatC(kTextFreePositionEntry, i + 1));
    }
    return entries;
}

std::string CameraButtonTip(const CRaumblickDoc& doc, int slot) {
    const CameraPos& c = doc.m_cameras[slot];
    return c.used ? platform::FormatC(kTextTakeNamedPosition, c.name)
                  : platform::FormatC(kTextTakeNumberedPosition, slot + 1);
}

void CCameraUndoHistory::TakeSnapshot(const CRaumblickDoc& doc) {
    if (m_suspended > 0)
        return;
    platform::ArchiveWriter ar;
    doc.Serialize(ar);
    const platform::ByteBuffer& bytes = ar.Bytes();
    // Checked before the insert, so up to kLevelLimit + 1 snapshots remain: the current state and
    // kLevelLimit steps back.
    if (static_cast<int>(m_undo.size()) > kLevelLimit)
        m_undo.pop_back();
    m_undo.emplace_front(bytes.data(), bytes.data() + bytes.size());
    m_redo.clear();
}

void CCameraUndoHistory::Restore(CRaumblickDoc& doc, const Snapshot& snapshot) {
    platform::ArchiveReader ar(snapshot);
    doc.Serialize(ar);
}

bool CCameraUndoHistory::Undo(CRaumblickDoc& doc) {
    if (!CanUndo())
        return false;
    // The front of m_undo is the current state, so a step needs two entries. From C, B, A, undo
    // moves C to m_redo and restores B.
    m_redo.push_front(std::move(m_undo.front()));
    m_undo.pop_front();
    Restore(doc, m_undo.front());
    return true;
}

bool CCameraUndoHistory::Redo(CRaumblickDoc& doc) {
    if (!CanRedo())
        return false;
    if (static_cast<int>(m_undo.size()) > kLevelLimit)
        m_undo.pop_back();
    m_undo.push_front(std::move(m_redo.front()));
    m_redo.pop_front();
    Restore(doc, m_undo.front());
    return true;
}

} // namespace raumblick
