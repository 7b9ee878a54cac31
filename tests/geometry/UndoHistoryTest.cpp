#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/UndoHistory.h"
#include "tests/geometry/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each state of the scene is named by where its first model stands: state
// k has the model's lowest x at k mm.
float stateOf(const SceneState& scene) {
    Vec3f lo{}, hi{};
    meshBounds(scene.models.at(0).placedMesh, lo, hi);
    return lo.x;
}

// A committed move of the first model to state k.
void moveTo(SceneState& scene, UndoHistory& history, float k) {
    ModelEntry& m = scene.models.at(0);
    scene.EditMode = EDIT_MOVE;
    translateMesh(m.placedMesh, m.workMesh, k - stateOf(scene), 0, 0);
    commitEdits(scene, history);
}

// A scene whose history holds states 1..count, the scene at the last.
SceneState sceneWithStates(UndoHistory& history, int count) {
    SceneState scene;
    scenetest::addBoxModel(scene, {10, 10, 10}, {1, 0, 0});
    history.pushUndoSnapshot(scene);
    for (int k = 2; k <= count; ++k) moveTo(scene, history, static_cast<float>(k));
    return scene;
}

}  // namespace

TEST(UndoHistory, KeepsTheSixNewestSnapshots) {
    UndoHistory history;
    SceneState scene = sceneWithStates(history, 7);
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history.historyIndex(), 5u);
    EXPECT_TRUE(history.canUndo());
    EXPECT_FALSE(history.canRedo());

    for (int k = 6; k >= 2; --k) {
        EXPECT_EQ(history.undo(scene), HistoryStep::Moved);
        EXPECT_FLOAT_EQ(stateOf(scene), static_cast<float>(k));
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.undo(scene), HistoryStep::AtEnd);  // the Undo button goes off
    EXPECT_FLOAT_EQ(stateOf(scene), 2);

    for (int k = 3; k <= 7; ++k) {
        EXPECT_EQ(history.redo(scene), HistoryStep::Moved);
        EXPECT_FLOAT_EQ(stateOf(scene), static_cast<float>(k));
    }
    EXPECT_EQ(history.redo(scene), HistoryStep::AtEnd);
}

TEST(UndoHistory, NewActionAfterUndoGoesBehindTheUndoneSnapshots) {
    UndoHistory history;
    SceneState scene = sceneWithStates(history, 6);
    history.undo(scene);
    history.undo(scene);
    EXPECT_FLOAT_EQ(stateOf(scene), 4);

    moveTo(scene, history, 40);
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history.historyIndex(), 5u);
    EXPECT_FLOAT_EQ(stateOf(history.snapshot(0)), 2);  // state 1 was dropped

    // One undo brings back the state from before the two undos.
    EXPECT_EQ(history.undo(scene), HistoryStep::Moved);
    EXPECT_FLOAT_EQ(stateOf(scene), 6);
    history.undo(scene);
    history.undo(scene);
    EXPECT_FLOAT_EQ(stateOf(scene), 4);
}

// The index always names the snapshot the scene equals, deletions included:
// undo brings the deleted model back and redo deletes it again.
TEST(UndoHistory, DeletionSnapshotIsTheSceneAfterTheRemoval) {
    UndoHistory history;
    SceneState scene = sceneWithStates(history, 2);
    scenetest::addBoxModel(scene, {10, 10, 10}, {50, 0, 0});
    commitEdits(scene, history);  // state 2 with a second model
    scene.models[1].selected = 1;
    ASSERT_TRUE(deleteSelectedModels(scene, history, false));
    EXPECT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(history.size(), 4u);
    EXPECT_EQ(history.snapshot(history.historyIndex()).models.size(), 1u);

    EXPECT_EQ(history.undo(scene), HistoryStep::Moved);
    EXPECT_EQ(scene.models.size(), 2u);
    EXPECT_EQ(history.redo(scene), HistoryStep::Moved);
    EXPECT_EQ(scene.models.size(), 1u);
    EXPECT_FALSE(anyModelSelected(scene));
    EXPECT_EQ(history.redo(scene), HistoryStep::AtEnd);
}

TEST(UndoHistory, RefusedWhileEditingOrEmpty) {
    UndoHistory history;
    SceneState scene;
    EXPECT_EQ(history.undo(scene), HistoryStep::Refused);
    EXPECT_EQ(history.redo(scene), HistoryStep::Refused);
    scene = sceneWithStates(history, 3);
    EXPECT_EQ(history.undo(scene, true), HistoryStep::Refused);
    EXPECT_FLOAT_EQ(stateOf(scene), 3);
}

TEST(UndoHistory, SnapshotsAreValuesButKeepTheLiveProgressSink) {
    struct NullSink : ProgressSink {
        void setRange(int, int) override {}
        void setPosition(int) override {}
    } sink;
    UndoHistory history;
    SceneState scene = sceneWithStates(history, 2);
    scene.progressDialog = &sink;

    // Changing the live scene in place never reaches a snapshot.
    scene.eye = {1, 2, 3};
    scene.models[0].placedMesh.facets.edit()[0].vertex1.x = 999;
    scene.models[0].placedMesh.colour[0] = 1;
    const SceneState& last = history.snapshot(1);
    EXPECT_NE(last.models[0].placedMesh.facets[0].vertex1.x, 999);
    EXPECT_EQ(last.models[0].placedMesh.colour[0], kNewModelGrey);
    EXPECT_FLOAT_EQ(last.eye.x, -190);

    history.undo(scene);
    history.redo(scene);
    EXPECT_FLOAT_EQ(scene.eye.x, -190);  // the camera comes back with the scene
    EXPECT_EQ(scene.progressDialog, &sink);
}

TEST(UndoHistory, TotalLoadedBytesCountsEverySnapshot) {
    UndoHistory history;
    SceneState scene;
    scenetest::addBoxModel(scene, {10, 10, 10}, {0, 0, 0}, 100);
    history.pushUndoSnapshot(scene);
    scenetest::addBoxModel(scene, {10, 10, 10}, {30, 0, 0}, 250);
    history.pushUndoSnapshot(scene);
    EXPECT_EQ(history.totalLoadedBytes(), 100u + 100u + 250u);
    history.clear();
    EXPECT_EQ(history.totalLoadedBytes(), 0u);
    EXPECT_EQ(history.historyIndex(), 0u);
}

TEST(UndoHistory, EverySnapshotComesBackBitForBit) {
    // Irregular coordinates, so that moves round differently at every vertex.
    Mesh odd;
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 37.3f - 3.1f;
    };
    for (int i = 0; i < 500; ++i)
        odd.facets.edit().push_back({{next(), next(), next()}, {next(), next(), next()},
                                     {next(), next(), next()}, {next(), next(), next()}});
    SceneState scene;
    scene.models.push_back(makeModelEntry(odd, L"/odd.stl", 1));
    scenetest::addBoxModel(scene, {5, 5, 5}, {40, 0, 0});
    UndoHistory history;
    history.pushUndoSnapshot(scene);

    // Moves by awkward amounts, a turn and a scale in between, more edits
    // than the history keeps; remember each committed scene's facets.
    std::vector<std::vector<StlFacet>> committed;
    auto remember = [&] {
        committed.emplace_back(scene.models[0].placedMesh.facets.begin(), scene.models[0].placedMesh.facets.end());
    };
    remember();
    const float moves[] = {0.1f, -1e-3f, 33.3f, 0.7f, 0, 1e-7f, -12.25f, 5.5f};
    for (int k = 0; k < 8; ++k) {
        ModelEntry& m = scene.models[0];
        if (k == 3) rotateMeshAboutZ(m.placedMesh, m.workMesh, 17);
        else if (k == 5) scaleMesh(m.placedMesh, m.workMesh, 90, 110, 100);
        else translateMesh(m.placedMesh, m.workMesh, moves[k], moves[7 - k], k == 6 ? 2.0f : 0.0f);
        commitEdits(scene, history);
        remember();
    }
    ASSERT_EQ(history.size(), 6u);
    auto bits = [](const FacetArray& f) { return std::string(reinterpret_cast<const char*>(f.data()), f.size() * sizeof(StlFacet)); };
    auto expected = [&](std::size_t k) {
        return std::string(reinterpret_cast<const char*>(committed[k].data()), committed[k].size() * sizeof(StlFacet));
    };
    for (std::size_t i = 0; i < history.size(); ++i) {
        SCOPED_TRACE(i);
        const SceneState s = history.snapshot(i);
        EXPECT_EQ(bits(s.models[0].placedMesh.facets), expected(committed.size() - 6 + i));
        EXPECT_EQ(bits(s.models[0].workMesh.facets), expected(committed.size() - 6 + i));
        EXPECT_EQ(bits(s.models[0].sourceMesh.facets), bits(odd.facets));
    }
    // Walking back through the history rebuilds the same scenes.
    for (int i = 4; i >= 0; --i) {
        ASSERT_EQ(history.undo(scene), HistoryStep::Moved);
        EXPECT_EQ(bits(scene.models[0].placedMesh.facets), expected(committed.size() - 6 + static_cast<std::size_t>(i)));
    }
}
