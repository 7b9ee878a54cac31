#include "app/geometry/CameraControl.h"

#include <cmath>

namespace camera {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

Vec3f eyeFromOrbit(float azimuth, float polar, float distance) {
    return {std::cos(azimuth) * std::sin(polar) * distance,
            std::sin(azimuth) * std::sin(polar) * distance,
            -distance * std::cos(polar)};
}

void orbitBy(float& azimuth, float& polar, int dx, int dy) {
    azimuth = std::fmod(azimuth - static_cast<float>(dx) * kRadiansPerPixel + kTwoPi, kTwoPi);
    // Clamped without wrapping: a fast mouse move past a pole must stop at
    // that pole, not wrap round to the opposite one and flip the view.
    polar = polar + static_cast<float>(dy) * kRadiansPerPixel;
    if (!(polar >= kPolarMin)) polar = kPolarMin;
    if (polar > kPolarMax) polar = kPolarMax;
}

bool zoomBy(float& distance, int wheelDelta) {
    const float next = distance - static_cast<float>(wheelDelta) / 6.0f;
    if (!(next > 0.0f) || !(next < kMaxDistance)) return false;
    distance = next;
    return true;
}

bool insideButtonArea(int y, int viewHeight) {
    return y > kButtonBand && y < viewHeight - kButtonBand;
}

bool eyeAboveStage(float eyeZ) {
    return static_cast<int>(eyeZ) > 0;
}

float cameraHeight(const Vec3f& eye, const Vec3f& target, const Vec3f& up,
                   const std::array<float, 3>& pan) {
    // The look-at basis: forward f, side s = f x up, true up u = s x f. The
    // modelview is translate(pan) * lookAt, so the camera sits at
    // eye - pan.x s - pan.y u + pan.z f in the world.
    auto normalised = [](Vec3f v) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return length > 0 ? Vec3f{v.x / length, v.y / length, v.z / length} : Vec3f{0, 0, 0};
    };
    auto cross = [](Vec3f a, Vec3f b) {
        return Vec3f{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3f f = normalised({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    const Vec3f s = normalised(cross(f, up));
    const Vec3f u = cross(s, f);
    return eye.z - pan[0] * s.z - pan[1] * u.z + pan[2] * f.z;
}

bool stageVisibleFrom(float cameraZ) {
    return cameraZ > 0;
}

namespace {

// Turns v by -degrees about one axis (0 X, 1 Y, 2 Z): the inverse of the
// view's turn, which brings eye-space directions back to the world.
Vec3f unturn(Vec3f v, int axis, float degrees) {
    const float a = -degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    switch (axis) {
    case 0: return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
    case 1: return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
    default: return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
    }
}

Vec3f toWorld(Vec3f v, const float (&angles)[3]) {
    // The view is turned about X, then Y, then Z; undo in reverse order.
    v = unturn(v, 0, angles[0]);
    v = unturn(v, 1, angles[1]);
    return unturn(v, 2, angles[2]);
}

}  // namespace

PresetView presetView(int preset) {
    if (preset < 0 || preset >= kViewPresetCount) preset = 0;
    const auto& angles = kViewPresetAngles[preset];
    // The eye sits on the view's +Z axis and looks down -Z with +Y up.
    return {toWorld({0, 0, 1}, angles), toWorld({0, 1, 0}, angles)};
}

}  // namespace camera
