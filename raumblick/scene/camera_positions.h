#pragma once
// The 3D view's camera positions: the 20 slots the user keeps (and that go back to the planner),
// the 40 from the plan's camera symbols that are only visited, and the history of camera moves
// that Undo and Redo walk.

#include "raumblick/scene/raumblick_doc.h"

#include <deque>
#include <string>
#include <vector>

namespace raumblick {

inline constexpr int kUserCameraSlots = kHeaderCameraSlots;

// Copies eye, target and view angle of `camera` into `slot` and marks it used.
void StoreCameraPos(CameraPos& slot, const CameraPos& camera);
// True when all seven values of the slot differ from the camera's by less than 0.001.
bool IsCurrentCameraPos(const CameraPos& slot, const CameraPos& camera);
// The first user slot (0..19) not in use; -1 when all are.
int FindFreeCameraSlot(const CRaumblickDoc& doc);
// Whether any user slot is in use ("Delete all..." has something to do).
bool AnyUserCameraPos(const CRaumblickDoc& doc);
// Clears the used flags of the user slots; those from the plan stay.
void DeleteAllCameraPositions(CRaumblickDoc& doc);

// The position combo: its texts with their slots, and which entry is selected.
struct CameraPosEntry {
    std::string text; // cp1252
    int slot = -1;    // -1 for the heading
};
struct CameraPosList {
    std::vector<CameraPosEntry> entries; // the heading first
    int selected = 0;                    // index into entries
    int selectedSlot = -1;               // the slot the camera stands at, -1 for none
};
// "- Camera position -", then "%i: %s" for every used slot 0..59; the entry of the slot the camera
// stands at is selected (the last such when two hold the same camera), else the heading.
CameraPosList CameraPosCombo(const CRaumblickDoc& doc, const CameraPos& camera);
// The camera position dialog's list: "%i: %s" for a used user slot, "%i: -" for a free one.
std::vector<std::string> CameraPosDialogEntries(const CRaumblickDoc& doc);
// The tool tip of the navigation bar's button for user slot 0..4.
std::string CameraButtonTip(const CRaumblickDoc& doc, int slot);

// Snapshots of the current camera (the document's Serialize form), newest first. Undo needs more
// than one snapshot: the newest is the camera as it is.
class CCameraUndoHistory {
public:
    static constexpr int kLevelLimit = 50;

    void TakeSnapshot(const CRaumblickDoc& doc);
    // Back to the previous snapshot; false (camera unchanged) when there is none.
    bool Undo(CRaumblickDoc& doc);
    bool Redo(CRaumblickDoc& doc);
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }
    void Suspend() { ++m_suspended; }
    void Resume() {
        if (m_suspended > 0)
            --m_suspended;
    }
    std::size_t UndoCount() const { return m_undo.size(); }

private:
    using Snapshot = std::vector<uint8_t>;
    // Only the camera is read back: the scene and the rest of the document stay as they are.
    static void Restore(CRaumblickDoc& doc, const Snapshot& snapshot);

    std::deque<Snapshot> m_undo, m_redo;
    int m_suspended = 0;
};

} // namespace raumblick
