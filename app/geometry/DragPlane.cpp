/*
 * Finds where a cursor's near-to-far segment crosses a horizontal plane by interpolating on z;
 * parallel, non-finite or out-of-segment crossings give nothing.
 */
#include "app/geometry/DragPlane.h"

#include <cmath>

std::optional<WorldPoint> rayMeetsPlaneZ(const WorldPoint& nearPoint, const WorldPoint& farPoint, double planeZ) {
    const double dz = farPoint[2] - nearPoint[2];
    if (!std::isfinite(dz) || dz == 0) return std::nullopt;
    const double t = (planeZ - nearPoint[2]) / dz;
    if (!(t >= 0 && t <= 1)) return std::nullopt;
    WorldPoint hit;
    for (int i = 0; i < 3; ++i) hit[i] = nearPoint[i] + t * (farPoint[i] - nearPoint[i]);
    hit[2] = planeZ;
    return hit;
}
