/*
 * Pins down the dial helpers by their results. dialGeometry fits a square of the shorter side into
 * the top-left corner. dialPositionAt turns a point into a position measured clockwise from the
 * top, optionally inverted or offset, and scaled to the given range. dialKeyStep moves by line or
 * page steps and wraps around.
 */
#include "app/controls/DialMath.h"

#include <gtest/gtest.h>

namespace {

TEST(DialMathTest, GeometryTakesTheSquareAtTheTopLeft) {
    const DialGeometry dial = dialGeometry(120, 100);
    EXPECT_EQ(dial.diameter, 100);
    EXPECT_EQ(dial.centreX, 50);
    EXPECT_EQ(dial.centreY, 50);
    EXPECT_EQ(dial.radius, 50 - kDialKnobInset - 1);
    EXPECT_EQ(dialGeometry(0, 40).radius, 0) << "no negative radius for a collapsed control";
}

TEST(DialMathTest, FourDirectionsGiveTheQuarterAngles) {
    const DialGeometry dial = dialGeometry(100, 100);
    struct Case {
        int x, y, position;
    };
    // On a 100x100 dial centred at 50,50, straight up is 0, right is 90, down is 180, left is 270,
    // and up-right lands halfway at 45.
    const Case cases[] = {{50, 10, 0}, {90, 50, 90}, {50, 90, 180}, {10, 50, 270}, {90, 10, 45}};
    for (const Case& c : cases)
        EXPECT_EQ(dialPositionAt(dial, c.x, c.y, 0, 359), c.position) << c.x << "," << c.y;
}

TEST(DialMathTest, InvertedAndZeroOffsetTurnTheDial) {
    const DialGeometry dial = dialGeometry(100, 100);
    EXPECT_EQ(dialPositionAt(dial, 90, 50, 0, 359, true), 270);
    EXPECT_EQ(dialPositionAt(dial, 90, 50, 0, 359, false, 90), 0);
    EXPECT_EQ(dialPositionAt(dial, 50, 10, 0, 359, false, 90), 270) << "wraps into 0..359";
    // Right is a quarter turn, and a quarter of the 100 steps in 0..99 is 25.
    EXPECT_EQ(dialPositionAt(dial, 90, 50, 0, 99), 25) << "range other than degrees";
}

TEST(DialMathTest, KeysStepAndWrapAroundTheRange) {
    struct Case {
        DialKey key;
        int from, to;
        DialRequest request;
    };
    // With a line step of 1 and a page step of 10, 355 + 10 wraps past 359 to 5 and 359 + 1 wraps
    // to 0. The 100 to 110 case is a plain step with no wrap.
    const Case cases[] = {
        {DialKey::PageDown, 355, 5, DIAL_PAGE_DOWN}, {DialKey::PageUp, 5, 355, DIAL_PAGE_UP},
        {DialKey::Right, 359, 0, DIAL_LINE_DOWN},    {DialKey::Left, 0, 359, DIAL_LINE_UP},
        {DialKey::PageDown, 100, 110, DIAL_PAGE_DOWN},
    };
    for (const Case& c : cases) {
        auto step = dialKeyStep(c.key, c.from, 0, 359, 1, 10);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(step->position, c.to) << c.from;
        EXPECT_EQ(step->request, c.request) << c.from;
    }
    EXPECT_FALSE(dialKeyStep(DialKey::Other, 10, 0, 359, 1, 10).has_value());
}

}  // namespace
