// The print thread's decision over every state value it can read, and why
// a pause or a resume can never make it end the job or start it again.
#include "driver/src/StreamDecision.h"

#include <gtest/gtest.h>

using vendel::PrintStep;

namespace {

constexpr std::uint8_t kStates = 16;  // every combination of the four bits

// The decision as the stream's rules state it, from the two flags.
PrintStep expectedStep(bool streaming, bool paused, bool pauseHandled) {
    if (paused && !streaming) return PrintStep::HoldPause;
    if (!paused && streaming) return pauseHandled ? PrintStep::Resume : PrintStep::SendLine;
    if (!paused && !streaming) return PrintStep::End;
    return PrintStep::SendLine;  // paused by the homing macro while streaming
}

}  // namespace

TEST(StreamDecisionTest, EveryStateLeadsToItsStep) {
    for (std::uint8_t state = 0; state < kStates; ++state) {
        for (bool handled : {false, true}) {
            SCOPED_TRACE("state " + std::to_string(state) + (handled ? " pause handled" : ""));
            EXPECT_EQ(vendel::decidePrintStep(state, handled),
                      expectedStep(state & STREAM_STREAMING, state & STREAM_PAUSED, handled));
        }
    }
}

// Whatever the state a pause or a resume lands on, the thread's next
// reading is the paused or the running stream, never the finished one, and
// a stream found finished under a pause keeps its place.
TEST(StreamDecisionTest, PauseAndResumeNeverEndOrRewindTheStream) {
    for (std::uint8_t state = 0; state < kStates; ++state) {
        SCOPED_TRACE("from state " + std::to_string(state));
        const std::uint8_t paused = vendel::pausedState(state);
        const std::uint8_t resumed = vendel::resumedState(state);
        for (bool handled : {false, true}) {
            EXPECT_EQ(vendel::decidePrintStep(paused, handled), PrintStep::HoldPause);
            EXPECT_NE(vendel::decidePrintStep(resumed, handled), PrintStep::End);
        }
        EXPECT_EQ(vendel::decidePrintStep(resumed, true), PrintStep::Resume);
        EXPECT_TRUE(vendel::keepsPlaceWhenFinished(paused));
        EXPECT_FALSE(vendel::keepsPlaceWhenFinished(resumed));
        // A resumed stream with lines left sends them; a paused one stops
        // sending and keeps its place, and finishing it leaves it paused.
        EXPECT_TRUE(vendel::sendsLine(resumed, true));
        EXPECT_FALSE(vendel::sendsLine(paused, true));
        EXPECT_EQ(vendel::decidePrintStep(vendel::finishedState(paused), true), PrintStep::HoldPause);
        // The link and the resume readiness are not touched.
        const std::uint8_t others = STREAM_LINK_OPEN | STREAM_RESUME_READY;
        EXPECT_EQ(paused & others, state & others);
        EXPECT_EQ(resumed & others, state & others);
    }
}

// The stream ending by itself (no pause) goes back to the first line.
TEST(StreamDecisionTest, FinishedWithoutPauseStartsOverNextTime) {
    EXPECT_FALSE(vendel::keepsPlaceWhenFinished(STREAM_STREAMING | STREAM_LINK_OPEN));
    EXPECT_FALSE(vendel::keepsPlaceWhenFinished(0));
}
