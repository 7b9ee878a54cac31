/*
 * Tests for the STL readers: parseAsciiStl, its progress variant, and parseBinaryStl. ASCII cases
 * cover reading by words rather than lines: case, tabs and blank lines, CR LF, stray words,
 * several solids and number forms. They also check that a failed read keeps the facets read before
 * the fault, and that tokens split across buffer refills or longer than the buffer are handled.
 * Binary cases compare declared and held counts, cut-off records, and how much room the mesh
 * reserves. RecordingSink collects progress positions and checks that a run finished. kUp and
 * kDown are the facet the samples hold and its reverse.
 */
#include "app/geometry/StlFile.h"

#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

using namespace stltest;

namespace {

// Builds an StlFile holding only the wide form of the path, as the readers take it.
StlFile fileAt(const std::filesystem::path& path) {
    StlFile file;
    file.path = wide(path);
    return file;
}

// kUp faces +z with corners counter-clockwise seen from above; kDown is the same triangle with its
// last two corners swapped and the normal negated.
const StlFacet kUp{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const StlFacet kDown{{0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}};

}  // namespace

struct AsciiCase {
    const char* file;
    bool result;
    std::vector<StlFacet> facets;
};

class AsciiSamplesTest : public ::testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiSamplesTest, ReadsWhatTheFileHolds) {
    const AsciiCase& c = GetParam();
    StlFile file = fileAt(dataFile(c.file));
    // The same sample goes through both ASCII entry points, which must agree on the result and on
    // the facets kept.
    for (bool withProgress : {false, true}) {
        SCOPED_TRACE(withProgress ? "with progress" : "plain");
        Mesh mesh;
        RecordingSink sink;
        bool ok = withProgress ? parseAsciiStlWithProgress(file, mesh, &sink) : parseAsciiStl(file, mesh);
        EXPECT_EQ(ok, c.result) << file.reason;
        // The facets are compared even on failure, since facets read before the fault are expected
        // to stay in the mesh.
        EXPECT_EQ(std::vector<StlFacet>(mesh.facets.begin(), mesh.facets.end()), c.facets);
        if (withProgress && ok) sink.expectCompleteRun();
        if (!ok) {
            EXPECT_FALSE(file.reason.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, AsciiSamplesTest,
    ::testing::Values(
        // The last facet counts even when "endfacet" ends the file.
        AsciiCase{"last-endfacet-at-eof.stl", true, {kUp, kDown}},
        // Fails at the short vertex line; the facet before it stays.
        AsciiCase{"two-vertex-line.stl", false, {kUp}},
        // "endsolid" and a second "solid" line are passed over; CR LF lines,
        // upper-case exponents and a plus sign read as numbers.
        AsciiCase{"stray-text-crlf.stl", true,
                  {kUp, StlFacet{{1.5f, -0.25f, 3}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}},
        // A facet cut off before its closing words is not kept.
        AsciiCase{"truncated-after-vertices.stl", true, {kUp}},
        // A file written on one line is read by its words like any other.
        AsciiCase{"no-line-feed.stl", true, {kUp}}),
    [](const auto& info) {
        // Builds the test name from the file name: the extension is dropped and dashes become
        // underscores, since test names allow only letters, digits and underscores;
        // "two-vertex-line.stl" gives "two_vertex_line".
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

// Files as other programs write them, built here so each shows one habit.
TEST(StlReaderTest, FilesFromOtherProgramsAreReadWhole) {
    // Text forms of kUp and kDown, spliced into the cases below.
    const std::string up = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                           "endloop\nendfacet\n";
    const std::string down = "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 1 0\n"
                             "vertex 1 0 0\nendloop\nendfacet\n";
    // Puts a CR before every LF, turning each line ending into CR LF.
    auto crlf = [](std::string text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    };
    auto upper = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    struct Case {
        const char* shape;
        std::string text;
        bool ok;
        std::vector<StlFacet> facets;
        // An empty reason matches any message, because find("") returns 0, so successful cases
        // pass the check at the end of the loop.
        const char* reason = "";  // part of file.reason when the read fails
    };
    const std::vector<Case> cases{
        {"several solids with names of one, two and three words",
         "solid part\n" + up + "endsolid part\nsolid second part\n" + down +
             "endsolid second part\nsolid a b c\n" + up + "endsolid a b c\n",
         true, {kUp, kDown, kUp}},
        {"endsolid without a name, then a named solid",
         "solid\n" + up + "endsolid\nsolid next one\n" + down + "endsolid\n", true, {kUp, kDown}},
        {"blank lines and tabs",
         "solid t\n\n\tfacet\tnormal 0\t0 1\n\n\t\touter loop\n\t\t\tvertex 0 0 0\n\n"
         "\t\t\tvertex 1 0 0\n\t\t\tvertex\t0\t1\t0\n\t\tendloop\n\tendfacet\n\n" + down +
             "\nendsolid t\n\n",
         true, {kUp, kDown}},
        {"CR LF lines", crlf("solid w\n" + up + down + "endsolid w\n"), true, {kUp, kDown}},
        {"keywords in capitals", upper("solid caps\n" + up + down + "endsolid caps\n"), true, {kUp, kDown}},
        {"keywords in mixed case", "Solid m\nFacet Normal 0 0 1\nOuter Loop\nVertex 0 0 0\nVertex 1 0 0\n"
                                   "Vertex 0 1 0\nEndLoop\nEndFacet\nEndSolid m\n",
         true, {kUp}},
        {"comments and stray words between facets",
         "solid c\n# exported by some program 1.0\n" + up + "color 0.1 0.2 0.3\n" + down +
             "; facet count: 2\nendsolid c\n",
         true, {kUp, kDown}},
        {"a name that uses the word facet", "solid facet of a part\n" + up + "endsolid facet\n", true, {kUp}},
        {"whole file on one line", "solid x " + up + down + "endsolid x", true, {kUp, kDown}},
        {"empty solid", "solid empty\nendsolid empty\n", true, {}},
        {"a fourth vertex", "solid q\n" + up.substr(0, up.find("endloop")) + "vertex 1 1 0\nendloop\nendfacet\n",
         false, {}, "more than three vertices"},
        {"endfacet missing", "solid m\n" + up + up.substr(0, up.find("endfacet")) + down, false, {kUp},
         "endfacet"},
        {"a normal with two numbers", "solid n\n" + up + "facet normal 0 1\nouter loop\n", false, {kUp},
         "normal"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        writeBytes(dir / "shape.stl", c.text);
        StlFile file = fileAt(dir / "shape.stl");
        Mesh mesh;
        EXPECT_EQ(parseAsciiStl(file, mesh), c.ok) << file.reason;
        EXPECT_EQ(std::vector<StlFacet>(mesh.facets.begin(), mesh.facets.end()), c.facets);
        // For failing cases this confirms the message names the fault, such as "endfacet" or
        // "normal".
        EXPECT_NE(file.reason.find(c.reason), std::string::npos) << file.reason;
    }
}

TEST(StlReaderTest, NumberForms) {
    struct Case {
        const char* text;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // 1e39 and 1e400 go past the float range and read as infinity, while 1e-50 and 1e-400 read as
    // zero.
    const std::vector<Case> cases = {
        {"1", 1},         {"-2.5", -2.5f},  {"+3", 3},     {".5", 0.5f},  {"1e3", 1000},
        {"1E-2", 0.01f},  {"-0", -0.0f},    {"1e39", inf}, {"-1e39", -inf}, {"1e-50", 0},
        {"1e400", inf},   {"1e-400", 0},    {"inf", inf},  {"3.", 3},
        // Long digit runs, read eight at a time, and more digits than fit.
        {"12345678.5", 12345678.5f},        {"0.000000000000000000000000012", 1.2e-26f},
        {"123456789012345678901234", 1.2345679e23f},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same text becomes both normal.x and vertex1.x. The normal is compared by value, and
        // the vertex's sign is checked so that "-0" has to keep its minus sign.
        std::string t = c.text;
        writeBytes(dir / "n.stl", "solid n\nfacet normal " + t + " 0 0\nouter loop\nvertex " + t +
                                      " 0 0\nvertex 0 0 0\nvertex 0 0 0\nendloop\nendfacet\n");
        StlFile file = fileAt(dir / "n.stl");
        Mesh mesh;
        ASSERT_TRUE(parseAsciiStl(file, mesh));
        ASSERT_EQ(mesh.facets.size(), 1u);
        EXPECT_EQ(mesh.facets[0].normal.x, c.value);
        EXPECT_EQ(std::signbit(mesh.facets[0].vertex1.x), std::signbit(c.value));
    }
    // Words and malformed numbers are not numbers.
    for (const char* word : {"x", "1.2.3", "1,5", "+-1", "--1", "0x10"}) {
        SCOPED_TRACE(word);
        writeBytes(dir / "w.stl", std::string("solid w\nfacet normal 0 0 1\nouter loop\nvertex ") +
                                      word + " 0 0\nvertex 0 0 0\nvertex 0 0 0\nendloop\nendfacet\n");
        StlFile file = fileAt(dir / "w.stl");
        Mesh mesh;
        // The malformed number sits in a vertex, so any such word must make the whole read fail.
        EXPECT_FALSE(parseAsciiStl(file, mesh));
    }
}

TEST(StlReaderTest, AsciiAcrossManyBufferRefillsMatchesWhatWasWritten) {
    // Over 1 MB of text, so tokens straddle the reader's buffer edges, and
    // facets appended behind what the mesh already held.
    ScratchDir dir;
    Mesh source;
    // 6000 distinct facets, written in ASCII by the program's own writer, so the reader is checked
    // against the writer's output.
    for (int i = 0; i < 6000; ++i) addFacet(source, facetNumber(i));
    StlFile status;
    ASSERT_TRUE(writeAsciiStl({&source}, status, wide(dir / "big.stl"), false, nullptr));
    // More than 1 MiB, so the reader must refill its buffer many times and tokens fall across
    // refill edges.
    ASSERT_GT(std::filesystem::file_size(dir / "big.stl"), 1u << 20);

    Mesh mesh;
    // The mesh already holds kUp, so the 6000 read facets must be appended after it, giving 6001.
    addFacet(mesh, kUp);
    StlFile file = fileAt(dir / "big.stl");
    RecordingSink sink;
    ASSERT_TRUE(parseAsciiStlWithProgress(file, mesh, &sink));
    ASSERT_EQ(mesh.facets.size(), 6001u);
    EXPECT_EQ(mesh.facets[0], kUp);
    for (int i = 0; i < 6000; ++i) ASSERT_EQ(mesh.facets[i + 1], facetNumber(i)) << i;
    sink.expectCompleteRun();
    // More than 50 positions shows progress is reported while reading, not only at the start and
    // end.
    EXPECT_GT(sink.positions.size(), 50u);  // a large file reports along the way
}

TEST(StlReaderTest, OverlongTokenIsPassedOverWithBoundedMemory) {
    // A single word of 3 × 2^20 = 3145728 letters comes before the facet; the read must pass over
    // it and still find kUp.
    ScratchDir dir;
    std::string text = "solid long\n" + std::string(3 << 20, 'a') + " x " +
                       "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                       "endloop\nendfacet\nendsolid\n";
    writeBytes(dir / "long.stl", text);
    StlFile file = fileAt(dir / "long.stl");
    Mesh mesh;
    ASSERT_TRUE(parseAsciiStl(file, mesh));
    ASSERT_EQ(mesh.facets.size(), 1u);
    EXPECT_EQ(mesh.facets[0], kUp);
}

TEST(StlReaderTest, BinaryCounts) {
    struct Case {
        const char* label;
        std::uint32_t declared;
        int held;
        std::size_t extraBytes;
        bool result;
        std::size_t facets;
    };
    // binaryStl builds a file declaring one count and holding another number of 50-byte records.
    // 25 extra bytes make half a record, and declaring fewer than held means the extra records are
    // ignored.
    const std::vector<Case> cases = {
        {"count 0", 0, 0, 0, true, 0},
        {"count as held", 5, 5, 0, true, 5},
        {"fewer declared than held: the rest is ignored", 2, 5, 0, true, 2},
        {"one facet missing", 5, 4, 0, false, 4},
        {"half a record at the end", 3, 2, 25, false, 2},
        {"huge count, nothing held", 0xFFFFFFFFu, 0, 0, false, 0},
        {"huge count, two held", 0x7FFFFFFFu, 2, 0, false, 2},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(dir / "b.stl", binaryStl(c.declared, facetRun(c.held), "bin", c.extraBytes));
        StlFile file = fileAt(dir / "b.stl");
        Mesh mesh;
        RecordingSink sink;
        EXPECT_EQ(parseBinaryStl(file, mesh, &sink), c.result);
        ASSERT_EQ(mesh.facets.size(), c.facets);
        for (std::size_t i = 0; i < c.facets; ++i) EXPECT_EQ(mesh.facets[i], facetNumber(int(i)));
        // Never more room than the file can hold, whatever it declares.
        EXPECT_LE(mesh.facets.capacity(), std::size_t(std::max(c.held, 1)));
        // A successful read must end its progress run, and a failed one must give a reason.
        if (c.result)
            sink.expectCompleteRun();
        else
            EXPECT_FALSE(file.reason.empty());
    }
}

TEST(StlReaderTest, BinaryTooShortForACount) {
    ScratchDir dir;
    // 82 bytes, less than the 80-byte header plus the 4-byte count, so no count can be read and no
    // facet is added.
    writeBytes(dir / "s.stl", std::string(82, 'x'));
    StlFile file = fileAt(dir / "s.stl");
    Mesh mesh;
    EXPECT_FALSE(parseBinaryStl(file, mesh, nullptr));
    EXPECT_TRUE(mesh.facets.empty());
}

TEST(StlReaderTest, BinaryLargeFileReportsProgressAlongTheWay) {
    ScratchDir dir;
    // 20000 facets make 84 + 50 × 20000 = 1000084 bytes, large enough to need several progress
    // reports.
    writeBytes(dir / "big.stl", binaryStl(20000, facetRun(20000)));
    StlFile file = fileAt(dir / "big.stl");
    ASSERT_TRUE(detectStlFormat(file));
    ASSERT_EQ(file.format, STL_FORMAT_BINARY);
    Mesh mesh;
    RecordingSink sink;
    ASSERT_TRUE(parseBinaryStl(file, mesh, &sink));
    EXPECT_EQ(mesh.facets.size(), 20000u);
    EXPECT_EQ(mesh.facets[19999], facetNumber(19999));
    sink.expectCompleteRun();
    EXPECT_GT(sink.positions.size(), 3u);
}

TEST(StlReaderTest, MissingFileIsAnOpenError) {
    ScratchDir dir;
    StlFile file = fileAt(dir / "gone.stl");
    Mesh mesh;
    EXPECT_FALSE(parseAsciiStl(file, mesh));
    EXPECT_EQ(file.error, STL_ERR_OPEN);
    // Clears the error first, so the binary reader must set STL_ERR_OPEN itself and not pass by
    // the leftover value.
    file.error = STL_OK;
    EXPECT_FALSE(parseBinaryStl(file, mesh, nullptr));
    EXPECT_EQ(file.error, STL_ERR_OPEN);
}
