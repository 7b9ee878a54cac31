/*
 * Maps a printer reply line to the status byte it reports. Of all table keywords found anywhere in
 * the line, the longest decides. A line that matches none is read as a bare number, reporting
 * progress or a file size, or else as reporting nothing.
 */
#include "sim/src/PrinterReplies.h"

#include <cstdlib>
#include <cstring>

#include "driver/include/vendel/BraxDriver.h"

namespace pexasim::reply {

namespace {

// A substring to look for in a reply, and the status byte it stands for.
struct Keyword {
    const char* text;
    std::uint8_t status;
};

// Order matters only for ties: statusOf keeps the first of equally long matches, since it replaces
// its pick only on a strictly longer keyword. Overlaps such as "Status:0x1" inside "Status:0x10",
// or "Door Open State" inside "Initial Door Open State", are settled by length, not by order.
constexpr Keyword kKeywords[] = {
    {"PEXA", STATUS_BANNER},
    {"Version Guaranteed", STATUS_VERSION_GUARANTEED},
    {"Version Failed", STATUS_VERSION_FAILED},
    {"Required", STATUS_REQUIRED},
    {"Ver", STATUS_VERSION},
    {"Status:0x10", STATUS_CODE_10},
    {"Status:0x20", STATUS_CODE_20},
    {"Status:0x40", STATUS_READY},
    {"Status:0x84", STATUS_READY},
    {"Status:0x94", STATUS_READY},
    {"Status:0x1", STATUS_CODE_1},
    {"Status:0x2", STATUS_CODE_2},
    {"Status:0x4", STATUS_READY},
    {"Status:0x8", STATUS_READY},
    {"Initial State", STATUS_INITIAL},
    {"Sleep State", STATUS_SLEEP},
    {"Wake up State", STATUS_WAKE_UP},
    {"Ready State", STATUS_READY},
    {"Heater Ready", STATUS_HEATER_READY},
    {"PC Printing State", STATUS_PC_PRINTING},
    {"Heating State", STATUS_HEATING},
    {"SDCard Printing State", STATUS_SD_PRINTING},
    {"Initial Door Open State", STATUS_INITIAL_DOOR_OPEN},
    {"Door Open State", STATUS_DOOR_OPEN},
    {"Error State", STATUS_ERROR},
    {"Material Output State", STATUS_MATERIAL_OUTPUT},
    {"Printing Stop", STATUS_PRINTING_STOP},
    {"UL_mode_S", STATUS_UL_MODE_S},
    {"Material Unload State", STATUS_MATERIAL_UNLOAD},
    {"SD_UL_EMotor_S", STATUS_SD_UL_EMOTOR_S},
    {"UL_EMotor_S", STATUS_UL_EMOTOR_S},
    {"UL_mode_E", STATUS_UL_MODE_E},
    {"Material Load Clear", STATUS_MATERIAL_LOAD_CLEAR},
    {"L_mode_S", STATUS_L_MODE_S},
    {"Material Load State", STATUS_MATERIAL_LOAD},
    {"SD_L_EMotor_S", STATUS_SD_L_EMOTOR_S},
    {"L_EMotor_S", STATUS_L_EMOTOR_S},
    {"L_mode_E", STATUS_L_MODE_E},
    {"Meterial Load Clear", STATUS_METERIAL_LOAD_CLEAR},
    {"MZ_mode_S", STATUS_MZ_MODE_S},
    {"MZ_mode_MTR_STOP", STATUS_MZ_MODE_MTR_STOP},
    {"MZ_mode_E", STATUS_MZ_MODE_E},
    {"Z_mode_S", STATUS_Z_MODE_S},
    {"Z_mode_MTR_STOP", STATUS_Z_MODE_MTR_STOP},
    {"Z_mode_E", STATUS_Z_MODE_E},
    {"P_mode_S", STATUS_P_MODE_S},
    {"P_mode_E", STATUS_P_MODE_E},
    {"Log Off", STATUS_LOG_OFF},
    {"MA_mode_S", STATUS_MA_MODE_S},
    {"MA_mode_MTR_STOP", STATUS_MA_MODE_MTR_STOP},
    {"MA_mode_E", STATUS_MA_MODE_E},
    {"A_mode_S", STATUS_A_MODE_S},
    {"A_mode_MTR_STOP", STATUS_A_MODE_MTR_STOP},
    {"A_mode_E", STATUS_A_MODE_E},
    {"B_mode_S", STATUS_B_MODE_S},
    {"B_mode_MTR_STOP", STATUS_B_MODE_MTR_STOP},
    {"B_mode_E", STATUS_B_MODE_E},
    {"Rmin:", STATUS_RMIN},
    {"Filament Guaranteed", STATUS_FILAMENT_GUARANTEED},
    {"Filament Failed", STATUS_FILAMENT_FAILED},
};

}  // namespace

std::optional<std::uint8_t> statusOf(const std::string& line) {
    const Keyword* best = nullptr;
    for (const Keyword& k : kKeywords) {
        if (line.find(k.text) == std::string::npos) continue;
        // Example: "Status:0x10" matches both "Status:0x1" (10 characters) and "Status:0x10" (11
        // characters), so STATUS_CODE_10 wins.
        if (!best || std::strlen(k.text) > std::strlen(best->text)) best = &k;
    }
    if (best) return best->status;

    // Permission replies and unknown text report no state; a number is
    // progress in percent up to 100 and a size above.
    const char* begin = line.c_str();
    char* end = nullptr;
    // strtod skips leading whitespace; end == begin means no number starts the line at all.
    const double value = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\r' || *end == '\n') ++end;
    if (*end != '\0') return std::nullopt;
    // The cast truncates toward zero: "100.9" gives 100 and so progress, while "101" gives a file
    // size; negative numbers count as progress.
    return static_cast<long>(value) <= 100 ? STATUS_PROGRESS : STATUS_FILE_SIZE;
}

}  // namespace pexasim::reply
