/*
 * Decides whether the printer may calibrate and brings it into the chosen mode. calibrationRefused
 * checks the print progress and the last status. enterCalibrationMode sends the mode code only to
 * a sleeping, idle or door-open printer. It then waits for the mode's two status confirmations in
 * order, and only after both does it enable the dialog's controls.
 */
#include "app/ui/CalibrationMode.h"

#include "app/printer/CtolkaApp.h"
#include "vendel/PrinterCommands.h"

bool calibrationRefused(CtolkaApp& app) {
    const std::int32_t progress = app.driver.getProgress();
    // A progress from 1 to 99 means a job is running; 0 and 100 fall through to the status check.
    if (progress >= 1 && progress <= 99) return true;
    switch (static_cast<std::uint8_t>(app.lastStatus)) {
    case STATUS_HEATING: case STATUS_PC_PRINTING: case STATUS_SD_PRINTING:
    case STATUS_INITIAL: case STATUS_INITIAL_DOOR_OPEN:
    case STATUS_MZ_MODE_S: case STATUS_MZ_MODE_MTR_STOP:
    case STATUS_MA_MODE_S: case STATUS_MA_MODE_MTR_STOP:
        return true;
    default:
        return false;
    }
}

void enterCalibrationMode(CtolkaApp& app, CalibrationKind kind, const std::function<void()>& enableControls) {
    const bool manual = kind == CalibrationKind::Manual;
    const char* modeCode = manual ? vendel::CMD_CALIBRATION_OPEN : vendel::CMD_AUTO_CALIBRATION_OPEN;
    const auto last = static_cast<std::uint8_t>(app.lastStatus);
    if (last == STATUS_SLEEP) app.driver.injectHostCmd(vendel::CMD_WAKE);
    // In any other state no code is sent, but both waits still run.
    if (last == STATUS_SLEEP || app.printerIdle == 1 || last == STATUS_DOOR_OPEN) {
        // Cleared once, before the code: a second clear after sending could
        // drop the printer's first confirmation and stall the wait.
        app.driver.setComReply();
        app.driver.injectHostCmd(modeCode);
    }
    // Clears the idle flag before the waits.
    app.printerIdle = 0;
    const auto first = static_cast<std::int8_t>(manual ? STATUS_Z_MODE_S : STATUS_A_MODE_S);
    const auto second = static_cast<std::int8_t>(manual ? STATUS_Z_MODE_MTR_STOP : STATUS_A_MODE_MTR_STOP);
    app.waitForComReply(first);
    // An abandoned wait returns without enabling the controls, and the second wait never starts.
    if (app.replyWaitCount.load() == kReplyWaitAbandoned) return;
    app.waitForComReply(second);
    if (app.replyWaitCount.load() == kReplyWaitAbandoned) return;
    if (enableControls) enableControls();
}
