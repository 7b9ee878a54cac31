/*
 * Converts between the profile's string values and the dialog's radio indexes, and decides what
 * the dialog's buttons may do. readPrintChoices and writePrintChoices cover the Profile section's
 * keys. The speed index reaches the profile only through ApplyMaterialPreset, which the session's
 * accept calls after writing them. PrintSettingsSession keeps the choices as opened and as edited,
 * and changed() compares all seven. Every exit sends UM_SETTINGS_CLOSED once, with 1 for cancelled
 * or 2 and 3 for the safe-mode state after saving.
 */
#include "app/prepare/PrintSettings.h"

#include "app/prepare/Profile.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/TextMarker.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <array>
#include <string>

namespace {

// Fill level i (radio i) maps to density kFillDensity[i], so level 1 is "0" and level 5 is "40".
constexpr std::array<const char*, kFillLevels> kFillDensity = {"0", "10", "20", "30", "40"};
// A preset writes the same speed to all six keys.
constexpr std::array<const char*, 6> kSpeedKeys = {"print_speed",   "infill_Speed", "inset_0_Speed",
                                                   "inset_X_Speed", "move_Speed",   "retraction_Speed"};

// UM_SETTINGS_CLOSED values.
constexpr std::uintptr_t kSettingsCancelled = 1;
constexpr std::uintptr_t kSettingsSafeModeOn = 2;
constexpr std::uintptr_t kSettingsSafeModeOff = 3;

// Radio 0 is "On", which the profile stores as "1"; any other index stores "0".
const char* onOff(int index) { return index == 0 ? "1" : "0"; }

int fillIndex(const std::string& density) {
    // The last index is the fallback, so the loop stops before it. "40" still lands on index 4.
    // Example: "10" gives 1.
    for (int i = 0; i < kFillLevels - 1; ++i)
        if (density == kFillDensity[i]) return i;
    return kFillLevels - 1;  // anything else (a hand-edited "25") is the top level
}


}  // namespace

PrintChoices readPrintChoices() {
    PrintChoices c;
    // ReadProfileValue has no default fallback, so a missing key takes the second radio, and only
    // an exact "1" selects On.
    c.unit = ReadProfileValue("Profile", "metric") == "0" ? 0 : 1;
    c.support = ReadProfileValue("Profile", "support") == "1" ? 0 : 1;
    c.raft = ReadProfileValue("Profile", "platform_adhesion") == "1" ? 0 : 1;
    c.safeMode = ReadProfileValue("Profile", "safemode") == "1" ? 0 : 1;
    c.fill = fillIndex(ReadProfileValue("Profile", "fill_density"));
    c.filament = ReadProfileValue("Profile", "materials_select") == "0" ? 0 : 1;
    // Normal is chosen only for the exact preset speed: "40" for PLA, "60" for wood. PLA at "110"
    // or a hand-edited "45" both read as High.
    if (c.filament == 0)
        c.speed = ReadProfileValue("material1", "print_speed") == "40" ? 0 : 1;
    else
        c.speed = ReadProfileValue("material2", "print_speed") == "60" ? 0 : 1;
    return c;
}

void writePrintChoices(const PrintChoices& c) {
    WriteProfileValue("Profile", "metric", c.unit == 0 ? "0" : "1");
    WriteProfileValue("Profile", "support", onOff(c.support));
    WriteProfileValue("Profile", "platform_adhesion", onOff(c.raft));
    WriteProfileValue("Profile", "safemode", onOff(c.safeMode));
    // An out-of-range fill index is written as the top level, "40".
    const int fill = c.fill >= 0 && c.fill < kFillLevels ? c.fill : kFillLevels - 1;
    WriteProfileValue("Profile", "fill_density", kFillDensity[fill]);
    WriteProfileValue("Profile", "materials_select", c.filament == 0 ? "0" : "1");
}

void ApplyMaterialPreset(int material, int speedHigh) {
    const bool pla = material == 0;
    const char* section = pla ? "material1" : "material2";
    // Wood always gets "60", whatever speedHigh is. These values read back through
    // readPrintChoices as the same speed index: 40 and 60 as Normal, 110 as High.
    const char* speed = pla ? (speedHigh == 1 ? "110" : "40") : "60";
    for (const char* key : kSpeedKeys) WriteProfileValue(section, key, speed);
    WriteProfileValue(section, "cool_min_layer_time", "30");
    WriteProfileValue(section, "temperature", "230");
    WriteProfileValue(section, "layer_height", pla ? "200" : "300");
    WriteProfileValue(section, "initial_layer_speed", pla ? "15" : "20");
}

bool printUnderWay(std::int32_t progress, std::uint8_t status) {
    // Progress 0 and 100 do not count as under way.
    return (progress > 0 && progress < 100) || status == STATUS_HEATING;
}

CalibrationButtonsState calibrationButtonsState(CtolkaApp& app) {
    const auto status = static_cast<std::uint8_t>(app.driver.getStatusDevice());
    const std::int32_t progress = app.driver.getProgress();
    // These statuses disable the buttons before any other check.
    switch (status) {
    case STATUS_Z_MODE_S: case STATUS_Z_MODE_MTR_STOP:
    case STATUS_A_MODE_S: case STATUS_A_MODE_MTR_STOP:
    case STATUS_MZ_MODE_S: case STATUS_MZ_MODE_MTR_STOP:
    case STATUS_MA_MODE_S: case STATUS_MA_MODE_MTR_STOP:
    case STATUS_B_MODE_S: case STATUS_B_MODE_MTR_STOP:
    case STATUS_PC_PRINTING: case STATUS_HEATING:
        return CalibrationButtonsState::Disable;
    default:
        break;
    }
    // The dialog-open flags keep a second calibration dialog from being opened.
    if (uiFlags.calibrationDialogOpen || uiFlags.autoCalibrationDialogOpen || !app.connected() ||
        (progress > 0 && progress < 100) || app.printRequested || app.loadRequested || app.unloadRequested)
        return CalibrationButtonsState::Disable;
    // Only these idle or mode-end statuses enable the buttons. Any other status leaves them as
    // they are.
    switch (status) {
    case STATUS_READY: case STATUS_DOOR_OPEN:
    case STATUS_Z_MODE_E: case STATUS_A_MODE_E: case STATUS_MZ_MODE_E:
    case STATUS_MA_MODE_E: case STATUS_B_MODE_E:
        return CalibrationButtonsState::Enable;
    default:
        return CalibrationButtonsState::Keep;
    }
}

// The profile is read once; current starts as a copy and the radios edit it from then on.
PrintSettingsSession::PrintSettingsSession(MessageTarget& view, UserPrompt& prompt)
    : opening(readPrintChoices()), current(opening), view_(view), prompt_(prompt) {}

void PrintSettingsSession::accept() {
    writePrintChoices(current);
    // Safe mode is read back from the file, so the message reports what was stored, not the choice
    // itself.
    const bool safeOn = ReadProfileValue("Profile", "safemode") == "1";
    view_.sendMessage(UM_SETTINGS_CLOSED, safeOn ? kSettingsSafeModeOn : kSettingsSafeModeOff);
    ApplyMaterialPreset(current.filament, current.speed);
    // After saving, changed() is false again.
    opening = current;
}

void PrintSettingsSession::cancel() {
    // The prompt appears only when something changed. OK saves through accept, which sends 2 or 3
    // instead of 1, so exactly one closing message goes out.
    if (changed() && prompt_.ask(uiText(PEXA_TEXT("Do you want to save the change?")), PromptButtons::OkCancel,
                                 PromptIcon::Question) == PromptAnswer::Ok) {
        accept();
        return;
    }
    view_.sendMessage(UM_SETTINGS_CLOSED, kSettingsCancelled);
}

void PrintSettingsSession::closedFromTitleBar() { view_.sendMessage(UM_SETTINGS_CLOSED, kSettingsCancelled); }

void PrintSettingsSession::openInformation(CtolkaApp& app) {
    // The firmware text is stored before the message so the information dialog can read it when it
    // opens.
    app.firmwareVersionShown = narrow(app.driver.getFwVersion());
    view_.sendMessage(UM_OPEN_INFO, 1);
}

void PrintSettingsSession::openCalibration() { view_.sendMessage(UM_OPEN_CALIBRATION); }

void PrintSettingsSession::openAutoCalibration() { view_.sendMessage(UM_OPEN_AUTO_CALIBRATION); }
