// Camera rules of the 3D view, kept free of OpenGL so they can be tested
// without a display: orbit and zoom steps with their limits, the eye on its
// sphere, and the screen bands and eye heights that decide what a click does.
#pragma once

#include "app/geometry/StlFacet.h"

#include <array>

namespace camera {

// 0.25 degree of orbit per pixel of mouse travel.
inline constexpr float kRadiansPerPixel = 0.00436332f;
// The polar angle never reaches the poles, so the look-at never flips.
inline constexpr float kPolarMin = 0.05f;
inline constexpr float kPolarMax = 3.11f;
// Zoom keeps the eye strictly between the origin and this distance.
inline constexpr float kMaxDistance = 680.0f;
// Rows of pixels at the top and the bottom of the view that ignore the left button.
inline constexpr int kButtonBand = 100;
// Pan travel per pixel, in eye-space millimetres.
inline constexpr float kPanPerPixel = 0.2f;

// eye = distance on a sphere; polar is measured from -Z.
Vec3f eyeFromOrbit(float azimuth, float polar, float distance);

// One orbit step for a mouse move of (dx, dy) pixels: the azimuth wraps
// into [0, 2 pi), the polar angle is clamped to [kPolarMin, kPolarMax].
void orbitBy(float& azimuth, float& polar, int dx, int dy);

// Applies one wheel delta. Returns false and leaves the distance alone when
// the new distance would not lie strictly inside (0, kMaxDistance).
bool zoomBy(float& distance, int wheelDelta);

// The left button acts only strictly between the two bands.
bool insideButtonArea(int y, int viewHeight);

// Clicks pick and drags move models only while the eye is above the stage
// plane (its height truncated to whole millimetres).
bool eyeAboveStage(float eyeZ);

// Height of the point the picture is really seen from: the look-at eye
// moved by the pan offset, which shifts the camera in its own frame.
float cameraHeight(const Vec3f& eye, const Vec3f& target, const Vec3f& up,
                   const std::array<float, 3>& pan);

// The stage and its depth plane are drawn, and models can be dragged on it,
// only while the camera is above the stage's top face: from below, the
// depth plane would hide the models.
bool stageVisibleFrom(float cameraZ);

// The view presets: the camera turned by these angles (degrees about X, Y
// and Z, applied in that order to the view) looks from direction `eye`
// (unit vector from the target) with `up` pointing up on the screen.
inline constexpr int kViewPresetCount = 7;
inline constexpr float kViewPresetAngles[kViewPresetCount][3] = {
    {-70, 0, -45}, {-90, 0, 0}, {-90, 0, 180}, {-90, 0, -90}, {90, 180, -90}, {0, 0, 0}, {-180, 0, 0}};
// Pan offset every preset sets.
inline constexpr float kViewPresetPan[3] = {0, -0.0f, -90.5f};

struct PresetView {
    Vec3f eye;
    Vec3f up;
};
// Preset 0 for anything out of range.
PresetView presetView(int preset);

}  // namespace camera
