// Whether the printer's firmware is the one this program expects: the
// version line the printer sent against the profile's "fwv".
#pragma once

#include <string>

enum class FirmwareCheck {
    Unknown,    // no version reported yet: look again later
    Matches,
    Differs,    // older or newer alike
};

// versionLine is trimmed in place of the characters of "Version :" at both
// ends, leaving the number. Compared as 32-bit floats, so "3.70" matches "3.7".
FirmwareCheck checkFirmwareVersion(const std::string& expectedText, std::string& versionLine);
