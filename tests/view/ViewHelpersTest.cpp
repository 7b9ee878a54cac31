// The plain parts of the 3D view: grid lines, size texts, edit previews
// and the reading of selection hit records.
#include "app/geometry/EditPreview.h"
#include "app/geometry/MeshOperations.h"
#include "app/geometry/ModelSizeText.h"
#include "app/geometry/Picking.h"
#include "app/geometry/Renderer.h"
#include "app/geometry/StageGrid.h"
#include "tests/geometry/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// With a half size of 70, the 30 lines split into 15 running along y and 15 along x. Their
// distinct x values go from -70 to 70 in 10 mm steps: -70, -60, ..., 70 is 15 values.
TEST(StageGridTest, MillimetreGridHasALineEveryTenMillimetres) {
    const auto lines = stageGridLines(false, 70);
    ASSERT_EQ(lines.size(), 30u);
    std::set<float> xs;
    for (const GridLine& l : lines)
        if (l.x1 == l.x2) xs.insert(l.x1);
    EXPECT_EQ(xs.size(), 15u);
    EXPECT_EQ(*xs.begin(), -70);
    EXPECT_EQ(*xs.rbegin(), 70);
}

// After the four border lines, the inch lines sit 25.4 mm apart: -64 + 25.4 = -38.6, then -13.2,
// 12.2, 37.6 and 63.
TEST(StageGridTest, InchGridHasTheBorderAndSixLinesEachWay) {
    const auto lines = stageGridLines(true, 70);
    ASSERT_EQ(lines.size(), 4u + 12u);
    const float want[] = {-64, -38.6f, -13.2f, 12.2f, 37.6f, 63};
    for (int i = 0; i < 6; ++i) {
        // The lines after the border are expected in pairs, with the line along y before the line
        // along x for each position.
        const GridLine& alongY = lines[4 + 2 * i];
        const GridLine& alongX = lines[5 + 2 * i];
        EXPECT_NEAR(alongY.x1, want[i], 1e-3);
        EXPECT_EQ(alongY.y1, -70);
        EXPECT_EQ(alongY.y2, 70);
        EXPECT_NEAR(alongX.y1, want[i], 1e-3);
    }
}

// With "1" the sizes match inches rounded to one decimal: 50 / 25.4 = 1.97 gives "2.0" and 20.4 /
// 25.4 = 0.80 gives "0.8". The 0.2 mm extent shows as 0.1 in that unit, not 0.0, and an empty mesh
// reports "1x1x1".
TEST(ModelSizeTextTest, MillimetresInchesAndTinyModels) {
    const Mesh cube = scenetest::boxMesh({0, 0, 0}, {50, 20.4f, 10});
    const Mesh flat = scenetest::boxMesh({0, 0, 0}, {30, 30, 0.2f});
    EXPECT_EQ(modelSizeText(cube, "0"), "50x20x10");
    EXPECT_EQ(modelSizeText(cube, "1"), "2.0x0.8x0.4");
    EXPECT_EQ(modelSizeText(flat, "0"), "30x30x1") << "extents below 1 mm show as 1";
    EXPECT_EQ(modelSizeText(flat, "1"), "1.2x1.2x0.1");
    EXPECT_EQ(modelSizeText(Mesh{}, "0"), "1x1x1");
}

// Only the selected model is moved to its position; the second box keeps its lower corner at x 0.
TEST(EditPreviewTest, MovePreviewRewritesOnlySelectedModelsFromTheirWorkMesh) {
    SceneState scene;
    scenetest::addBoxModel(scene, {10, 10, 10});
    scenetest::addBoxModel(scene, {10, 10, 10});
    ModelEntry& a = scene.models[0];
    a.selected = 1;
    a.position = {5, -3, 0};
    scene.EditMode = EDIT_MOVE;
    applyEditPreview(scene);
    applyEditPreview(scene);  // every frame starts again from workMesh
    Vec3f lo, hi;
    meshBounds(scene.models[0].placedMesh, lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 5);
    EXPECT_FLOAT_EQ(lo.y, -3);
    meshBounds(scene.models[1].placedMesh, lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 0);

    scene.EditMode = EDIT_NONE;
    scene.models[0].position = {50, 50, 0};
    applyEditPreview(scene);
    meshBounds(scene.models[0].placedMesh, lo, hi);
    EXPECT_FLOAT_EQ(lo.x, 5) << "without a pending edit the placed mesh stays";
}

// Scaling is by percent of the 10 mm box: 200 gives hi.x 20, 50 gives hi.y 5. A single zero factor
// is enough to hide the model.
TEST(EditPreviewTest, ScalePreviewWithAZeroFactorHidesTheModel) {
    SceneState scene;
    ModelEntry& a = scenetest::addBoxModel(scene, {10, 10, 10});
    a.selected = 1;
    a.scalePercent = {200, 0, 100};
    scene.EditMode = EDIT_SCALE;
    applyEditPreview(scene);
    EXPECT_TRUE(previewHidesModel(scene, a));
    a.scalePercent = {200, 50, 100};
    applyEditPreview(scene);
    EXPECT_FALSE(previewHidesModel(scene, a));
    Vec3f lo, hi;
    meshBounds(a.placedMesh, lo, hi);
    EXPECT_FLOAT_EQ(hi.x, 20);
    EXPECT_FLOAT_EQ(hi.y, 5);
}

// An unselected model is grey (0.3). A selected one shows the first three channels of
// displayColour exactly, since EXPECT_EQ compares the floats bit for bit.
TEST(RendererTest, ModelColourFollowsSelectionAreaAndColourPreview) {
    SceneState scene;
    scenetest::addBoxModel(scene, {10, 10, 10});
    ModelEntry& m = scene.models[0];
    const auto grey = Renderer::modelColour(scene, m);
    EXPECT_FLOAT_EQ(grey[0], 0.3f);
    EXPECT_FLOAT_EQ(grey[2], 0.3f);

    m.selected = 1;
    m.displayColour = {1, 0.5f, 0, 0};
    EXPECT_EQ(Renderer::modelColour(scene, m), (std::array<float, 3>{1, 0.5f, 0}));
    m.displayColour = {0.909804f, 0.184314f, 0.084314f, 0};
    EXPECT_EQ(Renderer::modelColour(scene, m), (std::array<float, 3>{0.909804f, 0.184314f, 0.084314f}));

    // While a colour is being chosen, the selected model shows that colour.
    scene.EditMode = EDIT_COLOUR;
    // During a colour edit the mesh colour is read on a 0..255 scale, so 127.5 becomes 0.5.
    m.placedMesh.colour = {255, 0, 127.5f, 0};
    EXPECT_EQ(Renderer::modelColour(scene, m), (std::array<float, 3>{1, 0, 0.5f}));
}

// Hit records: name count, min depth, max depth, names.
TEST(PickingTest, NearestHitGivesItsLastName) {
    // buffer holds raw hit records, hits is the count the selection reported, and want is the
    // expected name, where 0 means no model.
    struct Case {
        const char* what;
        std::vector<GLuint> buffer;
        int hits;
        std::uint32_t want;
    };
    // The smallest minimum depth wins, compared as unsigned, so 0x80000000 is deeper than
    // 0x7fffffff. A tie keeps the earlier record, and the winner's last name is returned. A record
    // whose names run past the buffer, or a hit count above what the buffer holds, stops the walk
    // at the last whole record.
    const std::vector<Case> cases{
        {"no hits", {}, 0, 0},
        {"one record", {1, 500, 600, 77}, 1, 77},
        {"nearer second model", {1, 900, 950, 11, 2, 400, 450, 11, 22}, 2, 22},
        {"equal depths keep the first", {1, 400, 450, 11, 2, 400, 420, 11, 22}, 2, 11},
        {"depths compare unsigned", {1, 0x80000000u, 1, 11, 2, 0x7fffffffu, 1, 11, 22}, 2, 22},
        {"name 0 is no model", {1, 10, 20, 0}, 1, 0},
        {"record past the end is ignored", {1, 900, 950, 11, 9, 100, 100, 22}, 2, 11},
        {"more hits than records", {1, 900, 950, 11}, 5, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestHitName(c.buffer, c.hits), c.want) << c.what;
}

}  // namespace
