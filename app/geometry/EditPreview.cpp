/*
 * Rebuilds each selected model's placedMesh from its workMesh for the pending move, rotation or
 * scale in EditMode; previewHidesModel marks a scale preview with a zero factor, whose model is
 * then not drawn.
 */
#include "app/geometry/EditPreview.h"

#include "app/geometry/MeshOperations.h"

// A range check: any mode value from EDIT_MOVE through EDIT_SCALE, both included, counts as a
// transform preview.
bool isTransformPreview(std::int32_t editMode) {
    return editMode >= EDIT_MOVE && editMode <= EDIT_SCALE;
}

void applyEditPreview(SceneState& scene) {
    const std::int32_t mode = scene.EditMode;
    if (!isTransformPreview(mode)) return;
    const bool rotating = mode == EDIT_ROTATE_X || mode == EDIT_ROTATE_Y || mode == EDIT_ROTATE_Z;
    for (ModelEntry& m : scene.models) {
        // Runs before the selection test, so unselected models get their centre offset too.
        if (rotating) m.position = centerOffset(m.placedMesh);
        if (!m.selected) continue;
        switch (mode) {
        case EDIT_MOVE:
            translateMesh(m.placedMesh, m.workMesh, m.position.x, m.position.y, m.position.z);
            break;
        case EDIT_ROTATE_X: rotateMeshAboutX(m.placedMesh, m.workMesh, m.rotation.x); break;
        case EDIT_ROTATE_Y: rotateMeshAboutY(m.placedMesh, m.workMesh, m.rotation.y); break;
        case EDIT_ROTATE_Z: rotateMeshAboutZ(m.placedMesh, m.workMesh, m.rotation.z); break;
        case EDIT_SCALE:
            // With a zero factor the mesh is left as it was.
            if (!previewHidesModel(scene, m))
                scaleMesh(m.placedMesh, m.workMesh, m.scalePercent.x, m.scalePercent.y,
                          m.scalePercent.z);
            break;
        default: break;
        }
    }
}

bool previewHidesModel(const SceneState& scene, const ModelEntry& model) {
    // Outside a scale preview, or for an unselected model, nothing is hidden.
    if (scene.EditMode != EDIT_SCALE || !model.selected) return false;
    const Vec3f& s = model.scalePercent;
    return s.x == 0.0f || s.y == 0.0f || s.z == 0.0f;
}
