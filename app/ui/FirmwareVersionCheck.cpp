/*
 * Trims the printer's version line down to its number and compares that number with the expected
 * one as floats; a line with no leading number counts as not yet known.
 */
#include "app/ui/FirmwareVersionCheck.h"

#include <cstdlib>

namespace {
// Leading number of the text as the C library reads it; 0 when there is none.
float leadingNumber(const std::string& text) { return std::strtof(text.c_str(), nullptr); }
}  // namespace

FirmwareCheck checkFirmwareVersion(const std::string& expectedText, std::string& versionLine) {
    static const std::string cut = "Version :";
    // find_first_not_of treats the text as a set of characters, so any mix of V, e, r, s, i, o, n,
    // space and colon is cut from each end, e.g. "Version : 3.7" becomes "3.7".
    std::size_t first = versionLine.find_first_not_of(cut);
    if (first == std::string::npos) {
        versionLine.clear();
    } else {
        std::size_t last = versionLine.find_last_not_of(cut);
        versionLine = versionLine.substr(first, last - first + 1);
    }
    const float expected = leadingNumber(expectedText);
    const float printer = leadingNumber(versionLine);
    // strtof gives 0 both for no number and for "0", so either one counts as Unknown.
    if (printer == 0.0f) return FirmwareCheck::Unknown;
    return printer == expected ? FirmwareCheck::Matches : FirmwareCheck::Differs;
}
