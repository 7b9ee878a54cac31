// The driver's fixed delays. VENDEL_TIME_SCALE (read once, e.g. 0.01) lets
// tests run them faster; without it every delay is exact.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vendel {

// A delay in milliseconds after the process-wide time scale.
std::chrono::microseconds scaledDelay(int milliseconds);

// A sleep that another thread can cut short, so teardown never waits for
// a thread's pass to finish.
class Interrupter {
public:
    // Sleeps the scaled delay; false when interrupted (now or before).
    bool sleepFor(int milliseconds);
    void interrupt();
    bool interrupted() const { return interrupted_.load(); }
    const std::atomic<bool>& flag() const { return interrupted_; }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace vendel
