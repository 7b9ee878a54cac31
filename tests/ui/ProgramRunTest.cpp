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

}  // namespace

TEST(ProgramRunTest, SimulatorSessionShowsConnectedThenReady) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path program = fs::path(PEXA_BINARY_DIR) / "bin" / "Pexa";
    ASSERT_TRUE(fs::exists(program));
    const fs::path dir = fs::temp_directory_path() / ("pexa-run-" + std::to_string(::getpid()));
    fs::create_directories(dir / "config");
    const fs::path shot = dir / "shot.png";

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
                                "' PEXA_WORK_DIR='" + (dir / "work").string() + "' '" + program.string() +
                                "' --simulator --status-log --screenshot '" + shot.string() +
                                "' --screenshot-delay 6000 --quit-after-screenshot 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) log += buffer;
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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
