// Live previews of a pending edit: while EditMode names a move, rotation or
// scale, each selected model's placedMesh is recomputed from its workMesh
// with the pending parameters before every drawing pass (frame or pick),
// so the user sees the edit before it is committed.
#pragma once

#include "app/geometry/SceneState.h"

bool isTransformPreview(std::int32_t editMode);

// Recomputes the placed meshes of the selected models for the pending edit;
// during a rotation preview every model's position becomes its centre offset.
void applyEditPreview(SceneState& scene);

// A scale preview with a factor of exactly 0 on some axis draws nothing of
// that model in that frame.
bool previewHidesModel(const SceneState& scene, const ModelEntry& model);
