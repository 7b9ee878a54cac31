// The view's command identifiers: each button sends one. A group's buttons
// are numbered from the group's base, and the view accepts only numbers
// inside a group.
#pragma once

#include "app/ui/WindowMessages.h"

namespace cmd {
enum : int {
    Open = 1000,
    Save = 1001,
    Edit = 1002,
    Smart = 1003,
    Print = 1004,
    Undo = 2000,
    Redo = 2001,
    Delete = 2002,
    Pause = 2005,
    ViewPresets = 3000,
    ViewPreset0 = 3100,  // up to ViewPreset0 + 6
    Help = 4000,
    Settings = 4001,
    LoadFilament = 4002,
    UnloadFilament = 4003,
    TestPrint = 4004,
};
inline constexpr int kMainCount = 5;
inline constexpr int kEditCount = 3;
inline constexpr int kToolCount = 5;
inline constexpr int kViewPresetCount = 7;
}  // namespace cmd

// True while a tool dialog or a long operation holds the view: only the
// edit group may act then.
bool toolDialogOpen(const UiStateFlags& flags);

// Whether a command reaches the command handler with these flags.
bool commandPassesGate(int id, const UiStateFlags& flags);

// A command the view knows (inside one of its groups).
bool isViewCommand(int id);

// Commands of the main, edit and tool groups wake a sleeping printer first.
bool commandWakesPrinter(int id);
