// What the print thread does with the stream state it reads, and the state
// changes of a pause and a resume. Pure functions of the one state value
// (StreamStateBit), so every state can be listed in a table.
#pragma once

#include "vendel/BraxDriver.h"

#include <cstdint>

namespace vendel {

enum class PrintStep {
    HoldPause,  // paused through a pause: handshake once, then wait
    Resume,     // streaming again after a handled pause: resume handshake, then a line
    End,        // neither streaming nor paused: the stream is over
    SendLine,   // streaming (or paused by the homing macro while streaming)
};

// One pass of the print thread's loop, from one reading of the state.
PrintStep decidePrintStep(std::uint8_t state, bool pauseHandled);

// The state after ";@pause" and after ";@resume": both bits change in one step.
constexpr std::uint8_t pausedState(std::uint8_t state) {
    return static_cast<std::uint8_t>((state & ~STREAM_STREAMING) | STREAM_PAUSED);
}
constexpr std::uint8_t resumedState(std::uint8_t state) {
    return static_cast<std::uint8_t>((state & ~STREAM_PAUSED) | STREAM_STREAMING);
}

// Whether a stream step sends its line: streaming, and a line is left.
// Otherwise the stream is finished: streaming is cleared (finishedState).
constexpr bool sendsLine(std::uint8_t state, bool lineLeft) { return (state & STREAM_STREAMING) != 0 && lineLeft; }
constexpr std::uint8_t finishedState(std::uint8_t state) {
    return static_cast<std::uint8_t>(state & ~STREAM_STREAMING);
}

// The stream found finished (no line left, or streaming cleared) in the
// state it had just before: true when the next line is to stay where it is
// because a pause holds it, false when the place goes back to the start.
constexpr bool keepsPlaceWhenFinished(std::uint8_t priorState) { return (priorState & STREAM_PAUSED) != 0; }

}  // namespace vendel
