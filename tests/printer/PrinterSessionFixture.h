// The application object on the real driver, talking to the simulated
// printer over a pseudo-terminal, with a recording host. Tests drive the
// poll tick by tick and script the printer's replies.
#pragma once

#include "app/prepare/Profile.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/WindowMessages.h"
#include "pexasim/PrinterSimulator.h"
#include "tests/printer/RecordingSessionHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The driver reads its delays' scale once per process: set it before any
// driver code runs (its 500 ms reader pass becomes 25 ms).
inline const bool kDriverTimeScaled = [] {
    ::setenv("VENDEL_TIME_SCALE", "0.05", 1);
    return true;
}();

class PrinterSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("pexa-session-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(root / "config");
        fs::create_directories(root / "work");
        fs::permissions(root / "work", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("PEXA_WORK_DIR", (root / "work").c_str(), 1);
        ASSERT_TRUE(CreateDefaultProfile());
        uiFlags = UiStateFlags{};

        pexasim::SimulatorOptions options;
        options.timeScale = 0.01;
        options.linkPath = (root / "ttyPEXA").string();
        sim = std::make_unique<pexasim::PrinterSimulator>(options);
        ASSERT_TRUE(sim->start());
        ::setenv("VENDEL_PORTS", sim->portsEnv().c_str(), 1);
        app = std::make_unique<CtolkaApp>(host);
        Register_Callback(&OnHeaterReady);
    }

    void TearDown() override {
        Register_Callback(nullptr);
        app.reset();
        sim.reset();
        uiFlags = UiStateFlags{};
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static int& counter() {
        static int n = 0;
        return n;
    }

    // First tick: connects and sends the greeting codes.
    void connect() {
        app->printerPoll();
        ASSERT_TRUE(app->connected());
        ASSERT_TRUE(sim->waitForHostCommand("W993", 2s));
    }

    // Connected with the printer's own replies held back, so each test
    // decides what the printer says next.
    void connectScripted() {
        sim->holdReplies(true);
        connect();
        host.clear();
    }

    // The printer says line; the next tick runs once the driver has it.
    void say(const std::string& line, std::uint8_t status) {
        sim->sendLine(line);
        ASSERT_TRUE(waitFor([&] { return static_cast<std::uint8_t>(app->driver.getStatusDevice()) == status; }))
            << "status for \"" << line << "\" never arrived";
        app->printerPoll();
    }

    // A progress line; the status stays the same, so wait for the number.
    void sayProgress(const std::string& line, std::int32_t percent) {
        sim->sendLine(line);
        ASSERT_TRUE(waitFor([&] { return app->driver.getProgress() == percent; }))
            << "progress " << percent << " never arrived";
        app->printerPoll();
    }

    template <class Pred>
    static bool waitFor(Pred pred, std::chrono::milliseconds timeout = 3s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (pred()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return pred();
    }

    // A job of n moves in the working folder where "Heater Ready" takes it.
    fs::path writeGcode(int lines) {
        fs::path path = app->gcodePath();
        std::ofstream out(path);
        for (int i = 0; i < lines; ++i) out << "G1 X" << (i % 100) << " Y" << (i % 70) << " E" << i << "\n";
        return path;
    }

    // Host commands the printer received since the transcript was cleared.
    std::vector<std::string> commands() const { return sim->hostCommands(); }

    fs::path root;
    RecordingSessionHost host;
    std::unique_ptr<pexasim::PrinterSimulator> sim;
    std::unique_ptr<CtolkaApp> app;
};

template <class T>
bool contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// True when needles appear in haystack in this order (others may lie between).
inline bool inOrder(const std::vector<std::string>& haystack, const std::vector<std::string>& needles) {
    auto it = haystack.begin();
    for (const auto& n : needles) {
        it = std::find(it, haystack.end(), n);
        if (it == haystack.end()) return false;
        ++it;
    }
    return true;
}
