// Every printer code, stream text and host macro the system sends, defined
// once so that callers never spell a code by hand.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace vendel {

// Host commands (plain ASCII, one line feed appended by the driver).
inline constexpr char CMD_CONNECT[] = "W999";            // right after connecting; again when ready after a job
inline constexpr char CMD_WAKE[] = "W993";               // after CMD_CONNECT, after calibration, before acting on a sleeping printer
inline constexpr char CMD_VERSION_CHECK[] = "W998 V2021"; // answered by "Version Guaranteed", "Version Failed" or "Required"
inline constexpr char CMD_PRINT_REQUEST[] = "W800";      // the user asked to print from the PC
inline constexpr char CMD_PRINT_STOP[] = "W102";         // exit while the printer prints or is busy
inline constexpr char CMD_PRINT_REQUEST_END[] = "W103";  // door opened after a print request, or exit with one pending

inline constexpr char CMD_FILAMENT_LOAD[] = "W802";        // waits for "L_mode_S"
inline constexpr char CMD_FILAMENT_LOAD_DONE[] = "W803";   // after "L_mode_E"
inline constexpr char CMD_FILAMENT_UNLOAD[] = "W804";      // waits for "UL_mode_S"
inline constexpr char CMD_FILAMENT_UNLOAD_DONE[] = "W805"; // after "UL_mode_E"

inline constexpr char CMD_CALIBRATION_OPEN[] = "W806";  // waits for "Z_mode_S"
inline constexpr char CMD_CALIBRATION_CLOSE[] = "W807";
inline constexpr char CMD_CALIBRATION_MODE[] = "W900";
// Steps 1 to 4 of the manual nozzle calibration; each waits for "Z_mode_MTR_STOP".
inline constexpr const char* CMD_CALIBRATION_STEP[4] = {"W911", "W912", "W913", "W914"};

inline constexpr char CMD_AUTO_CALIBRATION_OPEN[] = "W810";  // waits for "A_mode_S", then "A_mode_MTR_STOP"
inline constexpr char CMD_AUTO_CALIBRATION_CLOSE[] = "W811";
// One per measuring point; each waits for "A_mode_MTR_STOP".
inline constexpr const char* CMD_AUTO_CALIBRATION_POINT[4] = {"W903", "W904", "W905", "W906"};
inline constexpr char CMD_NOZZLE_HEIGHT_PREFIX[] = "W920 H";

inline constexpr char CMD_MATERIAL_PLA[] = "W930 F0";   // profile materials_select "0"
inline constexpr char CMD_MATERIAL_WOOD[] = "W930 F1";  // profile materials_select "1"
inline constexpr char CMD_CHANGE_MATERIAL_PLA[] = "W931 F0";
inline constexpr char CMD_CHANGE_MATERIAL_WOOD[] = "W931 F1";

inline constexpr char CMD_SAFE_MODE_ON[] = "W988";   // profile safemode "1"
inline constexpr char CMD_SAFE_MODE_OFF[] = "W987";
inline constexpr char CMD_JOB_SIZE_PREFIX[] = "W996 S";  // followed by the job file's size in bytes
inline constexpr char CMD_JOB_HOME[] = "W28";
inline constexpr char CMD_HEAT_PREFIX[] = "W109 T0 S";   // followed by the nozzle temperature
inline constexpr int DEFAULT_NOZZLE_TEMPERATURE = 230;
inline constexpr char CMD_HEAT_RESUME[] = "W109 T0 S230";

inline constexpr char CMD_PAUSE_ENTER[] = "W808";  // entering a pause, before CMD_PAUSE_HOLD
inline constexpr char CMD_PAUSE_HOLD[] = "W100";
inline constexpr char CMD_RESUME[] = "W101";
inline constexpr char CMD_RESUME_CONTINUE[] = "W809";  // after CMD_RESUME once the printer is hot again

// First line of every print stream, sent plain; the driver adds a second line feed.
inline constexpr char STREAM_HEADER[] = "pexa 3d printer";
inline constexpr char STREAM_HEADER_LINE[] = "pexa 3d printer\n";

// Key that scrambles stream lines and job files, one letter per line in turn.
inline constexpr char SCRAMBLE_KEY[] = "vqmz";
inline constexpr std::size_t SCRAMBLE_KEY_LENGTH = 4;

// Host macros that the driver expands instead of sending.
inline constexpr char MACRO_PAUSE[] = ";@pause";
inline constexpr char MACRO_RESUME[] = ";@resume";
inline constexpr const char* MACRO_ZERO[4] = {";@zero_1", ";@zero_2", ";@zero_3", ";@zero_4"};
inline constexpr char MACRO_DISCON[] = ";@Discon";
inline constexpr char MACRO_HEAT[] = ";@Heat";
inline constexpr char MACRO_HOME[] = ";@Home";

// What the macros send.
inline constexpr char MACRO_ZERO_FEED[] = "G0 F1500";
inline constexpr const char* MACRO_ZERO_MOVE[4] = {
    "G0 X0.0 Y0.0 Z0.0", "G0 X0.0 Y100.0 Z0.0", "G0 X100.0 Y100.0 Z0.0", "G0 X100.0 Y0.0 Z0.0"};
inline constexpr char MACRO_DISCON_LIFT[] = "G0 Z2.0";
inline constexpr char MACRO_HEAT_LINE[] = "M104 S240.00000";
inline constexpr const char* MACRO_HOME_LINES[4] = {"G28 X0", "G28 Y0", "G28 Z0", "G92 E0"};

// Start code written by the slicing job (travels later as stream lines).
inline constexpr const char* START_CODE[] = {
    "M107", "G90", "G28", "G1 Z0.25 F300", "G1 X147 Y139 F2500", "G92 E0", "G1 E40 F500",
    "G92 E0", "G92", "G28", "G1 X70 Y70 F2500", "W900", "G92 E-2 Z0.3", "M106"};
// The variant that primes the nozzle longer.
inline constexpr const char* START_CODE_LONG_PRIME[] = {
    "M107", "G90", "G28", "G1 Z0.25 F300", "G1 X147 Y139 F2500", "G92 E0", "G1 E75 F700",
    "G1 E65 F500", "G28", "G1 E77 F1000", "G92 E0", "G92", "G1 X70 Y70 F2500", "W900",
    "G92 E-2 Z0.3", "M106"};
inline constexpr const char* END_CODE[] = {"G28 X0 Y0", "G91", "G0 Z2", "G90", "M801"};

// "W920 H" with the height in millimetres, two decimals.
inline std::string nozzleHeightCommand(double height) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%.2f", CMD_NOZZLE_HEIGHT_PREFIX, height);
    return text;
}

// "W109 T0 S" with the temperature in degrees Celsius.
inline std::string heatCommand(int temperature) {
    return CMD_HEAT_PREFIX + std::to_string(temperature);
}

// "W996 S" with the size in bytes.
inline std::string jobSizeCommand(long long bytes) {
    return CMD_JOB_SIZE_PREFIX + std::to_string(bytes);
}

}  // namespace vendel
