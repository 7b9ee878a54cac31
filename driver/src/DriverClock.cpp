/*
 * Delays are scaled by VENDEL_TIME_SCALE, read once; Interrupter sleeps use them, and one
 * interrupt wakes every sleeper and ends all later sleeps at once.
 */
#include "driver/src/DriverClock.h"

#include <cstdlib>

namespace vendel {

namespace {

double readTimeScale() {
    const char* text = std::getenv("VENDEL_TIME_SCALE");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    double scale = std::strtod(text, &end);
    // Unparsed text, NaN, zero, negatives and scales above 1000 all fall back to 1.0.
    if (end == text || !(scale > 0.0) || scale > 1000.0) return 1.0;
    return scale;
}

}  // namespace

std::chrono::microseconds scaledDelay(int milliseconds) {
    static const double scale = readTimeScale();
    return std::chrono::microseconds(static_cast<long long>(milliseconds * 1000.0 * scale));
}

bool Interrupter::sleepFor(int milliseconds) {
    std::unique_lock lock(mutex_);
    // True after the full wait; false once interrupted.
    return !cv_.wait_for(lock, scaledDelay(milliseconds), [this] { return interrupted_.load(); });
}

void Interrupter::interrupt() {
    {
        // Setting the flag under the mutex stops a sleeper from missing it between its check and
        // its wait.
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    cv_.notify_all();
}

}  // namespace vendel
