// A model drag moves in a horizontal plane through the point the user
// grabbed; each cursor position becomes the point where its ray meets it.
#pragma once

#include <array>
#include <optional>

using WorldPoint = std::array<double, 3>;

// Where the ray from nearPoint to farPoint (a cursor's points on the near
// and far planes) meets the plane z = planeZ. Nothing when the ray runs
// parallel to the plane or meets it behind the near plane or past the far
// plane: the cursor then shows no point of the plane in the view.
std::optional<WorldPoint> rayMeetsPlaneZ(const WorldPoint& nearPoint, const WorldPoint& farPoint, double planeZ);
