// The printer's reply vocabulary and the status byte each reply reports.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pexasim::reply {

inline constexpr const char* kBanner = "PEXA 3D PRINTER";
inline constexpr const char* kVersionPrefix = "Version : ";
inline constexpr const char* kReady = "Ready State";
inline constexpr const char* kSleep = "Sleep State";
inline constexpr const char* kWakeUp = "Wake up State";
inline constexpr const char* kHeating = "Heating State";
inline constexpr const char* kHeaterReady = "Heater Ready";
inline constexpr const char* kPcPrinting = "PC Printing State";
inline constexpr const char* kDoorOpen = "Door Open State";
inline constexpr const char* kInitialDoorOpen = "Initial Door Open State";
inline constexpr const char* kError = "Error State";
inline constexpr const char* kPrintingStop = "Printing Stop";
inline constexpr const char* kVersionGuaranteed = "Version Guaranteed";
inline constexpr const char* kVersionFailed = "Version Failed";
inline constexpr const char* kRequiredPrefix = "Required:";
inline constexpr const char* kFilamentGuaranteed = "Filament Guaranteed";
inline constexpr const char* kFilamentFailed = "Filament Failed";
inline constexpr const char* kPrintDone = "P_mode_E";
inline constexpr const char* kPausePermit = "Pause permit";
inline constexpr const char* kResumeProtect = "Resume protect";
inline constexpr const char* kResumePermit = "Resume permit";
inline constexpr const char* kRminPrefix = "Rmin:";
inline constexpr const char* kLoadStart = "L_mode_S";
inline constexpr const char* kLoadMotor = "L_EMotor_S";
inline constexpr const char* kLoadEnd = "L_mode_E";
inline constexpr const char* kUnloadStart = "UL_mode_S";
inline constexpr const char* kUnloadMotor = "UL_EMotor_S";
inline constexpr const char* kUnloadEnd = "UL_mode_E";
inline constexpr const char* kManualStart = "Z_mode_S";
inline constexpr const char* kManualStop = "Z_mode_MTR_STOP";
inline constexpr const char* kManualEnd = "Z_mode_E";
inline constexpr const char* kAutoStart = "A_mode_S";
inline constexpr const char* kAutoStop = "A_mode_MTR_STOP";
inline constexpr const char* kAutoEnd = "A_mode_E";

// The status byte a reply line reports to the host, or nothing when the
// line reports no state (permission lines, unknown text). Where one
// keyword contains another, the longer one is meant.
std::optional<std::uint8_t> statusOf(const std::string& line);

}  // namespace pexasim::reply
