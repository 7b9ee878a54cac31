/*
 * Checks a firmware version line against an expected version: each case gives the verdict and the
 * text the line is trimmed to in place.
 */
#include "app/ui/FirmwareVersionCheck.h"

#include <gtest/gtest.h>

TEST(FirmwareVersionCheckTest, VersionLinesAgainstTheExpectedVersion) {
    struct Case {
        const char* expected;
        const char* line;
        FirmwareCheck result;
        const char* trimmed;
    };
    const Case cases[] = {
        {"3.7", "Version : 3.7", FirmwareCheck::Matches, "3.7"},
        {"3.7", "Version : 3.70", FirmwareCheck::Matches, "3.70"},
        {"3.7", "Version : 3.6", FirmwareCheck::Differs, "3.6"},
        {"3.7", "Version : 3.71", FirmwareCheck::Differs, "3.71"},
        {"3.7", "Version : 4.0", FirmwareCheck::Differs, "4.0"},
        {"3.7", "", FirmwareCheck::Unknown, ""},
        {"3.7", "Version : ", FirmwareCheck::Unknown, ""},
        {"3.7", "Not Connected", FirmwareCheck::Unknown, "Not Connected"},
    };
    // Per the cases, "3.70" matches "3.7" while "3.71" differs; a bare or empty "Version : " is
    // Unknown, and a line without that prefix stays as it is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        EXPECT_EQ(checkFirmwareVersion(c.expected, line), c.result);
        EXPECT_EQ(line, c.trimmed);
    }
}
