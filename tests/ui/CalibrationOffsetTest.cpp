/*
 * Tests the calibration offset steps: a helper presses one step button several times through
 * stepOffset, feeding each returned offset back in. The tests check the formatted text, which
 * buttons stay enabled at the plus and minus 2.00 limits, that stepping back to zero gives no
 * negative zero, and that the store command carries the offset with its sign turned.
 */
#include "app/ui/AutoCalibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Updates offset in place so later presses continue from it and returns the last step's value;
// with times zero it returns the offset unchanged with empty text.
OffsetValue press(float& offset, OffsetStep step, int times) {
    OffsetValue v{offset, {}};
    for (int i = 0; i < times; ++i) {
        v = stepOffset(offset, step);
        offset = v.offset;
    }
    return v;
}

TEST(CalibrationOffsetTest, TwentyTenthsReachTwoAndStopBothPlusButtons) {
    float offset = 0;
    const OffsetValue nineteen = press(offset, OffsetStep::PlusTenth, 19);
    EXPECT_EQ(nineteen.text, "1.90");
    // After 19 tenths, 1.90 is still below the 2.00 limit, so plus-tenth stays enabled.
    EXPECT_TRUE(offsetButtonsAfterStep(offset).plusTenth);
    const OffsetValue twenty = press(offset, OffsetStep::PlusTenth, 1);
    EXPECT_EQ(twenty.text, "2.00");
    const OffsetButtons buttons = offsetButtonsAfterStep(offset);
    EXPECT_FALSE(buttons.plusTenth);
    EXPECT_FALSE(buttons.plusTwentieth);
    EXPECT_TRUE(buttons.minusTenth);
    EXPECT_TRUE(buttons.minusTwentieth);
    EXPECT_TRUE(buttons.store);

    float down = 0;
    // Forty twentieths down is 40 × 0.05 = 2.00, the lower limit.
    EXPECT_EQ(press(down, OffsetStep::MinusTwentieth, 40).text, "-2.00");
    EXPECT_FALSE(offsetButtonsAfterStep(down).minusTwentieth);
    EXPECT_FALSE(offsetButtonsAfterStep(down).minusTenth);
}

TEST(CalibrationOffsetTest, NoNegativeZeroAfterSteppingBack) {
    float offset = 0;
    EXPECT_EQ(press(offset, OffsetStep::MinusTwentieth, 1).text, "-0.05");
    const OffsetValue back = press(offset, OffsetStep::PlusTwentieth, 1);
    EXPECT_EQ(back.text, "0.00");
    EXPECT_EQ(back.offset, 0.0f);
    EXPECT_FALSE(std::signbit(back.offset));

    float mixed = 0;
    press(mixed, OffsetStep::PlusTenth, 3);
    // Three tenths up and six twentieths down is 0.30 − 0.30 = 0, so the next step must read 0.05
    // however the float sums round.
    press(mixed, OffsetStep::MinusTwentieth, 6);
    EXPECT_EQ(stepOffset(mixed, OffsetStep::PlusTwentieth).text, "0.05");
}

TEST(CalibrationOffsetTest, StoreTurnsTheSign) {
    EXPECT_EQ(offsetStoreCommand(0.3f), "W920 H-0.30");
    EXPECT_EQ(offsetStoreCommand(-0.15f), "W920 H0.15");
    EXPECT_EQ(offsetStoreCommand(0.0f), "W920 H0.00");
    // Negative zero stores with no minus sign.
    EXPECT_EQ(offsetStoreCommand(-0.0f), "W920 H0.00");
}

}  // namespace
