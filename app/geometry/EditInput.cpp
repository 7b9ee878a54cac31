/*
 * Turns raw field text and slider values into EditOutcome records: clamped values, replacement
 * texts, length limits, notices and the view messages to send. The field rules parse with
 * fieldInteger, clamp to their range and send one preview message; the slider rules pass the value
 * through. The apply rules append a final apply message and, for size, return the page to its
 * neutral value. Nothing here touches a widget, so any page can show the outcome.
 */
#include "app/geometry/EditInput.h"

#include "app/ui/TextMarker.h"
#include "app/ui/WindowMessages.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr const char* kExceedsRange = PEXA_TEXT("It exceeds the range.");
constexpr const char* kEnterInteger = PEXA_TEXT("Enter an integer.");

// wParam values of the edit messages.
constexpr std::uintptr_t kPositionApply = 3;
constexpr std::uintptr_t kSizeSet = 0;
constexpr std::uintptr_t kSizeApply = 2;

EditMessage positionMessage(int axis, int value) {
    return {UM_EDIT_POSITION, static_cast<std::uintptr_t>(axis), value};
}

// Position field limits: room for "-100" with a sign, "100" without; a lone
// "0" or "-0" takes nothing more, so no leading zeros are typed.
void positionLengthLimit(const std::string& text, EditOutcome& out) {
    // Examples: "" gives 3 and unedited, "-0" gives 2, "-5" gives 4, "0" gives 1 and unedited,
    // "42" gives 3.
    if (text.empty()) {
        out.maxLength = 3;
        out.valueEdited = 0;
    } else if (text.find('-') != std::string::npos) {
        out.maxLength = text == "-0" ? 2 : 4;
        out.valueEdited = 1;
    } else if (text == "0") {
        out.maxLength = 1;
        out.valueEdited = 0;
    } else {
        out.maxLength = 3;
        out.valueEdited = 1;
    }
}

// Clamps a position into -100..100; the clamped field text and the notice
// are set only when the value was out of range.
int clampPosition(int v, EditOutcome& out) {
    // For example 150 becomes 100 with the field text "100", and -150 becomes -100.
    if (v > kPositionLimit || v < -kPositionLimit) {
        v = v > 0 ? kPositionLimit : -kPositionLimit;
        out.fieldText = std::to_string(v);
        out.notice = kExceedsRange;
    }
    return v;
}

// A slider shows its value in the field and sends it as it is; the field
// keeps room for typing on from there.
EditOutcome sliderMoved(const EditMessage& message, int neutral) {
    EditOutcome out;
    const int value = static_cast<int>(message.lParam);
    out.fieldText = std::to_string(value);
    // A slider value of 0 leaves room for one character, as the reset field does; any other value
    // allows three.
    out.maxLength = value == 0 ? 1 : 3;
    out.sliderValue = value;
    // valueEdited compares with the page's neutral value: 0 for position and rotation,
    // kSizeNeutral for size.
    out.valueEdited = value != neutral;
    out.messages.push_back(message);
    return out;
}

}  // namespace

int fieldInteger(const std::string& text) {
    // For example "  -42mm" gives -42, "+7" gives 7, and "abc" or "" gives 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Saturating at one billion keeps the long long far from overflow and the int cast exact;
        // the sign is applied afterwards, so "-99999999999" gives -1000000000.
        if (value > 1000000000LL) {  // far outside every page's range
            value = 1000000000LL;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::string inchText(int millimetres) {
    char text[32];
    // For example 100 mm gives "3.94" and -50 mm gives "-1.97".
    std::snprintf(text, sizeof text, "%.2f", millimetres / 25.4);
    return text;
}

EditOutcome positionFieldChanged(int axis, const std::string& text) {
    EditOutcome out;
    std::string value = text;
    // A percent sign makes the whole text count as 0: the field is replaced by "0" and refocused,
    // and the rest of the rule runs on "0".
    if (value.find('%') != std::string::npos) {
        out.notice = kEnterInteger;
        out.fieldText = "0";
        out.focusField = true;
        value = "0";
    }
    positionLengthLimit(value, out);
    const char* notice = out.notice;
    // The slider and the message carry the clamped value, so typing "150" previews at 100.
    const int v = clampPosition(fieldInteger(value), out);
    if (!out.notice) out.notice = notice;
    out.sliderValue = v;
    out.messages.push_back(positionMessage(axis, v));
    return out;
}

EditOutcome positionSliderMoved(int axis, int value) {
    EditOutcome out = sliderMoved({UM_EDIT_POSITION, static_cast<std::uintptr_t>(axis), value}, 0);
    // sliderMoved always sets fieldText; the position length rule then replaces its limit, so -37
    // gives the text "-37" with limit 4 rather than 3.
    positionLengthLimit(*out.fieldText, out);
    return out;
}

PositionApply positionApply(const std::string& textX, const std::string& textY) {
    PositionApply apply;
    // Each axis gets its own outcome so the page can tell which field was clamped; sliderValue is
    // set for both even when nothing was clamped.
    const int x = clampPosition(fieldInteger(textX), apply.clamped[0]);
    const int y = clampPosition(fieldInteger(textY), apply.clamped[1]);
    apply.clamped[0].sliderValue = x;
    apply.clamped[1].sliderValue = y;
    apply.messages = {positionMessage(0, x), positionMessage(1, y),
                      {UM_EDIT_POSITION, kPositionApply, 0}};
    return apply;
}

EditOutcome sizeFieldChanged(const std::string& text) {
    EditOutcome out;
    // A lone "0" allows one character and anything else three; empty text and "0" count as
    // unedited.
    out.maxLength = text == "0" ? 1 : 3;
    out.valueEdited = text == "0" || text.empty() ? 0 : 1;
    int v = fieldInteger(text);
    // For example "250" previews at 200, with the field set to "200" and the notice.
    if (v > kSizeMax) {
        v = kSizeMax;
        out.fieldText = std::to_string(kSizeMax);
        out.notice = kExceedsRange;
    } else if (v < 0) {
        v = 1;
        out.fieldText = "1";
        out.notice = kExceedsRange;
    }
    // A scale of 0 would flatten the model to nothing: it previews at 1 %.
    if (v == 0) v = 1;
    out.sliderValue = v;
    out.messages.push_back({UM_EDIT_SIZE, kSizeSet, v});
    return out;
}

EditOutcome sizeSliderMoved(int value) {
    return sliderMoved({UM_EDIT_SIZE, kSizeSet, value}, kSizeNeutral);
}

EditOutcome sizeApply(const std::string& text) {
    EditOutcome out;
    int v = fieldInteger(text);
    if (v > kSizeMax) {
        v = kSizeMax;
        out.notice = kExceedsRange;
    } else if (v < 0) {
        // Only a pasted sign gets here; a negative scale would mirror the model.
        v = 1;
        out.notice = kExceedsRange;
    }
    if (v == 0) v = 1;
    // The clamped value goes out as a preview first, then kSizeApply commits it; for example "250"
    // sends 200, then apply.
    out.messages = {{UM_EDIT_SIZE, kSizeSet, v}, {UM_EDIT_SIZE, kSizeApply, 0}};
    // After applying, the page starts again from the neutral size.
    out.fieldText = std::to_string(kSizeNeutral);
    out.sliderValue = kSizeNeutral;
    out.maxLength = 3;
    return out;
}

EditOutcome rotationFieldChanged(int axis, const std::string& text) {
    EditOutcome out;
    out.maxLength = 3;
    int v = fieldInteger(text);
    // "400" shows "360" with the notice and then, like a typed "360", previews as 0 with the
    // slider at 0.
    if (v > 360) {
        v = 360;
        out.fieldText = "360";
        out.notice = kExceedsRange;
    } else if (v < 0) {
        v = 0;
        out.fieldText = "0";
        out.notice = kExceedsRange;
    }
    if (v == 360) v = 0;  // a full turn is no turn
    out.valueEdited = v != 0;
    out.sliderValue = v;
    out.messages.push_back({UM_EDIT_ROTATION, static_cast<std::uintptr_t>(axis), v});
    return out;
}

EditOutcome rotationSliderMoved(int axis, int value) {
    EditOutcome out = sliderMoved({UM_EDIT_ROTATION, static_cast<std::uintptr_t>(axis), value}, 0);
    out.maxLength = 3;  // the rotation fields take "360" and show the notice above it
    return out;
}

bool fieldKeyPasses(FieldKey key, bool shiftHeld, bool minusAllowed) {
    // Shift rejects every key, digits included; the page's filter lets Tab and Backtab through
    // before asking.
    if (shiftHeld) return false;
    switch (key) {
    case FieldKey::Digit:
    case FieldKey::KeypadDigit:
    case FieldKey::Left:
    case FieldKey::Right:
    case FieldKey::Delete:
    case FieldKey::Backspace:
    case FieldKey::Insert:
        return true;
    case FieldKey::Minus:
    case FieldKey::KeypadMinus:
        // Minus passes only on fields created with minusAllowed, which the position fields are.
        return minusAllowed;
    case FieldKey::Other:
        break;
    }
    return false;
}

const std::array<BarColour, 16> kColourBar = {{
    {0, 0, 0},       {255, 255, 255}, {206, 206, 63},  {168, 255, 0},
    {238, 0, 0},     {236, 194, 1},   {0, 153, 0},     {255, 153, 255},
    {255, 153, 51},  {153, 153, 153}, {153, 0, 153},   {51, 0, 255},
    {51, 255, 204},  {102, 51, 51},   {204, 204, 204}, {255, 215, 0},
}};

std::intptr_t packColour(BarColour colour) {
    // For example {1, 2, 3} packs to 0x030201.
    return static_cast<std::intptr_t>(colour.red) | (static_cast<std::intptr_t>(colour.green) << 8) |
           (static_cast<std::intptr_t>(colour.blue) << 16);
}
