/*
 * Tests PrintClock: the time from start to stop, less the added pauses, shown as hours and
 * minutes.
 */
#include "app/ui/PrintClock.h"

#include <gtest/gtest.h>

TEST(PrintClockTest, MeasuresTheJobWithoutItsPauses) {
    PrintClock clock;
    clock.stop(500);
    EXPECT_EQ(clock.printTimeText(), "") << "a stop without a start measures nothing";

    clock.start(1000);
    EXPECT_TRUE(clock.running());
    clock.addPause(600);
    // Running 2 h 5 min 59 s plus the 600 s pause shows "02:05": the pause is taken off and the
    // seconds are dropped.
    clock.stop(1000 + 2 * 3600 + 5 * 60 + 600 + 59);
    EXPECT_EQ(clock.printTimeText(), "02:05");
    EXPECT_FALSE(clock.running());

    clock.stop(999999);
    EXPECT_EQ(clock.printTimeText(), "02:05") << "a second stop keeps the last time";

    clock.start(0);
    clock.stop(100 * 3600);
    // Hours are not capped at two digits.
    EXPECT_EQ(clock.printTimeText(), "100:00");
}
