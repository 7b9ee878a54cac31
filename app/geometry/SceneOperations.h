// Operations on the models of a scene: building a model from an STL file,
// placing and arranging new models, the printable-area and overlap tests,
// deletion and the commit of an edit into the undo history.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/geometry/UndoHistory.h"
#include "app/ui/TextMarker.h"

#include <cstdint>
#include <string>

class UserPrompt;
struct StlFile;

// Grey of 30 % on the 0..255 scale, the colour of every newly read model.
inline constexpr float kNewModelGrey = 76.5f;

// Question asked once per model that is larger than the printable volume.
inline constexpr const char* kOutOfAreaQuestion = PEXA_TEXT(
    "This model is out of the printable area.\nDo you want to move or resize it into the "
    "printable area?\n(If you select \"No\", the location moves to the center.)");

// Identifier from a fresh random GUID: its first (32-bit) field times its
// second (16-bit) field, cut to 32 bits. Never 0.
std::uint32_t newModelId();

// A new entry for a mesh read from path: all three meshes equal to it (in
// grey), fresh modelId, placedMesh named path + "_TRANS".
ModelEntry makeModelEntry(const Mesh& mesh, const std::wstring& path, std::uint32_t fileSize);

// Detects and reads the STL file at path and appends a new model. On a
// reader failure file.error becomes 5 and nothing is appended; on a
// detection failure file.error holds the detection's code. A file that
// reads as no facets (7) or with a NaN or infinite vertex coordinate (8)
// is refused too: such a model could not be seen, placed or printed.
bool loadModelFromStl(SceneState& scene, StlFile& file, const std::wstring& path);

// Places every model (size question, centre over the origin, on the stage)
// and, with more than one model, lays them out in rows from the back right.
void placeNewModels(SceneState& scene, UserPrompt& prompt);

// Every model's box centred over the origin, lowest point on the stage;
// workMesh becomes placedMesh.
void recentreModels(SceneState& scene);

// position and rotation (0, 0, 0), scalePercent (100, 100, 100) for every model.
void resetTransformParameters(SceneState& scene);

// Every model's placedMesh moved by position after position.z was set to
// lift its lowest point onto the stage; workMesh becomes placedMesh.
void dropModelsToStage(SceneState& scene);

// Tests every model against the printable volume and recolours it. True
// when there is at least one model and all are inside.
bool checkPrintableArea(SceneState& scene);

// True when the boxes of any two models overlap (touching counts).
bool modelsOverlap(const SceneState& scene);

bool anyModelSelected(const SceneState& scene);

// True when a selected model's placedMesh differs from its sourceMesh in
// the first vertex of the first facet.
bool selectedModelWasEdited(const SceneState& scene);

// Clears every selection (displayColour back to the placedMesh colour),
// then recolours by the printable-area test.
void deselectAll(SceneState& scene);

// The Delete command: removes the selected models, deselects, and pushes a
// snapshot of the result (after one of the scene as it was, when the history
// is empty). Does nothing (false) while the
// edit dialog is open or when no model is selected. The caller redraws and
// shows "Deleted.".
bool deleteSelectedModels(SceneState& scene, UndoHistory& history, bool editDialogOpen);

// Ends a transform preview or edit: EditMode none, parameters reset, models
// dropped to the stage, area test, undo snapshot.
void commitEdits(SceneState& scene, UndoHistory& history);
