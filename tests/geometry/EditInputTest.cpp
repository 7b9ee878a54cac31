/*
 * Tests the pure logic behind the edit dialog's fields and sliders. Typed text becomes a clamped
 * value, together with the field text to show back, the slider position, the allowed text length,
 * an optional notice, and the one message to send. Each field has its own range: position
 * -100..100, size 1..200, and rotation 0..360, with 360 sent as 0. The apply functions send each
 * clamped value and then one further message. Smaller helpers cover inch labels, the key filter,
 * colour packing and integer parsing.
 */
#include "app/geometry/EditInput.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The notice expected whenever typed text is clamped back into range.
constexpr const char* kRange = "It exceeds the range.";

// The expected outcome of one field edit. A maxLength of 0 means the length is not checked.
struct FieldCase {
    const char* name;
    const char* text;
    std::optional<std::string> fieldText;  // replaced text, if the rule replaces it
    int sent;                              // lParam of the set message
    int slider;
    int maxLength;
    const char* notice;                    // nullptr: none
};

// Every field edit must produce exactly one message, with the given id and wParam, carrying the
// case's value as lParam.
void expectOutcome(const FieldCase& c, const EditOutcome& out, std::uint32_t message, std::uintptr_t wParam) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(out.fieldText, c.fieldText);
    EXPECT_EQ(out.sliderValue, c.slider);
    if (c.maxLength) {
        EXPECT_EQ(out.maxLength, c.maxLength);
    }
    if (c.notice) {
        ASSERT_NE(out.notice, nullptr);
        EXPECT_STREQ(out.notice, c.notice);
    } else {
        EXPECT_EQ(out.notice, nullptr);
    }
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0], (EditMessage{message, wParam, c.sent}));
}

// maxLength leaves room for the digits plus any sign: '-' keeps 4, while '-0' and '0' allow no
// further digits. '5%' is not an integer, so the field is reset to '0' with its own notice rather
// than the range one.
TEST(EditInputTest, PositionFieldTextBecomesAMoveWithinTheStage) {
    const FieldCase cases[] = {
        {"in range", "35", std::nullopt, 35, 35, 3, nullptr},
        {"over the stage", "150", "100", 100, 100, 3, kRange},
        {"under the stage", "-150", "-100", -100, -100, 4, kRange},
        {"minus alone moves by 0, keeps the sign's room", "-", std::nullopt, 0, 0, 4, nullptr},
        {"minus zero takes no more digits", "-0", std::nullopt, 0, 0, 2, nullptr},
        {"a lone zero takes no more digits", "0", std::nullopt, 0, 0, 1, nullptr},
        {"empty", "", std::nullopt, 0, 0, 3, nullptr},
        {"percent sign is no integer", "5%", "0", 0, 0, 1, "Enter an integer."},
        {"the limits themselves", "-100", std::nullopt, -100, -100, 4, nullptr},
    };
    for (const FieldCase& c : cases) expectOutcome(c, positionFieldChanged(1, c.text), UM_EDIT_POSITION, 1);
}

// valueEdited is 0 for '0' or empty text and 1 otherwise; a lone '-' already counts as an edit.
TEST(EditInputTest, PositionFieldMarksAnEditedValue) {
    EXPECT_EQ(positionFieldChanged(0, "0").valueEdited, 0);
    EXPECT_EQ(positionFieldChanged(0, "").valueEdited, 0);
    EXPECT_EQ(positionFieldChanged(0, "-").valueEdited, 1);
    EXPECT_EQ(positionFieldChanged(0, "12").valueEdited, 1);
}

// 0 is sent as 1 with no replacement or notice, since the preview never goes below one percent. A
// pasted negative is replaced by '1' with the range notice, and non-numeric text sends 1 silently.
TEST(EditInputTest, SizeFieldKeepsTheScaleBetweenOneAndTwoHundred) {
    const FieldCase cases[] = {
        {"in range", "150", std::nullopt, 150, 150, 3, nullptr},
        {"zero previews at one percent", "0", std::nullopt, 1, 1, 1, nullptr},
        {"over the maximum", "250", "200", 200, 200, 3, kRange},
        {"a pasted negative", "-5", "1", 1, 1, 3, kRange},
        {"not a number", "abc", std::nullopt, 1, 1, 3, nullptr},
    };
    for (const FieldCase& c : cases) expectOutcome(c, sizeFieldChanged(c.text), UM_EDIT_SIZE, 0);
}

// Anything past 360 is replaced by '360' and still sends 0, and a negative is replaced by '0'.
// These cases use maxLength 0, so the length is not checked here.
TEST(EditInputTest, RotationFieldTreatsAFullTurnAsNone) {
    const FieldCase cases[] = {
        {"in range", "90", std::nullopt, 90, 90, 0, nullptr},
        {"a full turn is sent as 0", "360", std::nullopt, 0, 0, 0, nullptr},
        {"past a full turn", "361", "360", 0, 0, 0, kRange},
        {"negative", "-10", "0", 0, 0, 0, kRange},
    };
    for (const FieldCase& c : cases) expectOutcome(c, rotationFieldChanged(2, c.text), UM_EDIT_ROTATION, 2);
}

// Moving a slider writes its value into the field and sends it. The field's maxLength follows the
// typing rules, so -42 gives 4, 5 gives 3 and 0 gives 1.
TEST(EditInputTest, SlidersShowTheirValueAndSendIt) {
    EditOutcome position = positionSliderMoved(0, -42);
    EXPECT_EQ(position.fieldText, "-42");
    EXPECT_EQ(position.messages, (std::vector<EditMessage>{{UM_EDIT_POSITION, 0, -42}}));
    EditOutcome rotation = rotationSliderMoved(1, 270);
    EXPECT_EQ(rotation.fieldText, "270");
    EXPECT_EQ(rotation.messages, (std::vector<EditMessage>{{UM_EDIT_ROTATION, 1, 270}}));
    EditOutcome size = sizeSliderMoved(150);
    EXPECT_EQ(size.fieldText, "150");
    EXPECT_EQ(size.messages, (std::vector<EditMessage>{{UM_EDIT_SIZE, 0, 150}}));
    // The field keeps the room its typed rules give, so typing goes on from there.
    EXPECT_EQ(position.maxLength, 4);
    EXPECT_EQ(positionSliderMoved(0, 5).maxLength, 3);
    EXPECT_EQ(positionSliderMoved(0, 0).maxLength, 1);
    EXPECT_EQ(size.maxLength, 3);
}

// positionApply sends the clamped values of its two texts with wParam 0 and 1, then a message with
// wParam 3 and value 0. It keeps each field's clamped outcome for notices. sizeApply sends the
// clamped size, then a wParam 2 message, and sets the field text back to '100'.
TEST(EditInputTest, ApplySendsClampedValuesThenTheApply) {
    PositionApply position = positionApply("30", "-250");
    EXPECT_EQ(position.messages, (std::vector<EditMessage>{{UM_EDIT_POSITION, 0, 30},
                                                           {UM_EDIT_POSITION, 1, -100},
                                                           {UM_EDIT_POSITION, 3, 0}}));
    EXPECT_EQ(position.clamped[0].notice, nullptr);
    ASSERT_NE(position.clamped[1].notice, nullptr);
    EXPECT_EQ(position.clamped[1].fieldText, "-100");

    EditOutcome size = sizeApply("0");
    EXPECT_EQ(size.messages, (std::vector<EditMessage>{{UM_EDIT_SIZE, 0, 1}, {UM_EDIT_SIZE, 2, 0}}));
    EXPECT_EQ(size.fieldText, "100") << "the page starts again from 100 %";
    EditOutcome tooBig = sizeApply("300");
    EXPECT_EQ(tooBig.messages.front(), (EditMessage{UM_EDIT_SIZE, 0, 200}));
    EXPECT_NE(tooBig.notice, nullptr);
}

// The results match division by 25.4, rounded to two decimals: 100 / 25.4 = 3.937 shows 3.94, and
// 30 / 25.4 = 1.181 shows 1.18.
TEST(EditInputTest, InchLabelsShowTwoDecimals) {
    EXPECT_EQ(inchText(100), "3.94");
    EXPECT_EQ(inchText(-100), "-3.94");
    EXPECT_EQ(inchText(0), "0.00");
    EXPECT_EQ(inchText(30), "1.18");
}

// Digits from the top row or keypad pass, as do editing keys. A shifted digit does not pass.
// Either minus key passes only when minusAllowed is set.
TEST(EditInputTest, KeyFilterLetsOnlyDigitsAndEditingKeysThrough) {
    struct KeyCase {
        FieldKey key;
        bool shift, minusAllowed, passes;
    };
    const KeyCase cases[] = {
        {FieldKey::Digit, false, false, true},       {FieldKey::KeypadDigit, false, false, true},
        {FieldKey::Digit, true, true, false},        {FieldKey::Backspace, false, false, true},
        {FieldKey::Delete, false, false, true},      {FieldKey::Left, false, false, true},
        {FieldKey::Minus, false, true, true},        {FieldKey::KeypadMinus, false, true, true},
        {FieldKey::Minus, false, false, false},      {FieldKey::Other, false, true, false},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(fieldKeyPasses(c.key, c.shift, c.minusAllowed), c.passes) << static_cast<int>(c.key);
}

// Red goes in the low byte, green in the next and blue in the third: gold packs as 255 | 215 << 8.
TEST(EditInputTest, ColourBarPacksRedGreenBlueIntoTheMessage) {
    EXPECT_EQ(packColour(kColourBarStart), 0xFF0000);
    EXPECT_EQ(packColour(kColourBar[4]), 238);                        // red
    EXPECT_EQ(packColour(kColourBar[15]), 255 | (215 << 8));         // gold
    EXPECT_EQ(packColour(kColourBar[12]), 51 | (255 << 8) | (204 << 16));
}

// fieldInteger stops at the first non-digit. '-' alone, or no digits, gives 0. An over-long number
// saturates rather than overflowing, so two different over-long inputs compare equal.
TEST(EditInputTest, FieldIntegerReadsTheLeadingNumber) {
    EXPECT_EQ(fieldInteger("12abc"), 12);
    EXPECT_EQ(fieldInteger("-"), 0);
    EXPECT_EQ(fieldInteger("x"), 0);
    EXPECT_EQ(fieldInteger("99999999999999999999"), fieldInteger("99999999999"))
        << "saturates instead of overflowing";
    EXPECT_GT(fieldInteger("99999999999999999999"), 200);
}

}  // namespace
