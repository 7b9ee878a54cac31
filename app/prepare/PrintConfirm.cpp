/*
 * Derives the confirmation dialog's displayed settings from the profile and decides what OK does.
 * A filament match starts printing at once. On a mismatch the user is asked only when the choice
 * equals the filament shown at opening, and the choice is then written to the profile and sent.
 */
#include "app/prepare/PrintConfirm.h"

#include "app/prepare/Profile.h"
#include "app/ui/UiText.h"
#include "vendel/PrinterCommands.h"

namespace {
const char* onOff(const char* key) {
    // Only the exact value "1" reads as On; anything else, including a missing key, is Off.
    return ReadProfileSetting("Profile", key) == "1" ? PEXA_TEXT("On") : PEXA_TEXT("Off");
}
}  // namespace

PrintConfirmSettings readPrintConfirmSettings() {
    PrintConfirmSettings s;
    s.support = onOff("support");
    s.raft = onOff("platform_adhesion");
    s.safeMode = onOff("safemode");
    s.softwareFilament = ReadProfileSetting("Profile", "materials_select") == "0" ? FILAMENT_PLA : FILAMENT_WOOD;
    const bool pla = s.softwareFilament == FILAMENT_PLA;
    const std::string speed = ReadProfileSetting(pla ? "material1" : "material2", "print_speed");
    // Normal only for exactly 40 with PLA or 60 with wood; any other speed shows High.
    s.printSpeed = speed == (pla ? "40" : "60") ? PEXA_TEXT("Normal") : PEXA_TEXT("High");
    const std::string fill = ReadProfileSetting("Profile", "fill_density");
    // Fill density to level: "0"→"1", "10"→"2", "20"→"3", "30"→"4", and any other value, such as
    // "50", gives "5".
    s.fill = fill == "0" ? "1" : fill == "10" ? "2" : fill == "20" ? "3" : fill == "30" ? "4" : "5";
    return s;
}

FilamentChoice printerFilament(FilamentChoice software, bool filamentMatch) {
    if (filamentMatch) return software;
    return software == FILAMENT_PLA ? FILAMENT_WOOD : FILAMENT_PLA;
}

bool confirmPrint(bool filamentMatch, FilamentChoice atOpening, FilamentChoice chosen, UserPrompt& prompt,
                  const std::function<void(const char*)>& send) {
    if (filamentMatch) return true;
    // A changed radio choice counts as the user's decision, so only an unchanged one is
    // questioned.
    if (chosen == atOpening) {
        const char* question = chosen == FILAMENT_PLA ? kChangeToPlaQuestion : kChangeToWoodQuestion;
        if (prompt.ask(uiText(question), PromptButtons::YesNo, PromptIcon::Question, uiText(PEXA_TEXT("Notice"))) !=
            PromptAnswer::Yes)
            return false;
    }
    WriteProfileValue("Profile", "materials_select", chosen == FILAMENT_PLA ? "0" : "1");
    send(chosen == FILAMENT_PLA ? vendel::CMD_CHANGE_MATERIAL_PLA : vendel::CMD_CHANGE_MATERIAL_WOOD);
    return true;
}
