#include "app/ui/ManualCalibration.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/TextMarker.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"
#include "vendel/PrinterCommands.h"

namespace {

constexpr int kLastStep = 4;

void enableButton(const CalibrationStepButton& button, bool enabled) {
    if (button.setEnabled) button.setEnabled(enabled);
}

bool printing(CtolkaApp& app) {
    const std::int32_t progress = app.driver.getProgress();
    const auto last = static_cast<std::uint8_t>(app.lastStatus);
    return (progress >= 1 && progress <= 99) || last == STATUS_HEATING || last == STATUS_PC_PRINTING ||
           last == STATUS_SD_PRINTING;
}

}  // namespace

void calibrationStep(CtolkaApp& app, UserPrompt& prompt, std::uintptr_t wParam,
                     const CalibrationStepButton& button) {
    if (printing(app)) {
        prompt.ask(uiText(PEXA_TEXT("Printing is in progress.")), PromptButtons::Ok);
        return;
    }
    if (wParam == 0) {
        prompt.ask(uiText(PEXA_TEXT("Calibration")), PromptButtons::Ok);
        return;
    }
    if (wParam != 1) return;
    if (!app.connected()) {
        prompt.ask(uiText(PEXA_TEXT("The Printer is not connected.")), PromptButtons::Ok);
        return;
    }
    // The printer has not confirmed the previous step yet (a second press
    // while a step's wait runs lands here too).
    if (app.zCalibStarted != 1) return;
    app.calibStep += 1;
    app.zCalibStarted = 0;
    enableButton(button, false);
    if (app.calibStep < 1 || app.calibStep > kLastStep) return;

    app.driver.setComReply();
    app.driver.injectHostCmd(vendel::CMD_CALIBRATION_STEP[app.calibStep - 1]);
    app.waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    if (app.replyWaitCount.load() == kReplyWaitAbandoned) return;
    if (app.calibStep < kLastStep) {
        const char* number[] = {"(1)", "(2)", "(3)"};
        app.host.showStatusText(
            uiText(PEXA_TEXT("The nozzle movement has been completed. Adjust the calibration.")) +
            number[app.calibStep - 1]);
    } else {
        app.host.showStatusText(uiText(PEXA_TEXT("Nozzle calibration complete.")));
        app.calibStep = 0;
    }
    app.zCalibStarted = 1;
    enableButton(button, true);
}

void closeManualCalibration(CtolkaApp& app) {
    if (!uiFlags.calibrationDialogOpen) return;
    app.driver.injectHostCmd(vendel::CMD_CALIBRATION_CLOSE);
    app.replyWaitCount = kReplyWaitAbandoned;
    app.calibStep = 0;
    uiFlags.calibrationDialogOpen = 0;
    app.printerIdle = 1;
}
