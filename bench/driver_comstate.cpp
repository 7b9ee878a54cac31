// Cost of one getComState call (the application asks once a second).
#include "vendel/BraxDriver.h"

#include <pexasim/PrinterSimulator.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

using Clock = std::chrono::steady_clock;

int main() {
    pexasim::PrinterSimulator sim;
    if (!sim.start()) return 1;
    BraxDriver driver;
    constexpr int kCalls = 20000;

    ::setenv("VENDEL_PORTS", sim.portsEnv().c_str(), 1);
    int found = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < kCalls; ++i) found += driver.getComState();
    // Average per call in microseconds: total elapsed time divided by kCalls.
    double viaVariable = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kCalls;

    // Baseline: the one file-system look-up the answer needs.
    struct stat st {};
    const std::string link = sim.linkPath();
    t0 = Clock::now();
    for (int i = 0; i < kCalls; ++i) found += ::stat(link.c_str(), &st) == 0;
    double statOnly = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kCalls;

    ::unsetenv("VENDEL_PORTS");
    // This loop times the call without the variable; its hits go to sysfsFound, which is only
    // printed and does not affect the exit status.
    int sysfsFound = 0;
    t0 = Clock::now();
    for (int i = 0; i < kCalls; ++i) sysfsFound += driver.getComState();
    double viaSysfs = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kCalls;

    std::printf("getComState: %.2f us per call with VENDEL_PORTS (baseline one stat(): %.2f us, ratio %.1fx)\n",
                viaVariable, statOnly, viaVariable / statOnly);
    std::printf("getComState: %.2f us per call scanning /sys/class/tty (printer found in %d of %d calls)\n", viaSysfs,
                sysfsFound, kCalls);
    // Success needs 2 × kCalls in found: every call in the first loop must add 1 and every stat()
    // must succeed.
    return found == 2 * kCalls ? 0 : 1;
}
