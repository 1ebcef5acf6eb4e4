#include "track/document/undo_history.h"

#include "platform/base/archive.h"

#include <algorithm>
#include <utility>

namespace {

// Clears a flag on every path out of a scope.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

CUndoHistory::CUndoHistory(int levels, int growSize) : m_nGrowSize(growSize), m_nLevelLimit(levels) {}

CUndoHistory::~CUndoHistory() = default;

void CUndoHistory::CheckPoint(UndoAction action) {
    if (m_nSuspend > 0) {
        ++m_nCheckPoints;
        return;
    }
    // Written into spare memory only: a snapshot that fails (no memory, a refused plan) leaves
    // every step of the history as it was, and the spare memory stays for the next attempt. The
    // steps that a successful one drops (the oldest beyond the limit, a voided redo) keep their
    // memory for the next checkpoint.
    Snapshot file = std::move(m_spare);
    m_spare = Snapshot();
    try {
        SaveSnapshot(file);
    } catch (...) {
        m_spare = std::move(file);
        throw;
    }
    AddUndo(std::move(file), action);
    ClearRedo();
    ++m_nCheckPoints;
}

void CUndoHistory::CheckPointWith(Snapshot file, UndoAction action) {
    if (m_nSuspend > 0) {
        ++m_nCheckPoints;
        return;
    }
    m_nLastSnapshotSize = file.size();
    AddUndo(std::move(file), action);
    ClearRedo();
    ++m_nCheckPoints;
}

void CUndoHistory::KeepAsSpare(Snapshot&& dropped) {
    if (dropped.capacity() > m_spare.capacity())
        m_spare = std::move(dropped);
}

void CUndoHistory::SaveSnapshot(Snapshot& file) {
    platform::ArchiveWriter ar(std::move(file));
    try {
        // Room for a plan as large as the last one and a little more, so that the snapshot is
        // written without growing and keeps little unused memory in the history.
        const size_t expected = m_nLastSnapshotSize + m_nLastSnapshotSize / 16 + 1024;
        ar.Reserve(std::max(expected, static_cast<size_t>(std::max(m_nGrowSize, 0))));
        FlagGuard inSnapshot(m_bInSnapshot);
        Serialize(ar);
    } catch (...) {
        // The memory goes back to the caller, without the half-written bytes.
        file = ar.TakeBytes();
        file.clear();
        throw;
    }
    file = ar.TakeBytes();
    m_nLastSnapshotSize = file.size();
}

void CUndoHistory::LoadSnapshot(const Snapshot& file) {
    DeleteContents();
    FlagGuard inSnapshot(m_bInSnapshot);
    platform::ArchiveReader ar{std::span<const uint8_t>(file), SnapshotClasses()};
    Serialize(ar);
}

void CUndoHistory::AddUndo(Snapshot file, UndoAction code) {
    while (m_undo.size() > static_cast<size_t>(m_nLevelLimit)) {
        KeepAsSpare(std::move(m_undo.back()));
        m_undo.pop_back();
        m_undoCodes.pop_back();
    }
    m_undo.push_front(std::move(file));
    m_undoCodes.push_front(code);
}

void CUndoHistory::PushRedo(Snapshot file, UndoAction code) {
    m_redo.push_front(std::move(file));
    m_redoCodes.push_front(code);
}

void CUndoHistory::ClearRedo() {
    for (Snapshot& dropped : m_redo)
        KeepAsSpare(std::move(dropped));
    m_redo.clear();
    m_redoCodes.clear();
}

void CUndoHistory::RestoreCurrent() {
    if (!m_undo.empty())
        LoadSnapshot(m_undo.front());
}

void CUndoHistory::Undo() {
    if (!CanUndo())
        return;
    Snapshot head = std::move(m_undo.front());
    const UndoAction code = m_undoCodes.front();
    m_undo.pop_front();
    m_undoCodes.pop_front();
    PushRedo(std::move(head), code);
    LoadSnapshot(m_undo.front());
}

void CUndoHistory::Redo() {
    if (!CanRedo())
        return;
    Snapshot head = std::move(m_redo.front());
    const UndoAction code = m_redoCodes.front();
    m_redo.pop_front();
    m_redoCodes.pop_front();
    AddUndo(std::move(head), code);
    LoadSnapshot(m_undo.front());
}
