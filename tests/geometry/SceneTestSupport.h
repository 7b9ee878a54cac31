// Small meshes for the scene tests: axis-aligned boxes wound outward (or
// inward), and a scene holding such boxes as freshly read models.
#pragma once

#include "app/geometry/Mesh.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/SceneState.h"

#include <array>
#include <string>
#include <utility>

namespace scenetest {

inline Vec3f sub(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3f cross(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Twelve facets spanning lo..hi; each facet's corners are ordered so its
// normal points out of the box (into it when inward is true).
inline Mesh boxMesh(Vec3f lo, Vec3f hi, bool inward = false) {
    auto corner = [&](int i) {
        return Vec3f{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    };
    // Each face as two triangles of corner indices.
    const std::array<std::array<int, 3>, 12> tris{{
        {0, 1, 3}, {0, 3, 2},  // z = lo
        {4, 5, 7}, {4, 7, 6},  // z = hi
        {0, 1, 5}, {0, 5, 4},  // y = lo
        {2, 3, 7}, {2, 7, 6},  // y = hi
        {0, 2, 6}, {0, 6, 4},  // x = lo
        {1, 3, 7}, {1, 7, 5},  // x = hi
    }};
    const Vec3f centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    Mesh m;
    auto& facets = m.facets.edit();
    for (const auto& t : tris) {
        Vec3f a = corner(t[0]), b = corner(t[1]), c = corner(t[2]);
        Vec3f n = cross(sub(b, a), sub(c, a));
        const Vec3f mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
        const bool outward = dot(n, sub(mid, centre)) > 0;
        if (outward == inward) {
            std::swap(b, c);
            n = {-n.x, -n.y, -n.z};
        }
        facets.push_back({n, a, b, c});
    }
    return m;
}

// Adds a model as the loader would, from a box of the given size with its
// lowest corner at `at`.
inline ModelEntry& addBoxModel(SceneState& scene, Vec3f size, Vec3f at = {0, 0, 0},
                               std::uint32_t fileSize = 684) {
    Mesh box = boxMesh(at, {at.x + size.x, at.y + size.y, at.z + size.z});
    scene.models.push_back(makeModelEntry(box, L"/models/box" + std::to_wstring(scene.models.size()) + L".stl", fileSize));
    return scene.models.back();
}

}  // namespace scenetest
