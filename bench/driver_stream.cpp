// Streaming throughput of the driver against the simulator without a baud
// limit, and the driver's CPU time while it streams at line rate.
#include "vendel/BraxDriver.h"

#include <pexasim/PrinterSimulator.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// 115200 baud divided by 10 bits per byte (start, 8 data, stop) gives 11,520 bytes/s.
constexpr double kLineRate = 11520.0;  // bytes per second at 115200 baud, 8N1

// Lines carry no terminator; i = 0 gives "G1 X20.125 Y30.5 E0.0418".
std::vector<std::string> job(int lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i)
        out.push_back("G1 X" + std::to_string(20 + i % 100) + ".125 Y" + std::to_string(30 + i % 77) + ".5 E" +
                      std::to_string(i) + ".0418");
    return out;
}

// Bytes that cross the wire: the fixed opening text plus each line and one terminator byte. This
// matches the raw baseline, which adds one "\r" per line.
std::size_t wireBytes(const std::vector<std::string>& lines) {
    std::size_t n = std::string("pexa 3d printer\n\n").size();
    for (const std::string& l : lines) n += l.size() + 1;
    return n;
}

// Each line ends with "\n"; the tag keeps the two jobs' files apart, and the caller removes the
// file.
std::string writeJob(const std::vector<std::string>& lines, const char* tag) {
    std::string path = "/tmp/driver_stream_" + std::to_string(::getpid()) + tag + ".gcode";
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\n";
    return path;
}

// User plus system CPU time of the whole process in seconds. For example, 1 s + 600000 µs and 0 s
// + 500000 µs give 2.1 s.
double processCpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Polls every 10 ms, up to 1000 times, which is about 10 s, until the driver reports STATUS_READY.
bool waitReady(BraxDriver& driver) {
    for (int i = 0; i < 1000; ++i) {
        if (static_cast<std::uint8_t>(driver.getStatusDevice()) == STATUS_READY) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}


// The throttled printer runs in a child process, so this process's CPU
// time is the driver's alone (its main thread only waits).
int measureThrottledCpu() {
    const std::vector<std::string> lines = job(4000);
    const double bytes = static_cast<double>(wireBytes(lines));
    const std::string dir = "/tmp/driver_stream_sim_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const std::string link = dir + "/ttyPEXA";
    // One-byte signals go from child to parent: 'r' when started, 'd' when all lines arrived, 'x'
    // on failure.
    int toParent[2];
    if (::pipe(toParent) != 0) return 1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(toParent[0]);
        pexasim::SimulatorOptions options;
        options.throttle = true;
        options.timeScale = 0.01;
        options.linkPath = link;
        pexasim::PrinterSimulator sim(options);
        char ready = sim.start() ? 'r' : 'x';
        // The child exits if it cannot report or did not start; the parent then sees a failed read
        // or a byte other than 'r' and returns 1.
        if (::write(toParent[1], &ready, 1) != 1 || ready != 'r') std::_Exit(1);
        // Waits up to 300 s for the simulator to receive every job line.
        char done = sim.waitForStreamLines(lines.size(), 300s) ? 'd' : 'x';
        if (::write(toParent[1], &done, 1) != 1) std::_Exit(1);
        ::pause();  // until the parent ends it
        std::_Exit(0);
    }
    ::close(toParent[1]);
    char signal = 0;
    // Blocks until the child reports that its simulator has started.
    if (::read(toParent[0], &signal, 1) != 1 || signal != 'r') return 1;
    ::setenv("VENDEL_PORTS", ("COM7|USB Serial Device (COM7)|" + link).c_str(), 1);
    int status = 0;
    {
        // Created after VENDEL_PORTS names the child's link. The scope ends before the kill, so
        // the driver is destroyed while the simulator still runs.
        BraxDriver driver;
        // On failure the child is killed and reaped before returning, so no process is left
        // behind.
        if (!driver.autoDevice() || !waitReady(driver)) {
            std::puts("driver did not connect to the throttled simulator");
            ::kill(child, SIGTERM);
            ::waitpid(child, &status, 0);
            return 1;
        }
        std::string path = writeJob(lines, "b");
        std::ifstream in(path);
        // The child's CPU time is not counted: it runs in another process.
        double cpu0 = processCpuSeconds();
        auto t0 = Clock::now();
        driver.start3Dprint(in);
        // The read blocks until the child writes 'd' or 'x', so the time spans start3Dprint until
        // the simulator has every line or gives up.
        bool complete = ::read(toParent[0], &signal, 1) == 1 && signal == 'd';
        double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        double used = processCpuSeconds() - cpu0;
        std::remove(path.c_str());
        driver.disconDevice();
        std::printf("stream, throttled simulator: %zu lines, %.0f bytes in %.2f s (%.2fx line rate)%s\n", lines.size(),
                    bytes, seconds, bytes / seconds / kLineRate, complete ? "" : " (INCOMPLETE)");
        // For example, 0.05 s of CPU over 4 s of streaming is 1.25 % of one core.
        std::printf("  driver CPU: %.3f s = %.2f %% of one core (target < 5 %%)\n", used, 100.0 * used / seconds);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, &status, 0);
    ::unlink(link.c_str());
    ::rmdir(dir.c_str());
    // Returns 0 even when the stream was incomplete; only set-up failures give 1.
    return 0;
}

}  // namespace

int main() {
    // Before any thread exists, so the child process starts clean.
    int result = measureThrottledCpu();

    // (a) unthrottled: how fast the driver can feed the printer.
    {
        pexasim::SimulatorOptions options;
        options.throttle = false;
        options.timeScale = 0.01;
        pexasim::PrinterSimulator sim(options);
        if (!sim.start()) {
            std::puts("simulator did not start");
            return 1;
        }
        ::setenv("VENDEL_PORTS", sim.portsEnv().c_str(), 1);
        const std::vector<std::string> lines = job(8000);
        const double bytes = static_cast<double>(wireBytes(lines));

        // Baseline: the same bytes written to the simulator in one go.
        std::string raw = "pexa 3d printer\n\n";
        // Each line plus "\r" is XORed byte by byte with one key byte, chosen by line index mod 4.
        static const char key[] = "vqmz";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (char c : lines[i] + "\r") raw.push_back(static_cast<char>(c ^ key[i % 4]));
        }
        // O_NOCTTY keeps the pty from becoming this process's controlling terminal. If the open
        // fails, the write loop does nothing.
        int fd = ::open(sim.linkPath().c_str(), O_RDWR | O_NOCTTY);
        auto t0 = Clock::now();
        // Repeats after partial writes; stops on an error or a zero-byte write.
        for (std::size_t done = 0; fd >= 0 && done < raw.size();) {
            ssize_t n = ::write(fd, raw.data() + done, raw.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // The raw time includes waiting, up to 60 s, for the simulator to receive every line.
        sim.waitForStreamLines(lines.size(), 60s);
        double rawSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (fd >= 0) ::close(fd);
        // A short pause, then the transcript is cleared, so the driver's run starts from an empty
        // transcript.
        std::this_thread::sleep_for(200ms);
        sim.clearTranscript();

        BraxDriver driver;
        if (!driver.autoDevice() || !waitReady(driver)) {
            std::puts("driver did not connect");
            return 1;
        }
        std::string path = writeJob(lines, "a");
        std::ifstream in(path);
        auto t1 = Clock::now();
        driver.start3Dprint(in);
        // Waits up to 120 s; an incomplete stream is only flagged in the printout.
        bool complete = sim.waitForStreamLines(lines.size(), 120s);
        double seconds = std::chrono::duration<double>(Clock::now() - t1).count();
        std::remove(path.c_str());
        driver.disconDevice();
        std::printf("stream, unthrottled simulator: %zu lines, %.0f bytes in %.3f s%s\n", lines.size(), bytes, seconds,
                    complete ? "" : " (INCOMPLETE)");
        std::printf("  driver: %.0f bytes/s = %.2fx the 115200-baud line rate (11,520 bytes/s; target >= 1.2x)\n",
                    bytes / seconds, bytes / seconds / kLineRate);
        // The pause after every fourth line caps the stream; the rest is the
        // driver's own cost.
        const double cap = bytes / (lines.size() / 4.0 * 0.005);
        std::printf("  baseline, same bytes written raw to the simulator: %.0f bytes/s (%.0fx the line rate)\n",
                    bytes / rawSeconds, bytes / rawSeconds / kLineRate);
        // The cap is bytes / (lines / 4 × 0.005 s): 8000 lines give 2000 pauses, or 10 s, so the
        // cap is the byte count spread over 10 s.
        std::printf("  cap set by the 5 ms pause after every fourth line: %.0f bytes/s; driver reaches %.1f %% of it\n",
                    cap, 100.0 * (bytes / seconds) / cap);
    }

    // The exit status comes from the throttled measurement; the unthrottled part returns 1 only
    // when set-up fails.
    return result;
}
