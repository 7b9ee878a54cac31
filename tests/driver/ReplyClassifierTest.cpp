/*
 * Checks the reply classifier against every keyword line a printer reply can carry. Each line maps
 * to a rule number, an optional status byte, and reply and purge flags. Some lines also fill side
 * fields: a stop request, heater readiness, resume or pause permission, the kind of text carried,
 * progress, file size or Rmin. A parameterised suite drives the keyword table through
 * classifyReply. Plain tests cover the number lines, Rmin parsing, and how splitReplyLines cuts a
 * pass into lines before each one is classified on its own.
 */
#include "driver/src/ReplyClassifier.h"

#include "vendel/BraxDriver.h"

#include <gtest/gtest.h>

using namespace vendel;

namespace {

// One row of the keyword table: the reply line, the rule number classifyReply must report, the
// status byte it must set, and whether the line asks for a reply and a purge.
struct StatusCase {
    const char* line;
    int rule;
    int status;  // -1: unchanged
    bool reply;
    bool purge;
};

// Every keyword, plus the lines whose keyword contains another one.
const StatusCase kStatusCases[] = {
    {"PEXA FDM 1.0", 1, 0xFF, false, false},
    {"Version Guaranteed", 2, 0x37, false, false},
    {"Version Failed", 3, 0x38, false, false},
    {"Required Version : 3.9", 4, 0x41, false, false},
    {"Version : 3.7", 5, 0x62, false, false},
    {"Status:0x10", 6, 0x10, false, false},
    {"Status:0x20", 7, 0x20, false, false},
    {"Status:0x40", 8, 0x53, false, true},
    {"Status:0x84", 9, 0x53, false, true},
    {"Status:0x94", 10, 0x53, false, true},
    {"Status:0x1", 11, 0x01, false, false},
    {"Status:0x2", 12, 0x02, false, false},
    {"Status:0x4", 13, 0x53, false, true},
    {"Status:0x8", 14, 0x53, false, true},
    {"Initial State", 15, 0x50, false, false},
    {"Sleep State", 16, 0x51, false, false},
    {"Wake up State", 17, 0x52, false, false},
    {"Ready State", 18, 0x53, false, true},
    {"Heater Ready", 19, 0x61, false, false},
    {"PC Printing State", 20, 0x55, true, false},
    {"Heating State", 21, 0x54, false, false},
    {"SDCard Printing State", 22, 0x56, true, false},
    {"Initial Door Open State", 23, 0x6E, false, false},
    {"Door Open State", 24, 0x57, false, false},
    {"Error State", 25, 0x58, false, true},
    {"Material Output State", 26, 0x59, false, false},
    {"Printing Stop", 27, 0x63, false, true},
    {"UL_mode_S", 28, 0x73, true, false},
    {"Material Unload State", 29, 0x79, true, false},
    {"SD_UL_EMotor_S", 30, 0x34, true, false},
    {"UL_EMotor_S", 31, 0x74, true, false},
    {"UL_mode_E", 32, 0x75, true, true},
    {"Material Load Clear", 33, 0x36, true, true},
    {"L_mode_S", 34, 0x70, true, false},
    {"Material Load State", 35, 0x78, true, false},
    {"SD_L_EMotor_S", 36, 0x33, true, false},
    {"L_EMotor_S", 37, 0x71, true, false},
    {"L_mode_E", 38, 0x72, true, true},
    {"Meterial Load Clear", 39, 0x35, true, true},
    {"MZ_mode_S", 40, 0x5A, true, false},
    {"MZ_mode_MTR_STOP", 41, 0x5B, true, false},
    {"MZ_mode_E", 42, 0x5C, true, false},
    {"Z_mode_S", 43, 0x76, true, false},
    {"Z_mode_MTR_STOP", 44, 0x77, true, false},
    {"Z_mode_E", 45, 0x7E, true, false},
    {"P_mode_S", 46, 0x7B, true, false},
    {"P_mode_E", 47, 0x7C, true, true},
    {"Log Off", 48, 0x68, false, false},
    {"Resume protect", 49, -1, false, false},
    {"Resume permit", 50, -1, false, true},
    {"Pause protect", 51, -1, false, false},
    {"Pause permit", 52, -1, false, false},
    {"MA_mode_S", 53, 0x5D, true, false},
    {"MA_mode_MTR_STOP", 54, 0x5E, true, false},
    {"MA_mode_E", 55, 0x5F, true, false},
    {"A_mode_S", 56, 0x30, true, false},
    {"A_mode_MTR_STOP", 57, 0x31, true, false},
    {"A_mode_E", 58, 0x32, true, false},
    {"B_mode_S", 59, 0x3B, true, false},
    {"B_mode_MTR_STOP", 60, 0x3C, true, false},
    {"B_mode_E", 61, 0x3D, true, false},
    {"Rmin:12.5", 62, 0x6B, false, false},
    {"Filament Guaranteed", 63, 0x39, false, false},
    {"Filament Failed", 64, 0x3A, false, false},
    {"45.3", 65, 0x60, false, false},
    // A keyword anywhere in the line, with a carriage return left over.
    {"echo: Ready State\r", 18, 0x53, false, true},
    // Case matters: no keyword, so a number line.
    {"ready state", 65, 0x60, false, false},
};

// An empty fixture, needed only so INSTANTIATE_TEST_SUITE_P can hand each StatusCase to the test
// through GetParam.
class StatusRules : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusRules, KeywordSetsStatusReplyAndPurge) {
    const StatusCase& c = GetParam();
    ReplyAction a = classifyReply(c.line);
    EXPECT_EQ(a.rule, c.rule);
    // A -1 row is one of the Resume or Pause protect/permit lines, which leave the status alone,
    // so the optional must be empty. Otherwise ASSERT_TRUE ends the case before *a.status is read
    // from an empty optional.
    if (c.status < 0) {
        EXPECT_FALSE(a.status.has_value());
    } else {
        ASSERT_TRUE(a.status.has_value());
        EXPECT_EQ(*a.status, c.status);
    }
    EXPECT_EQ(a.reply, c.reply);
    EXPECT_EQ(a.purge, c.purge);
}

// Runs the keyword test once per row of kStatusCases, so a failing keyword shows up as its own
// numbered instance.
INSTANTIATE_TEST_SUITE_P(AllKeywords, StatusRules, ::testing::ValuesIn(kStatusCases));

// These fields are set only by some lines. stopRequested is an optional that Ready State sets to
// false and Printing Stop sets to true. The resume and pause lines fill resumeOK and permitOK with
// the RESUME_ and PAUSE_ constants. Version lines decide which ReplyText the line carries.
TEST(ReplyClassifier, SideEffectsOfSpecialLines) {
    ReplyAction ready = classifyReply("Ready State");
    EXPECT_EQ(ready.stopRequested, std::optional<bool>(false));
    ReplyAction stop = classifyReply("Printing Stop");
    EXPECT_EQ(stop.stopRequested, std::optional<bool>(true));
    EXPECT_TRUE(classifyReply("Heater Ready").heaterReady);
    EXPECT_EQ(classifyReply("Resume protect").resumeOK, RESUME_PROTECT);
    EXPECT_EQ(classifyReply("Resume permit").resumeOK, RESUME_PERMIT);
    EXPECT_EQ(classifyReply("Pause protect").permitOK, PAUSE_PROTECT);
    EXPECT_EQ(classifyReply("Pause permit").permitOK, PAUSE_PERMIT);
    EXPECT_EQ(classifyReply("Version : 3.7").text, ReplyText::Firmware);
    // 'Required 3.9' lacks the word 'Version' but must still be tagged SoftwareRequirement, while
    // 'Version Failed' carries no text at all.
    EXPECT_EQ(classifyReply("Required 3.9").text, ReplyText::SoftwareRequirement);
    EXPECT_EQ(classifyReply("Version Failed").text, ReplyText::None);
    // MZ_mode_S contains Z_mode_S, yet it must not pause the reader; it is matched as the longer
    // keyword, as its own rule 40 in the table shows.
    for (const char* rest : {"Z_mode_S", "MA_mode_S", "A_mode_S"}) EXPECT_TRUE(classifyReply(rest).pauseReader) << rest;
    EXPECT_FALSE(classifyReply("MZ_mode_S").pauseReader);
    EXPECT_FALSE(classifyReply("Ready State").heaterReady);
}

// The expected outcome for a line that matches no keyword, which is always rule 65: the status
// byte, and which of progress or fileSize is set.
struct NumberCase {
    const char* line;
    int status;
    std::optional<std::int32_t> progress;
    std::optional<std::int32_t> fileSize;
};

// Only the whole part before the '.' counts. A value of at most 100, negatives included, is
// progress with status 0x60; above 100 the same number is a file size with status 0x67. So '45.3'
// gives 45, '57' without a dot gives 0, and a whole part too large for int32 saturates at
// 2147483647.
const NumberCase kNumberCases[] = {
    {"45.3", 0x60, 45, std::nullopt},
    {"100.0", 0x60, 100, std::nullopt},
    {"101.0", 0x67, std::nullopt, 101},
    {"2048.0", 0x67, std::nullopt, 2048},
    {"-5.0", 0x60, -5, std::nullopt},
    {"ok", 0x60, 0, std::nullopt},            // no '.', so 0
    {"57", 0x60, 0, std::nullopt},            // a number without '.' counts as 0 too
    {"x12.0", 0x60, 0, std::nullopt},         // not numeric
    {" 77.5\r", 0x60, 77, std::nullopt},      // leading blank skipped
    {"99999999999.0", 0x67, std::nullopt, 2147483647},  // saturates
};

// The status is compared as an optional byte, so an empty status fails the check just as a wrong
// value does.
TEST(ReplyClassifier, NumberLines) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.line);
        ReplyAction a = classifyReply(c.line);
        EXPECT_EQ(a.rule, 65);
        EXPECT_EQ(a.status, std::optional<std::uint8_t>(static_cast<std::uint8_t>(c.status)));
        EXPECT_EQ(a.progress, c.progress);
        EXPECT_EQ(a.fileSize, c.fileSize);
    }
}

// The integer is read after the 'Rmin:' prefix and before the '.'. A leading blank is skipped and
// a trailing carriage return ignored. Text with no dot, or with letters, gives 0. The status stays
// 0x6B in every case, even when the value is 0.
TEST(ReplyClassifier, RminTakesWholePartBeforeTheDot) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"Rmin:12.5", 12}, {"Rmin:12", 0}, {"Rmin:", 0}, {"Rmin:-3.0", -3}, {"Rmin: 7.9\r", 7}, {"Rmin:abc.1", 0},
    };
    for (auto& [line, value] : cases) {
        SCOPED_TRACE(line);
        ReplyAction a = classifyReply(line);
        EXPECT_EQ(a.status, std::optional<std::uint8_t>(0x6B));
        EXPECT_EQ(a.rmin, std::optional<std::int32_t>(value));
    }
}

// splitReplyLines cuts on '\n' only and drops empty lines. So a '\r' stays on the line it ends
// ('A\r'), and a string of bare line feeds yields no lines.
TEST(ReplyClassifier, SplitsPassIntoLines) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitReplyLines("Heating State\nReady State\n"), (V{"Heating State", "Ready State"}));
    EXPECT_EQ(splitReplyLines("\n\nA\r\n\nB"), (V{"A\r", "B"}));
    EXPECT_EQ(splitReplyLines(""), V{});
    EXPECT_EQ(splitReplyLines("\n\n"), V{});
    // A line cut by the end of a pass is a line of its own; its fragments
    // are classified separately.
    V first = splitReplyLines("45.0\nHeat");
    V second = splitReplyLines("ing State\n");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 1u);
    // first[1] is 'Heat' and second[0] is 'ing State'. Neither holds a keyword, so both fall to
    // rule 65 with status 0x60 instead of being read as Heating State; 'Heat' has no dot, so its
    // progress is 0.
    ReplyAction fragment = classifyReply(first[1]);
    EXPECT_EQ(fragment.status, std::optional<std::uint8_t>(0x60));
    EXPECT_EQ(fragment.progress, std::optional<std::int32_t>(0));
    EXPECT_EQ(classifyReply(second[0]).status, std::optional<std::uint8_t>(0x60));
}

}  // namespace
