#include "app/geometry/UndoHistory.h"

namespace {

// The scene becomes a snapshot; the live progress sink stays, since the
// dialog a snapshot remembers may no longer exist.
void restore(SceneState& scene, const SceneState& snapshot) {
    ProgressSink* sink = scene.progressDialog;
    scene = snapshot;
    scene.progressDialog = sink;
}

}  // namespace

void UndoHistory::pushUndoSnapshot(const SceneState& scene) {
    if (snapshots_.size() >= kMaxSnapshots) snapshots_.erase(snapshots_.begin());
    snapshots_.push_back(scene);
    snapshots_.back().progressDialog = nullptr;
    historyIndex_ = snapshots_.size() - 1;
}

HistoryStep UndoHistory::undo(SceneState& scene, bool editDialogOpen) {
    if (editDialogOpen || snapshots_.empty()) return HistoryStep::Refused;
    if (historyIndex_ == 0) return HistoryStep::AtEnd;
    --historyIndex_;
    restore(scene, snapshots_[historyIndex_]);
    return HistoryStep::Moved;
}

HistoryStep UndoHistory::redo(SceneState& scene, bool editDialogOpen) {
    if (editDialogOpen || snapshots_.empty()) return HistoryStep::Refused;
    if (historyIndex_ + 1 >= snapshots_.size()) return HistoryStep::AtEnd;
    ++historyIndex_;
    restore(scene, snapshots_[historyIndex_]);
    return HistoryStep::Moved;
}

std::uint64_t UndoHistory::totalLoadedBytes() const {
    std::uint64_t total = 0;
    for (const SceneState& s : snapshots_)
        for (const ModelEntry& m : s.models) total += m.fileSize;
    return total;
}

void UndoHistory::clear() {
    snapshots_.clear();
    historyIndex_ = 0;
}
