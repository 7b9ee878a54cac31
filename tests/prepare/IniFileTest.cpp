/*
 * Checks that ini::assign and ini::lookup agree on a set of hand-edited profile texts. Section and
 * key names match regardless of case. A second assign replaces the value in place, and other keys
 * read back unchanged.
 */
#include "app/prepare/IniFile.h"

#include <gtest/gtest.h>

// Hand-edited profiles: whatever their shape, a write lands where a read
// finds it and the other values read as before.
TEST(IniFile, WritesLandWhereReadsLook) {
    struct Case {
        const char* name;
        std::string text;
        // Empty when the case has no other key to check.
        std::string otherKey;  // in section "Profile"
        std::string otherValue;
    };
    const std::vector<Case> cases{
        {"empty file", "", "", ""},
        {"byte-order mark", "\xEF\xBB\xBF[Profile]\r\nsafemode=1\r\n", "safemode", "1"},
        {"no final line break", "[Profile]\r\nsafemode=1", "safemode", "1"},
        {"spaces in the header", "[ profile ]\r\n safemode = 0 \r\n", "safemode", "0"},
        {"duplicate section: the first counts", "[Profile]\r\nfwv=3.7\r\n[Profile]\r\nfwv=9\r\n", "fwv", "3.7"},
        {"key before any section", "support=5\r\n[Profile]\r\nfwv=3.7\r\n", "fwv", "3.7"},
        {"blank lines inside", "[Profile]\r\n\r\nfwv=3.7\r\n\r\n\r\n[m]\r\nx=1\r\n", "fwv", "3.7"},
        {"empty value", "[Profile]\r\nfwv=\r\n", "fwv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "support" is absent in every case, including the one where it appears before any
        // section: such a key does not belong to "Profile".
        EXPECT_EQ(ini::lookup(c.text, "Profile", "support"), std::nullopt);
        const std::string once = ini::assign(c.text, "Profile", "support", "1");
        // Written under "Profile" and found under "PROFILE", so section names match regardless of
        // case.
        EXPECT_EQ(ini::lookup(once, "PROFILE", "support"), "1");
        const std::string twice = ini::assign(once, "profile", "SUPPORT", "0");
        EXPECT_EQ(ini::lookup(twice, "Profile", "support"), "0");
        // "1" and "0" have the same length, so an equal size shows the second assign replaced the
        // existing line rather than adding one.
        EXPECT_EQ(twice.size(), once.size());  // rewritten in place
        if (!c.otherKey.empty()) {
            EXPECT_EQ(ini::lookup(twice, "Profile", c.otherKey), c.otherValue);
        }
    }
    // With no matching section, assign adds the section header and the key, each line ending in
    // CRLF.
    EXPECT_EQ(ini::assign("", "Profile", "support", "1"), "[Profile]\r\nsupport=1\r\n");
    // The byte-order mark stays first, and the new key goes right after the existing header.
    EXPECT_EQ(ini::assign("\xEF\xBB\xBF[Profile]\r\n", "Profile", "a", "1"), "\xEF\xBB\xBF[Profile]\r\na=1\r\n");
}
