// The print settings dialog's decisions: the seven choices read from and
// written to the profile, the material presets, the change check on Cancel,
// the messages the dialog sends and when its calibration buttons may be
// used. Plain C++; the dialog only shows the choices and forwards clicks.
#pragma once

#include <cstdint>

class CtolkaApp;
class MessageTarget;
class UserPrompt;

// Index 0 is the first radio of each group: mm, support on, raft on, safe
// mode on, fill level 1, normal speed, PLA.
struct PrintChoices {
    int unit = 0;
    int support = 0;
    int raft = 0;
    int safeMode = 0;
    int fill = 0;      // levels 1..5 as 0..4
    int speed = 0;     // 0 normal, 1 high
    int filament = 0;  // 0 PLA, 1 wood
    bool operator==(const PrintChoices&) const = default;
};

inline constexpr int kFillLevels = 5;

// The choices the profile holds now.
PrintChoices readPrintChoices();
// Writes the Profile section's keys of the choices (not the speeds).
void writePrintChoices(const PrintChoices& choices);
// The preset speeds and slicer values of the material (0 PLA, 1 wood).
void ApplyMaterialPreset(int material, int speedHigh);
// Wood prints at one speed only: its "High" radio is hidden.
inline bool highSpeedOffered(int filament) { return filament == 0; }

// What the calibration buttons do on the dialog's 500 ms check.
enum class CalibrationButtonsState { Disable, Enable, Keep };
CalibrationButtonsState calibrationButtonsState(CtolkaApp& app);

// A print is under way (progress 1..99) or the printer heats for one: the
// dialog's default push button is disabled then.
bool printUnderWay(std::int32_t progress, std::uint8_t status);

// One opening of the dialog: the choices as opened and as changed since.
class PrintSettingsSession {
public:
    PrintSettingsSession(MessageTarget& view, UserPrompt& prompt);

    PrintChoices opening;
    PrintChoices current;

    bool changed() const { return !(current == opening); }
    // OK: writes the profile, tells the view (2 safe mode on, 3 off), then
    // writes the material preset.
    void accept();
    // Cancel: asks to save when something changed; the dialog closes
    // either way.
    void cancel();
    // Closed from the title bar: nothing is saved.
    void closedFromTitleBar();
    // Information: keeps the printer's firmware text and asks the view to
    // open the information dialog.
    void openInformation(CtolkaApp& app);
    void openCalibration();
    void openAutoCalibration();

private:
    MessageTarget& view_;
    UserPrompt& prompt_;
};
