/*
 * Tests reducedDetail, which turns a facet array into a smaller list of facets near a target
 * count. A dense sphere must keep its bounds, its corners on the surface and its facets facing
 * outwards. A small box, or a mesh whose corners all lie in one place, must come back with the
 * same facets.
 */
#include "app/geometry/MeshDetail.h"
#include "app/geometry/MeshOperations.h"
#include "tests/geometry/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A closed sphere of radius 20 about the origin, 2 x rings x segments facets.
FacetArray sphere(int rings, int segments) {
    // Each ring and segment cell yields two triangles, a-b-c and a-c-d. With theta growing
    // downwards and phi around, the edge cross product points outwards. At the poles one triangle
    // of each pair has zero area.
    FacetArray facets;
    auto& out = facets.edit();
    auto point = [&](int r, int s) {
        const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        const float phi = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        return Vec3f{20 * std::sin(theta) * std::cos(phi), 20 * std::sin(theta) * std::sin(phi),
                     20 * std::cos(theta)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3f a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            out.push_back({scenetest::cross(scenetest::sub(b, a), scenetest::sub(c, a)), a, b, c});
            out.push_back({scenetest::cross(scenetest::sub(c, a), scenetest::sub(d, a)), a, c, d});
        }
    return facets;
}

// 160,000 facets are reduced towards 5000; the result must hold between 1250 and 6250 facets. The
// ±20 bounds must hold within 1, and vertex1 of every facet must stay 20 from the centre within
// 0.01.
TEST(MeshDetailTest, LargeMeshKeepsItsShapeWithAboutTheTargetFacets) {
    const FacetArray fine = sphere(200, 400);  // 160,000 facets
    const std::vector<StlFacet> coarse = reducedDetail(fine, 5000);
    EXPECT_LE(coarse.size(), 5000u * 5 / 4);
    EXPECT_GE(coarse.size(), 5000u / 4);

    Mesh reduced;
    reduced.facets.edit() = coarse;
    Vec3f lo{}, hi{};
    meshBounds(reduced, lo, hi);
    for (float v : {lo.x, lo.y, lo.z}) EXPECT_NEAR(v, -20, 1.0);
    for (float v : {hi.x, hi.y, hi.z}) EXPECT_NEAR(v, 20, 1.0);
    // Every facet still faces outwards and its corners lie on the sphere.
    std::size_t inward = 0;
    for (const StlFacet& f : coarse) {
        const Vec3f centre{(f.vertex1.x + f.vertex2.x + f.vertex3.x) / 3, (f.vertex1.y + f.vertex2.y + f.vertex3.y) / 3,
                           (f.vertex1.z + f.vertex2.z + f.vertex3.z) / 3};
        if (scenetest::dot(f.normal, centre) <= 0) ++inward;
        EXPECT_NEAR(std::sqrt(scenetest::dot(f.vertex1, f.vertex1)), 20, 0.01);
    }
    // A facet counts as inward when its normal points away from its own centre; at most one
    // percent may do so.
    EXPECT_LE(inward, coarse.size() / 100);
}

// A box already under the target comes back facet for facet. 100 facets collapsed to one point
// stay 100 even with a target of 10.
TEST(MeshDetailTest, SmallOrFlatMeshesComeBackUnchanged) {
    const Mesh box = scenetest::boxMesh({0, 0, 0}, {10, 10, 10});
    const std::vector<StlFacet> same = reducedDetail(box.facets, 5000);
    ASSERT_EQ(same.size(), box.facets.size());
    EXPECT_TRUE(std::equal(same.begin(), same.end(), box.facets.begin()));

    FacetArray point;  // every corner in one place: nothing to reduce by
    point.edit().assign(100, StlFacet{{0, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(reducedDetail(point, 10).size(), 100u);
}

}  // namespace
