// Selection-mode picking and cursor unprojection for the 3D view. Both
// expect the view's GL context to be current and the frame's projection
// and camera values at hand.
#pragma once

#include "app/geometry/DragPlane.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <GL/gl.h>

class Renderer;
struct SceneState;

// Reads the hit records GL_SELECT left in the buffer and returns the last
// name of the nearest hit (smallest minimum depth, first of equals); 0 when
// there is no usable hit. Records that would run past the end of the
// buffer are ignored, so an overflowing or malformed buffer is safe.
std::uint32_t nearestHitName(std::span<const GLuint> buffer, int hitCount);

// Renders the models in GL_SELECT mode through a 2 x 2 pixel pick matrix
// centred on the window point (x, y: device pixels, y downwards) and
// returns the modelId under it, or 0.
std::uint32_t pickModelIdAt(Renderer& renderer, SceneState& scene,
                            const std::array<float, 3>& panOffset, int x, int y);

// The world point under the window point (x, y: device pixels, y downwards)
// from the depth buffer and the current matrices; where nothing was drawn
// the point lies on the far plane.
std::array<double, 3> unprojectCursor(int x, int y);

// The world point drawn under the window point (x, y: device pixels, y
// downwards), from the depth buffer; nothing outside the viewport or where
// nothing was drawn (the depth there is the far plane).
std::optional<WorldPoint> depthPointAt(int x, int y);

// Where the cursor's ray at the window point meets the plane z = planeZ,
// with the current matrices; nothing outside the viewport or when the ray
// shows no point of the plane.
std::optional<WorldPoint> planePointAt(int x, int y, double planeZ);
