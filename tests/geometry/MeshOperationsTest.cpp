#include "app/geometry/MeshOperations.h"
#include "tests/geometry/SceneTestSupport.h"

#include <gtest/gtest.h>

using scenetest::boxMesh;

TEST(MeshOperations, BoundsIgnoreNormalsAndLeaveEmptyUntouched) {
    Mesh m;
    m.facets.edit().push_back({{500, 500, 500}, {1, -2, 3}, {-4, 5, 0}, {2, 2, -6}});
    Vec3f lo{}, hi{};
    ASSERT_TRUE(meshBounds(m, lo, hi));
    EXPECT_EQ(lo, (Vec3f{-4, -2, -6}));
    EXPECT_EQ(hi, (Vec3f{2, 5, 3}));

    Vec3f keepLo{7, 7, 7}, keepHi{8, 8, 8};
    EXPECT_FALSE(meshBounds(Mesh{}, keepLo, keepHi));
    EXPECT_EQ(keepLo, (Vec3f{7, 7, 7}));
    EXPECT_EQ(keepHi, (Vec3f{8, 8, 8}));
}

TEST(MeshOperations, TransformsVerticesAndNormals) {
    Mesh src;
    src.facets.edit().push_back({{0, 1, 0}, {1, 2, 3}, {0, 0, 0}, {-1, 0, 2}});
    struct Case {
        const char* name;
        void (*apply)(Mesh&, const Mesh&);
        StlFacet expected;
    };
    const Case cases[] = {
        {"translate", [](Mesh& d, const Mesh& s) { translateMesh(d, s, 1, -1, 0.5f); },
         {{0, 1, 0}, {2, 1, 3.5f}, {1, -1, 0.5f}, {0, -1, 2.5f}}},
        {"scale", [](Mesh& d, const Mesh& s) { scaleMesh(d, s, 200, 50, 100); },
         {{0, 0.5f, 0}, {2, 1, 3}, {0, 0, 0}, {-2, 0, 2}}},
        // y' = y c + z s, z' = z c - y s
        {"rotate x 90", [](Mesh& d, const Mesh& s) { rotateMeshAboutX(d, s, 90); },
         {{0, 0, -1}, {1, 3, -2}, {0, 0, 0}, {-1, 2, 0}}},
        // x' = x c + z s, z' = z c - x s
        {"rotate y 90", [](Mesh& d, const Mesh& s) { rotateMeshAboutY(d, s, 90); },
         {{0, 1, 0}, {3, 2, -1}, {0, 0, 0}, {2, 0, 1}}},
        // x' = x c - y s, y' = x s + y c
        {"rotate z 90", [](Mesh& d, const Mesh& s) { rotateMeshAboutZ(d, s, 90); },
         {{-1, 0, 0}, {-2, 1, 3}, {0, 0, 0}, {0, -1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh out;
        out.colour = {9, 9, 9, 9};
        c.apply(out, src);
        ASSERT_EQ(out.facets.size(), 1u);
        const float* got = &out.facets[0].normal.x;
        const float* want = &c.expected.normal.x;
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << "value " << k;
        EXPECT_EQ(out.colour[0], 9);  // only facets are written
        EXPECT_EQ(src.facets[0].vertex1, (Vec3f{1, 2, 3}));  // source unchanged

        Mesh inPlace = src;  // destination and source may be the same mesh
        c.apply(inPlace, inPlace);
        EXPECT_EQ(inPlace.facets, out.facets);

        // A destination with a buffer of its own is overwritten, and a copy
        // that shared that buffer keeps its old facets.
        Mesh reused;
        reused.facets.edit().assign(1, StlFacet{});
        const Mesh earlier = reused;
        c.apply(reused, src);
        EXPECT_EQ(reused.facets, out.facets);
        EXPECT_EQ(earlier.facets[0], StlFacet{});
    }
}

TEST(MeshOperations, NoChangeMeansNoCopyAndZeroScaleDoesNothing) {
    const Mesh src = boxMesh({0, 0, 0}, {1, 1, 1});
    Mesh m = src;
    translateMesh(m, m, 0, 0, 0);
    scaleMesh(m, m, 100, 100, 100);
    rotateMeshAboutX(m, m, 0);
    EXPECT_TRUE(m.facets.sharesStorageWith(src.facets));

    for (Vec3f p : {Vec3f{0, 100, 100}, Vec3f{100, 0, 100}, Vec3f{100, 100, 0}}) {
        Mesh flat = src;
        scaleMesh(flat, flat, p.x, p.y, p.z);
        EXPECT_TRUE(flat.facets.sharesStorageWith(src.facets));
    }
}

TEST(MeshOperations, CenterOffset) {
    struct Case {
        Vec3f lo, hi, offset;
    };
    const Case cases[] = {
        {{0, 0, 0}, {50, 20, 10}, {-25, -10, 0}},
        {{-30, -10, -5}, {10, 30, 5}, {10, -10, 5}},
        {{10, 40, 2}, {30, 60, 3}, {-20, -50, -2}},  // wholly on the positive side
    };
    for (const Case& c : cases) {
        const Vec3f o = centerOffset(boxMesh(c.lo, c.hi));
        EXPECT_FLOAT_EQ(o.x, c.offset.x);
        EXPECT_FLOAT_EQ(o.y, c.offset.y);
        EXPECT_FLOAT_EQ(o.z, c.offset.z);
    }
}
