// Geometry on the facets of a Mesh. Destination and source may be the same
// mesh. Only the facets are written (never colour or name), and a call that
// would not change a vertex leaves the facet storage shared, so undo
// snapshots keep sharing what did not change.
#pragma once

#include "app/geometry/Mesh.h"
#include "app/geometry/StlFacet.h"

// Smallest and largest x, y, z over all vertices (normals excluded). An
// empty mesh leaves both outputs untouched and returns false.
bool meshBounds(const Mesh& mesh, Vec3f& minOut, Vec3f& maxOut);

// Vertices + (dx, dy, dz); normals unchanged.
void translateMesh(Mesh& destination, const Mesh& source, float dx, float dy, float dz);

// Every coordinate of each vertex and of the normal times percent / 100 on
// its axis. Any percentage of exactly 0 makes the call do nothing.
void scaleMesh(Mesh& destination, const Mesh& source, float percentX, float percentY,
               float percentZ);

// Rotations in degrees, applied to the vertices and the normal:
//   about X: y' = y c + z s, z' = z c - y s
//   about Y: x' = x c + z s, z' = z c - x s
//   about Z: x' = x c - y s, y' = x s + y c
void rotateMeshAboutX(Mesh& destination, const Mesh& source, float degrees);
void rotateMeshAboutY(Mesh& destination, const Mesh& source, float degrees);
void rotateMeshAboutZ(Mesh& destination, const Mesh& source, float degrees);

// Translation that puts the centre of the mesh's box over the origin in x
// and y and its lowest point on z = 0. (0, 0, 0) for an empty mesh.
Vec3f centerOffset(const Mesh& mesh);
// The same for a box given by its corners.
Vec3f centerOffset(const Vec3f& lo, const Vec3f& hi);
