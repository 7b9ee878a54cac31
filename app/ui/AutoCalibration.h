// The automatic calibration dialog's logic: the height offset moved in
// steps of 0.1 and 0.05 mm within -2..2 mm while the printer follows, the
// store command with the sign turned, and the question on close. Plain C++
// on the real driver; the dialog shows offsetText and the button states.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CtolkaApp;
class UserPrompt;

enum class OffsetStep { PlusTenth, MinusTenth, PlusTwentieth, MinusTwentieth };

struct OffsetButtons {
    bool plusTenth = false;
    bool minusTenth = false;
    bool plusTwentieth = false;
    bool minusTwentieth = false;
    bool store = false;
    bool operator==(const OffsetButtons&) const = default;
};

struct OffsetValue {
    float offset;
    std::string text;  // "%.2f", never "-0.00"
};

// The offset after one step (added in double precision, kept as a float).
OffsetValue stepOffset(float offset, OffsetStep step);
// The buttons after a step: each step button while its step stays in range.
OffsetButtons offsetButtonsAfterStep(float offset);
// "W920 H" with the offset's sign turned, two decimals, no negative zero.
std::string offsetStoreCommand(float offset);
// The printer code of a step button ("W903" to "W906").
const char* offsetStepCode(OffsetStep step);

class AutoCalibration {
public:
    AutoCalibration(CtolkaApp& app, UserPrompt& prompt);

    float calibOffset = 0;
    float appliedOffset = 0;
    std::string offsetText = "0.00";
    OffsetButtons buttons;  // all disabled until the printer is in calibration mode

    // Called whenever offsetText or buttons changed, so the dialog redraws.
    std::function<void()> onChange;

    // The view enables the five buttons once the printer reached the mode.
    void setControlsEnabled(bool enabled);
    // One step: buttons off, the code sent, the printer's move awaited, the
    // offset and the buttons updated.
    void step(OffsetStep step);
    // Stores the offset in the printer and leaves the mode; the dialog closes.
    void store();
    // Closed from the title bar: asks to store a changed offset while the
    // printer is connected, then leaves the mode.
    void close();

private:
    void sendStore();
    void leaveMode();
    void changed();

    CtolkaApp& app_;
    UserPrompt& prompt_;
};
