/*
 * Pure functions that turn driver, profile and view state into what the status panel shows. The
 * panel fills the input structs, calls these functions and applies their results.
 */
#include "app/ui/PanelRules.h"

#include "app/prepare/Profile.h"
#include "app/ui/TextMarker.h"
#include "vendel/BraxDriver.h"

namespace {

// The paused branch is the same whether a job is streamed or not.
PauseRuleResult pausedLook(const PauseRuleInputs& in) {
    // Order matters. A protected resume shows Resume, disabled. A permitted resume shows it
    // enabled, unless preheating is shown, in which case the check falls through. A protected
    // pause shows Resume, disabled. Otherwise the look is kept, disabled.
    if (in.resumeCode == RESUME_PROTECT) return {PauseLook::Resume, false, false};
    if (in.resumeCode == RESUME_PERMIT && !in.preheatOpen) return {PauseLook::Resume, true, false};
    if (in.permitCode == PAUSE_PROTECT) return {PauseLook::Resume, false, false};
    return {in.currentLook, false, false};
}

}  // namespace

PauseRuleResult pauseButtonRule(const PauseRuleInputs& in) {
    if (in.paused) return pausedLook(in);
    if (in.streaming) return {PauseLook::Pause, in.permitCode == PAUSE_PERMIT && !in.preheatOpen, false};
    // When nothing is streamed the button stays disabled, and a pause permit asks the caller to
    // drop a stale pause.
    return {PauseLook::Pause, false, in.permitCode == PAUSE_PERMIT};
}

PanelEnables panelEnables(const PanelInputs& in) {
    PanelEnables out;
    out.undo = in.historyIndex > 0;
    // With four snapshots, index 2 allows Redo but index 3, the last one, does not.
    out.redo = in.snapshotCount > 0 && in.historyIndex + 1 < in.snapshotCount;
    out.del = in.anySelected;
    out.smart = in.modelCount == 1 && in.onlyModelUnmoved && in.pickedSinceLoad;
    const bool printerFree = in.printerIdle && in.connected && in.lastStatus != STATUS_DOOR_OPEN;
    out.testPrint = in.modelCount == 0 && printerFree;
    out.printerButtons = printerFree;
    return out;
}

ProgressStep progressStep(const ProgressInputs& in) {
    ProgressStep step;
    const std::int32_t p = in.driverProgress;
    if (p == in.shownProgress) return step;
    // A new value of 0 is taken only right after 100: shown 40 with driver 0 is ignored, while
    // shown 100 with driver 0 resets the display to 0.
    if (!(in.shownProgress == 100 || p != 0)) return step;
    step.changed = true;
    step.shown = in.connected ? p : 0;
    step.resetDriver = !in.connected;
    std::int32_t bar = in.barPosition;
    // Values above 100 change the shown number but leave the bar where it was.
    if (step.shown <= 100) {
        step.setBar = true;
        bar = step.shown;
    }
    // Completes only when exactly one of a computer print and maintenance is active and the bar is
    // full.
    step.complete = (in.pcPrintActive != in.maintenanceActive) && bar == 100;
    return step;
}

ModeLabels modeLabels(const std::string& metric, const std::string& safemode,
                      const std::string& materialsSelect) {
    ModeLabels labels;
    labels.inchUnit = metric != "0";
    labels.safeMode = safemode == "1" ? PEXA_TEXT("On") : PEXA_TEXT("Off");
    labels.filament = materialsSelect == "0" ? PEXA_TEXT("PLA") : PEXA_TEXT("Wood");
    return labels;
}

ModeLabels RefreshModeLabels() {
    return modeLabels(ReadProfileSetting("Profile", "metric"), ReadProfileSetting("Profile", "safemode"),
                      ReadProfileSetting("Profile", "materials_select"));
}
