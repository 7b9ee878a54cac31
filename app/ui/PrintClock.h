// The print clock: how long the printer worked on the last job, pauses
// left out. Started by UM_PRINT_CLOCK_START, read by UM_PRINT_CLOCK_STOP.
#pragma once

#include <cstdint>
#include <string>

class PrintClock {
public:
    // Times are seconds of the wall clock.
    void start(std::int64_t now);
    void addPause(std::int64_t seconds) { pausedSeconds_ += seconds; }
    // Without a start this only resets the counters and keeps the last text.
    void stop(std::int64_t now);

    bool running() const { return running_; }
    // "HH:MM" of the last measured job.
    const std::string& printTimeText() const { return printTimeText_; }

private:
    bool running_ = false;
    std::int64_t startTime_ = 0;
    std::int64_t pausedSeconds_ = 0;
    std::int64_t elapsed_ = 0;
    std::string printTimeText_;
};
