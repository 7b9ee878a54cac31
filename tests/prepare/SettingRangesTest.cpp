// Every profile value a job takes has the printer's range; values below,
// inside and above it, and text that is no number at all.
#include "app/prepare/SettingRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Formats a number the way an ostream prints a double, which is how the messages are expected to
// show a range; 180.0 reads "180".
std::string text(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

TEST(SettingRangesTest, BelowInsideAndAboveEveryRange) {
    ASSERT_FALSE(settingRanges().empty());
    for (const SettingRange& r : settingRanges()) {
        SCOPED_TRACE(r.key);
        // Flooring keeps the midpoint whole for settings that accept only whole numbers.
        const double mid = std::floor((r.min + r.max) / 2);
        // An empty message means the value is accepted, and both ends of the range are inclusive.
        for (double inside : {r.min, mid, r.max}) EXPECT_EQ(checkSetting("material1", r.key, text(inside)), "");
        // One step past either end must fail, with a message that names the key and the "from min
        // to max" range.
        for (double outside : {r.min - 1, r.max + 1}) {
            const std::string message = checkSetting("material1", r.key, text(outside));
            EXPECT_NE(message.find(r.key), std::string::npos) << message;
            EXPECT_NE(message.find("from " + text(r.min) + " to " + text(r.max)), std::string::npos) << message;
        }
        // Leading space, empty text, a huge exponent, infinity, NaN, hex, a doubled sign and two
        // dots must all be refused.
        for (const char* bad : {"abc", "", " 20", "1e308", "inf", "nan", "0x10", "--1", "1.5.2"})
            EXPECT_NE(checkSetting("material1", r.key, bad), "") << bad;
    }
}

// The values the printer must never get, as a hand-edited profile gives them.
TEST(SettingRangesTest, AbsurdValuesAreNamedWithTheirRange) {
    struct Case {
        const char* key;
        const char* value;
        const char* says;
    };
    // The first case checks the whole message: key, section, the quoted value, then the rule and
    // the range.
    const Case cases[] = {
        {"temperature", "99999", "The profile setting temperature (section material1) is \"99999\": it must be a "
                                 "whole number from 180 to 250."},
        {"layer_height", "0", "from 50 to 320"},
        {"print_speed", "1e308", "from 5 to 150"},
        {"skirt_Line_Count_ee", "1000", "from 0 to 10"},
        {"extrusion_Width", "-500", "from 300 to 800"},
        {"raft_Margin_e", "1000000", "from 0 to 10000"},
        {"inset_Count", "2.5", "whole number"},
    };
    for (const Case& c : cases) {
        const std::string message = checkSetting("material1", c.key, c.value);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
    // Keys without a range pass whatever their text.
    EXPECT_EQ(checkSetting("Profile", "fwv", "NOT FOUND"), "") << "keys without a range are not judged";
    EXPECT_EQ(checkSetting("material2", "TEMPERATURE", "230"), "") << "names match without regard to case";
}

}  // namespace
