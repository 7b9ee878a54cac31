// Whole-scene snapshots for undo and redo. At most six are kept; the
// index names the snapshot the current scene equals. Snapshots behind the
// index are kept when a new one is pushed (a new action after undos goes
// behind them, and later undos walk back through them).
//
// Each snapshot is a value: nothing done to the scene later changes it.
// To keep large models affordable, a snapshot shares every mesh that did
// not change, and a placed mesh that is an exact translation of the one
// before it (a move) is kept as that translation and rebuilt bit for bit
// when needed.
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
    // Snapshot i as it was pushed (without a progress sink).
    SceneState snapshot(std::size_t i) const;

    // Sum of fileSize over every model of every snapshot (the open flow's
    // memory check).
    std::uint64_t totalLoadedBytes() const;

    void clear();

private:
    // How a snapshot's placedMesh facets are rebuilt when not kept.
    struct PlacedRecipe {
        enum Kind : std::uint8_t { Kept, FromSource, FromPrevious } kind = Kept;
        Vec3f offset{0, 0, 0};          // added to every vertex
        std::size_t previousModel = 0;  // model index in the snapshot before
        bool workIsPlaced = false;      // workMesh had the same facets
    };
    struct Stored {
        SceneState scene;  // rebuilt meshes have empty facets here
        std::vector<PlacedRecipe> recipes;  // one per model
    };

    FacetArray placedFacets(std::size_t snapshotIndex, std::size_t model) const;
    SceneState rebuild(std::size_t snapshotIndex) const;
    void keepWhole(std::size_t snapshotIndex);

    std::vector<Stored> snapshots_;
    std::size_t historyIndex_ = 0;
};
