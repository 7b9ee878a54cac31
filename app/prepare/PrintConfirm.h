// The print confirmation's decisions: what it shows (the settings the job
// is sliced with and the printer checks' notices) and what its OK does
// when the printer holds another filament than the one chosen here.
#pragma once

#include "app/ui/TextMarker.h"
#include "app/ui/UserPrompt.h"

#include <functional>
#include <string>

enum FilamentChoice { FILAMENT_PLA = 0, FILAMENT_WOOD = 1 };

struct PrintConfirmSettings {
    // English texts; the dialog translates them.
    const char* support = "Off";
    const char* raft = "Off";
    const char* safeMode = "Off";
    const char* printSpeed = "Normal";
    std::string fill = "1";  // "1" to "5"
    FilamentChoice softwareFilament = FILAMENT_PLA;
};

// Read from the profile now.
PrintConfirmSettings readPrintConfirmSettings();

// The printer's filament line: the software's filament when they match,
// the other one otherwise.
FilamentChoice printerFilament(FilamentChoice software, bool filamentMatch);

inline constexpr const char* kChangeToPlaQuestion =
    PEXA_TEXT("The filament settings of the printer will be changed to PLA. Do you want to print?");
inline constexpr const char* kChangeToWoodQuestion =
    PEXA_TEXT("The filament settings of the printer will be changed to wood. Do you want to print?");

// OK of the dialog. Returns true when the print starts (the caller sends
// UM_PRINT_CONFIRMED and closes), false when the dialog stays open. On a
// mismatch the chosen filament is written to the profile and its W931 code
// sent through `send`.
bool confirmPrint(bool filamentMatch, FilamentChoice atOpening, FilamentChoice chosen, UserPrompt& prompt,
                  const std::function<void(const char*)>& send);
