#include "app/geometry/CameraControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CameraControlTest, EyeLiesOnTheOrbitSphereWithPolarFromMinusZ) {
    const Vec3f above = camera::eyeFromOrbit(0, 3.0f, 100);  // polar near pi: high above
    EXPECT_GT(above.z, 95);
    const Vec3f below = camera::eyeFromOrbit(0, 0.2f, 100);
    EXPECT_LT(below.z, -95);
    const Vec3f side = camera::eyeFromOrbit(1.5707963f, 1.5707963f, 100);
    EXPECT_NEAR(side.x, 0, 1e-3);
    EXPECT_NEAR(side.y, 100, 1e-3);
    EXPECT_NEAR(side.z, 0, 1e-3);
}

TEST(CameraControlTest, OrbitStepsWrapTheAzimuthAndClampThePolarAngle) {
    struct Case {
        float azimuth, polar;
        int dx, dy;
        float wantAzimuth, wantPolar;
    };
    const float k = camera::kRadiansPerPixel;
    const float twoPi = 6.2831853f;
    const Case cases[] = {
        {1.0f, 2.0f, 4, -8, 1.0f - 4 * k, 2.0f - 8 * k},
        {0.001f, 2.0f, 10, 0, 0.001f - 10 * k + twoPi, 2.0f},  // wraps below 0
        {3.0f, 3.10f, 0, 100, 3.0f, 3.11f},                     // stops over the top
        {3.0f, 0.06f, 0, -100, 3.0f, 0.05f},                    // stops underneath
        // A fast move past a pole stops there instead of wrapping to the other one.
        {3.0f, 3.0f, 0, 800, 3.0f, 3.11f},
        {3.0f, 0.1f, 0, -300, 3.0f, 0.05f},
    };
    for (const Case& c : cases) {
        float azimuth = c.azimuth, polar = c.polar;
        camera::orbitBy(azimuth, polar, c.dx, c.dy);
        EXPECT_NEAR(azimuth, c.wantAzimuth, 1e-4) << c.azimuth << " " << c.dx;
        EXPECT_NEAR(polar, c.wantPolar, 1e-4) << c.polar << " " << c.dy;
    }
}

TEST(CameraControlTest, WheelKeepsTheEyeStrictlyBetweenOriginAndLimit) {
    struct Case {
        float distance;
        int delta;
        bool changes;
        float want;
    };
    const Case cases[] = {
        {300, 120, true, 280},
        {300, -120, true, 320},
        {10, 60, false, 10},     // would reach the origin exactly
        {5, 120, false, 5},      // would pass through it
        {670, -60, false, 670},  // would reach 680 exactly
        {679, -6, false, 679},
        {675, -6, true, 676},
    };
    for (const Case& c : cases) {
        float d = c.distance;
        EXPECT_EQ(camera::zoomBy(d, c.delta), c.changes) << c.distance << " " << c.delta;
        EXPECT_FLOAT_EQ(d, c.want);
    }
}

TEST(CameraControlTest, ButtonBandsAndEyeHeights) {
    EXPECT_FALSE(camera::insideButtonArea(100, 600));
    EXPECT_TRUE(camera::insideButtonArea(101, 600));
    EXPECT_TRUE(camera::insideButtonArea(499, 600));
    EXPECT_FALSE(camera::insideButtonArea(500, 600));
    EXPECT_FALSE(camera::insideButtonArea(150, 200)) << "a short view has no button area";

    EXPECT_FALSE(camera::eyeAboveStage(0.9f)) << "heights are truncated to whole millimetres";
    EXPECT_TRUE(camera::eyeAboveStage(1.0f));
    EXPECT_FALSE(camera::eyeAboveStage(-5));
    EXPECT_FALSE(camera::stageVisibleFrom(0)) << "the stage is hidden only from below its top";
    EXPECT_TRUE(camera::stageVisibleFrom(0.5f));
}

// The pan offset moves the camera in its own frame: back along the view
// (z) and up or down across it (y), which changes its height.
TEST(CameraControlTest, CameraHeightFollowsThePanOffset) {
    struct Case {
        std::array<float, 3> pan;
        float want;
    };
    const float r = std::sqrt(0.5f);  // the view looks down at 45 degrees
    const Case cases[] = {
        {{0, 0, 0}, 100},
        {{0, 0, -20.5f}, 100 + 20.5f * r},
        {{0, -0.5f, 0}, 100 + 0.5f * r},
        {{30, 0, 0}, 100},  // sideways: same height
        {{0, 0, 200}, 100 - 200 * r},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(camera::cameraHeight({0, -100, 100}, {0, 0, 0}, {0, 0, 1}, c.pan), c.want, 1e-3)
            << c.pan[0] << " " << c.pan[1] << " " << c.pan[2];
    }
}

}  // namespace
