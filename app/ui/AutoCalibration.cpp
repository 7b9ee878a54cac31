/*
 * Keeps the calibration offset as a float and moves it one fixed step per button press, only after
 * the printer reports that the move stopped. Each step also recomputes which step buttons stay in
 * range. The free functions do the arithmetic and the text: stepOffset() adds in double precision
 * and formats to two decimals, and offsetStoreCommand() negates the offset for the printer.
 * onChange tells the dialog to redraw, and store() and close() send the store command before
 * leaving calibration mode.
 */
#include "app/ui/AutoCalibration.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/TextMarker.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"
#include "vendel/PrinterCommands.h"

#include <cstdio>

namespace {

// Step buttons stay usable while one more step keeps the offset in -2..2 mm
// (with room for the float's rounding).
constexpr float kTenthLimit = 1.91f;
constexpr float kTwentiethLimit = 1.96f;

std::string twoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

double stepSize(OffsetStep step) {
    switch (step) {
    case OffsetStep::PlusTenth: return 0.1;
    case OffsetStep::MinusTenth: return -0.1;
    case OffsetStep::PlusTwentieth: return 0.05;
    case OffsetStep::MinusTwentieth: return -0.05;
    }
    return 0;
}

}  // namespace

OffsetValue stepOffset(float offset, OffsetStep step) {
    // Example: -0.05f is about -0.0500000007, so adding 0.05 gives about -7e-10, which prints as
    // "-0.00".
    OffsetValue v{static_cast<float>(static_cast<double>(offset) + stepSize(step)), {}};
    v.text = twoDecimals(v.offset);
    // That near-zero remainder is snapped to an exact 0, so later steps start clean and the text
    // reads "0.00".
    if (v.text == "-0.00") {
        v.offset = 0;
        v.text = twoDecimals(0);
    }
    return v;
}

OffsetButtons offsetButtonsAfterStep(float offset) {
    OffsetButtons b;
    b.plusTenth = offset <= kTenthLimit;
    b.plusTwentieth = offset <= kTwentiethLimit;
    b.minusTenth = offset >= -kTenthLimit;
    b.minusTwentieth = offset >= -kTwentiethLimit;
    // Store stays enabled after every step.
    b.store = true;
    return b;
}

std::string offsetStoreCommand(float offset) {
    // The offset's sign is turned for the printer: an offset of 0.35 sends the prefix followed by
    // "-0.35".
    std::string height = twoDecimals(-static_cast<double>(offset));
    if (height == "-0.00") height = "0.00";
    return vendel::CMD_NOZZLE_HEIGHT_PREFIX + height;
}

const char* offsetStepCode(OffsetStep step) {
    // The enumerator order indexes the command table directly; reordering either one changes which
    // code a button sends.
    return vendel::CMD_AUTO_CALIBRATION_POINT[static_cast<int>(step)];
}

AutoCalibration::AutoCalibration(CtolkaApp& app, UserPrompt& prompt) : app_(app), prompt_(prompt) {}

void AutoCalibration::changed() {
    if (onChange) onChange();
}

void AutoCalibration::setControlsEnabled(bool enabled) {
    buttons = enabled ? OffsetButtons{true, true, true, true, true} : OffsetButtons{};
    changed();
}

void AutoCalibration::step(OffsetStep which) {
    // Disabling every button first keeps a second press out while this move is pending.
    buttons = OffsetButtons{};
    changed();
    // The reply byte still holds the previous move's reply: cleared, the
    // wait really waits for this move.
    app_.driver.setComReply();
    app_.driver.injectHostCmd(offsetStepCode(which));
    // Blocks until the reply equals the motor-stop status, so the offset changes only after the
    // printer has moved.
    app_.waitForComReply(static_cast<std::int8_t>(STATUS_A_MODE_MTR_STOP));
    const OffsetValue next = stepOffset(calibOffset, which);
    calibOffset = next.offset;
    offsetText = next.text;
    buttons = offsetButtonsAfterStep(calibOffset);
    changed();
}

void AutoCalibration::sendStore() {
    app_.driver.injectHostCmd(offsetStoreCommand(calibOffset));
    // appliedOffset records the last value sent, so close() asks only about a change made since.
    appliedOffset = calibOffset;
}

void AutoCalibration::leaveMode() {
    uiFlags.autoCalibrationDialogOpen = 0;
    app_.driver.injectHostCmd(vendel::CMD_AUTO_CALIBRATION_CLOSE);
    app_.printerIdle = 1;
}

void AutoCalibration::store() {
    sendStore();
    leaveMode();
}

void AutoCalibration::close() {
    // Without a connection nothing can be sent, so only the dialog flag is cleared.
    if (!app_.connected()) {
        uiFlags.autoCalibrationDialogOpen = 0;
        return;
    }
    if (calibOffset != appliedOffset &&
        prompt_.ask(uiText(PEXA_TEXT("The modified calibration has not been applied. Would you like to apply it?")),
                    PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
        sendStore();
    leaveMode();
}
