/*
 * Tests the text side of streaming a print file. It checks how each line is rewritten before
 * sending: the comment is cut and an E part is borrowed from the last extrusion line. It also
 * checks which lines count as extrusion lines, how a line is scrambled with one key letter plus a
 * carriage return, and the order of the key letters.
 */
#include "driver/src/StreamText.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vendel;

namespace {

// Loads text into PrintLines through a string stream. A load failure is only reported by
// EXPECT_EQ; the lines are still returned.
PrintLines linesOf(const std::string& text) {
    PrintLines lines;
    std::istringstream in(text);
    EXPECT_EQ(lines.load(in), PrintLines::LoadResult::Ok);
    return lines;
}

struct RewriteCase {
    const char* name;
    const char* line;
    int lastExtrusionLine;
    const char* expected;
};

// rewriteStreamLine leaves a line starting with ';' as it is. Otherwise it cuts from the first ';'
// together with the blanks before it, though tabs stay. When no E remains, it appends ' ' plus the
// E part of file line lastExtrusionLine. An index that is negative, past the end, or on a line
// without E adds nothing.
TEST(StreamText, RewritesLines) {
    // Line 0 has an E part, line 1 has none, line 2 has an E only in its comment.
    PrintLines file = linesOf("G1 X5 Y5 E12.3\nG0 X1 Y1\nG1 X2 ;Edge\n");
    const RewriteCase cases[] = {
        {"comment line unchanged", ";LAYER:0", 0, ";LAYER:0"},
        {"comment with E unchanged", "; Extruder E2 ; x", 0, "; Extruder E2 ; x"},
        {"comment and blanks cut", "G1 X1 Y1 E2.5 ;outer wall", 0, "G1 X1 Y1 E2.5"},
        {"E line unchanged", "G1 X1 E0.5", 0, "G1 X1 E0.5"},
        {"E part appended", "G0 X10 Y20", 0, "G0 X10 Y20 E12.3"},
        {"E part after cut comment", "G0 X10 ; move", 0, "G0 X10 E12.3"},
        {"blank line before comment becomes empty", "   ;note", 0, " E12.3"},
        {"tabs are not blanks", "G0 X1\t;c", 1, "G0 X1\t"},
        {"last extrusion line has no E", "G0 X3", 1, "G0 X3"},
        {"last extrusion line beyond file", "G0 X3", 7, "G0 X3"},
        {"negative index ignored", "G0 X3", -1, "G0 X3"},
        {"empty line", "", 0, " E12.3"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewriteStreamLine(c.line, file, c.lastExtrusionLine), c.expected);
    }
}

// A line is an extrusion line only if it holds both letters: 'G0 X1' lacks the E, and 'M104 E1'
// lacks the G.
TEST(StreamText, ExtrusionLineNeedsBothLetters) {
    EXPECT_TRUE(isExtrusionLine("G1 X1 E2"));
    EXPECT_TRUE(isExtrusionLine("G0 X10 Y20 E12.3"));
    EXPECT_FALSE(isExtrusionLine("G0 X1"));
    EXPECT_FALSE(isExtrusionLine("M104 E1"));
    EXPECT_FALSE(isExtrusionLine(""));
}

// Every byte, the appended '\r' included, is XORed with the key letter, so XORing again restores
// the text. A '\n' inside the text is sent as '\r' as well.
TEST(StreamText, ScramblesWithOneLetterAndCarriageReturn) {
    std::string wire = scrambleStreamLine("G1 X1", 'v');
    ASSERT_EQ(wire.size(), 6u);
    const char plain[] = "G1 X1\r";
    for (std::size_t i = 0; i < wire.size(); ++i) EXPECT_EQ(wire[i], static_cast<char>(plain[i] ^ 'v')) << i;
    // A line feed inside the text goes out as a carriage return too.
    std::string withLf = scrambleStreamLine("a\n", 'q');
    EXPECT_EQ(withLf, std::string({static_cast<char>('a' ^ 'q'), static_cast<char>('\r' ^ 'q'), static_cast<char>('\r' ^ 'q')}));
    // Scrambling twice gives the plain bytes back.
    std::string twice;
    for (char c : wire) twice.push_back(static_cast<char>(c ^ 'v'));
    EXPECT_EQ(twice, "G1 X1\r");
}

// The key letters repeat every four indices, so index 4 gives the same letter as index 0.
TEST(StreamText, KeyLettersCycle) {
    EXPECT_EQ(std::string({scrambleLetter(0), scrambleLetter(1), scrambleLetter(2), scrambleLetter(3), scrambleLetter(4)}),
              "vqmzv");
}

}  // namespace
