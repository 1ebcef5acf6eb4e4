#pragma once
// Snapshot undo: after every change a command records a checkpoint, which writes the whole plan
// into memory in the plan file format and pushes it with the code of the action. Undo reloads
// the previous snapshot, redo a later one; there is no per-operation inverse anywhere.

#include "platform/base/byte_buffer.h"
#include "track/document/undo_action.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
class ArchiveClassRegistry;
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

class CUndoHistory {
public:
    using Snapshot = platform::ByteBuffer;

    CUndoHistory(int levels, int growSize);
    virtual ~CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Records the current plan with the code of the action just done; a new change voids redo.
    void CheckPoint(UndoAction action);
    // Records bytes that read as the current plan (a plan file that reading repeats exactly) as
    // its checkpoint, in place of a snapshot of it.
    void CheckPointWith(Snapshot file, UndoAction action);
    void Suspend() { ++m_nSuspend; }
    void Resume() {
        if (m_nSuspend > 0)
            --m_nSuspend;
    }
    void SetLevelLimit(int n) { m_nLevelLimit = n < 0 ? 0 : n; }
    int GetLevelLimit() const { return m_nLevelLimit; }
    // Reloads the newest snapshot, dropping every change since the last checkpoint.
    void RestoreCurrent();
    bool CanUndo() const { return m_undo.size() > 1; }
    bool CanRedo() const { return !m_redo.empty(); }
    void Undo();
    void Redo();

    // The action at the head of each list (None when empty): the Undo and Redo menu entries name
    // these actions.
    UndoAction GetUndoAction() const { return m_undoCodes.empty() ? UndoAction::None : m_undoCodes.front(); }
    UndoAction GetRedoAction() const { return m_redoCodes.empty() ? UndoAction::None : m_redoCodes.front(); }
    // Grows with every checkpoint made and every suspended one (each recorded change moves it),
    // not with one that failed.
    std::uint64_t CheckPointCount() const { return m_nCheckPoints; }
    size_t UndoCount() const { return m_undo.size(); }
    size_t RedoCount() const { return m_redo.size(); }
    bool IsInSnapshot() const { return m_bInSnapshot; }

    // Writes the plan into file (whose memory is reused); when that throws, file keeps its
    // memory, emptied.
    void SaveSnapshot(Snapshot& file);
    // Memory for the next checkpoint's snapshot (its bytes are dropped).
    void OfferSnapshotMemory(Snapshot memory) { m_spare = std::move(memory); }
    void LoadSnapshot(const Snapshot& file);
    void AddUndo(Snapshot file, UndoAction action);
    void PushRedo(Snapshot file, UndoAction action);
    void ClearRedo();

protected:
    // Answered by the document: write or read the plan, and empty it before a reload.
    virtual void Serialize(platform::ArchiveWriter& ar) = 0;
    virtual void Serialize(platform::ArchiveReader& ar) = 0;
    virtual void DeleteContents() = 0;
    // The classes that snapshots may contain.
    virtual const platform::ArchiveClassRegistry* SnapshotClasses() const { return nullptr; }

private:
    // Keeps the memory of a dropped snapshot for the next checkpoint (the largest one seen).
    void KeepAsSpare(Snapshot&& dropped);

    // Heads (front) are the newest undo snapshot and the next redo snapshot.
    std::deque<Snapshot> m_undo;
    std::deque<Snapshot> m_redo;
    int m_nGrowSize;
    int m_nLevelLimit;
    int m_nSuspend = 0;
    std::uint64_t m_nCheckPoints = 0;
    std::deque<UndoAction> m_undoCodes;
    std::deque<UndoAction> m_redoCodes;
    bool m_bInSnapshot = false;
    size_t m_nLastSnapshotSize = 0;
    Snapshot m_spare;
};
