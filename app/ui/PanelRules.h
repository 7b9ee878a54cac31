// The status panel's decisions, free of widgets: which buttons are enabled
// on a repaint, how the pause button looks, how the progress bar moves and
// when a finished job is announced, and the mode labels' texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class PauseLook { Pause, Resume };

struct PauseRuleInputs {
    bool streaming = false;      // the driver streams a job from this computer
    bool paused = false;         // the view's paused flag
    std::int32_t resumeCode = 0; // getResumeOK
    std::int32_t permitCode = 0; // getPermitOK
    bool preheatOpen = false;    // the preheating window is shown
    PauseLook currentLook = PauseLook::Pause;
};

struct PauseRuleResult {
    PauseLook look = PauseLook::Pause;
    bool enabled = false;
    // The printer permits pausing while nothing is streamed: forget a stale
    // pause (clear the view's flag and the driver's permit code).
    bool clearPaused = false;
};

PauseRuleResult pauseButtonRule(const PauseRuleInputs& in);

struct PanelInputs {
    std::size_t historyIndex = 0;
    std::size_t snapshotCount = 0;
    bool anySelected = false;
    std::size_t modelCount = 0;
    bool onlyModelUnmoved = false;  // first vertex of placed == source
    bool pickedSinceLoad = false;   // the picking code's flag
    bool printerIdle = false;
    bool connected = false;
    std::uint8_t lastStatus = 0;
};

struct PanelEnables {
    bool undo = false, redo = false, del = false, smart = false, testPrint = false;
    bool printerButtons = false;  // Print, Load filament, Unload filament
};

PanelEnables panelEnables(const PanelInputs& in);

struct ProgressInputs {
    std::int32_t driverProgress = 0;
    std::int32_t shownProgress = 0;
    std::int32_t barPosition = 0;
    bool connected = false;
    bool pcPrintActive = false;
    bool maintenanceActive = false;
};

struct ProgressStep {
    bool changed = false;      // shownProgress takes `shown`
    std::int32_t shown = 0;
    bool resetDriver = false;  // setProgress(0): the link went away
    bool setBar = false;       // the bar takes `shown`
    bool complete = false;     // the completion step runs
};

ProgressStep progressStep(const ProgressInputs& in);

struct ModeLabels {
    bool inchUnit = false;
    const char* safeMode = "Off";  // English; the panel translates
    const char* filament = "PLA";
};

// From the profile values "metric", "safemode" and "materials_select".
ModeLabels modeLabels(const std::string& metric, const std::string& safemode,
                      const std::string& materialsSelect);
// Read from the profile now.
ModeLabels RefreshModeLabels();
