// Whole-scene snapshots for undo and redo. At most six are kept; the
// index names the snapshot the current scene equals. Snapshots behind the
// index are kept when a new one is pushed (a new action after undos goes
// behind them, and later undos walk back through them).
#pragma once

#include "app/geometry/SceneState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What an undo or redo did, so the view knows which button to update.
enum class HistoryStep {
    Moved,    // the scene now equals another snapshot
    AtEnd,    // nothing further that way: disable that button
    Refused,  // the edit dialog is open or the history is empty
};

class UndoHistory {
public:
    static constexpr std::size_t kMaxSnapshots = 6;

    // Appends a copy of the scene (the oldest is dropped when full).
    void pushUndoSnapshot(const SceneState& scene);
    // The scene becomes the previous / next snapshot. The scene's
    // progressDialog is left as it is.
    HistoryStep undo(SceneState& scene, bool editDialogOpen = false);
    HistoryStep redo(SceneState& scene, bool editDialogOpen = false);

    bool canUndo() const { return historyIndex_ >= 1; }
    bool canRedo() const { return !snapshots_.empty() && historyIndex_ + 1 < snapshots_.size(); }

    std::size_t size() const { return snapshots_.size(); }
    bool empty() const { return snapshots_.empty(); }
    std::size_t historyIndex() const { return historyIndex_; }
    const SceneState& snapshot(std::size_t i) const { return snapshots_[i]; }

    // Sum of fileSize over every model of every snapshot (the open flow's
    // memory check).
    std::uint64_t totalLoadedBytes() const;

    void clear();

private:
    std::vector<SceneState> snapshots_;
    std::size_t historyIndex_ = 0;
};
