/*
 * Checks that copyTestModel copies a source model to test.stl in a folder it has to create. A
 * second call with a changed source still succeeds but keeps the first copy. A missing source
 * returns false and leaves neither test.stl nor its .partial temporary behind.
 */
#include "app/printer/TestModelCopy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Reads the whole file in binary, so the contents compare byte for byte.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(TestModelCopyTest, CopiesOnceAndNeverOverwrites) {
    const fs::path dir = fs::temp_directory_path() / ("pexa-sample-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path source = dir / "source.stl";
    std::ofstream(source) << "solid first\nendsolid first\n";
    const fs::path folder = dir / "config" / "Pexa";

    EXPECT_TRUE(copyTestModel(source, folder));
    EXPECT_EQ(readAll(folder / "test.stl"), "solid first\nendsolid first\n");

    std::ofstream(source) << "solid second\nendsolid second\n";
    // Success is reported even though nothing is written, since test.stl already exists.
    EXPECT_TRUE(copyTestModel(source, folder));
    EXPECT_EQ(readAll(folder / "test.stl"), "solid first\nendsolid first\n");

    // A missing source is not an error start-up reports, and leaves nothing behind.
    const fs::path other = dir / "other";
    EXPECT_FALSE(copyTestModel(dir / "missing.stl", other));
    EXPECT_FALSE(fs::exists(other / "test.stl"));
    EXPECT_FALSE(fs::exists(other / ".test.stl.partial"));
    fs::remove_all(dir);
}
