/*
 * Checks writeSlicerMesh, which writes a scene's models as one binary vertex file: a 4-byte vertex
 * count, then 12 bytes (three floats) per vertex, three vertices per facet. countOf and vertexAt
 * read that layout back from the raw bytes. The tests cover the file size and count for scenes of
 * zero, one and two models. They check that vertices come from each model's placedMesh, in model
 * order, not from the mesh as read from its file. They also check that a failed write reports an
 * error message.
 */
#include "app/geometry/MeshOperations.h"
#include "app/geometry/SlicerMeshExport.h"
#include "tests/geometry/SceneTestSupport.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads the leading count in host byte order; the tests expect it to equal three times the number
// of facets written.
std::int32_t countOf(const std::string& bytes) {
    std::int32_t n = 0;
    std::memcpy(&n, bytes.data(), 4);
    return n;
}

// Vertex i starts after the 4-byte count, 12 bytes per vertex; vertex 2, for example, spans bytes
// 28 to 39.
Vec3f vertexAt(const std::string& bytes, std::size_t i) {
    Vec3f v;
    std::memcpy(&v, bytes.data() + 4 + 12 * i, 12);
    return v;
}

}  // namespace

TEST(SlicerMeshExport, FileSizesAndCounts) {
    stltest::ScratchDir dir;
    struct Case {
        const char* name;
        std::vector<int> facetsPerModel;
    };
    for (const Case& c : {Case{"no models", {}}, Case{"one cube", {12}}, Case{"two models", {12, 24}}}) {
        SCOPED_TRACE(c.name);
        SceneState scene;
        std::size_t facets = 0;
        for (int n : c.facetsPerModel) {
            ModelEntry& m = scenetest::addBoxModel(scene, {1, 1, 1});
            // Pads the box's twelve facets up to n by repeating them in a cycle, so 24 holds the
            // box twice; only placedMesh is grown, and that is what the writer is expected to use.
            auto& f = m.placedMesh.facets.edit();
            while (static_cast<int>(f.size()) < n) f.push_back(f[f.size() % 12]);
            facets += static_cast<std::size_t>(n);
        }
        const auto path = dir / "mesh_bin";
        SlicerMeshResult r = writeSlicerMesh(scene, path);
        ASSERT_TRUE(r.ok) << r.error;
        const std::string bytes = stltest::readBytes(path);
        // For the two-model case, 12 + 24 = 36 facets give 4 + 36 × 36 = 1300 bytes and a count of
        // 108.
        EXPECT_EQ(bytes.size(), 4 + 36 * facets);
        EXPECT_EQ(r.bytesWritten, bytes.size());
        EXPECT_EQ(countOf(bytes), static_cast<std::int32_t>(3 * facets));
    }
}

TEST(SlicerMeshExport, WritesPlacedVerticesInModelOrder) {
    stltest::ScratchDir dir;
    SceneState scene;
    scenetest::addBoxModel(scene, {10, 10, 10});
    scenetest::addBoxModel(scene, {5, 5, 5}, {20, 0, 0});
    // first stays non-const because its placedMesh is turned 30 degrees and moved below, while its
    // sourceMesh is left as read.
    ModelEntry& first = scene.models[0];
    const ModelEntry& second = scene.models[1];
    // Turned and moved in the view: placedMesh no longer matches the file.
    rotateMeshAboutZ(first.placedMesh, first.placedMesh, 30);
    translateMesh(first.placedMesh, first.placedMesh, -7, 3, 0);

    ASSERT_TRUE(writeSlicerMesh(scene, dir / "mesh_bin").ok);
    const std::string bytes = stltest::readBytes(dir / "mesh_bin");
    // 72 vertices = 3 per facet × (12 + 12) facets of the two boxes.
    ASSERT_EQ(countOf(bytes), 72);
    std::size_t i = 0;
    for (const ModelEntry* m : {static_cast<const ModelEntry*>(&first), &second})
        for (const StlFacet& t : m->placedMesh.facets)
            for (const Vec3f& v : {t.vertex1, t.vertex2, t.vertex3}) EXPECT_EQ(vertexAt(bytes, i++), v);
    // Shows the moved placedMesh was written, because the first written vertex no longer equals
    // the first corner of the mesh as read from the file.
    EXPECT_NE(vertexAt(bytes, 0), first.sourceMesh.facets[0].vertex1);
}

TEST(SlicerMeshExport, FailureIsReported) {
    stltest::ScratchDir dir;
    SceneState scene;
    scenetest::addBoxModel(scene, {1, 1, 1});

    // The parent folder is never created, so the file cannot be opened and the result must carry
    // ok false and a message.
    SlicerMeshResult missing = writeSlicerMesh(scene, dir / "no-such-folder" / "mesh_bin");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
}
