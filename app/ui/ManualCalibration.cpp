/*
 * Leaves manual calibration only while its dialog is flagged open: it sends the close command,
 * abandons the reply wait, zeroes the step and marks the printer idle.
 */
#include "app/ui/ManualCalibration.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/WindowMessages.h"
#include "vendel/PrinterCommands.h"

void closeManualCalibration(CtolkaApp& app) {
    if (!uiFlags.calibrationDialogOpen) return;
    app.driver.injectHostCmd(vendel::CMD_CALIBRATION_CLOSE);
    app.replyWaitCount = kReplyWaitAbandoned;
    app.calibStep = 0;
    uiFlags.calibrationDialogOpen = 0;
    app.printerIdle = 1;
}
