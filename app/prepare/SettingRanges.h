// The values the printer can take for each profile setting a slicing job or
// a print start uses: its nozzle (0.4 mm), its heater, its speeds and its
// 140 x 140 mm stage. A value outside is refused with a message that names
// the setting and its range, before anything reaches the slicer or the
// printer.
#pragma once

#include <span>
#include <string>

struct SettingRange {
    const char* key;
    double min;
    double max;
};

// Every setting with a range.
std::span<const SettingRange> settingRanges();

// The range of a key of the Profile or a material section (names matched
// without regard to case); null for a key without one.
const SettingRange* settingRange(const std::string& key);

// Empty when value is a number inside the key's range (or the key has
// none); otherwise the message for the user.
std::string checkSetting(const std::string& section, const std::string& key, const std::string& value);
