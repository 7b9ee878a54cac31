/*
 * Turns the streaming and paused bits of the stream state into the print thread's next step.
 */
#include "driver/src/StreamDecision.h"

namespace vendel {

PrintStep decidePrintStep(std::uint8_t state, bool pauseHandled) {
    const bool isStreaming = (state & STREAM_STREAMING) != 0;
    const bool isPaused = (state & STREAM_PAUSED) != 0;
    if (isPaused && !isStreaming) return PrintStep::HoldPause;
    // Streaming alone resumes only after a handled pause. Otherwise it gives SendLine, as both
    // bits set do.
    if (!isPaused && isStreaming && pauseHandled) return PrintStep::Resume;
    if (!isPaused && !isStreaming) return PrintStep::End;
    return PrintStep::SendLine;
}

}  // namespace vendel
