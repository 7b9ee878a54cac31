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

bool stageVisibleFrom(float eyeZ) {
    return static_cast<int>(eyeZ) >= kStageVisibleHeight;
}

}  // namespace camera
