/*
 * Measures a job in whole wall-clock seconds minus the reported pauses and keeps the result as
 * text.
 */
#include "app/ui/PrintClock.h"

#include <cstdio>

void PrintClock::start(std::int64_t now) {
    pausedSeconds_ = 0;
    elapsed_ = 0;
    running_ = true;
    startTime_ = now;
}

void PrintClock::stop(std::int64_t now) {
    if (running_) {
        elapsed_ = now - startTime_ - pausedSeconds_;
        std::int64_t hours = elapsed_ / 3600;
        // For 3725 seconds, hours is 1 and minutes is 62 - 60 = 2, giving "01:02"; the leftover
        // seconds are dropped.
        std::int64_t minutes = elapsed_ / 60 - 60 * hours;
        char text[48];
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes));
        printTimeText_ = text;
    }
    pausedSeconds_ = 0;
    elapsed_ = 0;
    running_ = false;
}
