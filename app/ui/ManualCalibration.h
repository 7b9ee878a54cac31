// The manual calibration: the view's four nozzle steps (each sent, the
// printer's move awaited, the step button handed back) and the dialog's
// close path that leaves the mode and abandons a running wait. Plain C++
// on the real driver; the dialog only owns the button.
#pragma once

#include <cstdint>
#include <functional>

class CtolkaApp;
class UserPrompt;

// The step button of the open manual calibration dialog, when there is one.
struct CalibrationStepButton {
    std::function<void(bool enabled)> setEnabled;
};

// UM_CALIBRATION_STEP: wParam 1 is the step button, 0 the dialog's help
// button. Runs inside the reply wait's event pump like any handler.
void calibrationStep(CtolkaApp& app, UserPrompt& prompt, std::uintptr_t wParam,
                     const CalibrationStepButton& button);

// The manual dialog closes: the printer leaves the mode, a step waiting
// for the printer stops, the counter starts again from step 1.
void closeManualCalibration(CtolkaApp& app);
