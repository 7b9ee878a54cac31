// Opening a calibration dialog on the printer's side: whether the printer
// may calibrate now, and bringing it into the manual or automatic mode once
// the dialog exists (wake, mode code, the printer's two confirmations), so
// the dialog's controls are enabled only when the printer is ready for them.
#pragma once

#include <functional>

class CtolkaApp;

enum class CalibrationKind { Manual, Automatic };

// True while the printer prints, heats, starts up or runs a calibration of
// its own: the request is then refused with "Nozzle calibration is
// unavailable while printer is running.".
bool calibrationRefused(CtolkaApp& app);

// Sends the mode code when the printer can take it (waking a sleeping one
// first), then waits for its two confirmations and calls enableControls.
// The waits deliver events; a closed dialog ends them.
void enterCalibrationMode(CtolkaApp& app, CalibrationKind kind, const std::function<void()>& enableControls);
