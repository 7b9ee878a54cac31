/*
 * Checks rayMeetsPlaneZ, which intersects the segment from the cursor's near point to its far
 * point with the plane z = planeZ. In the oblique case z falls from 100 to -100 and reaches 50 a
 * quarter of the way along, at (25, 12.5, 50). Rays going up, running parallel to the plane, or
 * meeting it beyond the far point give no hit.
 */
#include "app/geometry/DragPlane.h"

#include <gtest/gtest.h>

namespace {

TEST(DragPlaneTest, CursorRayMeetsTheHorizontalPlaneInsideTheView) {
    struct Case {
        const char* name;
        WorldPoint nearPoint, farPoint;
        double planeZ;
        bool hits;
        WorldPoint want;
    };
    const Case cases[] = {
        {"straight down", {0, 0, 100}, {0, 0, -100}, 0, true, {0, 0, 0}},
        {"oblique, at a model's height", {0, 0, 100}, {100, 50, -100}, 50, true, {25, 12.5, 50}},
        {"on the near plane itself", {3, 4, 50}, {3, 4, -50}, 50, true, {3, 4, 50}},
        {"looking up, away from the plane", {0, 0, 10}, {0, 100, 200}, 0, false, {}},
        {"parallel to the plane", {0, 0, 5}, {100, 0, 5}, 0, false, {}},
        {"meets it only past the far plane", {0, 0, 100}, {100, 0, 50}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is an optional; its presence must match hits before any coordinate is
        // compared.
        const auto hit = rayMeetsPlaneZ(c.nearPoint, c.farPoint, c.planeZ);
        ASSERT_EQ(hit.has_value(), c.hits);
        if (!hit) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR((*hit)[i], c.want[i], 1e-9);
    }
}

}  // namespace
