#include "app/geometry/SceneOperations.h"

#include "app/geometry/MeshOperations.h"
#include "app/geometry/StlFile.h"
#include "app/ui/TextMarker.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"

#include <algorithm>
#include <random>

namespace {

// The X, Y or Z extent beyond which a model cannot stand on the stage.
constexpr float kMaxFitX = 139;
constexpr float kMaxFitY = 139;
constexpr float kMaxFitZ = 149;

void setRgb(std::array<float, 4>& colour, const std::array<float, 3>& rgb) {
    colour[0] = rgb[0];
    colour[1] = rgb[1];
    colour[2] = rgb[2];
}

std::array<float, 3> outOfAreaColour255(const SceneState& scene) {
    return {scene.outOfAreaColour[0] * 255.0f, scene.outOfAreaColour[1] * 255.0f,
            scene.outOfAreaColour[2] * 255.0f};
}

bool sameRgb(const std::array<float, 4>& colour, const std::array<float, 3>& rgb) {
    return colour[0] == rgb[0] && colour[1] == rgb[1] && colour[2] == rgb[2];
}

float heightOf(const Vec3f& lo, const Vec3f& hi) { return hi.z - lo.z / 2; }

// A model's box, known or not (a model without facets has none).
struct Bounds {
    bool known = false;
    Vec3f lo, hi;
};

Bounds boundsOf(const Mesh& mesh) {
    Bounds b;
    b.known = meshBounds(mesh, b.lo, b.hi);
    return b;
}

// The box of a mesh after every vertex was moved by d. Float rounding is
// monotonic, so the smallest moved coordinate is the smallest coordinate
// moved: exactly what a pass over the moved vertices would find.
Bounds moved(const Bounds& b, const Vec3f& d) {
    Bounds out = b;
    if (!b.known || (d.x == 0 && d.y == 0 && d.z == 0)) return out;  // translateMesh skips a zero move
    out.lo = {b.lo.x + d.x, b.lo.y + d.y, b.lo.z + d.z};
    out.hi = {b.hi.x + d.x, b.hi.y + d.y, b.hi.z + d.z};
    return out;
}

// Moves the vertices of placedMesh by `first` and then by `second` in one
// pass, with the same float sums as two calls of translateMesh (a zero move
// is skipped as it skips it). sourceMesh and workMesh take placedMesh's
// facets afterwards; letting go of them first means a freshly read model is
// moved in its own buffer instead of being copied.
void movePlaced(ModelEntry& model, const Vec3f& first, const Vec3f& second) {
    const bool moveFirst = !(first.x == 0 && first.y == 0 && first.z == 0);
    const bool moveSecond = !(second.x == 0 && second.y == 0 && second.z == 0);
    if ((moveFirst || moveSecond) && !model.placedMesh.facets.empty()) {
        model.sourceMesh.facets.clear();
        model.workMesh.facets.clear();
        for (StlFacet& t : model.placedMesh.facets.edit()) {
            for (Vec3f* v : {&t.vertex1, &t.vertex2, &t.vertex3}) {
                if (moveFirst) *v = {v->x + first.x, v->y + first.y, v->z + first.z};
                if (moveSecond) *v = {v->x + second.x, v->y + second.y, v->z + second.z};
            }
        }
    }
    model.sourceMesh.facets = model.placedMesh.facets;
    model.workMesh.facets = model.placedMesh.facets;
}

// Step 1 of placement: offer to shrink a model that cannot fit, once.
// The question runs a modal dialog whose event loop may change the model
// list (the poll can clear the stage), so the model is looked up again by
// index and id afterwards; false when it is gone. `box` is the model's box,
// updated when the model is shrunk.
bool offerToFit(std::vector<ModelEntry>& models, std::size_t index, UserPrompt& prompt, Bounds& box) {
    if (!box.known) return true;
    const Vec3f& lo = box.lo;
    const Vec3f& hi = box.hi;
    const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
    if (!(ex > kMaxFitX || ez > kMaxFitZ || ey > kMaxFitY)) return true;
    if (!models[index].outOfAreaAsked) {
        const std::uint32_t id = models[index].modelId;
        PromptAnswer a = prompt.ask(uiText(kOutOfAreaQuestion), PromptButtons::YesNo,
                                    PromptIcon::Question, uiText(PEXA_TEXT("Notice")));
        if (index >= models.size() || models[index].modelId != id) return false;
        ModelEntry& model = models[index];
        if (a == PromptAnswer::Yes) {
            const float e = std::max({ex, ey, ez});
            // The longest side becomes 95 % of the 140 mm stage.
            const float s = (14.0f / (e * 0.1f)) * 95.0f;
            model.scalePercent = {s, s, s};
            scaleMesh(model.placedMesh, model.placedMesh, s, s, s);
            model.workMesh.facets = model.placedMesh.facets;
            box = boundsOf(model.placedMesh);
        }
    }
    models[index].outOfAreaAsked = 1;
    return true;
}

// Steps 2 and 3 of placement: corner to the origin, then box centred over
// it. Both moves and the new box come from the one box measured before.
void centreOnStage(ModelEntry& model, const Bounds& box) {
    if (box.known) {
        model.position.x = -box.lo.x;
        model.position.y = -box.lo.y;
    }
    const Vec3f first = model.position;
    const Bounds atCorner = moved(box, first);
    model.position = atCorner.known ? centerOffset(atCorner.lo, atCorner.hi) : Vec3f{0, 0, 0};
    movePlaced(model, first, model.position);
    const Bounds centred = moved(atCorner, model.position);
    if (centred.known) model.modelHeight = heightOf(centred.lo, centred.hi);
}

void layOutInRows(SceneState& scene) {
    const float firstColumn = scene.stageWidth / 2 - scene.marginMax;
    scene.cursorX = firstColumn;
    scene.cursorY = scene.stageDepth / 2 - scene.marginTop;
    float lowestRowBottom = 0;
    for (std::size_t i = 0; i < scene.models.size(); ++i) {
        ModelEntry& m = scene.models[i];
        Bounds box = boundsOf(m.placedMesh);
        if (box.known) m.position.z = box.lo.z;
        m.position.x += scene.cursorX;
        m.position.y += scene.cursorY;
        if (m.workMesh.facets.sharesStorageWith(m.placedMesh.facets)) {
            // As placement leaves it: moving workMesh is moving placedMesh.
            movePlaced(m, m.position, {0, 0, 0});
            box = moved(box, m.position);
        } else {
            translateMesh(m.placedMesh, m.workMesh, m.position.x, m.position.y, m.position.z);
            m.workMesh.facets = m.placedMesh.facets;
            m.sourceMesh.facets = m.placedMesh.facets;
            box = boundsOf(m.placedMesh);
        }
        if (!box.known) continue;
        const Vec3f& lo = box.lo;
        const Vec3f& hi = box.hi;
        m.modelHeight = heightOf(lo, hi);
        lowestRowBottom = i == 0 ? lo.y : std::min(lowestRowBottom, lo.y);
        scene.cursorX = lo.x - scene.modelGap;
        if (scene.cursorX < -scene.stageWidth / 2) {
            // The model that crossed the left edge stays; the next starts a row.
            scene.cursorX = firstColumn;
            scene.cursorY = lowestRowBottom - scene.modelGap;
        }
    }
}

}  // namespace

std::uint32_t newModelId() {
    static thread_local std::random_device device;
    for (;;) {
        const std::uint32_t first = device();
        const std::uint16_t second = static_cast<std::uint16_t>(device());
        const std::uint32_t id = static_cast<std::uint32_t>(first * static_cast<std::uint32_t>(second));
        // 0 would be no usable picking name.
        if (id != 0) return id;
    }
}

ModelEntry makeModelEntry(const Mesh& mesh, const std::wstring& path, std::uint32_t fileSize) {
    ModelEntry m;
    m.modelId = newModelId();
    m.sourcePath = path;
    m.fileSize = fileSize;
    Mesh grey;
    grey.colour = {kNewModelGrey, kNewModelGrey, kNewModelGrey, 0};
    grey.facets = mesh.facets;
    m.displayColour = grey.colour;
    m.sourceMesh = grey;
    m.workMesh = grey;
    m.placedMesh = grey;
    m.placedMesh.name = path + L"_TRANS";
    return m;
}

bool loadModelFromStl(SceneState& scene, StlFile& file, const std::wstring& path) {
    file.path = path;
    if (!detectStlFormat(file)) return false;
    const std::uint32_t size = lastStlFileSize.load();
    Mesh mesh;
    const bool ok = file.format == STL_FORMAT_ASCII
                        ? parseAsciiStlWithProgress(file, mesh, scene.progressDialog)
                        : parseBinaryStl(file, mesh, scene.progressDialog);
    if (!ok) {
        // A partly read mesh is discarded.
        file.error = STL_ERR_READ;
        return false;
    }
    if (mesh.facets.empty()) {
        file.error = STL_ERR_NO_FACETS;
        file.reason = "the file holds no facets";
        return false;
    }
    if (file.nonFiniteVertex) {
        file.error = STL_ERR_NOT_FINITE;
        file.reason = "a vertex coordinate is NaN or infinite";
        return false;
    }
    scene.models.push_back(makeModelEntry(mesh, path, size));
    return true;
}

void placeNewModels(SceneState& scene, UserPrompt& prompt) {
    for (std::size_t i = 0; i < scene.models.size(); ++i) {
        Bounds box = boundsOf(scene.models[i].placedMesh);
        if (!offerToFit(scene.models, i, prompt, box)) return;
        centreOnStage(scene.models[i], box);
    }
    if (scene.models.size() > 1) layOutInRows(scene);
}

void recentreModels(SceneState& scene) {
    for (ModelEntry& m : scene.models) {
        m.position = centerOffset(m.placedMesh);
        translateMesh(m.placedMesh, m.placedMesh, m.position.x, m.position.y, m.position.z);
        m.workMesh.facets = m.placedMesh.facets;
    }
}

void resetTransformParameters(SceneState& scene) {
    for (ModelEntry& m : scene.models) {
        m.position = {0, 0, 0};
        m.rotation = {0, 0, 0};
        m.scalePercent = {100, 100, 100};
    }
}

void dropModelsToStage(SceneState& scene) {
    for (ModelEntry& m : scene.models) {
        Vec3f lo, hi;
        if (meshBounds(m.placedMesh, lo, hi)) m.position.z = -lo.z;
        translateMesh(m.placedMesh, m.placedMesh, m.position.x, m.position.y, m.position.z);
        m.workMesh = m.placedMesh;
        m.workMesh.name.clear();
    }
}

bool checkPrintableArea(SceneState& scene) {
    const float minX = -(scene.stageWidth / 2 - scene.marginMin);
    const float maxX = scene.stageWidth / 2 - scene.marginMax;
    const float minY = -(scene.stageDepth / 2 - scene.marginMin);
    const float maxY = scene.stageDepth / 2 - scene.marginMax;
    const float maxZ = scene.stageHeight - scene.marginTop;
    const std::array<float, 3> red255 = outOfAreaColour255(scene);
    bool allInside = !scene.models.empty();
    for (ModelEntry& m : scene.models) {
        Vec3f lo, hi;
        bool inside = false;
        if (meshBounds(m.placedMesh, lo, hi)) {
            m.modelHeight = heightOf(lo, hi);
            inside = lo.x >= minX && hi.x <= maxX && lo.y >= minY && hi.y <= maxY && lo.z >= 0 &&
                     hi.z <= maxZ;
        }
        if (inside && m.selected) {
            setRgb(m.displayColour, scene.selectedColour);
        } else if (inside) {
            const Mesh& from = sameRgb(m.workMesh.colour, red255) ? m.sourceMesh : m.workMesh;
            m.placedMesh.colour = from.colour;
        } else if (m.selected) {
            setRgb(m.displayColour, scene.outOfAreaColour);
        } else {
            setRgb(m.placedMesh.colour, red255);
        }
        allInside = allInside && inside;
    }
    return allInside;
}

bool modelsOverlap(const SceneState& scene) {
    if (scene.models.size() < 2) return false;
    struct Box {
        bool valid = false;
        Vec3f lo, hi;
    };
    std::vector<Box> boxes(scene.models.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i].valid = meshBounds(scene.models[i].placedMesh, boxes[i].lo, boxes[i].hi);
    auto axisOverlaps = [](float lo1, float hi1, float lo2, float hi2) {
        const float unionSpan = std::max(hi1, hi2) - std::min(lo1, lo2);
        const float sum = (hi1 - lo1) + (hi2 - lo2);
        return unionSpan <= sum;  // touching counts
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // A model without facets occupies no space.
            if (!a.valid || !b.valid) continue;
            if (axisOverlaps(a.lo.x, a.hi.x, b.lo.x, b.hi.x) &&
                axisOverlaps(a.lo.y, a.hi.y, b.lo.y, b.hi.y) &&
                axisOverlaps(a.lo.z, a.hi.z, b.lo.z, b.hi.z))
                return true;
        }
    }
    return false;
}

bool anyModelSelected(const SceneState& scene) {
    return std::any_of(scene.models.begin(), scene.models.end(),
                       [](const ModelEntry& m) { return m.selected != 0; });
}

bool selectedModelWasEdited(const SceneState& scene) {
    for (const ModelEntry& m : scene.models) {
        if (!m.selected || m.placedMesh.facets.empty() || m.sourceMesh.facets.empty()) continue;
        const Vec3f& a = m.placedMesh.facets[0].vertex1;
        const Vec3f& b = m.sourceMesh.facets[0].vertex1;
        if (a.x != b.x || a.y != b.y || a.z != b.z) return true;
    }
    return false;
}

void deselectAll(SceneState& scene) {
    for (ModelEntry& m : scene.models) {
        if (!m.selected) continue;
        m.selected = 0;
        m.displayColour = m.placedMesh.colour;
    }
    checkPrintableArea(scene);
}

bool deleteSelectedModels(SceneState& scene, UndoHistory& history, bool editDialogOpen) {
    if (editDialogOpen || !anyModelSelected(scene)) return false;
    // The history's index names the state the scene equals, so the snapshot
    // is the scene after the deletion: undo then brings the models back and
    // redo deletes them again. A scene not yet in the history goes in first,
    // so that the deletion can still be undone.
    if (history.empty()) history.pushUndoSnapshot(scene);
    std::erase_if(scene.models, [](const ModelEntry& m) { return m.selected != 0; });
    deselectAll(scene);
    history.pushUndoSnapshot(scene);
    return true;
}

void commitEdits(SceneState& scene, UndoHistory& history) {
    scene.EditMode = EDIT_NONE;
    resetTransformParameters(scene);
    dropModelsToStage(scene);
    checkPrintableArea(scene);
    history.pushUndoSnapshot(scene);
}
