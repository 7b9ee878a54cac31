// The real program with the simulated printer, as `make run` starts it:
// the status bar goes from connected to ready and a screenshot is saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header.
bool pngSize(const fs::path& file, unsigned& width, unsigned& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    if (h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

struct ProgramRun {
    std::string log;  // the status-bar texts
    int status = -1;  // the exit status as the shell reports it (124: timed out)
};

// Pexa with the simulated printer, a screenshot after delayMs and then its
// own exit; `timeout` ends a run that hangs.
ProgramRun runProgram(const fs::path& dir, const fs::path& shot, int delayMs, const std::string& extra = {}) {
    const fs::path program = fs::path(PEXA_BINARY_DIR) / "bin" / "Pexa";
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    // In address sanitizer builds the program's own leak check stays off:
    // the GL driver is unloaded when the display closes, which leaves its
    // blocks unreachable with stacks that cannot be named in a suppression.
    // Leaks of the window's own code are checked by the window tests.
    // The thread sanitizer's runtime takes the memory-sharing clone Qt
    // starts the simulator with for a fork of the whole program and would
    // end it at its next thread; the simulator is exec'd at once, so let
    // the program go on.
    const std::string command = "cd '" PEXA_SOURCE_DIR "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\""
                                " TSAN_OPTIONS=\"$TSAN_OPTIONS:die_after_fork=0\" XDG_CONFIG_HOME='" + (dir / "config").string() +
                                "' XDG_RUNTIME_DIR='" + (dir / "run").string() +
                                "' PEXA_WORK_DIR='" + (dir / "work").string() + "' timeout -k 5 120 '" + program.string() +
                                "' --simulator --status-log --screenshot '" + shot.string() +
                                "' --screenshot-delay " + std::to_string(delayMs) + " --quit-after-screenshot " + extra +
                                " 2>/dev/null";
    ProgramRun run;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) run.log += buffer;
    const int status = ::pclose(out);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace

TEST(ProgramRunTest, SimulatorSessionShowsConnectedThenReady) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    ASSERT_TRUE(fs::exists(fs::path(PEXA_BINARY_DIR) / "bin" / "Pexa"));
    const fs::path dir = fs::temp_directory_path() / ("pexa-run-" + std::to_string(::getpid()));
    const fs::path shot = dir / "shot.png";
    const ProgramRun run = runProgram(dir, shot, 6000);
    EXPECT_EQ(run.status, 0);
    const std::string& log = run.log;

    const auto connected = log.find("The printer is connected.\n");
    const auto ready = log.find("Ready to print.\n");
    ASSERT_NE(connected, std::string::npos) << log;
    ASSERT_NE(ready, std::string::npos) << log;
    EXPECT_LT(connected, ready);
    EXPECT_EQ(log.find("The Printer is not connected."), std::string::npos) << log;

    unsigned width = 0, height = 0;
    ASSERT_TRUE(pngSize(shot, width, height));
    EXPECT_GE(width, 840u);
    EXPECT_GE(height, 630u);
    // The sample model went to the per-user folder.
    EXPECT_EQ(fs::exists(fs::path(PEXA_SOURCE_DIR) / "res" / "test.stl"),
              fs::exists(dir / "config" / "Pexa" / "test.stl"));
    fs::remove_all(dir);
}

// A start-up file that cannot be opened: its message waits for the user
// while the poll connects and the timers run (here the screenshot timer,
// which also ends the program).
TEST(ProgramRunTest, StartupFileMessageDoesNotStopThePoll) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / ("pexa-run-missing-" + std::to_string(::getpid()));
    const fs::path shot = dir / "shot.png";
    const ProgramRun run = runProgram(dir, shot, 6000, "'" + (dir / "no-such-model.stl").string() + "'");
    EXPECT_EQ(run.status, 0) << "124 means the program hung";
    EXPECT_NE(run.log.find("Ready to print.\n"), std::string::npos) << run.log;
    EXPECT_TRUE(fs::exists(shot));
    fs::remove_all(dir);
}
