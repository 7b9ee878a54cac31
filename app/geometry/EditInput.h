// The edit dialog's input rules: what a typed field, a moved slider or a
// button becomes (the field's text, the slider, the notice, the length
// limit and the view's edit messages). Plain C++, so every rule is tested
// without a window; the dialog's pages only show the outcome.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One private message for the view (UM_EDIT_POSITION and the others).
struct EditMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    bool operator==(const EditMessage&) const = default;
};

// What the page does after a field changed or a button was pressed.
struct EditOutcome {
    std::optional<std::string> fieldText;  // the field's new text when the rule replaced it
    int sliderValue = 0;
    int maxLength = 0;                     // the field's length limit from now on (0: unchanged)
    std::uint8_t valueEdited = 0;
    const char* notice = nullptr;          // "It exceeds the range." / "Enter an integer." (caption "Notice")
    bool focusField = false;
    std::vector<EditMessage> messages;
};

// Ranges and the texts a page shows when it is reset.
inline constexpr int kPositionLimit = 100;  // -100..100 mm
inline constexpr int kSizeMax = 200;        // 0..200 %
inline constexpr int kSizeNeutral = 100;
inline constexpr int kRotationMax = 359;    // the dial's 0..359 degrees

// Leading integer of a field's text the way the platform's conversion
// reads it: optional blanks and sign, then digits; 0 when there are none.
// Saturates far outside any range the pages accept.
int fieldInteger(const std::string& text);

// "%.2f" of millimetres in inches, as the position page's inch labels show it.
std::string inchText(int millimetres);

// Position page (axis 0 X, 1 Y).
EditOutcome positionFieldChanged(int axis, const std::string& text);
EditOutcome positionSliderMoved(int axis, int value);
// Apply: both fields clamped (each out-of-range field gets the notice), then
// X, Y and apply; the page afterwards returns to 0.
struct PositionApply {
    std::array<EditOutcome, 2> clamped;  // per axis: fieldText/sliderValue/notice when clamped
    std::vector<EditMessage> messages;
};
PositionApply positionApply(const std::string& textX, const std::string& textY);

// Size page.
EditOutcome sizeFieldChanged(const std::string& text);
EditOutcome sizeSliderMoved(int value);
EditOutcome sizeApply(const std::string& text);

// Rotation page (axis 0 X, 1 Y, 2 Z).
EditOutcome rotationFieldChanged(int axis, const std::string& text);
EditOutcome rotationSliderMoved(int axis, int value);

// The keys a number field of the position and size pages lets through.
enum class FieldKey { Digit, KeypadDigit, Minus, KeypadMinus, Left, Right, Delete, Backspace, Insert, Other };
bool fieldKeyPasses(FieldKey key, bool shiftHeld, bool minusAllowed);

// The colour bar: 16 colours in 4 columns, and the colour it starts with.
struct BarColour {
    std::uint8_t red, green, blue;
};
extern const std::array<BarColour, 16> kColourBar;
inline constexpr BarColour kColourBarStart{0, 0, 255};
// The colour as UM_EDIT_COLOR carries it: red in bits 0-7, green 8-15, blue 16-23.
std::intptr_t packColour(BarColour colour);
