// The driver over a real pseudo-terminal, with this test as the printer.
#include "vendel/BraxDriver.h"
#include "vendel/PrinterCommands.h"

#include "tests/driver/PtyPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The driver's delays run 50x faster here.
const bool kFastClock = [] { return ::setenv("VENDEL_TIME_SCALE", "0.02", 1) == 0; }();

// Each test gets a fresh PtyPeer acting as the printer and a fresh BraxDriver. SetUp lists the
// peer's port in VENDEL_PORTS; TearDown disconnects, clears the variable and deletes the G-code
// files the test wrote.
class DriverOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        // kFastClock is set during static initialisation, before any test runs. If setenv failed,
        // every test stops here instead of running with full-length delays.
        ASSERT_TRUE(kFastClock);
        ASSERT_TRUE(peer.ok());
        ::setenv("VENDEL_PORTS", peer.portsEnv().c_str(), 1);
        // Counted before connecting, so later checks against baseThreads + 1 mean only the
        // driver's reader thread is still alive.
        baseThreads = threadCount();
    }
    void TearDown() override {
        driver.disconDevice();
        ::unsetenv("VENDEL_PORTS");
        for (const fs::path& p : files) fs::remove(p);
    }

    void connect() {
        // autoDevice() both picks the port and starts the reader; a null path or a reader flag
        // other than 1 ends the test.
        const wchar_t* path = driver.autoDevice();
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(driver.readerRunning.load(), 1);
    }

    // Writes the lines to a file and opens it as the application does.
    std::ifstream gcodeFile(const std::vector<std::string>& lines) {
        // The pid and the file index keep names apart across test processes and within one test,
        // e.g. "vendel-test-4242-1.gcode" for the second file.
        fs::path p = fs::temp_directory_path() /
                     ("vendel-test-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".gcode");
        {
            // The inner scope closes and flushes the writer before the reader opens the file.
            std::ofstream out(p, std::ios::binary);
            // Lines end in CR LF, yet the expected wire lines in the stream tests carry no CR.
            for (const std::string& l : lines) out << l << "\r\n";
        }
        files.push_back(p);
        return std::ifstream(p);
    }

    bool statusBecomes(std::uint8_t status) {
        // The status is compared as a byte because getStatusDevice() yields a signed value, as the
        // 0xFF read back as -1 below shows.
        return waitFor([&] { return static_cast<std::uint8_t>(driver.getStatusDevice()) == status; }, 3s);
    }

    PtyPeer peer;
    BraxDriver driver;
    int baseThreads = 0;
    std::vector<fs::path> files;
};

std::vector<std::string> numberedLines(int count) {
    std::vector<std::string> lines;
    // Every line is distinct (i = 3 gives "G1 X3 Y1 E3.5"), so a received line can be located in
    // the file with std::find.
    for (int i = 0; i < count; ++i) lines.push_back("G1 X" + std::to_string(i) + " Y1 E" + std::to_string(i) + ".5");
    return lines;
}

// The header line plus an empty line: the prefix every print stream is expected to begin with.
const std::string kHeader = std::string(vendel::STREAM_HEADER) + "\n\n";

// Declared first: module state still has its load-time values here.
TEST_F(DriverOverPty, StatusValuesStartAtTheirDefaultsAndFollowReplies) {
    EXPECT_EQ(driver.getProgress(), -1);
    EXPECT_EQ(driver.getFileSize(), -1);
    EXPECT_EQ(driver.getRmin(), 10);
    EXPECT_EQ(driver.getisPexa(), 0);
    EXPECT_EQ(driver.getStatusDevice(), 0);
    EXPECT_STREQ(driver.getFwVersion(), L"");

    connect();
    // 12.5 is expected to read back as 12 with status 0x6B; setRmin() then restores the default of
    // 10.
    peer.send("Rmin:12.5\n");
    EXPECT_TRUE(waitFor([&] { return driver.getRmin() == 12; }, 3s));
    EXPECT_EQ(driver.getStatusDevice(), 0x6B);
    driver.setRmin();
    EXPECT_EQ(driver.getRmin(), 10);

    // Two bare numbers in a row: the first is expected as the file size and the second as
    // progress, truncated to 45, with status 0x60.
    peer.send("2048.0\n45.3\n");
    EXPECT_TRUE(waitFor([&] { return driver.getProgress() == 45; }, 3s));
    EXPECT_EQ(driver.getFileSize(), 2048);
    EXPECT_EQ(driver.getStatusDevice(), 0x60);
    driver.setProgress(7);
    EXPECT_EQ(driver.getProgress(), 7);

    // Permission replies leave the status byte alone.
    peer.send("Resume permit\nPause protect\n");
    EXPECT_TRUE(waitFor([&] { return driver.getPermitOK() == PAUSE_PROTECT; }, 3s));
    EXPECT_EQ(driver.getResumeOK(), RESUME_PERMIT);
    EXPECT_EQ(driver.getStatusDevice(), 0x60);
    driver.setResumeOK();
    driver.setPermitOK();
    EXPECT_EQ(driver.getResumeOK(), 0);
    EXPECT_EQ(driver.getPermitOK(), 0);

    peer.send("L_mode_S\n");
    EXPECT_TRUE(waitFor([&] { return driver.getComReply() == 0x70; }, 3s));
    driver.setComReply();
    EXPECT_EQ(driver.getComReply(), 0);

    peer.send("PEXA\n");
    EXPECT_TRUE(waitFor([&] { return driver.getStatusDevice() == -1; }, 3s));  // 0xFF read as signed

    // Both version lines are expected back verbatim as wide strings, and the second one sets
    // STATUS_REQUIRED.
    peer.send("Version : 3.7\nRequired 3.9\n");
    EXPECT_TRUE(statusBecomes(STATUS_REQUIRED));
    EXPECT_STREQ(driver.getFwVersion(), L"Version : 3.7");
    EXPECT_STREQ(driver.getSwsVersion(), L"Required 3.9");
}

TEST_F(DriverOverPty, LinesOfOnePassAreHandledInOrder) {
    connect();
    // Both lines go out in one write. The status ends on the second only if the lines are handled
    // in order.
    peer.send("Heating State\nReady State\n");
    EXPECT_TRUE(statusBecomes(STATUS_READY));
    peer.send("Door Open State\nInitial Door Open State\n");
    EXPECT_TRUE(statusBecomes(STATUS_INITIAL_DOOR_OPEN));
}

// Checks that getFwVersion() never returns a half-replaced text while the reader thread keeps
// overwriting it.
TEST_F(DriverOverPty, VersionTextReadWhileTheReaderReplacesIt) {
    connect();
    // 16-byte lines, so that no line is split between two 128-byte passes.
    std::string replies;
    // "Version : AAAAA\n" is 16 bytes, so eight lines fill a 128-byte pass exactly. The last
    // index, 199, is odd, hence BBBBB at the end.
    for (int i = 0; i < 200; ++i) replies += i % 2 ? "Version : BBBBB\n" : "Version : AAAAA\n";
    const std::wstring before = driver.getFwVersion();
    std::thread printer([&] { peer.send(replies + "Ready State\n"); });
    int reads = 0;
    bool allWhole = true;
    while (static_cast<std::uint8_t>(driver.getStatusDevice()) != STATUS_READY && reads < 2000000) {
        std::wstring text = driver.getFwVersion();
        allWhole = allWhole && (text == before || text == L"Version : AAAAA" || text == L"Version : BBBBB");
        ++reads;
    }
    printer.join();
    EXPECT_TRUE(allWhole);
    EXPECT_EQ(std::wstring(driver.getFwVersion()), L"Version : BBBBB");
}

// Plain functions and globals are used because the registered callback is a bare function pointer
// that cannot capture test state.
std::atomic<int> firstCalls{0};
std::atomic<int> secondCalls{0};
std::atomic<bool> calledOffMainThread{false};
std::thread::id mainThread;
void VENDEL_STDCALL firstCallback() { ++firstCalls; }
void VENDEL_STDCALL secondCallback() {
    calledOffMainThread = std::this_thread::get_id() != mainThread;
    ++secondCalls;
}

TEST_F(DriverOverPty, HeaterReadyCallsTheLastRegisteredFunctionOnTheReader) {
    mainThread = std::this_thread::get_id();
    connect();
    // With no callback registered, "Heater Ready" must still set the status.
    Register_Callback(nullptr);
    peer.send("Heater Ready\n");
    EXPECT_TRUE(statusBecomes(STATUS_HEATER_READY));

    Register_Callback(firstCallback);
    // Registering again replaces the first function, so only secondCallback runs, and it runs on a
    // thread other than the test's.
    Register_Callback(secondCallback);
    peer.send("Ready State\nHeater Ready\n");
    EXPECT_TRUE(waitFor([] { return secondCalls == 1; }, 3s));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_TRUE(calledOffMainThread);
    // Cleared so that a later test's "Heater Ready" cannot call into these globals.
    Register_Callback(nullptr);
}

TEST_F(DriverOverPty, DiscoveryFollowsThePortAndItsName) {
    // With the peer's own entry listed, the port is reported present before any connect.
    EXPECT_TRUE(driver.getComState());

    // Not a USB serial adapter: never chosen.
    ::setenv("VENDEL_PORTS", peer.portsEnv("Communications Port (COM1)").c_str(), 1);
    EXPECT_FALSE(driver.getComState());
    EXPECT_EQ(driver.autoDevice(), nullptr);

    // The second matching entry is skipped for the first.
    std::string two = peer.portsEnv() + ";COM8|USB Serial Port (COM8)|/dev/null";
    ::setenv("VENDEL_PORTS", two.c_str(), 1);
    const wchar_t* path = driver.autoDevice();
    ASSERT_NE(path, nullptr);
    const std::string link = peer.linkPath();
    EXPECT_EQ(std::wstring(path), std::wstring(link.begin(), link.end()));
    EXPECT_EQ(driver.readerRunning.load(), 1);

    ::setenv("VENDEL_PORTS", peer.portsEnv().c_str(), 1);
    // After unplug, the same listing no longer yields a port.
    peer.unplug();
    EXPECT_FALSE(driver.getComState());
    EXPECT_EQ(driver.autoDevice(), nullptr);
}

TEST_F(DriverOverPty, PortThatCannotBeOpenedStillReturnsItsPath) {
    fs::path dir = fs::temp_directory_path();
    // A directory exists but cannot serve as a port: its path is still returned, but no reader
    // starts and commands are dropped without error.
    std::string entry = "COM3|USB Serial Device (COM3)|" + dir.string();  // a folder: exists, cannot be a port
    ::setenv("VENDEL_PORTS", entry.c_str(), 1);
    EXPECT_NE(driver.autoDevice(), nullptr);
    EXPECT_EQ(driver.readerRunning.load(), 0);
    driver.injectHostCmd("M105");  // goes nowhere, quietly
    driver.disconDevice();
}

// text is what gets injected; wire is the exact bytes the peer must receive for it.
struct MacroCase {
    const char* text;
    const char* wire;
};

TEST_F(DriverOverPty, HostCommandsAndMacros) {
    connect();
    // Plain commands and unknown macros pass through with a newline, and known macros expand to
    // fixed G-code. With no print running, the pause and resume macros put nothing on the wire.
    const MacroCase cases[] = {
        {"W999", "W999\n"},
        {";@zero_1", "G0 F1500\nG0 X0.0 Y0.0 Z0.0\n"},
        {";@zero_2", "G0 F1500\nG0 X0.0 Y100.0 Z0.0\n"},
        {";@zero_3", "G0 F1500\nG0 X100.0 Y100.0 Z0.0\n"},
        {";@zero_4", "G0 F1500\nG0 X100.0 Y0.0 Z0.0\n"},
        {";@zero_10", "G0 F1500\nG0 X0.0 Y0.0 Z0.0\n"},
        {";@Heat", "M104 S240.00000\n"},
        {";@Home", "G28 X0\nG28 Y0\nG28 Z0\nG92 E0\n"},
        {";@pause", ""},
        {";@resume", ""},
        {";@unknown", ";@unknown\n"},
        {"G28", "G28\n"},
    };
    for (const MacroCase& c : cases) {
        SCOPED_TRACE(c.text);
        peer.clear();
        driver.injectHostCmd(c.text);
        // M105 marks the end: once that many bytes have arrived, a further 20 ms read catches
        // anything extra the case sent.
        driver.injectHostCmd("M105");  // marks the end of what the case sent
        std::string expected = std::string(c.wire) + "M105\n";
        EXPECT_TRUE(peer.readAtLeast(expected.size(), 3s));
        peer.readFor(20ms);
        EXPECT_EQ(peer.received(), expected);
    }

    driver.injectHostCmd(";@pause");
    EXPECT_EQ(driver.streaming.load(), 0);
    EXPECT_EQ(driver.paused.load(), 1);
    driver.injectHostCmd(";@resume");
    EXPECT_EQ(driver.streaming.load(), 1);
    EXPECT_EQ(driver.paused.load(), 0);
    driver.streaming = 0;

    // Pausing twice sends nothing the second time; so does a resume without a pause.
    driver.resumeDevice();
    EXPECT_EQ(driver.streaming.load(), 0);
    driver.pauseDevice();
    driver.paused = 0;
    driver.streaming = 1;
    driver.pauseDevice();
    EXPECT_EQ(driver.paused.load(), 1);
    EXPECT_EQ(driver.streaming.load(), 0);
    driver.paused = 0;

    peer.clear();
    // zeroDevice() is expected to set paused and send the same home sequence as the ;@Home macro.
    driver.zeroDevice();
    EXPECT_EQ(driver.paused.load(), 1);
    EXPECT_TRUE(peer.readAtLeast(std::string("G28 X0\nG28 Y0\nG28 Z0\nG92 E0\n").size(), 3s));
    driver.paused = 0;

    peer.clear();
    // The disconnect macro stops the reader and sends "G0 Z2.0". The M105 after it must not reach
    // the wire, and the reader thread must be gone.
    driver.injectHostCmd(";@Discon");
    EXPECT_EQ(driver.readerRunning.load(), 0);
    driver.injectHostCmd("M105");
    peer.readFor(50ms);
    EXPECT_EQ(peer.received(), "G0 Z2.0\n");
    EXPECT_TRUE(waitForThreads(baseThreads, 3s));
}

TEST_F(DriverOverPty, StreamsRewrittenScrambledLines) {
    connect();
    const std::vector<std::string> file = {
        ";FLAVOR:Marlin",
        "G1 X1 Y1 E2.5 ;outer wall",
        "G0 X10 Y20",
        "G0 X11 Y21",
        "   ;note",
        "M107",
        "G1 X3 E4",
    };
    // The line after the extrusion line gains its E value and comment, the extrusion line loses
    // the comment, and the comment-only line goes out empty.
    const std::vector<std::string> expected = {
        ";FLAVOR:Marlin", "G1 X1 Y1 E2.5", "G0 X10 Y20 E2.5 ;outer wall", "G0 X11 Y21", "", "M107", "G1 X3 E4",
    };
    std::ifstream in = gcodeFile(file);
    ASSERT_TRUE(driver.start3Dprint(in));
    EXPECT_FALSE(driver.start3Dprint(in));  // a stream is already active

    std::string wire = kHeader;
    // The header comes first, then the i-th expected line scrambled with index i, with nothing in
    // between.
    for (std::size_t i = 0; i < expected.size(); ++i) wire += scrambled(expected[i], static_cast<int>(i));
    EXPECT_TRUE(peer.readAtLeast(wire.size(), 5s));
    EXPECT_TRUE(waitFor([&] { return driver.streaming == 0; }, 3s));
    peer.readFor(20ms);
    EXPECT_EQ(peer.received(), wire);
    EXPECT_TRUE(waitForThreads(baseThreads + 1, 3s));  // only the reader is left
}

TEST_F(DriverOverPty, LastExtrusionLineCarriesOverToTheNextPrint) {
    connect();
    // The first print's last line with an E value sits at index 2.
    std::ifstream first = gcodeFile({"G0 X1", "G0 X2", "G1 X3 E7"});
    ASSERT_TRUE(driver.start3Dprint(first));
    ASSERT_TRUE(waitFor([&] { return driver.streaming == 0; }, 3s));
    peer.readFor(30ms);
    // The second file's line 2 (the index left by the first print) decides.
    peer.clear();
    std::ifstream second = gcodeFile({"G0 Y1", "M400", "G1 Y2 E9 ;x"});
    ASSERT_TRUE(driver.start3Dprint(second));
    ASSERT_TRUE(waitFor([&] { return driver.streaming == 0; }, 3s));
    peer.readFor(30ms);
    std::string rest;
    ASSERT_EQ(peer.received().rfind(kHeader, 0), 0u);
    std::vector<std::string> lines = decodeStream(peer.received().substr(kHeader.size()), 0, &rest);
    // The second file's index-2 line lends its E9 and comment to the first line and keeps only its
    // move, as in the single-print rewrite.
    EXPECT_EQ(lines, (std::vector<std::string>{"G0 Y1 E9 ;x", "M400", "G1 Y2 E9"}));
    EXPECT_EQ(rest, "");
}

TEST_F(DriverOverPty, EmptyFileStartsNoThread) {
    connect();
    std::ifstream in = gcodeFile({});
    // An empty file counts as started: streaming is set, yet no header or line is sent and no
    // print thread runs, so a second start is refused.
    EXPECT_TRUE(driver.start3Dprint(in));
    EXPECT_EQ(driver.streaming.load(), 1);
    peer.readFor(50ms);
    EXPECT_EQ(peer.received(), "");
    EXPECT_EQ(threadCount(), baseThreads + 1);
    std::ifstream again = gcodeFile({"G28"});
    EXPECT_FALSE(driver.start3Dprint(again));
}

TEST_F(DriverOverPty, StatusQueryIsOneScrambledLineAndAWait) {
    connect();
    peer.send("Sleep State\n");
    ASSERT_TRUE(statusBecomes(STATUS_SLEEP));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(driver.getStatusQuery("M119"), STATUS_SLEEP);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);  // one second at this test's clock
    driver.getStatusQuery("M119");
    std::string one = scrambled("M119", 0);
    EXPECT_TRUE(peer.readAtLeast(2 * one.size(), 3s));
    EXPECT_EQ(peer.received(), one + one);  // the key letter does not advance
}

TEST_F(DriverOverPty, PauseAndResumeContinueAtTheNextLineWithKeyZero) {
    connect();
    const std::vector<std::string> file = numberedLines(20000);
    std::ifstream in = gcodeFile(file);
    ASSERT_TRUE(driver.start3Dprint(in));
    // Waiting for 400 bytes past the header makes the pause land mid-stream.
    ASSERT_TRUE(peer.readAtLeast(kHeader.size() + 400, 5s));
    driver.pauseDevice();
    const std::string pauseCodes = "W808\nW100\n";
    ASSERT_TRUE(peer.readUntil([&](const std::string& r) { return r.find(pauseCodes) != std::string::npos; }, 5s));
    peer.readFor(60ms);  // nothing more while paused
    const std::string beforeResume = peer.received();
    std::size_t pauseAt = beforeResume.find(pauseCodes);
    // The pause codes must be the last bytes received, even after 60 ms more.
    EXPECT_EQ(pauseAt + pauseCodes.size(), beforeResume.size());
    std::string rest;
    // Everything between the header and the pause codes decodes from key 0 into a prefix of the
    // file.
    std::vector<std::string> sent = decodeStream(beforeResume.substr(kHeader.size(), pauseAt - kHeader.size()), 0, &rest);
    ASSERT_FALSE(sent.empty());
    for (std::size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(sent[i], file[i]);

    driver.resumeDevice();
    const std::string resumeCodes = "W101\nW109 T0 S230\n";
    ASSERT_TRUE(peer.readUntil([&](const std::string& r) { return r.size() >= beforeResume.size() + resumeCodes.size(); }, 5s));
    peer.readFor(30ms);  // waits for resumeReady
    // Until resumeReady is set, only the two resume commands may arrive.
    EXPECT_EQ(peer.received().substr(beforeResume.size()), resumeCodes);

    driver.resumeReady = 1;  // what the application's heater-ready callback does
    ASSERT_TRUE(peer.readUntil([&](const std::string&) { return driver.streaming == 0; }, 20s));
    peer.readFor(30ms);
    std::vector<std::string> after =
        decodeStream(peer.received().substr(beforeResume.size() + resumeCodes.size()), 0, &rest);
    EXPECT_EQ(rest, "");
    // A pseudo-terminal hands written bytes over at once, so the purge at the
    // pause drops none: the stream goes on right after the last line
    // received, with key 0, to the end.
    ASSERT_FALSE(after.empty());
    // Lines are unique, so std::find gives the index of the first resumed line.
    auto first = std::find(file.begin(), file.end(), after.front());
    ASSERT_NE(first, file.end());
    EXPECT_EQ(static_cast<std::size_t>(first - file.begin()), sent.size());
    EXPECT_EQ(std::vector<std::string>(first, file.end()), after);
}

TEST_F(DriverOverPty, PrintingStopEndsThePrintThread) {
    connect();
    std::ifstream in = gcodeFile(numberedLines(50000));
    ASSERT_TRUE(driver.start3Dprint(in));
    ASSERT_TRUE(peer.readAtLeast(2000, 5s));
    // A stop from the printer must set the status and end the print thread, while leaving
    // streaming set.
    peer.send("Printing Stop\n");
    EXPECT_TRUE(statusBecomes(STATUS_PRINTING_STOP));
    EXPECT_TRUE(waitForThreads(baseThreads + 1, 5s));
    EXPECT_EQ(driver.streaming.load(), 1);  // the application clears it
    peer.readFor(30ms);
    // After draining what was in flight, 60 ms more must bring nothing.
    peer.clear();
    peer.readFor(60ms);
    EXPECT_EQ(peer.received(), "");
}

TEST_F(DriverOverPty, UnplugMidStreamEndsCleanly) {
    connect();
    std::ifstream in = gcodeFile(numberedLines(50000));
    ASSERT_TRUE(driver.start3Dprint(in));
    ASSERT_TRUE(peer.readAtLeast(2000, 5s));
    peer.unplug();
    EXPECT_FALSE(driver.getComState());
    // The application sees the port gone and tears the link down.
    driver.readerRunning = 0;
    driver.disconDevice();
    // disconDevice() is expected to clear streaming and the status and let every driver thread
    // end.
    EXPECT_EQ(driver.streaming.load(), 0);
    EXPECT_EQ(driver.getStatusDevice(), 0);
    EXPECT_TRUE(waitForThreads(baseThreads, 5s));
    // A second disconnect is harmless, and with the port gone no device is found.
    driver.disconDevice();
    EXPECT_EQ(driver.autoDevice(), nullptr);
}

TEST_F(DriverOverPty, DisconnectTwiceThenConnectAgain) {
    connect();
    peer.send("Ready State\n");
    ASSERT_TRUE(statusBecomes(STATUS_READY));
    driver.disconDevice();
    EXPECT_EQ(driver.readerRunning.load(), 0);
    EXPECT_EQ(driver.getStatusDevice(), 0);
    // The second disconnect must leave the reset state as it was.
    driver.disconDevice();
    EXPECT_TRUE(waitForThreads(baseThreads, 3s));

    connect();
    // A second connect on an open link replaces it: still one reader.
    connect();
    EXPECT_TRUE(waitForThreads(baseThreads + 1, 3s));
    peer.send("Heating State\n");
    EXPECT_TRUE(statusBecomes(STATUS_HEATING));
}

}  // namespace
