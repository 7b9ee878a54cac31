/*
 * Reads, overrides and restores the profile entries that a test print changes, all through
 * ReadProfileValue and WriteProfileValue. readUserPrintSettings takes a snapshot of the user's
 * values, writeTestPrintSettings writes the fixed test values, and restorePrintSettings writes the
 * snapshot back. The snapshot must be taken before the test values are written, or it would hold
 * the test values.
 */
#include "app/ui/TestPrintSettings.h"

#include "app/prepare/Profile.h"

namespace {

// All five speed keys of a material section get the same value, both for the test speed and on
// restore, so a restore writes the one saved print_speed to every key.
constexpr const char* kSpeedKeys[] = {"print_speed", "infill_Speed", "inset_0_Speed", "inset_X_Speed",
                                      "move_Speed"};

std::string materialSection(const std::string& materialsSelect) {
    // Any value other than "0", including an empty or missing one, selects material2.
    return materialsSelect == "0" ? "material1" : "material2";
}

std::string oneOrZero(const char* key) { return ReadProfileValue("Profile", key) == "1" ? "1" : "0"; }

void writeSpeeds(const std::string& section, const std::string& speed) {
    for (const char* key : kSpeedKeys) WriteProfileValue(section, key, speed);
}

}  // namespace

SavedPrintSettings readUserPrintSettings() {
    SavedPrintSettings s;
    s.support = oneOrZero("support");
    s.platformAdhesion = oneOrZero("platform_adhesion");
    s.safemode = oneOrZero("safemode");
    const std::string fill = ReadProfileValue("Profile", "fill_density");
    // Example: "25" is not one of the listed values, so it is saved as "40".
    s.fillDensity = (fill == "0" || fill == "10" || fill == "20" || fill == "30") ? fill : "40";
    s.materialsSelect = ReadProfileValue("Profile", "materials_select");
    s.printSpeed = ReadProfileValue(materialSection(s.materialsSelect), "print_speed");
    return s;
}

void writeTestPrintSettings(const SavedPrintSettings& user) {
    WriteProfileValue("Profile", "support", "0");
    WriteProfileValue("Profile", "platform_adhesion", "0");
    WriteProfileValue("Profile", "safemode", "1");
    WriteProfileValue("Profile", "fill_density", "10");
    const std::string section = materialSection(user.materialsSelect);
    // Every speed key of material1 gets 40, and every speed key of material2 gets 60.
    writeSpeeds(section, section == "material1" ? "40" : "60");
}

void restorePrintSettings(const SavedPrintSettings& saved) {
    WriteProfileValue("Profile", "support", saved.support);
    WriteProfileValue("Profile", "platform_adhesion", saved.platformAdhesion);
    WriteProfileValue("Profile", "safemode", saved.safemode);
    WriteProfileValue("Profile", "fill_density", saved.fillDensity);
    // A section without a speed had nothing to keep.
    if (saved.printSpeed != kProfileNotFound) writeSpeeds(materialSection(saved.materialsSelect), saved.printSpeed);
}
