// The stage widget driven by synthetic mouse events on a real GL context
// (run under xvfb-run).
#include "tests/view/ViewTestSupport.h"

#include "app/geometry/CameraControl.h"
#include "app/geometry/MeshOperations.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>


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

int colourDistance(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

Vec3f operator+(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// How far a model's placed mesh moved from an earlier lowest corner.
Vec3f movedBy(Vec3f before, const ModelEntry& m) {
    const Vec3f after = minCorner(m.placedMesh);
    return {after.x - before.x, after.y - before.y, after.z - before.z};
}

// Two widget points agree to within rounding (one device pixel at any scale).
void expectNear(QPoint got, QPoint want, const char* what) {
    EXPECT_LE((got - want).manhattanLength(), 3)
        << what << ": (" << got.x() << ", " << got.y() << ") instead of (" << want.x() << ", " << want.y() << ")";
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
        EXPECT_TRUE(point.x() >= 0 && point.x() < widget.width()) << point.x();
        return point;
    }
    QColor shown(const QImage& frame, Vec3f p) { return shownAt(widget, scene, frame, p); }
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
    const QColor picked = shown(frame, kFirstTop);
    const QColor other = shown(frame, kSecondTop);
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
    const QColor grey = shown(widget.grabFramebuffer(), kFirstTop);
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 40) << "drawn grey again";
}

TEST_F(StageWidgetTest, DragKeepsTheGrabbedPointUnderTheCursorAsOneUndoStep) {
    const QPoint from = at(kFirstTop);
    const QPoint to = from + QPoint(-60, 40);
    const Vec3f firstBefore = minCorner(first().placedMesh);
    const Vec3f secondBefore = minCorner(second().placedMesh);

    drag(widget, from, to);

    const Vec3f moved = movedBy(firstBefore, first());
    EXPECT_NEAR(moved.z, 0, 1e-4);
    EXPECT_GT(std::abs(moved.x), 5) << "the drag really moved it";
    expectNear(at(kFirstTop + moved), to, "the top's centre follows the cursor");
    EXPECT_EQ(minCorner(second().placedMesh).x, secondBefore.x);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(scene.EditMode, EDIT_NONE);
    EXPECT_EQ(minCorner(first().workMesh).x, minCorner(first().placedMesh).x) << "the move is committed";
    EXPECT_FLOAT_EQ(first().workMesh.colour[0], kNewModelGrey);

    // A click without movement adds no undo step.
    click(widget, at(kSecondTop));
    EXPECT_EQ(history.size(), 1u);
}

// Where the cursor shows no point of the plane the model moves in (outside
// the view, or high up where nothing is drawn), the model stays at the last
// point it had, and that is what the release commits.
TEST_F(StageWidgetTest, DragLeavingTheViewKeepsTheLastPointInside) {
    struct Case {
        const char* name;
        QPoint lastInside;  // offset from the press
        QPoint outside;     // absolute, in widget pixels
    };
    const QPoint from = at(kFirstTop);
    const Case cases[] = {
        {"past the left edge", {-60, 10}, {-40, from.y() + 10}},
        {"past the bottom edge", {20, 60}, {from.x() + 20, widget.height() + 30}},
        {"high up, where nothing is drawn", {10, -40}, {from.x() + 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3f before = minCorner(first().placedMesh);
        const QPoint start = at({before.x + 25, before.y + 25, 50});
        press(widget, start);
        moveTo(widget, start + c.lastInside / 2);
        moveTo(widget, start + c.lastInside);
        moveTo(widget, c.outside);
        release(widget, c.outside);
        const Vec3f moved = movedBy(before, first());
        EXPECT_LT(std::abs(moved.x) + std::abs(moved.y), 150) << "not thrown off the stage";
        expectNear(at({before.x + 25 + moved.x, before.y + 25 + moved.y, 50}), start + c.lastInside,
                   "stopped at the last point in the view");
    }
    EXPECT_EQ(history.size(), std::size(cases)) << "one undo step per drag";
}

// A right click in the middle of a left drag neither commits the move early
// nor doubles it: one drag, one move, one undo step.
TEST_F(StageWidgetTest, RightClickDuringADragKeepsOneMoveAndOneUndoStep) {
    const QPoint from = at(kFirstTop);
    const Vec3f before = minCorner(first().placedMesh);
    press(widget, from);
    moveTo(widget, from + QPoint(-30, 0));
    moveTo(widget, from + QPoint(-60, 0));
    press(widget, from + QPoint(-60, 0), Qt::RightButton);
    release(widget, from + QPoint(-60, 0), Qt::RightButton);
    moveTo(widget, from + QPoint(-70, 20), Qt::LeftButton);
    const QPoint to = from + QPoint(-80, 30);
    moveTo(widget, to);
    release(widget, to);
    expectNear(at(kFirstTop + movedBy(before, first())), to, "moved once, to the cursor");
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(scene.EditMode, EDIT_NONE);
}

// The point a drag starts from is found on the models and the stage only:
// the axis arrow that runs up through a model at the origin is no target.
TEST_F(StageWidgetTest, ATinyDragMovesTheModelATinyBitAlsoOnTheZAxis) {
    struct Case {
        const char* name;
        Vec3f cubeAt;  // lowest corner of a 30 mm cube
    };
    const Case cases[] = {
        {"cube round the Z axis", {-15, -15, 0}},
        {"cube away from the axes", {-50, -50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.models.clear();
        history.clear();
        scenetest::addBoxModel(scene, {30, 30, 30}, c.cubeAt);
        const QPoint on = at({c.cubeAt.x + 15, c.cubeAt.y + 15, 30});
        click(widget, on);
        ASSERT_EQ(scene.models[0].selected, 1);
        const Vec3f before = minCorner(scene.models[0].placedMesh);
        press(widget, on);
        moveTo(widget, on + QPoint(1, 0));
        moveTo(widget, on + QPoint(2, 1));
        release(widget, on + QPoint(2, 1));
        const Vec3f moved = movedBy(before, scene.models[0]);
        EXPECT_LT(std::abs(moved.x) + std::abs(moved.y), 5.0f) << moved.x << ", " << moved.y;
        expectNear(at({c.cubeAt.x + 15 + moved.x, c.cubeAt.y + 15 + moved.y, 30}), on + QPoint(2, 1),
                   "the grabbed point follows the cursor");
    }
}

TEST_F(StageWidgetTest, DraggingOverTheEdgeTurnsTheModelRed) {
    // The grabbed point follows the cursor: aim 30 mm to the right of it.
    const QPoint from = at(kFirstTop);
    const QPoint to = at(kFirstTop + Vec3f{30, 0, 0});
    press(widget, from);
    moveTo(widget, (from + to) / 2);
    moveTo(widget, to);
    EXPECT_TRUE(sameColour(first().displayColour, scene.outOfAreaColour)) << "red during the drag";
    release(widget, to);
    EXPECT_TRUE(sameColour(first().displayColour, scene.outOfAreaColour));
    EXPECT_GT(minCorner(first().placedMesh).x, 19.5f + 10);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_NEAR(minCorner(first().placedMesh).x, 49.5f, 1.0f);
    const QColor red = shown(widget.grabFramebuffer(), {74.5f, 44.5f, 50});
    EXPECT_GT(red.red(), red.green() + 60) << red.name().toStdString();
}

// The grid lies in the plane of the stage's top face and must win the depth
// test along its whole length, seen from straight above or from low down;
// from above the plate keeps its grey.
TEST_F(StageWidgetTest, GridLinesAreWholeFromAboveAndFromALowAngle) {
    struct Case {
        const char* name;
        float eyeHeight;
    };
    const Case cases[] = {
        {"from above", 0.98f * scene.orbitDistance},
        {"from a low angle", 90},
        {"from a lower angle", 55},
    };
    scene.models.clear();
    const auto brightness = [](QColor c) { return (c.red() + c.green() + c.blue()) / 3; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.orbitPolar = std::acos(-c.eyeHeight / scene.orbitDistance);
        scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
        const QImage frame = widget.grabFramebuffer();
        const int plate = brightness(shown(frame, {-35, -35, 0}));
        EXPECT_LT(plate, 235) << "the plate is not washed out";
        // Grid pixels are clearly darker than the plate around them.
        const int line = plate * 85 / 100;
        // Along two lines clear of the axes, every sample has a line pixel
        // across the line from it (not along it, which would bridge gaps).
        int missing = 0, samples = 0;
        for (const auto& [from, to] : {std::pair{Vec3f{-50, -60, 0}, Vec3f{-50, 60, 0}},
                                       std::pair{Vec3f{-60, 50, 0}, Vec3f{60, 50, 0}}}) {
            const QPointF a = projectDevice(widget, scene, from), b = projectDevice(widget, scene, to);
            const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
            const QPointF across(-along.y(), along.x());
            for (float t = 0; t <= 1; t += 0.004f) {
                const Vec3f w{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), 0};
                if (std::abs(w.x) < 8 || std::abs(w.y) < 8) continue;  // the axis arrows
                const QPointF p = projectDevice(widget, scene, w);
                int darkest = 255;
                for (double k = -1.5; k <= 1.5; k += 0.5) {
                    const QPointF q = p + k * across;
                    darkest = std::min(darkest, brightness(frame.pixelColor(static_cast<int>(q.x()),
                                                                            static_cast<int>(q.y()))));
                }
                ++samples;
                if (darkest > line) ++missing;
            }
        }
        EXPECT_EQ(missing, 0) << "of " << samples << " samples along the lines";
    }
}

// Each mesh drawn has one buffer, uploaded when its facets change and freed
// once no frame draws it: frames and drags neither pile buffers up nor
// leave them behind.
TEST_F(StageWidgetTest, MeshBuffersFollowTheMeshesDrawn) {
    const MeshBuffers& buffers = widget.renderer().buffers();
    widget.grabFramebuffer();
    const std::size_t drawn = 4 + scene.models.size();  // stage, three arrows, the cubes
    EXPECT_EQ(buffers.bufferCount(), drawn);
    widget.grabFramebuffer();
    EXPECT_EQ(buffers.bufferCount(), drawn);

    // A buffer used since the last frame (by a pick, say) lives one frame more.
    drag(widget, at(kFirstTop), at(kFirstTop) + QPoint(-30, 10));
    widget.grabFramebuffer();
    widget.grabFramebuffer();
    EXPECT_EQ(buffers.bufferCount(), drawn) << "the moved cube's old buffer is gone";

    scene.models.pop_back();
    widget.grabFramebuffer();
    widget.grabFramebuffer();
    EXPECT_EQ(buffers.bufferCount(), drawn - 1);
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
    const auto differs = colourDistance;
    EXPECT_GT(differs(shown(widget.grabFramebuffer(), cellCentre), background), 30)
        << "the stage is drawn from above";

    scene.orbitPolar = 1.0f;
    scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
    const QImage frame = widget.grabFramebuffer();
    EXPECT_LT(differs(shown(frame, cellCentre), background), 6) << "no stage from below";
    const QColor model = shown(frame, {44.5f, 44.5f, 0});
    EXPECT_GT(differs(model, background), 30) << "the cube's underside is still drawn";
}

// Only a camera under the stage hides it and stops drags: zooming in from
// the start view, or looking from just above the stage, keeps both.
TEST_F(StageWidgetTest, CloseAndLowViewsFromAboveKeepTheStageAndDrags) {
    struct Case {
        const char* name;
        std::function<void()> placeCamera;
    };
    const float startDistance = scene.orbitDistance;
    const Case cases[] = {
        {"eight wheel notches in from the start",
         [&] {
             for (int i = 0; i < 8; ++i) wheel(widget, QPoint(400, 300), 120);
             ASSERT_FLOAT_EQ(scene.orbitDistance, startDistance - 160);
         }},
        {"eye 40 mm above the stage",
         [&] {
             scene.orbitPolar = std::acos(-40.0f / scene.orbitDistance);
             scene.eye = camera::eyeFromOrbit(scene.orbitAzimuth, scene.orbitPolar, scene.orbitDistance);
         }},
    };
    const QColor background = QColor::fromRgbF(scene.backgroundColour[0], scene.backgroundColour[1],
                                               scene.backgroundColour[2]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.orbitDistance = startDistance;
        scene.orbitPolar = SceneState{}.orbitPolar;
        scene.eye = SceneState{}.eye;
        c.placeCamera();
        const QColor plate = shown(widget.grabFramebuffer(), {-35, -35, 0});
        EXPECT_GT(colourDistance(plate, background), 30) << "the stage plate is drawn";

        const Vec3f grab{24.5f, 69.5f, 40};  // the first cube's back face, towards the eye
        const QPoint on = at(grab);
        click(widget, on);
        ASSERT_EQ(first().selected, 1);
        const Vec3f before = minCorner(first().placedMesh);
        const std::size_t steps = history.size();
        drag(widget, on, on + QPoint(-25, 5));
        const Vec3f moved = movedBy(before, first());
        EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 2) << "the drag moves the model";
        EXPECT_EQ(history.size(), steps + 1);
        click(widget, at(kEmptyStage));
    }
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
