/*
 * Tests scene operations on models. These cover laying newly loaded models out on the stage,
 * offering to scale an oversized one, and checking and colouring models against the printable
 * area. They also cover overlap, recentring, committing edits into undo history, deleting selected
 * models, and building an entry from a mesh or an STL file. Span and spanOf reduce a mesh to its
 * bounds, so placements compare per axis with a small tolerance. ScriptedPrompt records each
 * question in asked and answers from its answers list, so a test sees both what was asked and what
 * placement did with the reply.
 */
#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/StlFile.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/geometry/SceneTestSupport.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using scenetest::addBoxModel;
using scenetest::boxMesh;

namespace {

// The low and high bound on each axis of one mesh.
struct Span {
    float xlo, xhi, ylo, yhi, zlo, zhi;
};

// EXPECT_TRUE flags an empty mesh, for which meshBounds fails and lo and hi stay zero.
Span spanOf(const Mesh& m) {
    Vec3f lo{}, hi{};
    EXPECT_TRUE(meshBounds(m, lo, hi));
    return {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z};
}

// Compares all six bounds within 1e-4, tagging any failure with what.
void expectSpan(const Span& got, const Span& want, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.xlo, want.xlo, 1e-4);
    EXPECT_NEAR(got.xhi, want.xhi, 1e-4);
    EXPECT_NEAR(got.ylo, want.ylo, 1e-4);
    EXPECT_NEAR(got.yhi, want.yhi, 1e-4);
    EXPECT_NEAR(got.zlo, want.zlo, 1e-4);
    EXPECT_NEAR(got.zhi, want.zhi, 1e-4);
}

// boxes gives each model's size and its lowest corner in the file; expected holds the span each
// must reach after placement.
struct PlacementCase {
    const char* name;
    std::vector<std::pair<Vec3f, Vec3f>> boxes;  // size, lowest corner in the file
    std::vector<Span> expected;
};

}  // namespace

// Placement ignores where a model sat in its file, and every model is set on z = 0. A lone model
// is centred on x and y. Several models form a row running leftwards from 69.5 with a 20 gap:
// 19.5..69.5, then -50.5..-0.5. Once a model reaches past the left edge, as the second 60 mm cube
// does at -70.5, the next starts a new row 20 lower. All three meshes end up with the same facets,
// and modelHeight is the top.
TEST(ScenePlacement, LaysOutModelsWithExactSpans) {
    const std::vector<PlacementCase> cases{
        {"one cube, centred", {{{50, 50, 50}, {3, -200, 7}}}, {{-25, 25, -25, 25, 0, 50}}},
        {"one model below the stage", {{{30, 30, 30}, {10, 20, -80}}}, {{-15, 15, -15, 15, 0, 30}}},
        {"two 50 mm cubes",
         {{{50, 50, 50}, {0, 0, 0}}, {{50, 50, 50}, {100, 100, 100}}},
         {{19.5f, 69.5f, 19.5f, 69.5f, 0, 50}, {-50.5f, -0.5f, 19.5f, 69.5f, 0, 50}}},
        {"three 60 mm cubes, new row after the left edge",
         {{{60, 60, 60}, {0, 0, 0}}, {{60, 60, 60}, {-5, 5, 0}}, {{60, 60, 60}, {1, 2, 3}}},
         {{9.5f, 69.5f, 9.5f, 69.5f, 0, 60},
          {-70.5f, -10.5f, 9.5f, 69.5f, 0, 60},
          {9.5f, 69.5f, -70.5f, -10.5f, 0, 60}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState scene;
        for (const auto& [size, at] : c.boxes) addBoxModel(scene, size, at);
        ScriptedPrompt prompt;
        placeNewModels(scene, prompt);
        EXPECT_TRUE(prompt.asked.empty());
        ASSERT_EQ(scene.models.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const ModelEntry& m = scene.models[i];
            expectSpan(spanOf(m.placedMesh), c.expected[i], "model " + std::to_string(i));
            EXPECT_EQ(m.workMesh.facets, m.placedMesh.facets);
            EXPECT_EQ(m.sourceMesh.facets, m.placedMesh.facets);
            EXPECT_FLOAT_EQ(m.modelHeight, c.expected[i].zhi);
        }
    }
}

// A 200-long model does not fit, so placement asks once. Yes scales it uniformly so the longest
// side is 133, that is 66.5 percent, and it then fits. No leaves it at 200, outside, and coloured
// red. outOfAreaAsked stays set, so a second placement does not ask again.
TEST(ScenePlacement, OversizedModelIsOfferedAScaleOnce) {
    for (PromptAnswer answer : {PromptAnswer::Yes, PromptAnswer::No}) {
        const bool yes = answer == PromptAnswer::Yes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        SceneState scene;
        addBoxModel(scene, {200, 50, 50}, {-20, 0, 0});
        ScriptedPrompt prompt;
        prompt.answers.push_back(answer);
        placeNewModels(scene, prompt);

        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text, kOutOfAreaQuestion);
        EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Question);
        EXPECT_EQ(prompt.asked[0].caption, "Notice");

        const ModelEntry& m = scene.models[0];
        EXPECT_EQ(m.outOfAreaAsked, 1);
        const float half = yes ? 66.5f : 100.0f;  // longest side 133 or 200 mm
        const float s = yes ? 0.665f : 1.0f;
        expectSpan(spanOf(m.placedMesh), {-half, half, -25 * s, 25 * s, 0, 50 * s}, "placed");
        EXPECT_NEAR(m.scalePercent.x, yes ? 66.5f : 100.0f, 1e-4);
        EXPECT_EQ(checkPrintableArea(scene), yes);
        // Mesh colours are compared on a 0..255 scale, while outOfAreaColour is held on 0..1,
        // hence the factor.
        const float red = scene.outOfAreaColour[0] * 255.0f;
        EXPECT_EQ(m.placedMesh.colour[0] == red, !yes);

        // Placing again (another file opened) does not ask again.
        placeNewModels(scene, prompt);
        EXPECT_EQ(prompt.asked.size(), 1u);
    }
}

// The question's dialog runs an event loop in which the poll may clear the
// stage; placement must stop instead of touching the removed models.
TEST(ScenePlacement, ModelsClearedWhileTheQuestionIsOpen) {
    // shrink_to_fit releases the models' storage. Any reference into models kept across the
    // question would then point at freed memory, so the test expects one question and an empty
    // scene.
    struct ClearingPrompt : ScriptedPrompt {
        SceneState* scene = nullptr;
        PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon,
                         const std::string& caption) override {
            scene->models.clear();
            scene->models.shrink_to_fit();
            return ScriptedPrompt::ask(text, buttons, icon, caption);
        }
    };
    SceneState scene;
    addBoxModel(scene, {200, 50, 50});
    addBoxModel(scene, {20, 20, 20});
    ClearingPrompt prompt;
    prompt.scene = &scene;
    prompt.answers.push_back(PromptAnswer::Yes);
    placeNewModels(scene, prompt);
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_TRUE(scene.models.empty());
}

// The area is inclusive: ±69.5 on x and y and 0..149.5 in height pass, and 0.01 beyond any of them
// fails. A scene with no models counts as not printable.
TEST(SceneAreaTest, BoundariesCountAsInside) {
    struct Case {
        const char* name;
        Vec3f lo, hi;
        bool inside;
    };
    const std::vector<Case> cases{
        {"max x 69.5", {60, 0, 0}, {69.5f, 10, 10}, true},
        {"max x 69.51", {60, 0, 0}, {69.51f, 10, 10}, false},
        {"min x -69.5", {-69.5f, 0, 0}, {-60, 10, 10}, true},
        {"min x -69.51", {-69.51f, 0, 0}, {-60, 10, 10}, false},
        {"max y 69.5", {0, 60, 0}, {10, 69.5f, 10}, true},
        {"min y -69.51", {0, -69.51f, 0}, {10, -60, 10}, false},
        {"top 149.5", {0, 0, 0}, {10, 10, 149.5f}, true},
        {"top 149.51", {0, 0, 0}, {10, 10, 149.51f}, false},
        {"below the stage", {0, 0, -0.01f}, {10, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState scene;
        scene.models.push_back(makeModelEntry(boxMesh(c.lo, c.hi), L"/m.stl", 1));
        EXPECT_EQ(checkPrintableArea(scene), c.inside);
    }
    SceneState empty;
    EXPECT_FALSE(checkPrintableArea(empty));
}

// checkPrintableArea recolours as it checks. An outside model's placed mesh turns red. A selected
// model displays the out-of-area colour when outside and the selected colour when inside. A model
// still carrying red in workMesh from an earlier failure returns to kNewModelGrey. A user colour
// in workMesh shows in placedMesh.
TEST(SceneAreaTest, RecoloursByPlaceAndSelection) {
    SceneState scene;
    const std::array<float, 3> red255{scene.outOfAreaColour[0] * 255.0f, scene.outOfAreaColour[1] * 255.0f,
                                      scene.outOfAreaColour[2] * 255.0f};
    for (Vec3f at : {Vec3f{100, 0, 0}, Vec3f{100, 0, 0}, Vec3f{0, 0, 0}, Vec3f{0, 0, 0}, Vec3f{0, 0, 0}})
        addBoxModel(scene, {10, 10, 10}, at);
    // The first two 10 mm cubes sit at x 100, outside the area; the other three sit at the origin.
    ModelEntry& out = scene.models[0];
    ModelEntry& outSelected = scene.models[1];
    ModelEntry& inSelected = scene.models[2];
    ModelEntry& backInside = scene.models[3];
    ModelEntry& userColoured = scene.models[4];
    outSelected.selected = 1;
    inSelected.selected = 1;
    // A model that was outside at its last commit carries red in workMesh.
    backInside.workMesh.colour = {red255[0], red255[1], red255[2], 0};
    backInside.placedMesh.colour = backInside.workMesh.colour;
    userColoured.workMesh.colour = {10, 200, 30, 0};

    EXPECT_FALSE(checkPrintableArea(scene));

    EXPECT_EQ(out.placedMesh.colour[0], red255[0]);
    EXPECT_EQ(out.placedMesh.colour[2], red255[2]);
    EXPECT_EQ(outSelected.displayColour[0], scene.outOfAreaColour[0]);
    EXPECT_EQ(inSelected.displayColour[1], scene.selectedColour[1]);
    EXPECT_EQ(backInside.placedMesh.colour[0], kNewModelGrey);
    EXPECT_EQ(userColoured.placedMesh.colour[1], 200);
}

// Touching counts as overlapping, so a shared face at x = 10 overlaps. A 0.01 gap does not, and a
// gap along one axis alone keeps two boxes apart.
TEST(SceneOverlap, TouchingBoxesOverlap) {
    struct Case {
        const char* name;
        Vec3f secondLo;
        bool overlap;
    };
    // The first box spans 0..10 on every axis; the second is 10 mm wide too.
    const std::vector<Case> cases{
        {"face to face in x", {10, 0, 0}, true},
        {"gap of 0.01 in x", {10.01f, 0, 0}, false},
        {"intersecting", {5, 5, 5}, true},
        {"apart in y only", {0, 11, 0}, false},
        {"stacked apart in z only", {0, 0, 10.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState scene;
        addBoxModel(scene, {10, 10, 10});
        EXPECT_FALSE(modelsOverlap(scene));  // one model alone
        addBoxModel(scene, {10, 10, 10}, c.secondLo);
        EXPECT_EQ(modelsOverlap(scene), c.overlap);
    }
}

// Wherever the box starts, recentring makes its x and y span symmetric about 0 and puts its base
// at z = 0, and workMesh follows placedMesh.
TEST(SceneOperations, RecentreBringsAnyBoxOverTheOrigin) {
    // Boxes wholly on the positive side, wholly negative and straddling.
    for (Vec3f at : {Vec3f{10, 40, 5}, Vec3f{-50, -45, -3}, Vec3f{-5, 20, 0}}) {
        SceneState scene;
        addBoxModel(scene, {20, 20, 4}, at);
        recentreModels(scene);
        expectSpan(spanOf(scene.models[0].placedMesh), {-10, 10, -10, 10, 0, 4}, "recentred");
        EXPECT_EQ(scene.models[0].workMesh.facets, scene.models[0].placedMesh.facets);
    }
}

// commitEdits bakes the preview. It ends edit mode and drops the model to z = 0, so the 3 lift is
// removed while the 5 move stays. It resets position and scale, makes workMesh share placedMesh's
// buffer, and pushes a second snapshot. Facet buffers are shared between copies, so only the moved
// placedMesh gets new storage.
TEST(SceneOperations, CommitDropsToStageAndKeepsUnchangedMeshesShared) {
    SceneState scene;
    addBoxModel(scene, {10, 10, 10});
    addBoxModel(scene, {10, 10, 10}, {30, 0, 0});
    UndoHistory history;
    history.pushUndoSnapshot(scene);

    // A move preview lifted the first model 3 mm off the stage.
    ModelEntry& moved = scene.models[0];
    moved.selected = 1;
    scene.EditMode = EDIT_MOVE;
    moved.position = {5, 0, 3};
    // As a preview does, this writes placedMesh from workMesh, so workMesh keeps the old geometry
    // until the commit.
    translateMesh(moved.placedMesh, moved.workMesh, 5, 0, 3);
    EXPECT_TRUE(selectedModelWasEdited(scene));

    commitEdits(scene, history);

    EXPECT_EQ(scene.EditMode, EDIT_NONE);
    expectSpan(spanOf(moved.placedMesh), {5, 15, 0, 10, 0, 10}, "moved and dropped");
    EXPECT_FLOAT_EQ(moved.position.x, 0);
    EXPECT_FLOAT_EQ(moved.scalePercent.y, 100);
    EXPECT_TRUE(moved.workMesh.facets.sharesStorageWith(moved.placedMesh.facets));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.historyIndex(), 1u);
    // Only the moved model's placed geometry is new; everything else is shared.
    const SceneState& before = history.snapshot(0);
    EXPECT_TRUE(moved.sourceMesh.facets.sharesStorageWith(before.models[0].sourceMesh.facets));
    EXPECT_FALSE(moved.placedMesh.facets.sharesStorageWith(before.models[0].placedMesh.facets));
    EXPECT_TRUE(scene.models[1].placedMesh.facets.sharesStorageWith(before.models[1].placedMesh.facets));
    EXPECT_TRUE(scene.models[1].workMesh.facets.sharesStorageWith(before.models[1].workMesh.facets));
    // The snapshot kept its own geometry.
    expectSpan(spanOf(before.models[0].placedMesh), {0, 10, 0, 10, 0, 10}, "snapshot");
}

// With an empty history the scene before the deletion goes in first, so the
// deletion can be undone.
TEST(SceneOperations, DeleteRemovesSelectedAndCanBeUndone) {
    SceneState scene;
    addBoxModel(scene, {10, 10, 10});
    addBoxModel(scene, {10, 10, 10}, {30, 0, 0});
    const std::uint32_t keptId = scene.models[1].modelId;
    UndoHistory history;

    EXPECT_FALSE(deleteSelectedModels(scene, history, false));  // nothing selected
    scene.models[0].selected = 1;
    EXPECT_FALSE(deleteSelectedModels(scene, history, true));   // edit dialog open
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(scene.models.size(), 2u);

    EXPECT_TRUE(deleteSelectedModels(scene, history, false));
    ASSERT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(scene.models[0].modelId, keptId);
    EXPECT_FALSE(anyModelSelected(scene));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.snapshot(0).models.size(), 2u);
    EXPECT_EQ(history.snapshot(1).models.size(), 1u);
    EXPECT_EQ(history.historyIndex(), 1u);
}

// makeModelEntry ignores the mesh's own name: placedMesh is named after the path plus '_TRANS',
// and the other two stay unnamed. All three meshes share the read facets and get colour 76.5.
// displayColour copies that colour, scale starts at 100, nothing is selected, and the id is
// non-zero.
TEST(SceneOperations, NewEntryFromMesh) {
    Mesh read = boxMesh({0, 0, 0}, {1, 2, 3});
    read.name = L"whatever the reader set";
    ModelEntry m = makeModelEntry(read, L"/data/part.stl", 4321);
    EXPECT_EQ(m.sourcePath, L"/data/part.stl");
    EXPECT_EQ(m.placedMesh.name, L"/data/part.stl_TRANS");
    EXPECT_TRUE(m.sourceMesh.name.empty());
    EXPECT_TRUE(m.workMesh.name.empty());
    EXPECT_EQ(m.fileSize, 4321u);
    EXPECT_NE(m.modelId, 0u);
    for (const Mesh* mesh : {&m.sourceMesh, &m.workMesh, &m.placedMesh}) {
        EXPECT_EQ(mesh->colour[0], 76.5f);
        EXPECT_TRUE(mesh->facets.sharesStorageWith(read.facets));
    }
    EXPECT_EQ(m.displayColour, m.placedMesh.colour);
    EXPECT_EQ(m.selected, 0);
    EXPECT_FLOAT_EQ(m.scalePercent.z, 100);
    EXPECT_FLOAT_EQ(m.dialogScale, 100);
}

TEST(SceneOperations, LoadModelFromStlFile) {
    stltest::ScratchDir dir;
    const Mesh box = boxMesh({0, 0, 0}, {5, 5, 5});
    const std::vector<StlFacet> facets(box.facets.begin(), box.facets.end());
    stltest::writeBytes(dir / "box.stl", stltest::binaryStl(12, facets));
    stltest::writeBytes(dir / "box.txt", stltest::binaryStl(12, facets));
    stltest::writeBytes(dir / "short.stl",
                        "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1 2\nvertex 1 2 3\n"
                        "vertex 4 5 6\nendloop\nendfacet\nendsolid s\n");

    SceneState scene;
    StlFile file;
    ASSERT_TRUE(loadModelFromStl(scene, file, stlPathFromFs(dir / "box.stl")));
    ASSERT_EQ(scene.models.size(), 1u);
    // The file size is the binary STL length: an 84-byte header and count plus 50 bytes per facet,
    // so 84 + 50 x 12 = 684 for twelve facets.
    EXPECT_EQ(scene.models[0].fileSize, 84u + 50u * 12u);
    EXPECT_EQ(scene.models[0].placedMesh.facets, box.facets);

    // The same bytes under a .txt name fail with STL_ERR_EXTENSION. An ASCII file whose first
    // vertex has only two numbers fails with STL_ERR_READ. Neither failure adds a model.
    StlFile wrongName;
    EXPECT_FALSE(loadModelFromStl(scene, wrongName, stlPathFromFs(dir / "box.txt")));
    EXPECT_EQ(wrongName.error, STL_ERR_EXTENSION);
    StlFile badVertex;
    EXPECT_FALSE(loadModelFromStl(scene, badVertex, stlPathFromFs(dir / "short.stl")));
    EXPECT_EQ(badVertex.error, STL_ERR_READ);
    EXPECT_EQ(scene.models.size(), 1u);
}
