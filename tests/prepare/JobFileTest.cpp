/*
 * Tests WriteJobFile, which turns the slicer output that the tests place at result.gcode in the
 * work folder into a job file. The job file is a fixed header line followed by the G-code with
 * each line's bytes XORed with one letter of a four-letter key, used in turn line by line.
 * readJobFile reverses this exactly. Failures set the status out-parameter and leave any earlier
 * job file as it was.
 */
#include "app/prepare/JobFile.h"
#include "app/prepare/JobScramble.h"
#include "tests/prepare/PrepareTestEnv.h"

namespace {

class JobFileTest : public PrepareTestEnv {
protected:
    // The status out-parameter starts at 0, so any change to it comes from the call under test.
    std::int32_t status = 0;
};

TEST_F(JobFileTest, EmptyGcodeGivesTheHeaderOnly) {
    writeAll(work / "result.gcode", "");
    ASSERT_TRUE(WriteJobFile(status, work / "job.pexa"));
    // Empty input still gives the 17-byte header line and reports no error.
    EXPECT_EQ(readAll(work / "job.pexa"), std::string("pexa 3d printer\r\n"));
    EXPECT_EQ(status, 0);
}

TEST_F(JobFileTest, EachLineUsesTheNextKeyLetter) {
    const std::string plain = "G1 X1\nG1 X2\nG1 X3\nG1 X4\nG1 X5\n";
    writeAll(work / "result.gcode", plain);
    ASSERT_TRUE(WriteJobFile(status, work / "job.pexa"));
    const std::string job = readAll(work / "job.pexa");
    // 17 header bytes plus exactly one output byte per input byte, so line endings are neither
    // added nor converted.
    ASSERT_EQ(job.size(), 17 + plain.size());
    const char key[] = "vqmz";
    // Each line "G1 Xn\n" is 6 bytes, so byte i belongs to line i / 6. The fifth line wraps back
    // to the first key letter, and each newline is XORed with its own line's letter.
    const int lineKey[5] = {0, 1, 2, 3, 0};
    for (std::size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(job[17 + i], static_cast<char>(plain[i] ^ key[lineKey[i / 6]])) << "byte " << i;
}

TEST_F(JobFileTest, UnscramblingGivesTheGcodeBackByteForByte) {
    std::string plain = "; comment\r\nG1 X1 Y2\n\n\nM801";
    // The input holds CRLF and LF endings, blank lines, a last line with no line break, and every
    // byte value from 1 to 255, all of which must come back unchanged.
    for (int c = 1; c < 256; ++c) plain += static_cast<char>(c);
    writeAll(work / "result.gcode", plain);
    ASSERT_TRUE(WriteJobFile(status, work / "job.pexa"));
    std::string back;
    ASSERT_TRUE(readJobFile(work / "job.pexa", back));
    EXPECT_EQ(back, plain);
}

TEST_F(JobFileTest, FailuresLeaveNoJobAndKeepAnEarlierOne) {
    // No slicer output: status 2, the earlier file under that name is untouched.
    writeAll(work / "job.pexa", "earlier job");
    EXPECT_FALSE(WriteJobFile(status, work / "job.pexa"));
    EXPECT_EQ(status, JOB_STATUS_OPEN_FAILED);
    EXPECT_EQ(readAll(work / "job.pexa"), "earlier job");

    // A folder that does not exist: status 2, nothing created.
    writeAll(work / "result.gcode", "G1 X1\n");
    // Reset so the second check cannot pass on the value left by the first failure.
    status = 0;
    EXPECT_FALSE(WriteJobFile(status, work / "missing" / "job.pexa"));
    EXPECT_EQ(status, JOB_STATUS_OPEN_FAILED);

    // Whatever failed, no temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(work))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

}  // namespace
