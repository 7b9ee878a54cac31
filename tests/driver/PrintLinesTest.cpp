/*
 * Checks that PrintLines splits a stream the way repeated line reads would, starting at the
 * stream's current position, copes with buffers that cannot seek, and stores text compactly.
 */
#include "driver/src/PrintLines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace vendel;

namespace {

std::vector<std::string> load(const std::string& text) {
    PrintLines lines;
    std::istringstream in(text);
    // A load that isn't Ok fails the calling test, but the copy still runs on whatever was stored.
    EXPECT_EQ(lines.load(in), PrintLines::LoadResult::Ok);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
    return out;
}

TEST(PrintLines, SplitsLikeLineByLineReads) {
    using V = std::vector<std::string>;
    // A final line feed starts no empty line, and a missing one still yields the last line; the
    // NUL case passes explicit lengths so the byte survives.
    const std::pair<std::string, V> cases[] = {
        {"", V{}},
        {"\n", V{""}},
        {"a\nb\n", V{"a", "b"}},
        {"a\nb", V{"a", "b"}},
        {"a\r\nb\r\n", V{"a", "b"}},       // carriage return before a line feed is dropped
        {"a\rb\n", V{"a\rb"}},             // a lone carriage return stays
        {"\n\nx\n\n", V{"", "", "x", ""}},
        {std::string("n\0ul\n", 5), V{std::string("n\0ul", 4)}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(load(text), expected);
    }
}

TEST(PrintLines, ReadsFromPositionAndFromUnseekableStreams) {
    std::istringstream in("skip\nG1 X1\nG1 X2\n");
    std::string first;
    std::getline(in, first);
    PrintLines lines;
    // getline already consumed "skip", so load must start at the current position.
    ASSERT_EQ(lines.load(in), PrintLines::LoadResult::Ok);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "G1 X1");

    // A stream buffer that cannot seek is read in chunks.
    struct NoSeek : std::stringbuf {
        using std::stringbuf::stringbuf;
        // Failing every seek keeps load from learning the size up front, so the 3,145,728-byte
        // line must arrive through piecewise reads.
        pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
    } buf(std::string(3 << 20, 'x') + "\nend");
    std::istream plain(&buf);
    PrintLines big;
    ASSERT_EQ(big.load(plain), PrintLines::LoadResult::Ok);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[0].size(), 3u << 20);
    EXPECT_EQ(big[1], "end");
}

TEST(PrintLines, HoldsLittleMoreThanTheText) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "G1 X" + std::to_string(i % 140) + " Y12.5 E" + std::to_string(i) + "\n";
    PrintLines lines;
    std::istringstream in(text);
    ASSERT_EQ(lines.load(in), PrintLines::LoadResult::Ok);
    EXPECT_EQ(lines.size(), 100000u);
    // Lines run about 20 bytes, so this bound leaves roughly 10 bytes of overhead per line.
    EXPECT_LE(lines.memoryUsed(), text.size() * 3 / 2);
}

}  // namespace
