/*
 * Tests the STL writer through its two overloads: one takes a list of mesh pointers with a binary
 * flag and an optional progress sink, the other takes a whole scene and reports to the scene's
 * progress dialog. Each test writes into a fresh scratch folder and checks the result in one of
 * three ways: against exact expected bytes, by reading it back through detectStlFormat and the
 * ASCII or binary parser, or through the external admesh tool when it is installed. The last test
 * makes the write fail three ways and checks that the error is reported and no partial file
 * remains.
 */
#include "app/geometry/StlFile.h"

#include "app/geometry/SceneState.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <regex>
#include <sys/resource.h>

using namespace stltest;

namespace {

// Facet numbers run from first to first + count - 1, so meshes built with different starting
// numbers hold different facets.
Mesh meshOf(int first, int count) {
    Mesh mesh;
    for (int i = first; i < first + count; ++i) addFacet(mesh, facetNumber(i));
    return mesh;
}

// Copies the facets into a plain vector so EXPECT_EQ can compare them with a vector built by hand.
std::vector<StlFacet> facetsOf(const Mesh& mesh) {
    return {mesh.facets.begin(), mesh.facets.end()};
}

}  // namespace

// The expected text fixes the format: a "solid ascii" header, CRLF line endings, each number in
// exponent form with six decimals and padded to the same width, and a bare "endsolid". For
// example, 123456.7f is written with seven significant digits as 1.234567e+05.
TEST(StlWriterTest, AsciiLinesAsTheApplicationWritesThem) {
    ScratchDir dir;
    Mesh mesh;
    addFacet(mesh, StlFacet{{0, 0, -1}, {1.5f, -70, 0}, {123456.7f, 0.001f, 2}, {-0.5f, 1e-7f, 1e20f}});
    StlFile status;
    // false selects ASCII output, and a null sink is accepted.
    ASSERT_TRUE(writeAsciiStl({&mesh}, status, wide(dir / "one.stl"), false, nullptr));
    EXPECT_EQ(status.error, STL_OK);
    EXPECT_EQ(readBytes(dir / "one.stl"),
              "solid ascii\r\n"
              "  facet normal  0.000000e+00  0.000000e+00 -1.000000e+00\r\n"
              "    outer loop\r\n"
              "      vertex   1.500000e+00 -7.000000e+01  0.000000e+00\r\n"
              "      vertex   1.234567e+05  1.000000e-03  2.000000e+00\r\n"
              "      vertex  -5.000000e-01  1.000000e-07  1.000000e+20\r\n"
              "    endloop\r\n"
              "  endfacet\r\n"
              "endsolid\r\n");
}

TEST(StlWriterTest, SeveralModelsMakeOneSolidThatReadsBackWhole) {
    ScratchDir dir;
    SceneState scene;
    scene.models.resize(3);
    scene.models[0].placedMesh = meshOf(0, 3);
    scene.models[1].placedMesh = meshOf(100, 2);
    scene.models[2].placedMesh = meshOf(200, 4);
    RecordingSink sink;
    // The scene overload takes its progress sink from scene.progressDialog, which is why
    // expectCompleteRun can check the run afterwards.
    scene.progressDialog = &sink;
    StlFile status;
    const std::filesystem::path path = dir / "scene.stl";
    ASSERT_TRUE(writeAsciiStl(scene, status, wide(path), false));
    sink.expectCompleteRun();

    const std::string text = readBytes(path);
    // Each search restarts one byte after the last match, so every occurrence is counted.
    auto count = [&](const std::string& word) {
        std::size_t n = 0;
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("solid ascii\r\n"), 1u);
    EXPECT_EQ(count("endsolid"), 1u);
    // "endsolid\r\n" is exactly 10 bytes, so this proves nothing is written after the single
    // closing line.
    EXPECT_EQ(text.substr(text.size() - 10), "endsolid\r\n");

    StlFile file;
    file.path = wide(path);
    ASSERT_TRUE(detectStlFormat(file));
    ASSERT_EQ(file.format, STL_FORMAT_ASCII);
    Mesh back;
    ASSERT_TRUE(parseAsciiStl(file, back));
    std::vector<StlFacet> expected;
    // The file must hold every model's facets, in model order and without gaps.
    for (const ModelEntry& m : scene.models)
        expected.insert(expected.end(), m.placedMesh.facets.begin(), m.placedMesh.facets.end());
    EXPECT_EQ(facetsOf(back), expected);
}

TEST(StlWriterTest, AdmeshReadsEveryFacetOfSeveralModels) {
    // The check runs through the shell, so the test is skipped rather than failed on machines
    // without admesh.
    if (std::system("command -v admesh >/dev/null 2>&1") != 0) GTEST_SKIP() << "admesh not installed";
    ScratchDir dir;
    Mesh a = meshOf(0, 7), b = meshOf(50, 5);
    // The same writer call covers both formats. Only the binary flag changes between the two
    // passes.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const std::filesystem::path path = dir / (binary ? "two-bin.stl" : "two.stl");
        StlFile status;
        ASSERT_TRUE(writeAsciiStl({&a, &b}, status, wide(path), binary, nullptr));
        // The path is single-quoted for the shell, and stderr is merged into the output so that a
        // failure message appears in the assertion text.
        std::string command = "admesh '" + path.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) output += line;
        int rc = ::pclose(pipe);
        EXPECT_EQ(rc, 0) << output;
        std::smatch match;
        ASSERT_TRUE(std::regex_search(output, match, std::regex(R"(Number of facets\s*:\s*(\d+))")))
            << output;
        // admesh must count all 12 facets, which is the 7 from the first mesh plus the 5 from the
        // second.
        EXPECT_EQ(match[1], "12") << output;
    }
}

TEST(StlWriterTest, BinaryModeWritesABinaryFile) {
    ScratchDir dir;
    Mesh a = meshOf(0, 4), b = meshOf(9, 3);
    StlFile status;
    const std::filesystem::path path = dir / "b.stl";
    ASSERT_TRUE(writeAsciiStl({&a, &b}, status, wide(path), true, nullptr));
    // 84 bytes are the 80-byte header plus the 4-byte count, and each facet record is 50 bytes, so
    // 7 facets give 84 + 350 = 434.
    EXPECT_EQ(std::filesystem::file_size(path), 84u + 50u * 7u);
    StlFile file;
    file.path = wide(path);
    ASSERT_TRUE(detectStlFormat(file));
    EXPECT_EQ(file.format, STL_FORMAT_BINARY);
    Mesh back;
    ASSERT_TRUE(parseBinaryStl(file, back, nullptr));
    std::vector<StlFacet> expected = facetsOf(a);
    for (const StlFacet& f : b.facets) expected.push_back(f);
    EXPECT_EQ(facetsOf(back), expected);
}

// A scene with no models still gets the opening and closing lines, with nothing between them.
TEST(StlWriterTest, EmptySceneWritesAnEmptySolid) {
    ScratchDir dir;
    SceneState scene;
    StlFile status;
    ASSERT_TRUE(writeAsciiStl(scene, status, wide(dir / "e.stl"), false));
    EXPECT_EQ(readBytes(dir / "e.stl"), "solid ascii\r\nendsolid\r\n");
}

// Three failures are tried in turn: a missing parent folder, a target name that is already a
// directory, and a disk that fills up part way through the file.
TEST(StlWriterTest, FailuresReportCodeSixAndLeaveNoPartialFile) {
    ScratchDir dir;
    Mesh mesh = meshOf(0, 200);
    StlFile status;
    EXPECT_FALSE(writeAsciiStl({&mesh}, status, wide(dir / "no/such/folder.stl"), false, nullptr));
    EXPECT_EQ(status.error, STL_ERR_WRITE);
    EXPECT_FALSE(status.reason.empty());

    // A directory already takes the target name, and after the failed write it must still be a
    // directory, not replaced by a file.
    std::filesystem::create_directory(dir / "folder.stl");
    status = {};
    EXPECT_FALSE(writeAsciiStl({&mesh}, status, wide(dir / "folder.stl"), false, nullptr));
    EXPECT_EQ(status.error, STL_ERR_WRITE);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.stl"));

    // A file-size limit makes the disk "full" part way through the file.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, writing past the limit returns an error to the writer instead of
    // killing the test process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // 200 ASCII facets take several lines each, far more than 4096 bytes, so the limit is hit long
    // before the file is finished.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    status = {};
    RecordingSink sink;
    // The limit and the signal handler are restored right after the call, before any check that
    // could end the test early.
    bool ok = writeAsciiStl({&mesh}, status, wide(dir / "full.stl"), false, &sink);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(status.error, STL_ERR_WRITE);
    // The failed write must remove what it had written, not leave a truncated file under the
    // target name.
    EXPECT_FALSE(std::filesystem::exists(dir / "full.stl"));
    // Progress may have been reported, but it must never have reached 100.
    EXPECT_TRUE(sink.positions.empty() || sink.positions.back() < 100);
}
