/*
 * Decides from the command number and the UI flags whether a view command is known, whether it is
 * allowed through and whether it should wake the printer. Each test is a half-open range starting
 * at a group's base.
 */
#include "app/ui/ViewCommands.h"

namespace {
// Half-open range: with Undo at 2000 and kEditCount at 3, ids 2000 to 2002 match and Pause (2005)
// does not.
bool inGroup(int id, int base, int count) { return id >= base && id < base + count; }
}  // namespace

bool toolDialogOpen(const UiStateFlags& f) {
    return f.settingsDialogOpen || f.editDialogOpen || f.saveInProgress || f.infoDialogOpen ||
           f.loadFilamentBusy || f.unloadFilamentBusy || f.calibrationDialogOpen ||
           f.autoCalibrationDialogOpen || f.confirmDialogOpen;
}

bool commandPassesGate(int id, const UiStateFlags& flags) {
    // While any tool dialog or long operation is flagged, only Undo, Redo and Delete pass.
    return !toolDialogOpen(flags) || inGroup(id, cmd::Undo, cmd::kEditCount);
}

bool isViewCommand(int id) {
    return inGroup(id, cmd::Open, cmd::kMainCount) || inGroup(id, cmd::Undo, cmd::kEditCount) ||
           id == cmd::Pause || id == cmd::ViewPresets ||
           inGroup(id, cmd::ViewPreset0, cmd::kViewPresetCount) || inGroup(id, cmd::Help, cmd::kToolCount);
}

bool commandWakesPrinter(int id) {
    return inGroup(id, cmd::Open, cmd::kMainCount) || inGroup(id, cmd::Undo, cmd::kEditCount) ||
           inGroup(id, cmd::Help, cmd::kToolCount);
}
