// The driver against the printer simulator, over a real pseudo-terminal.
#include "vendel/BraxDriver.h"
#include "vendel/PrinterCommands.h"

#include "tests/driver/PtyPeer.h"

#include <pexasim/PrinterSimulator.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const bool kFastClock = [] { return ::setenv("VENDEL_TIME_SCALE", "0.02", 1) == 0; }();

// A sliced-looking job: comments, extrusion moves, travel moves without an
// E part, trailing comments, blank lines and the end code.
std::vector<std::string> sampleJob(int layers) {
    std::vector<std::string> job = {";FLAVOR:Marlin", ";Generated with the slicer", "M107", "G90", "G28", "G92 E0"};
    for (int layer = 0; layer < layers; ++layer) {
        job.push_back(";LAYER:" + std::to_string(layer));
        job.push_back("G0 F3600 X" + std::to_string(40 + layer % 7) + ".5 Y60.25 Z" + std::to_string(0.3 + layer * 0.2));
        job.push_back(";TYPE:WALL-OUTER");
        for (int i = 0; i < 40; ++i) {
            std::string xy = "X" + std::to_string(40 + i) + ".125 Y" + std::to_string(60 + (i * 7) % 30) + ".5";
            if (i % 10 == 9) job.push_back("G0 " + xy);  // travel
            else if (i % 10 == 4) job.push_back("G1 " + xy + " E" + std::to_string(layer * 40 + i) + ".0418 ;wall");
            else job.push_back("G1 F1200 " + xy + " E" + std::to_string(layer * 40 + i) + ".0418");
        }
        job.push_back("");
    }
    for (const char* line : vendel::END_CODE) job.emplace_back(line);
    return job;
}

// What the printer must receive for a job, worked out line by line from
// the rewriting rules (comment lines as they are, trailing comments cut, the
// last extrusion line's E part added to lines without one).
std::vector<std::string> expectedStream(const std::vector<std::string>& job, int lastExtrusion = 0) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < job.size(); ++i) {
        std::string line = job[i];
        std::size_t semi = line.find(';');
        if (semi != 0) {
            if (semi != std::string::npos) {
                line.erase(semi);
                while (!line.empty() && line.back() == ' ') line.pop_back();
            }
            if (line.find('E') == std::string::npos && lastExtrusion >= 0 &&
                lastExtrusion < static_cast<int>(job.size())) {
                const std::string& r = job[static_cast<std::size_t>(lastExtrusion)];
                if (std::size_t e = r.rfind('E'); e != std::string::npos) line += " " + r.substr(e);
            }
        }
        if (line.find('G') != std::string::npos && line.find('E') != std::string::npos) lastExtrusion = static_cast<int>(i);
        out.push_back(line);
    }
    return out;
}

class DriverWithSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kFastClock);
        baseThreads = threadCount();
        pexasim::SimulatorOptions options;
        options.timeScale = 0.01;
        options.throttle = throttle();
        sim = std::make_unique<pexasim::PrinterSimulator>(options);
        ASSERT_TRUE(sim->start());
        ::setenv("VENDEL_PORTS", sim->portsEnv().c_str(), 1);
        simThreads = threadCount() - baseThreads;
    }
    void TearDown() override {
        driver.disconDevice();
        sim.reset();
        ::unsetenv("VENDEL_PORTS");
        for (const fs::path& p : files) fs::remove(p);
    }
    virtual bool throttle() const { return true; }

    void connect() {
        ASSERT_NE(driver.autoDevice(), nullptr);
        // Banner, firmware version line, then the printer is ready.
        ASSERT_TRUE(statusBecomes(STATUS_READY));
    }

    bool statusBecomes(std::uint8_t status, std::chrono::milliseconds timeout = 5s) {
        return waitFor([&] { return static_cast<std::uint8_t>(driver.getStatusDevice()) == status; }, timeout);
    }

    std::ifstream jobFile(const std::vector<std::string>& lines) {
        fs::path p = fs::temp_directory_path() /
                     ("vendel-sim-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".gcode");
        {
            std::ofstream out(p, std::ios::binary);
            for (const std::string& l : lines) out << l << "\n";
        }
        files.push_back(p);
        return std::ifstream(p);
    }

    std::vector<pexasim::TranscriptEntry> streamEntries() const {
        std::vector<pexasim::TranscriptEntry> out;
        for (const auto& e : sim->transcript())
            if (e.kind == pexasim::TranscriptKind::Stream) out.push_back(e);
        return out;
    }

    std::unique_ptr<pexasim::PrinterSimulator> sim;
    BraxDriver driver;
    int baseThreads = 0;
    int simThreads = 0;
    std::vector<fs::path> files;
};

class DriverWithFastSimulator : public DriverWithSimulator {
protected:
    bool throttle() const override { return false; }
};

TEST_F(DriverWithSimulator, ComStateFollowsPlugAndUnplug) {
    EXPECT_TRUE(driver.getComState());
    sim->unplug();
    EXPECT_FALSE(driver.getComState());
    EXPECT_EQ(driver.autoDevice(), nullptr);
    sim->plug();
    EXPECT_TRUE(driver.getComState());
}

TEST_F(DriverWithSimulator, ConnectDisconnectTwiceAndStatusFromReplies) {
    connect();
    EXPECT_NE(std::wstring(driver.getFwVersion()).find(L"3.7"), std::wstring::npos);

    driver.injectHostCmd(vendel::CMD_PRINT_REQUEST);
    EXPECT_TRUE(statusBecomes(STATUS_VERSION_GUARANTEED));
    sim->setFilament(1);
    driver.injectHostCmd(vendel::CMD_MATERIAL_PLA);
    EXPECT_TRUE(statusBecomes(STATUS_FILAMENT_FAILED));
    sim->openDoor();
    EXPECT_TRUE(statusBecomes(STATUS_DOOR_OPEN));
    sim->closeDoor();
    EXPECT_TRUE(statusBecomes(STATUS_READY));

    driver.disconDevice();
    driver.disconDevice();
    EXPECT_EQ(driver.getStatusDevice(), 0);
    EXPECT_TRUE(waitForThreads(baseThreads + simThreads, 5s));

    connect();
    // At this time scale the heater is ready moments after it starts, so
    // a loaded machine can read both replies in one pass and never show
    // heating: hold the printer's replies until heating has been seen.
    sim->holdReplies(true);
    driver.injectHostCmd(vendel::heatCommand(230));
    EXPECT_TRUE(sim->waitForHostCommand("W109 T0 S230", 5s));
    sim->sendLine("Heating State");
    EXPECT_TRUE(statusBecomes(STATUS_HEATING));
    sim->holdReplies(false);
    EXPECT_TRUE(statusBecomes(STATUS_HEATER_READY));
}

TEST_F(DriverWithFastSimulator, LongJobArrivesLineForLine) {
    connect();
    const std::vector<std::string> job = sampleJob(120);  // about 5,200 lines
    ASSERT_GT(job.size(), 5000u);
    const std::vector<std::string> expected = expectedStream(job);
    std::ifstream in = jobFile(job);
    ASSERT_TRUE(driver.start3Dprint(in));
    // A host command may fall between two stream lines, never inside one.
    driver.injectHostCmd(vendel::CMD_CONNECT);
    ASSERT_TRUE(sim->waitForStreamLines(expected.size(), 120s));
    EXPECT_TRUE(waitFor([&] { return driver.streaming == 0; }, 5s));

    auto entries = streamEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(entries[i].text, expected[i]) << "line " << i;
        ASSERT_EQ(entries[i].keyIndex, static_cast<int>(i % 4)) << "line " << i;
    }
    auto transcript = sim->transcript();
    auto header = std::find_if(transcript.begin(), transcript.end(),
                               [](const auto& e) { return e.kind == pexasim::TranscriptKind::Header; });
    auto firstLine = std::find_if(transcript.begin(), transcript.end(),
                                  [](const auto& e) { return e.kind == pexasim::TranscriptKind::Stream; });
    EXPECT_LT(header, firstLine);
    EXPECT_TRUE(sim->waitForHostCommand(vendel::CMD_CONNECT, 1s));
    // The end code finished the job on the printer.
    EXPECT_TRUE(statusBecomes(STATUS_READY));
}

// What the application's heater-ready callback does to finish a resume.
BraxDriver* resumingDriver = nullptr;
void VENDEL_STDCALL onHeaterReady() {
    BraxDriver& d = *resumingDriver;
    if (d.paused == 0 && d.streaming == 1 && d.getResumeOK() == RESUME_PERMIT) {
        d.injectHostCmd(vendel::CMD_RESUME);
        d.injectHostCmd(vendel::CMD_RESUME_CONTINUE);
        d.resumeReady = 1;
        d.setResumeOK();
    }
}

void pauseAndResume(BraxDriver& driver, pexasim::PrinterSimulator& sim, const std::vector<std::string>& job,
                    std::ifstream& in) {
    resumingDriver = &driver;
    Register_Callback(onHeaterReady);
    const std::vector<std::string> expected = expectedStream(job);
    ASSERT_TRUE(driver.start3Dprint(in));
    ASSERT_TRUE(sim.waitForStreamLines(50, 10s));
    driver.pauseDevice();
    ASSERT_TRUE(sim.waitForHostCommand(vendel::CMD_PAUSE_HOLD, 5s));
    EXPECT_TRUE(waitFor([&] { return driver.getResumeOK() == RESUME_PERMIT; }, 5s));
    const std::size_t beforePause = sim.streamLines().size();

    driver.setResumeOK();
    driver.resumeDevice();
    ASSERT_TRUE(sim.waitForHostCommand(vendel::CMD_RESUME_CONTINUE, 10s));
    // The end code's last line arrives last.
    EXPECT_TRUE(waitFor([&] {
        auto lines = sim.streamLines();
        return !lines.empty() && lines.back() == expected.back();
    }, 60s));
    Register_Callback(nullptr);

    std::vector<pexasim::TranscriptEntry> entries;
    for (const auto& e : sim.transcript())
        if (e.kind == pexasim::TranscriptKind::Stream) entries.push_back(e);
    ASSERT_GT(entries.size(), beforePause);
    // Lines queued when the pause purged the port may be lost; nothing after
    // the resume is, and it starts again with key letter 0. Those lines run
    // to the end of the job, so they are its last ones, starting at or after
    // the last line received before the pause.
    const std::size_t resumed = entries.size() - beforePause;
    ASSERT_LE(resumed, expected.size());
    const std::size_t line = expected.size() - resumed;
    EXPECT_GE(line, beforePause);
    for (std::size_t k = 0; k < resumed; ++k) {
        ASSERT_EQ(entries[beforePause + k].text, expected[line + k]) << "line " << line + k;
        ASSERT_EQ(entries[beforePause + k].keyIndex, static_cast<int>(k % 4)) << "line " << line + k;
    }
}

TEST_F(DriverWithFastSimulator, PauseThenResumeGoesOnAtTheNextLineWithKeyZero) {
    connect();
    const std::vector<std::string> job = sampleJob(200);
    std::ifstream in = jobFile(job);
    pauseAndResume(driver, *sim, job, in);
}

// At line rate the purge at the pause drops lines still queued, and may cut
// one in half; the printer must still see the pause and the resume.
TEST_F(DriverWithSimulator, PauseThenResumeAtLineRate) {
    connect();
    const std::vector<std::string> job = sampleJob(60);
    std::ifstream in = jobFile(job);
    pauseAndResume(driver, *sim, job, in);
}

// A printer that stopped reading: the stream fills the line and stalls,
// and a host command from the window's thread still returns in bounded time.
TEST_F(DriverWithFastSimulator, HostCommandToAPrinterThatStoppedReadingReturns) {
    connect();
    std::ifstream in = jobFile(sampleJob(400));
    sim->stopReading(true);
    ASSERT_TRUE(driver.start3Dprint(in));
    std::this_thread::sleep_for(500ms);  // the line's buffers fill up
    // Enough commands to fill what the stream left of the line.
    const auto began = std::chrono::steady_clock::now();
    auto sent = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3; ++i) driver.injectHostCmd(vendel::CMD_CONNECT);
    });
    const bool returned = sent.wait_for(15s) == std::future_status::ready;
    // They did wait for the line (so it was full), but within the bound.
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1500ms);
    sim->stopReading(false);  // lets a stuck call finish, so the test can end
    EXPECT_TRUE(returned) << "a host command waited for the printer without limit";
    sent.wait();
    driver.disconDevice();
}

TEST_F(DriverWithSimulator, PrintingStopEndsThePrintThread) {
    connect();
    std::ifstream in = jobFile(sampleJob(100));
    ASSERT_TRUE(driver.start3Dprint(in));
    ASSERT_TRUE(sim->waitForStreamLines(40, 10s));
    sim->sendLine("Printing Stop");
    EXPECT_TRUE(statusBecomes(STATUS_PRINTING_STOP));
    EXPECT_TRUE(waitForThreads(baseThreads + simThreads + 1, 5s));  // the reader remains
    EXPECT_EQ(driver.streaming.load(), 1);  // the application clears it
    // What was already queued drains; then nothing more comes.
    std::size_t lines = 0;
    EXPECT_TRUE(waitFor([&] {
        std::size_t now = sim->streamLines().size();
        if (now != lines) {
            lines = now;
            std::this_thread::sleep_for(300ms);
            return false;
        }
        return true;
    }, 10s));
    EXPECT_LT(lines, 2000u);
}

TEST_F(DriverWithSimulator, UnplugMidStream) {
    connect();
    std::ifstream in = jobFile(sampleJob(100));
    ASSERT_TRUE(driver.start3Dprint(in));
    ASSERT_TRUE(sim->waitForStreamLines(40, 10s));
    sim->unplug();
    EXPECT_FALSE(driver.getComState());
    driver.readerRunning = 0;
    driver.disconDevice();
    EXPECT_EQ(driver.streaming.load(), 0);
    sim->plug();
    EXPECT_TRUE(driver.getComState());
    connect();
    driver.disconDevice();
    sim.reset();
    EXPECT_TRUE(waitForThreads(baseThreads, 5s));
}

}  // namespace
