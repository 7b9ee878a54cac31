// pexa-printer-sim: a simulated printer on a pseudo-terminal, with a
// console monitor of everything it receives and sends.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

#include "pexasim/PrinterSimulator.h"

namespace {

// Printed on stdout for --help and on stderr after any argument error.
const char* const kUsage =
    "usage: pexa-printer-sim [options]\n"
    "  --link PATH             where to publish the device (default: a private temp folder)\n"
    "  --firmware VERSION      firmware version it reports (default 3.7)\n"
    "  --filament pla|wood     filament loaded (default pla)\n"
    "  --version-check pass|fail  answer to the version check (default pass)\n"
    "  --time-scale X          multiply every printer delay by X (default 1)\n"
    "  --sleep-after SECONDS   go to sleep after this long idle (default never)\n"
    "  --no-throttle           take bytes faster than 115200 baud allows\n"
    "The first line printed is the VENDEL_PORTS value to use.\n"
    "Commands on standard input: door open|close, unplug, plug, error, clear, sleep, stop,\n"
    "hold, release, deaf, listen, filament pla|wood, check pass|fail, send TEXT, quit.\n";

// The printer thread's monitor and the console loop both call print, so this keeps their lines
// from interleaving.
std::mutex outputMutex;

// Writes one whole line and flushes at once, so a process reading the pipe sees each line, the
// first VENDEL_PORTS line included, as soon as it is printed.
void print(const std::string& text) {
    std::lock_guard lock(outputMutex);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Filament codes: pla is 0 and wood is 1. On an unknown name the output is left untouched and
// false is returned.
bool parseFilament(const std::string& name, int& filament) {
    if (name == "pla") filament = 0;
    else if (name == "wood") filament = 1;
    else return false;
    return true;
}

bool parseCheck(const std::string& value, bool& passes) {
    if (value == "pass") passes = true;
    else if (value == "fail") passes = false;
    else return false;
    return true;
}

// Accepts only a whole, non-negative number: "", "2x" and "-1" fail, and so does NaN because it
// fails the >= 0 test.
bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && value >= 0;
}

// Returns 0 to go on, otherwise the exit code.
int parseArguments(int argc, char** argv, pexasim::SimulatorOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // -1 marks help; main turns it into exit code 0, so --help ends the program without an
            // error.
            return -1;
        }
        if (arg == "--no-throttle") {
            options.throttle = false;
            continue;
        }
        // Every option not handled above must take a value; anything outside this list is rejected
        // before its value is looked at.
        static const char* const kWithValue[] = {"--link", "--firmware", "--filament", "--version-check",
                                                 "--time-scale", "--sleep-after"};
        if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue)) {
            std::fprintf(stderr, "pexa-printer-sim: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "pexa-printer-sim: %s needs a value\n%s", arg.c_str(), kUsage);
            return 2;
        }
        // Consumes the value, so the loop resumes at the next option.
        const std::string value = argv[++i];
        bool ok = true;
        // The comma operator does both: ok becomes whether the value is non-empty, and the path is
        // stored either way, though an empty one then ends the program through the error return.
        if (arg == "--link") ok = !value.empty(), options.linkPath = value;
        else if (arg == "--firmware") ok = !value.empty(), options.firmwareVersion = value;
        else if (arg == "--filament") ok = parseFilament(value, options.filament);
        else if (arg == "--version-check") ok = parseCheck(value, options.versionCheckPasses);
        else if (arg == "--time-scale") ok = parseNumber(value, options.timeScale);
        else ok = parseNumber(value, options.idleSleepSeconds);  // --sleep-after
        if (!ok) {
            std::fprintf(stderr, "pexa-printer-sim: bad value '%s' for %s\n", value.c_str(), arg.c_str());
            return 2;
        }
    }
    return 0;
}

// One console command; false to quit.
bool runCommand(pexasim::PrinterSimulator& sim, const std::string& line) {
    // The command word runs to the first space; with no space, find gives npos and the whole line
    // is the word.
    const std::string word = line.substr(0, line.find(' '));
    // rest is everything after that one space, so "door  open" with two spaces leaves " open" and
    // is reported as unknown.
    const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : std::string();
    int filament = 0;
    bool passes = true;
    // A blank line is ignored rather than reported as unknown.
    if (word.empty()) return true;
    if (word == "quit" || word == "exit") return false;
    if (word == "door" && rest == "open") sim.openDoor();
    else if (word == "door" && rest == "close") sim.closeDoor();
    else if (word == "unplug") sim.unplug();
    else if (word == "plug") sim.plug();
    else if (word == "error") sim.raiseError();
    else if (word == "clear") sim.clearError();
    else if (word == "sleep") sim.enterSleep();
    else if (word == "stop") sim.stopPrint();
    else if (word == "hold") sim.holdReplies(true);
    else if (word == "release") sim.holdReplies(false);
    else if (word == "deaf") sim.stopReading(true);
    else if (word == "listen") sim.stopReading(false);
    else if (word == "filament" && parseFilament(rest, filament)) sim.setFilament(filament);
    else if (word == "check" && parseCheck(rest, passes)) sim.setVersionCheckPasses(passes);
    else if (word == "send" && !rest.empty()) sim.sendLine(rest);
    else print("? unknown command: " + line + " (try: door open, door close, unplug, plug, error, clear, "
               "sleep, stop, hold, release, deaf, listen, filament pla|wood, check pass|fail, send TEXT, quit)");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    pexasim::SimulatorOptions options;
    // Any non-zero code ends the program: negative for help, mapped to 0, and positive as given.
    if (const int code = parseArguments(argc, argv, options)) return code < 0 ? 0 : code;

    // Signals arrive through a descriptor, so ending is an ordinary step
    // of the loop below and the link is always removed.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // The signals are blocked before the simulator starts its thread, which inherits this mask.
    // None of them then gets its default action, and all are queued for signalFd instead.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("pexa-printer-sim: signalfd");
        return 1;
    }

    pexasim::PrinterSimulator sim(options);
    // From here on, the printer thread calls print for every line received and sent and for each
    // session event.
    sim.setMonitor(print);
    if (!sim.start()) {
        std::fprintf(stderr, "pexa-printer-sim: %s\n", sim.lastError().c_str());
        return 1;
    }
    // Printed first, as the usage text promises, so a script can take the port value from the
    // first line.
    print(sim.portsEnv());
    print("# printer on " + sim.linkPath() + " (firmware " + options.firmwareVersion + ", " +
          (options.filament == 1 ? "wood" : "PLA") + "); Ctrl+C ends");

    std::string input;
    bool stdinOpen = true;
    bool running = true;
    while (running) {
        // A negative descriptor makes poll ignore that entry, so after standard input closes only
        // signals are watched.
        pollfd fds[2] = {{signalFd, POLLIN, 0}, {stdinOpen ? STDIN_FILENO : -1, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // Any pending signal ends the loop; the signal itself is not read, since the process exits
        // right after.
        if (fds[0].revents & POLLIN) break;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                stdinOpen = false;  // no console: keep running until a signal
                continue;
            }
            input.append(buffer, static_cast<std::size_t>(n));
            // Input is split on newlines. A partial line stays in input until the rest arrives,
            // and once a command asks to quit, no further lines are run.
            for (std::size_t pos; running && (pos = input.find('\n')) != std::string::npos;) {
                std::string line = input.substr(0, pos);
                input.erase(0, pos + 1);
                // Strips a CR so that commands sent with CRLF endings still match.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                running = runCommand(sim, line);
            }
        }
    }
    // Stops the printer thread and removes the link before exiting, also when the loop ended on a
    // signal.
    sim.stop();
    print("# stopped");
    ::close(signalFd);
    return 0;
}
