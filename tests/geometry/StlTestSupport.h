// Helpers shared by the STL tests: a scratch folder, file builders and a
// progress sink that records what it was told.
#pragma once

#include "app/geometry/ProgressSink.h"
#include "app/geometry/StlFacet.h"
#include "app/geometry/StlFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace stltest {

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    // The folder name joins the test suite and test name, with '/' replaced so the name stays one
    // path component. Outside a running test the name falls back to "stl". The process id keeps
    // concurrent test runs apart.
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "stl";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() /
                ("pexa-stl-" + std::to_string(::getpid()) + "-" + name);
        // Clears anything left under the same name before recreating the folder.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps removal failures from throwing out of the destructor.
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Binary mode with truncation writes the bytes exactly as given, with no newline translation, over
// any earlier contents. Errors are not checked.
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the lowest byte first. For example, 0x01020304 is appended as 04 03 02 01.
inline void appendLe32(std::string& out, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>(v >> (8 * b)));
}

// Facet i uses b = i * 0.125, so i = 3 gives b = 0.375 and vertices (0.375, -0.375, 0.5), (1.375,
// 0.375, -2) and (0.375, 1.375, 1000), with normal (0, 0, 1). Each i gives a different facet.
inline StlFacet facetNumber(int i) {
    // Values of a few binary digits survive the writer's seven significant digits.
    float b = static_cast<float>(i) * 0.125f;
    return {{0, 0, 1}, {b, -b, 0.5f}, {b + 1, b, -2}, {b, b + 1, 1e3f}};
}

// A binary STL: header, the declared count, then `facets` records
// (`extraBytes` appended after them).
inline std::string binaryStl(std::uint32_t declared, const std::vector<StlFacet>& facets,
                             const std::string& header = "binary test", std::size_t extraBytes = 0) {
    std::string out = header;
    // resize pads a short header with NUL bytes and cuts a longer one, so the header is always
    // exactly 80 bytes.
    out.resize(80, '\0');
    // The declared count is written as given, apart from facets.size(), so tests can build files
    // whose count disagrees with the records that follow.
    appendLe32(out, declared);
    for (const StlFacet& f : facets) {
        // Reads the normal and the three vertices as 12 consecutive floats starting at normal.x,
        // which relies on StlFacet storing them contiguously.
        const float* v = &f.normal.x;
        for (int k = 0; k < 12; ++k) {
            std::uint32_t bits;
            // memcpy takes the float's bit pattern as an integer without breaking aliasing rules.
            std::memcpy(&bits, &v[k], 4);
            appendLe32(out, bits);
        }
        // Each record ends with a zero 2-byte attribute field, which makes the record 12 * 4 + 2 =
        // 50 bytes.
        out += std::string(2, '\0');
    }
    // Trailing bytes are spaces, placed after the last record.
    out += std::string(extraBytes, ' ');
    return out;
}

inline std::vector<StlFacet> facetRun(int count) {
    std::vector<StlFacet> facets;
    for (int i = 0; i < count; ++i) facets.push_back(facetNumber(i));
    return facets;
}

// Converts a filesystem path to the wide-string path the STL functions take.
inline std::wstring wide(const std::filesystem::path& path) { return stlPathFromFs(path); }

inline std::filesystem::path dataFile(const std::string& name) {
    // PEXA_SOURCE_DIR must be defined when compiling, and points at the source tree holding the
    // checked-in test data.
    return std::filesystem::path(PEXA_SOURCE_DIR) / "tests/data/geometry" / name;
}

// Stores every range and position call in arrival order, for checks after the run.
class RecordingSink : public ProgressSink {
public:
    void setRange(int minimum, int maximum) override { ranges.push_back({minimum, maximum}); }
    void setPosition(int position) override { positions.push_back(position); }

    // Range 0..100 set, positions never going back and ending at 100.
    void expectCompleteRun(std::size_t maxReports = 102) const {
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.front(), (std::pair<int, int>{0, 100}));
        ASSERT_FALSE(positions.empty());
        for (std::size_t i = 1; i < positions.size(); ++i)
            EXPECT_LE(positions[i - 1], positions[i]) << "at report " << i;
        EXPECT_EQ(positions.back(), 100);
        EXPECT_LE(positions.size(), maxReports);
    }

    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
};

}  // namespace stltest
