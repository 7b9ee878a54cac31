// The stage widget driven by synthetic mouse events on a real GL context
// (run under xvfb-run).
#include "tests/view/ViewTestSupport.h"

#include "app/geometry/CameraControl.h"
#include "app/geometry/MeshOperations.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <QImage>


namespace {

using namespace viewtest;

const Vec3f kFirstTop{44.5f, 44.5f, 50};    // centre of the first cube's top
const Vec3f kSecondTop{-25.5f, 44.5f, 50};  // centre of the second cube's top
const Vec3f kEmptyStage{-60, -60, 0};       // bare stage, seen past both cubes

Vec3f minCorner(const Mesh& m) {
    Vec3f lo{}, hi{};
    meshBounds(m, lo, hi);
    return lo;
}

bool sameColour(const std::array<float, 4>& c, const std::array<float, 3>& want) {
    return std::abs(c[0] - want[0]) < 1e-5 && std::abs(c[1] - want[1]) < 1e-5 &&
           std::abs(c[2] - want[2]) < 1e-5;
}

class StageWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        uiFlags = UiStateFlags{};
        loadPictureMeshes(scene, PEXA_SOURCE_DIR);
        addTwoCubes(scene);
        widget.setInchGrid(false);
        showAndWait(widget);
    }

    QPoint at(Vec3f p) {
        const QPoint point = project(widget, scene, p);
        EXPECT_TRUE(camera::insideButtonArea(point.y(), widget.height())) << point.y();
        return point;
    }
    ModelEntry& first() { return scene.models[0]; }
    ModelEntry& second() { return scene.models[1]; }

    SceneState scene;
    UndoHistory history;
    ScriptedPrompt prompt;
    StageWidget widget{scene, history, prompt};
};

// The window composes the widget with the frame's alpha: a frame left
// translucent shows the window's grey through the stage's background.
TEST_F(StageWidgetTest, FinishedFrameIsOpaque) {
    const QColor corner = widget.grab().toImage().pixelColor(5, 5);
    const auto& bg = scene.backgroundColour;
    EXPECT_NEAR(corner.redF(), bg[0], 2.0 / 255);
    EXPECT_NEAR(corner.greenF(), bg[1], 2.0 / 255);
    EXPECT_NEAR(corner.blueF(), bg[2], 2.0 / 255);
}

TEST_F(StageWidgetTest, ClickSelectsTheModelUnderTheCursorOnly) {
    click(widget, at(kFirstTop));
    EXPECT_EQ(first().selected, 1);
    EXPECT_EQ(second().selected, 0);
    EXPECT_TRUE(widget.modelSelected());
    EXPECT_TRUE(sameColour(first().displayColour, scene.selectedColour));
    EXPECT_EQ(widget.selectedSizeText(), "50x50x50");

    // The frame shows it orange, its neighbour in its own grey.
    const QImage frame = widget.grabFramebuffer();
    const QColor picked = frame.pixelColor(at(kFirstTop));
    const QColor other = frame.pixelColor(at(kSecondTop));
    EXPECT_GT(picked.red(), picked.green() + 40) << picked.name().toStdString();
    EXPECT_GT(picked.green(), picked.blue() + 20) << picked.name().toStdString();
    EXPECT_LT(std::abs(other.red() - other.blue()), 40) << other.name().toStdString();
}

TEST_F(StageWidgetTest, ClickingASecondModelAddsItAndEmptySpaceDeselectsBoth) {
    click(widget, at(kFirstTop));
    click(widget, at(kSecondTop));
    EXPECT_EQ(first().selected, 1);
    EXPECT_EQ(second().selected, 1);

    click(widget, at(kEmptyStage));
    EXPECT_EQ(first().selected, 0);
    EXPECT_EQ(second().selected, 0);
    EXPECT_FALSE(widget.modelSelected());
    EXPECT_FLOAT_EQ(first().displayColour[0], kNewModelGrey);
    const QColor shown = widget.grabFramebuffer().pixelColor(at(kFirstTop));
    EXPECT_LT(std::abs(shown.red() - shown.blue()), 40) << "drawn grey again";
}

TEST_F(StageWidgetTest, DragMovesByTheUnprojectedDistanceAsOneUndoStep) {
    const QPoint from = at(kFirstTop);
    const QPoint to = from + QPoint(-60, 40);
    const auto worldFrom = widget.unprojectCursor(from.x(), from.y());
    const auto worldTo = widget.unprojectCursor(to.x(), to.y());
    const Vec3f firstBefore = minCorner(first().placedMesh);
    const Vec3f secondBefore = minCorner(second().placedMesh);

    drag(widget, from, to);

    const Vec3f after = minCorner(first().placedMesh);
    EXPECT_NEAR(after.x - firstBefore.x, worldTo[0] - worldFrom[0], 0.05);
    EXPECT_NEAR(after.y - firstBefore.y, worldTo[1] - worldFrom[1], 0.05);
    EXPECT_NEAR(after.z, firstBefore.z, 1e-4);
    EXPECT_GT(std::abs(after.x - firstBefore.x), 5) << "the drag really moved it";
    EXPECT_EQ(minCorner(second().placedMesh).x, secondBefore.x);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(scene.EditMode, EDIT_NONE);
    EXPECT_EQ(minCorner(first().workMesh).x, after.x) << "the move is committed";
    EXPECT_FLOAT_EQ(first().workMesh.colour[0], kNewModelGrey);

    // A click without movement adds no undo step.
    click(widget, at(kSecondTop));
    EXPECT_EQ(history.size(), 1u);
}

TEST_F(StageWidgetTest, DraggingOverTheEdgeTurnsTheModelRed) {
    // The drag follows the stage under the cursor: aim 30 mm to the right of
    // the stage point seen behind the cube's top.
    const QPoint from = at(kFirstTop);
    const auto under = widget.unprojectCursor(from.x(), from.y());
    const QPoint to = at({static_cast<float>(under[0]) + 30, static_cast<float>(under[1]),
                          static_cast<float>(under[2])});
    press(widget, from);
    moveTo(widget, (from + to) / 2);
    moveTo(widget, to);
    EXPECT_TRUE(sameColour(first().displayColour, scene.outOfAreaColour)) << "red during the drag";
    release(widget, to);
    EXPECT_TRUE(sameColour(first().displayColour, scene.outOfAreaColour));
    EXPECT_GT(minCorner(first().placedMesh).x, 19.5f + 10);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_NEAR(minCorner(first().placedMesh).x, 49.5f, 1.0f);
    const QColor shown = widget.grabFramebuffer().pixelColor(at({74.5f, 44.5f, 50}));
    EXPECT_GT(shown.red(), shown.green() + 60) << shown.name().toStdString();
}

TEST_F(StageWidgetTest, ClicksInTheTopAndBottomBandsDoNothing) {
    click(widget, at(kFirstTop));
    const float azimuth = scene.orbitAzimuth;
    for (int y : {0, 50, 100, 500, 550, 599}) {
        SCOPED_TRACE(y);
        press(widget, QPoint(400, y));
        EXPECT_FALSE(widget.leftDown());
        moveTo(widget, QPoint(460, y));
        release(widget, QPoint(460, y));
        EXPECT_EQ(first().selected, 1) << "no pick cleared the selection";
        EXPECT_EQ(scene.orbitAzimuth, azimuth) << "no orbit";
    }
    EXPECT_TRUE(history.empty());
}

TEST_F(StageWidgetTest, OrbitFromEmptySpaceAndPolarClamp) {
    const QPoint start = at(kEmptyStage);
    press(widget, start);
    moveTo(widget, start + QPoint(40, 0));
    EXPECT_NEAR(scene.orbitAzimuth, 2.26893f - 40 * camera::kRadiansPerPixel, 1e-4);
    const float distance = std::sqrt(scene.eye.x * scene.eye.x + scene.eye.y * scene.eye.y +
                                     scene.eye.z * scene.eye.z);
    EXPECT_NEAR(distance, scene.orbitDistance, 1e-2) << "the eye moved onto its sphere";
    moveTo(widget, start + QPoint(40, 1000));  // far over the top
    EXPECT_FLOAT_EQ(scene.orbitPolar, camera::kPolarMax);
    release(widget, start + QPoint(40, 1000));
    EXPECT_TRUE(history.empty()) << "an orbit is no edit";
}

TEST_F(StageWidgetTest, EyeBelowTheStageNeitherPicksNorDrags) {
    click(widget, at(kFirstTop));
    ASSERT_TRUE(widget.modelSelected());
    scene.orbitPolar = 1.0f;  // under the stage plane
    scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
    ASSERT_LT(scene.eye.z, 0);
    const Vec3f before = minCorner(first().placedMesh);

    const QPoint p(400, 300);
    press(widget, p);
    EXPECT_EQ(second().selected, 0);
    moveTo(widget, p + QPoint(30, 0));
    release(widget, p + QPoint(30, 0));
    EXPECT_NE(scene.orbitAzimuth, 2.26893f) << "a left drag orbits";
    EXPECT_EQ(minCorner(first().placedMesh).x, before.x);
    EXPECT_TRUE(history.empty());
}

TEST_F(StageWidgetTest, FromBelowTheStageIsHiddenButModelsStayVisible) {
    const QColor background = QColor::fromRgbF(scene.backgroundColour[0], scene.backgroundColour[1],
                                               scene.backgroundColour[2]);
    const Vec3f cellCentre{-35, -35, 0};  // between grid lines
    auto differs = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GT(differs(widget.grabFramebuffer().pixelColor(at(cellCentre)), background), 30)
        << "the stage is drawn from above";

    scene.orbitPolar = 1.0f;
    scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
    const QImage frame = widget.grabFramebuffer();
    EXPECT_LT(differs(frame.pixelColor(at(cellCentre)), background), 6) << "no stage from below";
    const QColor model = frame.pixelColor(at({44.5f, 44.5f, 0}));
    EXPECT_GT(differs(model, background), 30) << "the cube's underside is still drawn";
}

TEST_F(StageWidgetTest, EyeJustAboveTheStageMovesNothingAndDoesNotOrbit) {
    click(widget, at(kFirstTop));
    // 40 mm high: picks still work, but the stage is not drawn to drag on.
    scene.orbitPolar = std::acos(-40.0f / scene.orbitDistance);
    scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
    ASSERT_NEAR(scene.eye.z, 40, 0.1);
    const QPoint p = at({44.5f, 44.5f, 25});
    press(widget, p);
    ASSERT_EQ(first().selected, 1);
    const Vec3f before = minCorner(first().placedMesh);
    const float azimuth = scene.orbitAzimuth, polar = scene.orbitPolar;
    moveTo(widget, p + QPoint(30, 10));
    EXPECT_EQ(minCorner(first().placedMesh).x, before.x);
    EXPECT_EQ(scene.orbitAzimuth, azimuth);
    EXPECT_EQ(scene.orbitPolar, polar);
    release(widget, p + QPoint(30, 10));
}

TEST_F(StageWidgetTest, WheelZoomsWithinItsLimits) {
    const QPoint c(400, 300);
    const float start = scene.orbitDistance;
    wheel(widget, c, 120);
    EXPECT_FLOAT_EQ(scene.orbitDistance, start - 20);
    EXPECT_EQ(widget.wheelSteps(), 1);

    scene.orbitDistance = 10;
    const Vec3f eye = scene.eye;
    wheel(widget, c, 60);  // would reach the origin
    EXPECT_FLOAT_EQ(scene.orbitDistance, 10);
    EXPECT_EQ(scene.eye, eye);

    scene.orbitDistance = 670;
    wheel(widget, c, -60);  // would reach 680
    EXPECT_FLOAT_EQ(scene.orbitDistance, 670);
    EXPECT_EQ(widget.wheelSteps(), 1) << "refused steps are counted too";
}

TEST_F(StageWidgetTest, RightDragPansAndKeepsTheModelsStill) {
    const PanVector pan = widget.panOffset();
    const QPoint p(400, 300);
    press(widget, p, Qt::RightButton);
    moveTo(widget, p + QPoint(10, -20), Qt::RightButton);
    release(widget, p + QPoint(10, -20), Qt::RightButton);
    EXPECT_FLOAT_EQ(widget.panOffset()[0], pan[0] + 2);
    EXPECT_FLOAT_EQ(widget.panOffset()[1], pan[1] + 4);
    EXPECT_TRUE(history.empty());
}

// While the edit dialog is open, a press commits the pending edit of a
// selected model; a release asks about pending edits of the others.
TEST_F(StageWidgetTest, EditDialogOpenCommitsOnPressAndAsksOnRelease) {
    uiFlags.editDialogOpen = 1;
    first().selected = 1;
    translateMesh(first().placedMesh, first().workMesh, -10, 0, 0);  // a pending move
    const QPoint onFirst = at({kFirstTop.x - 10, kFirstTop.y, kFirstTop.z});
    press(widget, onFirst);
    EXPECT_EQ(history.size(), 1u) << "the pending edit became an undo step";
    EXPECT_EQ(first().selected, 0);
    EXPECT_FALSE(widget.leftDown());
    EXPECT_EQ(minCorner(first().workMesh).x, minCorner(first().placedMesh).x);
    release(widget, onFirst);

    int resets = 0;
    widget.onEditFieldsReset = [&] { ++resets; };
    struct Case {
        PromptAnswer answer;
        std::size_t snapshots;
        float placedX;  // where the second cube ends up
    };
    const float secondX = minCorner(second().placedMesh).x;
    for (const Case& c : {Case{PromptAnswer::No, 1, secondX}, Case{PromptAnswer::Yes, 2, secondX + 7}}) {
        translateMesh(second().placedMesh, second().workMesh, 7, 0, 0);
        prompt.asked.clear();
        prompt.answers.push_back(c.answer);
        click(widget, at(kEmptyStage));
        ASSERT_EQ(prompt.asked.size(), 1u);
        EXPECT_EQ(prompt.asked[0].text,
                  "The file has been edited. Do you want to apply the changes?\n"
                  "If you select \"No\", changes will be discarded.");
        EXPECT_EQ(prompt.asked[0].caption, "Do you want to apply?");
        EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(history.size(), c.snapshots);
        EXPECT_NEAR(minCorner(second().placedMesh).x, c.placedX, 1e-4);
        EXPECT_EQ(scene.EditMode, EDIT_NONE);
    }
    EXPECT_EQ(resets, 2) << "the dialog's fields go back to their defaults";
}

}  // namespace
