/*
 * Holds copies of the selected models between Copy or Cut and Paste. Each paste adds new copies
 * made from the stored ones and leaves the stored ones unchanged.
 */
#include "app/ui/ModelClipboard.h"

#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneOperations.h"

namespace {
// Room left between an original and its pasted copy.
constexpr float kPasteGap = 5.0f;
}  // namespace

ModelClipboard::Result ModelClipboard::copy(const SceneState& scene) {
    std::vector<ModelEntry> picked;
    for (const ModelEntry& m : scene.models)
        if (m.selected) picked.push_back(m);
    // An empty selection leaves the earlier clipboard contents in place.
    if (picked.empty()) return Result::NothingSelected;
    models_ = std::move(picked);
    return Result::Done;
}

ModelClipboard::Result ModelClipboard::cut(SceneState& scene, UndoHistory& history) {
    const Result r = copy(scene);
    if (r != Result::Done) return r;
    deleteSelectedModels(scene, history, false);
    return Result::Done;
}

ModelClipboard::Result ModelClipboard::paste(SceneState& scene, UndoHistory& history) {
    if (models_.empty()) return Result::Empty;
    // All or nothing: three models on the stage and three on the clipboard pass the five-model
    // limit, so none of them is pasted.
    if (scene.models.size() + models_.size() > static_cast<std::size_t>(kMaxModels)) return Result::TooManyModels;
    deselectAll(scene);
    for (const ModelEntry& original : models_) {
        ModelEntry copy = original;
        Vec3f lo, hi;
        // Shifts the copy right by the model's width plus the gap: a placed mesh spanning x 10 to
        // 40 moves 35, and with no bounds it moves only the gap of 5. All three meshes move alike
        // so they stay in step.
        const float dx = meshBounds(copy.placedMesh, lo, hi) ? hi.x - lo.x + kPasteGap : kPasteGap;
        translateMesh(copy.placedMesh, copy.placedMesh, dx, 0, 0);
        translateMesh(copy.workMesh, copy.workMesh, dx, 0, 0);
        translateMesh(copy.sourceMesh, copy.sourceMesh, dx, 0, 0);
        copy.modelId = newModelId();
        copy.selected = 1;
        scene.models.push_back(std::move(copy));
    }
    checkPrintableArea(scene);
    // One snapshot is taken after all the copies, so one Undo removes the whole paste.
    history.pushUndoSnapshot(scene);
    return Result::Done;
}
