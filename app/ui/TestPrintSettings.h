// A test print prints with fixed settings: the user's own are kept aside in
// savedPrintSettings while the profile holds the test values, and written
// back when the confirmation dialog is accepted or closed.
#pragma once

#include <string>

struct SavedPrintSettings {
    std::string support;
    std::string platformAdhesion;
    std::string safemode;
    std::string fillDensity;
    std::string printSpeed;       // of the selected material's section
    std::string materialsSelect;
};

// The one set of saved settings of the process (user-interface thread only).
inline SavedPrintSettings savedPrintSettings;

// The user's settings as the test print keeps them: the switches as "1" or
// "0", fill_density as one of the dial's values ("40" for anything else).
SavedPrintSettings readUserPrintSettings();

// Writes the test print's fixed values into the profile.
void writeTestPrintSettings(const SavedPrintSettings& user);

// Writes saved settings back into the profile.
void restorePrintSettings(const SavedPrintSettings& saved);
