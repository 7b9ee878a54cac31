// Two real Pexa processes: the second, started with a file, hands it to the
// first through the local socket beside the lock and ends with code 0; the
// first opens it as a model.
#include "ProgramProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Binds (bind) or connects (connect) a fresh socket to path and closes it.
bool socketCall(int (*call)(int, const sockaddr*, socklen_t), const fs::path& path) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = call(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// What a Pexa killed while running leaves behind: a socket nobody listens on.
bool leaveDeadSocket(const fs::path& path) { return socketCall(::bind, path); }

bool someoneListens(const fs::path& path) { return socketCall(::connect, path); }

// The listening socket beside the lock, wherever the running Pexa keeps its lock.
fs::path findListeningSocket(const fs::path& root) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().filename() == "Pexa.socket" && someoneListens(it->path())) return it->path();
    return {};
}

}  // namespace

TEST(FileHandoverTest, SecondStartHandsItsFileToTheRunningPexa) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / ("pexa-handover-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"config", "work", "runtime", "elsewhere/models"}) fs::create_directories(dir / sub);
    ::chmod((dir / "runtime").c_str(), 0700);
    ::chmod((dir / "work").c_str(), 0700);
    fs::copy_file(fs::path(PEXA_SOURCE_DIR) / "res" / "test.stl", dir / "elsewhere" / "models" / "handed.stl");
    for (const char* place : {"work", "runtime"}) ASSERT_TRUE(leaveDeadSocket(dir / place / "Pexa.socket"));

    const ProgramProcess::Environment env = {
        {"XDG_CONFIG_HOME", (dir / "config").string()}, {"PEXA_WORK_DIR", (dir / "work").string()},
        {"XDG_RUNTIME_DIR", (dir / "runtime").string()}, {"VENDEL_PORTS", ""}, {"PEXA_SIMULATOR", std::nullopt},
        {"PEXA_LANG", "en"}};

    ProgramProcess first;
    ASSERT_TRUE(first.start(builtPexa(), {"--status-log"}, PEXA_SOURCE_DIR, env));
    // The first one listens once its window is up, in place of the dead socket.
    fs::path socket;
    for (int i = 0; i < 600 && socket.empty(); ++i) {
        std::this_thread::sleep_for(100ms);
        socket = findListeningSocket(dir);
    }
    ASSERT_FALSE(socket.empty()) << first.output() << first.errors();

    // Named relative to the second one's own folder, which the first does not share.
    ProgramProcess second;
    ASSERT_TRUE(second.start(builtPexa(), {"models/handed.stl"}, dir / "elsewhere", env));
    EXPECT_EQ(second.waitForExit(60s), 0) << second.errors();

    EXPECT_TRUE(first.waitForOutput("The model has been opened.", 60s)) << first.output() << first.errors();
    first.kill();
    fs::remove_all(dir);
}
