/*
 * Tests for STL file handling. detectStlFormat decides between ASCII and binary from the
 * extension, the file size and the header, and records error, format, reason and lastStlFileSize.
 * It refuses missing files, folders and FIFOs. Other tests cover addFacet's growth, path
 * conversion between wide strings and filesystem paths, and loadFixedMeshes filling the four
 * shipped meshes with their colours. Each test works in a ScratchDir. FixedMeshesTest copies the
 * shipped res files into that folder so a single file can be replaced or removed.
 */
#include "app/geometry/StlFile.h"

#include "app/geometry/SceneState.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace stltest;

namespace {

// Smallest readable ASCII file, one facet; used wherever only the extension or path is under test.
const std::string kAsciiTriangle =
    "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
    "endloop\nendfacet\nendsolid t\n";

// One detection row: the file name (its extension is checked), the file's bytes, and the expected
// return value, error code and format.
struct DetectCase {
    const char* label;
    std::string name;
    std::string bytes;
    bool result;
    int error;
    int format;
};

// A text file that starts like ASCII STL but whose bytes 80..83, read as a
// count, give exactly its size.
std::string asciiWithBinarySize() {
    std::string text = "solid lookalike\n";
    // Pads the text to 80 bytes so the count written next lands at bytes 80 to 83, where a binary
    // count would be.
    text.resize(80, ' ');
    appendLe32(text, 1);
    text += "\nendsolid lookalike\n";
    // 134 = 84 + 50 × 1, the size of a one-facet binary file, so the size rule makes this text
    // read as binary despite its "solid" start.
    text.resize(84 + 50, ' ');
    return text;
}

}  // namespace

TEST(StlFileTest, DetectFormatTable) {
    // oneFacet is 84 + 50 = 134 bytes; the short and long rows below cut or add one byte to it.
    const std::string oneFacet = binaryStl(1, facetRun(1));
    const std::vector<DetectCase> cases = {
        {"upper-case extension", "MODEL.STL", kAsciiTriangle, true, STL_OK, STL_FORMAT_ASCII},
        {"mixed-case extension", "m.sTl", kAsciiTriangle, true, STL_OK, STL_FORMAT_ASCII},
        {"extension stla", "model.stla", kAsciiTriangle, false, STL_ERR_EXTENSION, STL_FORMAT_NONE},
        {"extension st", "model.st", kAsciiTriangle, false, STL_ERR_EXTENSION, STL_FORMAT_NONE},
        {"no full stop", "modelstl", kAsciiTriangle, false, STL_ERR_EXTENSION, STL_FORMAT_NONE},
        {"binary, exact size", "b.stl", oneFacet, true, STL_OK, STL_FORMAT_BINARY},
        {"binary with solid header", "sb.stl", binaryStl(3, facetRun(3), "solid made by a CAD tool"),
         true, STL_OK, STL_FORMAT_BINARY},
        {"ASCII whose size matches bytes 80..83", "look.stl", asciiWithBinarySize(), true, STL_OK,
         STL_FORMAT_BINARY},
        {"count 0, size 84", "empty.stl", binaryStl(0, {}), true, STL_OK, STL_FORMAT_BINARY},
        {"size one byte short", "short.stl", oneFacet.substr(0, oneFacet.size() - 1), false,
         STL_ERR_CORRUPT, STL_FORMAT_NONE},
        {"size one byte long", "long.stl", oneFacet + " ", false, STL_ERR_CORRUPT, STL_FORMAT_NONE},
        {"solid is case-sensitive", "s.stl", "SOLID x\n", false, STL_ERR_CORRUPT, STL_FORMAT_NONE},
        {"empty file", "zero.stl", "", false, STL_ERR_CORRUPT, STL_FORMAT_NONE},
        // 84 + 50 n wraps to 134 in 32 bits for n = 2^32/50*... : a count that
        // only matches after overflow is not binary.
        {"count matching only after 32-bit wrap", "wrap.stl",
         [] {
             std::string s(80, 'x');
             appendLe32(s, 85899347u);  // 84 + 50 * 85899347 = 2^32 + 134
             // The file is only 134 bytes, so this count matches the size only if 84 + 50 × n is
             // computed in 32 bits.
             s.resize(134, 'x');
             return s;
         }(),
         false, STL_ERR_CORRUPT, STL_FORMAT_NONE},
    };
    ScratchDir dir;
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row writes a file under its own name, so one row's file never carries over into the
        // next.
        writeBytes(dir / c.name, c.bytes);
        StlFile file;
        file.path = wide(dir / c.name);
        EXPECT_EQ(detectStlFormat(file), c.result);
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(file.format, c.format);
        // Rows refused by extension skip the size check, so lastStlFileSize is not expected to
        // describe those files.
        if (c.error != STL_ERR_EXTENSION) {
            EXPECT_EQ(lastStlFileSize.load(), c.bytes.size());
        }
        // reason is expected to be filled exactly when detection returns false.
        EXPECT_EQ(file.reason.empty(), c.result);
    }
}

TEST(StlFileTest, DetectRefusesWhatCannotBeOpened) {
    ScratchDir dir;
    StlFile missing;
    missing.path = wide(dir / "missing.stl");
    EXPECT_FALSE(detectStlFormat(missing));
    // A file that does not exist is reported as corrupt here, unlike the folder and FIFO below,
    // which give an open error.
    EXPECT_EQ(missing.error, STL_ERR_CORRUPT);

    // A folder named like an STL file passes the extension check, so it must be refused when it is
    // opened.
    std::filesystem::create_directory(dir / "folder.stl");
    StlFile folder;
    folder.path = wide(dir / "folder.stl");
    EXPECT_FALSE(detectStlFormat(folder));
    EXPECT_EQ(folder.error, STL_ERR_OPEN);

    // A FIFO must be refused at once, not wait for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe.stl").c_str(), 0600), 0);
    StlFile pipe;
    pipe.path = wide(dir / "pipe.stl");
    EXPECT_FALSE(detectStlFormat(pipe));
    EXPECT_EQ(pipe.error, STL_ERR_OPEN);
    Mesh mesh;
    EXPECT_FALSE(parseAsciiStl(pipe, mesh));
    EXPECT_EQ(pipe.error, STL_ERR_OPEN);
    // The binary reader on a FIFO must also return false rather than block.
    EXPECT_FALSE(parseBinaryStl(pipe, mesh, nullptr));
}

TEST(StlFileTest, AddFacetGrowsByHalfTheCapacity) {
    Mesh mesh;
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 10; ++i) {
        addFacet(mesh, facetNumber(i));
        capacities.push_back(mesh.facets.capacity());
    }
    // Each growth adds half the current capacity, and at least one: 1, 2, 3, 4, 6, 9, 13.
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 3, 4, 6, 6, 9, 9, 9, 13}));
    ASSERT_EQ(mesh.facets.size(), 10u);
    EXPECT_EQ(mesh.facets[9], facetNumber(9));

    // Appending to a shared copy leaves the other copy as it was.
    Mesh copy = mesh;
    // mesh must still hold ten facets after copy grows, so copy may not write into storage it
    // shares with mesh.
    addFacet(copy, facetNumber(10));
    EXPECT_EQ(mesh.facets.size(), 10u);
    EXPECT_EQ(copy.facets.size(), 11u);
}

TEST(StlFileTest, PathsRoundTripThroughTheFileSystem) {
    ScratchDir dir;
    // Non-ASCII names, and a name that is not valid UTF-8 at all.
    for (const std::string& name : {std::string("modèl ✓.stl"), std::string("bad\xff\xfe.stl")}) {
        std::filesystem::path fsPath = dir / name;
        writeBytes(fsPath, kAsciiTriangle);
        StlFile file;
        // The wide path built from the filesystem path must convert back to the same path, bytes
        // included, for the checks below to open the file.
        file.path = stlPathFromFs(fsPath);
        EXPECT_EQ(stlPathToFs(file.path), fsPath);
        EXPECT_TRUE(detectStlFormat(file)) << file.reason;
        Mesh mesh;
        EXPECT_TRUE(parseAsciiStl(file, mesh));
        EXPECT_EQ(mesh.facets.size(), 1u);
    }
    // A narrow UTF-8 path gives the same characters as the wide literal, accented letter included.
    EXPECT_EQ(stlPathFromFs("/tmp/modèl.stl"), L"/tmp/modèl.stl");
}

// SetUp copies every file in kFixedMeshes from the source tree's res folder into the scratch
// folder. Tests can then change or delete one copy without touching the shipped files.
class FixedMeshesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "res");
        for (const FixedMeshFile& fixed : kFixedMeshes)
            std::filesystem::copy_file(std::filesystem::path(PEXA_SOURCE_DIR) / "res" / fixed.fileName,
                                       dir.path() / "res" / fixed.fileName);
    }
    ScratchDir dir;
};

TEST_F(FixedMeshesTest, LoadsAllFourWithTheirColours) {
    Mesh meshes[4];
    StlFile file;
    // The last argument is the folder that holds res; the meshes are filled in kFixedMeshes order.
    ASSERT_TRUE(loadFixedMeshes({&meshes[0], &meshes[1], &meshes[2], &meshes[3]}, file, dir.path()))
        << file.reason;
    EXPECT_EQ(file.error, STL_OK);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kFixedMeshes[i].fileName);
        EXPECT_GT(meshes[i].facets.size(), 0u);
        EXPECT_EQ(meshes[i].colour, kFixedMeshes[i].colour);
        // Each mesh's name is expected to be the full wide path of the file it came from.
        EXPECT_EQ(meshes[i].name, wide(dir.path() / "res" / kFixedMeshes[i].fileName));
    }
    // Pins one known colour value, so a change to the table itself is caught too.
    EXPECT_FLOAT_EQ(meshes[0].colour[0], 0.629412f);
}

TEST_F(FixedMeshesTest, FirstFailureEndsTheLoading) {
    struct Case {
        const char* label;
        std::string bytes;  // replaces y_final.stl; empty: the file is removed
        int error;
    };
    const std::vector<Case> cases = {
        {"missing file", "", STL_ERR_CORRUPT},
        {"unreadable ASCII", "solid y\nfacet normal 0 0 1\nouter loop\nvertex 1 2\n", STL_ERR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases run in order on the same folder: the first deletes y_final.stl, the second
        // writes it back with a vertex line of two numbers.
        if (c.bytes.empty())
            std::filesystem::remove(dir.path() / "res/y_final.stl");
        else
            writeBytes(dir.path() / "res/y_final.stl", c.bytes);
        Mesh meshes[4];
        // A marker on the fourth mesh shows that loading stops at the failing file and leaves
        // later meshes untouched.
        meshes[3].name = L"previous";
        StlFile file;
        bool ok = loadFixedMeshes({&meshes[0], &meshes[1], &meshes[2], &meshes[3]}, file, dir.path());
        EXPECT_EQ(ok, c.error == STL_OK);
        EXPECT_EQ(file.error, c.error);
        // stage.stl and x_final.stl come before y_final.stl, so they still load; the third mesh
        // stays empty.
        EXPECT_GT(meshes[0].facets.size(), 0u);
        EXPECT_GT(meshes[1].facets.size(), 0u);
        if (!ok) {
            EXPECT_TRUE(meshes[2].facets.empty());
            EXPECT_EQ(meshes[3].name, L"previous");
        }
    }
}

TEST(StlFileTest, SceneFixedEntriesFromTheProgramFolder) {
    // The build copies res/ beside its programs, as beside the application.
    ASSERT_TRUE(std::filesystem::exists(executableFolder() / "res/stage.stl"));
    SceneState scene;
    StlFile file;
    // This overload finds res beside the running program instead of taking a folder.
    ASSERT_TRUE(loadFixedMeshes(scene, file)) << file.reason;
    const ModelEntry* entries[] = {&scene.stageEntry, &scene.xAxisEntry, &scene.yAxisEntry,
                                   &scene.zAxisEntry};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kFixedMeshes[i].fileName);
        EXPECT_FALSE(entries[i]->sourcePath.empty());
        EXPECT_GT(entries[i]->sourceMesh.facets.size(), 0u);
        EXPECT_EQ(entries[i]->sourceMesh.colour, kFixedMeshes[i].colour);
        // placedMesh is expected to share the source mesh's facet storage right after loading, not
        // hold its own copy.
        EXPECT_TRUE(entries[i]->placedMesh.facets.sharesStorageWith(entries[i]->sourceMesh.facets));
    }
}

TEST(StlFileTest, ShippedMeshesHaveTheirShapes) {
    struct Bounds {
        Vec3f min, max;
    };
    // Starts from the first vertex, so the mesh must not be empty; the ASSERT_FALSE before each
    // call ensures that.
    auto boundsOf = [](const Mesh& mesh) {
        Bounds b{mesh.facets[0].vertex1, mesh.facets[0].vertex1};
        for (const StlFacet& f : mesh.facets)
            for (const Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3}) {
                b.min = {std::min(b.min.x, v->x), std::min(b.min.y, v->y), std::min(b.min.z, v->z)};
                b.max = {std::max(b.max.x, v->x), std::max(b.max.y, v->y), std::max(b.max.z, v->z)};
            }
        return b;
    };
    struct Case {
        const char* file;
        Vec3f min, max;  // expected within 0.01 mm
    };
    const std::vector<Case> cases = {
        {"stage.stl", {-70, -70, -3}, {70, 70, 0}},  // 140 x 140 stage, top at z = 0
        {"x_final.stl", {0, -2.4f, -2.4f}, {78, 2.4f, 2.4f}},
        {"y_final.stl", {-2.4f, 0, -2.4f}, {2.4f, 78, 2.4f}},
        {"z_final.stl", {-2.4f, -2.4f, 0}, {2.4f, 2.4f, 158}},
        {"test.stl", {-12, -12, 0}, {12, 12, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StlFile file;
        file.path = wide(std::filesystem::path(PEXA_SOURCE_DIR) / "res" / c.file);
        // The parser is picked from the detected format, because the shipped files may be in
        // either form.
        ASSERT_TRUE(detectStlFormat(file)) << file.reason;
        Mesh mesh;
        ASSERT_TRUE(file.format == STL_FORMAT_ASCII ? parseAsciiStl(file, mesh)
                                                    : parseBinaryStl(file, mesh, nullptr));
        ASSERT_FALSE(mesh.facets.empty());
        Bounds b = boundsOf(mesh);
        EXPECT_NEAR(b.min.x, c.min.x, 0.01);
        EXPECT_NEAR(b.min.y, c.min.y, 0.01);
        EXPECT_NEAR(b.min.z, c.min.z, 0.01);
        EXPECT_NEAR(b.max.x, c.max.x, 0.01);
        EXPECT_NEAR(b.max.y, c.max.y, 0.01);
        EXPECT_NEAR(b.max.z, c.max.z, 0.01);
    }
}
