/*
 * Drives a PrinterSimulator through its serial link the way a host does. HostPort opens the link
 * raw and non-blocking, sends newline-ended commands or scrambled stream lines, and splits replies
 * on "\r\n". Each test starts a simulator with time scaled down and usually takes the connect
 * sequence of banner, version and ready state first. It then checks reply order together with what
 * the simulator recorded: state, host commands, stream lines and the transcript with its key
 * indexes. The cases cover command dialogues, printing, pause and resume, timeouts, door, error
 * and sleep, held replies, unplugging, reconnecting, link-file handling and the baud-rate
 * throttle.
 */
#include "pexasim/PrinterSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/include/vendel/BraxDriver.h"
#include "sim/src/StreamDecoder.h"

namespace pexasim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Serves as the default timeout of readLine and as the bound for the simulator's waits below.
constexpr auto kWait = 5s;  // generous: only reached when something is broken

// The host's end of the line, opened the way the driver opens a port.
class HostPort {
public:
    // O_NOCTTY keeps the link from becoming the test's controlling terminal. O_NONBLOCK makes
    // reads and writes return EAGAIN instead of blocking, which write and readLine handle with
    // poll. cfmakeraw turns off echo and line editing so bytes pass through unchanged.
    explicit HostPort(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // On failure fd_ stays -1 and isOpen reports false.
        if (fd_ < 0) return;
        termios tio{};
        ::tcgetattr(fd_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd_, TCSANOW, &tio);
    }
    ~HostPort() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Loops over partial writes. On EAGAIN it waits up to 100 ms for room and retries. Any other
    // error, or a write of zero bytes, returns false; after an unplug this is how failure shows.
    bool write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 100);
            } else {
                return false;
            }
        }
        return true;
    }
    bool command(const std::string& line) { return write(line + "\n"); }
    // The scramble key cycles through 0 to 3; with `& 3`, key 3 is followed by 0.
    bool streamLine(const std::string& line) {
        const bool ok = write(StreamDecoder::scramble(line, key_));
        key_ = (key_ + 1) & 3;
        return ok;
    }
    // Sends the stream header and resets the key, so the first stream line is scrambled with key
    // 0.
    void startStream() {
        write("pexa 3d printer\n\n");
        key_ = 0;
    }
    // A resumed stream starts its keys from 0 again without a new header.
    void restartKey() { key_ = 0; }

    // The next reply line (without "\r\n"), or empty after the timeout.
    std::string readLine(std::chrono::milliseconds timeout = kWait) {
        const auto end = Clock::now() + timeout;
        for (;;) {
            const auto pos = buffer_.find("\r\n");
            if (pos != std::string::npos) {
                std::string line = buffer_.substr(0, pos);
                // The two terminator bytes go as well; bytes after them stay buffered for the next
                // call.
                buffer_.erase(0, pos + 2);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
            if (left <= 0ms) return {};
            pollfd p{fd_, POLLIN, 0};
            // The extra millisecond lets the wait reach past the deadline instead of ending just
            // short of it. A timed-out or interrupted poll loops back to recheck the deadline.
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
            char chunk[256];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            // End of file or a read error (for example, once the simulator end is gone) ends the
            // wait with an empty line.
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Read replies until `wanted` has come, in this order; other lines in
    // between (progress, permissions) are skipped. Returns what is missing.
    std::vector<std::string> expectInOrder(const std::vector<std::string>& wanted) {
        // Lines that do not match the next wanted one are still recorded in `seen`. A timeout
        // stops the search early.
        std::size_t next = 0;
        while (next < wanted.size()) {
            const std::string line = readLine();
            if (line.empty()) break;
            seen.push_back(line);
            if (line == wanted[next]) ++next;
        }
        // Returns the unmatched tail: wanting {A, B, C} and getting only A yields {B, C}, and an
        // empty result means everything came.
        return {wanted.begin() + static_cast<long>(next), wanted.end()};
    }

    // Accumulates over all calls; the print test scans it for progress lines.
    std::vector<std::string> seen;

private:
    int fd_ = -1;
    int key_ = 0;
    std::string buffer_;
};

// A time scale of 0.01 makes every simulated wait a hundredth as long, so heating and timers
// finish within test time.
SimulatorOptions fastOptions() {
    SimulatorOptions o;
    o.timeScale = 0.01;
    return o;
}

class SimulatorTest : public ::testing::Test {
protected:
    void startPrinter(SimulatorOptions options = fastOptions()) {
        sim_ = std::make_unique<PrinterSimulator>(options);
        // The simulator's lastError is printed if it cannot start.
        ASSERT_TRUE(sim_->start()) << sim_->lastError();
    }
    // Open the port and take the connect sequence.
    std::unique_ptr<HostPort> connect() {
        // Expects the three connect lines in exactly this order. Tests where the door is open at
        // connect read the sequence themselves.
        auto host = std::make_unique<HostPort>(sim_->linkPath());
        EXPECT_TRUE(host->isOpen());
        EXPECT_EQ(host->readLine(), "PEXA 3D PRINTER");
        EXPECT_EQ(host->readLine(), "Version : 3.7");
        EXPECT_EQ(host->readLine(), "Ready State");
        return host;
    }
    std::unique_ptr<PrinterSimulator> sim_;
};

TEST_F(SimulatorTest, ConnectAnnouncesBannerVersionAndReady) {
    SimulatorOptions o = fastOptions();
    o.firmwareVersion = "4.1";
    startPrinter(o);
    // The port entry is made of a name, a description and the link path, separated by '|'.
    EXPECT_EQ(sim_->portsEnv(), "COM7|USB Serial Device (COM7)|" + sim_->linkPath());
    struct stat st {};
    // lstat examines the link itself rather than its target.
    ASSERT_EQ(::lstat(sim_->linkPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    HostPort host(sim_->linkPath());
    EXPECT_EQ(host.readLine(), "PEXA 3D PRINTER");
    EXPECT_EQ(host.readLine(), "Version : 4.1");
    EXPECT_EQ(host.readLine(), "Ready State");
    EXPECT_EQ(sim_->printerState(), STATUS_READY);
    EXPECT_TRUE(sim_->connected());
}

// Host commands and the replies they bring, in order.
struct Dialogue {
    const char* name;
    bool versionCheckPasses;
    int filament;
    // Each command is paired with the replies expected right after it; an empty list means no
    // reply before the next command.
    std::vector<std::pair<std::string, std::vector<std::string>>> steps;
};

class DialogueTest : public SimulatorTest, public ::testing::WithParamInterface<Dialogue> {};

TEST_P(DialogueTest, RepliesInOrder) {
    const Dialogue& d = GetParam();
    SimulatorOptions o = fastOptions();
    o.versionCheckPasses = d.versionCheckPasses;
    o.filament = d.filament;
    startPrinter(o);
    auto host = connect();
    for (const auto& [command, replies] : d.steps) {
        ASSERT_TRUE(host->command(command));
        // Reading after each command ties every reply to the command that caused it.
        for (const std::string& want : replies) EXPECT_EQ(host->readLine(), want) << "after " << command;
    }
    // Nothing more than the dialogue asked for.
    EXPECT_EQ(host->readLine(100ms), "");
}

INSTANTIATE_TEST_SUITE_P(
    Flows, DialogueTest,
    ::testing::Values(
        Dialogue{"VersionPasses", true, 0,
                 {{"W999", {}}, {"W993", {}}, {"W800", {"Version Guaranteed"}}, {"W998 V2021", {"Version Guaranteed"}}}},
        Dialogue{"VersionFails", false, 0,
                 {{"W800", {"Required:2.0.3.0", "Version Failed"}},
                  {"W998 V2021", {"Required:2.0.3.0", "Version Failed"}}}},
        Dialogue{"Filament", true, 1,
                 {{"W930 F1", {"Filament Guaranteed"}},
                  {"W930 F0", {"Filament Failed"}},
                  {"W931 F0", {}},
                  {"W930 F0", {"Filament Guaranteed"}}}},
        Dialogue{"JobStartHeats", true, 0,
                 {{"W988", {}}, {"W996 S123456", {}}, {"W28", {}}, {"W109 T0 S210", {"Heating State", "Heater Ready"}}}},
        Dialogue{"LoadFilament", true, 0,
                 {{"W802", {"L_mode_S", "L_EMotor_S", "L_mode_E"}}, {"W803", {"Ready State"}}}},
        Dialogue{"UnloadFilament", true, 0,
                 {{"W804", {"UL_mode_S", "UL_EMotor_S", "UL_mode_E"}}, {"W805", {"Ready State"}}}},
        Dialogue{"ManualCalibration", true, 0,
                 {{"W806", {"Z_mode_S"}},
                  {"W900", {}},
                  {"W911", {"Z_mode_MTR_STOP"}},
                  {"W912", {"Z_mode_MTR_STOP"}},
                  {"W913", {"Z_mode_MTR_STOP"}},
                  {"W914", {"Z_mode_MTR_STOP"}},
                  {"W807", {"Z_mode_E", "Ready State"}}}},
        Dialogue{"AutoCalibration", true, 0,
                 {{"W810", {"A_mode_S", "A_mode_MTR_STOP"}},
                  {"W903", {"A_mode_MTR_STOP"}},
                  {"W904", {"A_mode_MTR_STOP"}},
                  {"W905", {"A_mode_MTR_STOP"}},
                  {"W906", {"A_mode_MTR_STOP"}},
                  {"W920 H1.25", {}},
                  {"W811", {"A_mode_E", "Ready State"}}}},
        Dialogue{"CalibrationStepsOutsideTheModeAreIgnored", true, 0,
                 {{"W911", {}}, {"W903", {}}, {"W807", {}}, {"W803", {}}}},
        Dialogue{"BusyPrinterRefusesMaintenance", true, 0,
                 {{"W109 T0 S230", {"Heating State", "Heater Ready"}},
                  {"W802", {}},
                  {"W804", {}},
                  {"W806", {}},
                  {"W810", {}},
                  {"W103", {}},  // the job start is given up: idle again
                  {"W802", {"L_mode_S", "L_EMotor_S", "L_mode_E"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatorTest, SettingCommandsAreKept) {
    startPrinter();
    auto host = connect();
    host->command("W988");
    host->command("W996 S123456");
    host->command("W931 F1");
    host->command("W810");
    host->command("W920 H1.25");
    // The state getters are read only after W920, the last command sent, has reached the
    // simulator.
    ASSERT_TRUE(sim_->waitForHostCommand("W920", kWait));
    EXPECT_EQ(sim_->filament(), 1);
    EXPECT_DOUBLE_EQ(sim_->nozzleHeight(), 1.25);
    EXPECT_TRUE(sim_->safeMode());
    EXPECT_EQ(sim_->announcedJobSize(), 123456);
}

// A print from the PC: heating, the stream with a command in between,
// progress, completion.
TEST_F(SimulatorTest, PrintRunsFromHeatingToCompletion) {
    startPrinter();
    auto host = connect();
    std::vector<std::string> job;
    // The final M801 ends the job, which is what brings "100.0" and P_mode_E.
    for (int i = 0; i < 150; ++i) job.push_back("G1 X" + std::to_string(i) + " Y" + std::to_string(i) + " E0.5");
    job.push_back("M801");
    long size = 0;
    // Each line counts 2 bytes more than its text, e.g. "G1 X0 Y0 E0.5" is 13 characters and
    // counts 15; this total is announced with W996.
    for (const std::string& l : job) size += static_cast<long>(l.size()) + 2;

    host->command("W987");
    host->command("W996 S" + std::to_string(size));
    host->command("W28");
    host->command("W109 T0 S230");
    EXPECT_TRUE(host->expectInOrder({"Heating State", "Heater Ready"}).empty());

    host->startStream();
    for (std::size_t i = 0; i < job.size(); ++i) {
        ASSERT_TRUE(host->streamLine(job[i]));
        // The command is written after the line at index 70, i.e. after 71 stream lines.
        if (i == 70) host->command("W930 F0");
    }
    EXPECT_TRUE(host->expectInOrder({"PC Printing State", "Pause permit", "100.0", "P_mode_E", "Ready State"})
                    .empty());
    EXPECT_EQ(sim_->printerState(), STATUS_READY);

    // Progress: whole percentages that only go up, below 100 until the end.
    int last = 0, progressLines = 0;
    for (const std::string& l : host->seen) {
        // Skips non-numeric replies and the final "100.0", so only intermediate progress is
        // checked.
        if (l.empty() || !std::isdigit(static_cast<unsigned char>(l[0])) || l == "100.0") continue;
        const int p = std::stoi(l);
        EXPECT_GT(p, last) << l;
        EXPECT_LT(p, 100);
        // A progress of 45 must read exactly "45.0".
        EXPECT_EQ(l, std::to_string(p) + ".0");
        last = p;
        ++progressLines;
    }
    EXPECT_GT(progressLines, 0);

    // The simulator's list of stream lines is compared only once all 151 lines have been counted.
    ASSERT_TRUE(sim_->waitForStreamLines(job.size(), kWait));
    EXPECT_EQ(sim_->streamLines(), job);
    const auto transcript = sim_->transcript();
    int streamIndex = 0;
    bool sawHeader = false, sawFilamentCheck = false;
    for (const TranscriptEntry& e : transcript) {
        if (e.kind == TranscriptKind::Header) sawHeader = true;
        if (e.kind == TranscriptKind::Host && e.text == "W930 F0") {
            sawFilamentCheck = true;
            EXPECT_EQ(streamIndex, 71);  // arrived between the lines it was written between
        }
        if (e.kind == TranscriptKind::Stream) {
            // Stream lines must carry keys 0, 1, 2, 3, 0, ... in the order HostPort sent them; the
            // interleaved W930 entry does not advance the count.
            EXPECT_EQ(e.keyIndex, streamIndex++ % 4);
        }
    }
    EXPECT_TRUE(sawHeader);
    EXPECT_TRUE(sawFilamentCheck);
}

TEST_F(SimulatorTest, PauseAndResumeHandshake) {
    startPrinter();
    auto host = connect();
    host->command("W109 T0 S230");
    ASSERT_TRUE(host->expectInOrder({"Heating State", "Heater Ready"}).empty());
    std::vector<std::string> job;
    // 400 lines keep the stream running while the pause happens.
    for (int i = 0; i < 400; ++i) job.push_back("G1 X" + std::to_string(i) + " Y" + std::to_string(i) + " E1.25");
    host->startStream();
    for (const std::string& l : job) host->streamLine(l);
    ASSERT_TRUE(host->expectInOrder({"PC Printing State", "Pause permit"}).empty());
    // At least 20 lines must have arrived before the pause, so there is a stream to interrupt.
    ASSERT_TRUE(sim_->waitForStreamLines(20, kWait));

    // Pause as the driver does it: purge what is still queued (the
    // simulator is most likely in the middle of a line), then the two
    // commands.
    ::tcflush(host->fd(), TCIOFLUSH);
    host->command("W808");
    host->command("W100");
    // Rmin:10.0 starts the pause countdown that PauseLeftTooLongCancelsThePrint runs to its end.
    EXPECT_TRUE(host->expectInOrder({"Resume protect", "Resume permit", "Rmin:10.0"}).empty());
    // Lines flushed from the queue are lost, so resuming starts again from job[received].
    const std::size_t received = sim_->streamLines().size();
    ASSERT_LT(received, job.size());

    // The resume handshake is W101, reheating, W101 again, then W809, which brings back the
    // printing state.
    host->command("W101");
    host->command("W109 T0 S230");
    EXPECT_TRUE(host->expectInOrder({"Resume permit", "Heater Ready"}).empty());
    host->command("W101");
    host->command("W809");
    EXPECT_TRUE(host->expectInOrder({"PC Printing State", "Pause permit"}).empty());

    // After the pause the key starts again at 0 without a new header.
    host->restartKey();
    host->streamLine(job[received]);
    host->streamLine(job[received + 1]);
    ASSERT_TRUE(sim_->waitForStreamLines(received + 2, kWait));

    // Whole lines only, in order, and the letters start again at 0.
    const auto lines = sim_->streamLines();
    ASSERT_EQ(lines.size(), received + 2);
    // Every recorded line equals the job line at its index, so no piece of a flushed line was
    // kept.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], job[i]) << i;
    std::vector<int> keys;
    for (const TranscriptEntry& e : sim_->transcript())
        if (e.kind == TranscriptKind::Stream) keys.push_back(e.keyIndex);
    // With, say, 23 lines received before the pause, keys run 0, 1, 2, 3, ... up to 22 % 4 = 2,
    // and the two resumed lines carry 0 and 1.
    for (std::size_t i = 0; i < received; ++i) EXPECT_EQ(keys[i], static_cast<int>(i % 4));
    EXPECT_EQ(keys[received], 0);
    EXPECT_EQ(keys[received + 1], 1);
    const auto commands = sim_->hostCommands();
    // Only plain commands are recorded here; the stream header and stream lines are not.
    EXPECT_EQ(commands, (std::vector<std::string>{"W109 T0 S230", "W808", "W100", "W101", "W109 T0 S230", "W101",
                                                  "W809"}));
}

TEST_F(SimulatorTest, PauseLeftTooLongCancelsThePrint) {
    SimulatorOptions o;
    o.timeScale = 0.001;  // a minute of pause in 60 ms
    startPrinter(o);
    HostPort host(sim_->linkPath());
    // Waits for Ready State without checking the lines before it.
    ASSERT_TRUE(host.expectInOrder({"Ready State"}).empty());
    host.command("W109 T0 S230");
    ASSERT_TRUE(host.expectInOrder({"Heater Ready"}).empty());
    host.startStream();
    host.streamLine("G1 X1 E1");
    ASSERT_TRUE(host.expectInOrder({"PC Printing State"}).empty());
    host.command("W808");
    // Any countdown lines between 9.0 and 1.0 are skipped by expectInOrder; once it runs out, the
    // print is stopped.
    EXPECT_TRUE(host.expectInOrder({"Rmin:10.0", "Rmin:9.0", "Rmin:1.0", "Printing Stop", "Ready State"}).empty());
}

TEST_F(SimulatorTest, PrinterStopsItsJob) {
    startPrinter();
    auto host = connect();
    host->command("W109 T0 S230");
    ASSERT_TRUE(host->expectInOrder({"Heater Ready"}).empty());
    host->startStream();
    host->streamLine("G1 X1 E1");
    ASSERT_TRUE(host->expectInOrder({"PC Printing State"}).empty());
    // The stop comes from the printer side, not from a host command.
    sim_->stopPrint();
    EXPECT_TRUE(host->expectInOrder({"Printing Stop", "Ready State"}).empty());
    // Lines still on their way change nothing: no progress, no completion.
    host->streamLine("M801");
    // The M801 sent after the stop brings no reply within 150 ms.
    EXPECT_EQ(host->readLine(150ms), "");
}

TEST_F(SimulatorTest, DoorErrorSleepAndWake) {
    startPrinter();
    auto host = connect();
    sim_->openDoor();
    EXPECT_EQ(host->readLine(), "Door Open State");
    EXPECT_EQ(sim_->printerState(), STATUS_DOOR_OPEN);
    sim_->closeDoor();
    EXPECT_EQ(host->readLine(), "Ready State");

    sim_->raiseError();
    EXPECT_EQ(host->readLine(), "Error State");
    EXPECT_EQ(sim_->printerState(), STATUS_ERROR);
    sim_->clearError();
    EXPECT_EQ(host->readLine(), "Ready State");

    sim_->enterSleep();
    EXPECT_EQ(host->readLine(), "Sleep State");
    // W993 wakes the sleeping printer, which answers Wake up State and then Ready State.
    host->command("W993");
    EXPECT_EQ(host->readLine(), "Wake up State");
    EXPECT_EQ(host->readLine(), "Ready State");
}

TEST_F(SimulatorTest, IdlePrinterFallsAsleep) {
    SimulatorOptions o = fastOptions();
    o.idleSleepSeconds = 10;  // 100 ms at this scale
    startPrinter(o);
    auto host = connect();
    // No command is sent; the idle timer alone brings the sleep state.
    EXPECT_EQ(host->readLine(), "Sleep State");
}

TEST_F(SimulatorTest, DoorOpenAtConnect) {
    startPrinter();
    // With the door open before the port is opened, the third connect line is Initial Door Open
    // State, so connect() cannot be used.
    sim_->openDoor();
    HostPort host(sim_->linkPath());
    EXPECT_TRUE(host.expectInOrder({"PEXA 3D PRINTER", "Version : 3.7", "Initial Door Open State"}).empty());
    sim_->closeDoor();
    EXPECT_EQ(host.readLine(), "Ready State");
}

TEST_F(SimulatorTest, HeldRepliesComeOutInOrderOnRelease) {
    startPrinter();
    auto host = connect();
    sim_->holdReplies(true);
    host->command("W800");
    host->command("W930 F0");
    ASSERT_TRUE(sim_->waitForHostCommand("W930", kWait));
    // While replies are held, nothing arrives within 300 ms even though both commands were
    // received.
    EXPECT_EQ(host->readLine(300ms), "");
    sim_->sendLine("Log Off");  // scripted lines are not held
    EXPECT_EQ(host->readLine(), "Log Off");
    // A scripted line changes the printer state just as a real reply does.
    EXPECT_EQ(sim_->printerState(), STATUS_LOG_OFF);
    sim_->holdReplies(false);
    EXPECT_EQ(host->readLine(), "Version Guaranteed");
    EXPECT_EQ(host->readLine(), "Filament Guaranteed");
    // sentLines lists every line in the order it went out, so the scripted line comes before the
    // released replies.
    const auto sent = sim_->sentLines();
    EXPECT_EQ(std::vector<std::string>(sent.end() - 3, sent.end()),
              (std::vector<std::string>{"Log Off", "Version Guaranteed", "Filament Guaranteed"}));
}

TEST_F(SimulatorTest, UnplugAndPlugAgain) {
    startPrinter();
    auto host = connect();
    const std::string link = sim_->linkPath();

    sim_->unplug();
    EXPECT_FALSE(sim_->plugged());
    struct stat st {};
    // The link is gone while unplugged.
    EXPECT_NE(::lstat(link.c_str(), &st), 0);
    // The host's end is dead: writes fail, reads end.
    EXPECT_FALSE(host->command("W800"));
    EXPECT_EQ(host->readLine(200ms), "");
    // The dead descriptor is closed before plugging in again.
    host->close();

    sim_->plug();
    EXPECT_TRUE(sim_->plugged());
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    // A fresh port gets the full connect sequence again.
    auto again = connect();
    again->command("W800");
    EXPECT_EQ(again->readLine(), "Version Guaranteed");
}

TEST_F(SimulatorTest, ReconnectStartsAFreshSession) {
    startPrinter();
    auto host = connect();
    host->startStream();
    host->streamLine("G1 X1 E1");
    ASSERT_TRUE(sim_->waitForStreamLines(1, kWait));
    host->close();
    // Polls every 5 ms, up to kWait, until the simulator notices the closed port.
    const auto deadline = Clock::now() + kWait;
    while (sim_->connected() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(sim_->connected());

    auto again = connect();
    // No stream runs on the new connection: an uppercase command is not
    // taken for the start of a scrambled line.
    again->command("OK");
    // On the fresh connection "OK" is recorded as a host command, not as part of a stream.
    ASSERT_TRUE(sim_->waitForHostCommand("OK", kWait));

    // Last words before closing still count, and a host that reopens at
    // once gets a new session all the same.
    again->command("W102");
    again->close();
    auto third = connect();
    // W102, sent just before the close, is expected in the host commands even though the third
    // connection opened right away.
    EXPECT_TRUE(sim_->waitForHostCommand("W102", kWait));
}

TEST_F(SimulatorTest, StopRemovesTheLinkAndItsFolder) {
    startPrinter();
    const std::string link = sim_->linkPath();
    // The folder is everything before the last '/', e.g. "a/b/ttyPEXA" gives "a/b".
    const std::string folder = link.substr(0, link.rfind('/'));
    sim_->stop();
    struct stat st {};
    EXPECT_NE(::lstat(link.c_str(), &st), 0);
    EXPECT_NE(::lstat(folder.c_str(), &st), 0);
}

TEST_F(SimulatorTest, RefusesToReplaceAFileThatIsNotALink) {
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder.
    char folder[] = "/tmp/pexa-sim-test-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/ttyPEXA";
    ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    SimulatorOptions o = fastOptions();
    o.linkPath = path;
    PrinterSimulator sim(o);
    // Start fails and the regular file is left as it was.
    EXPECT_FALSE(sim.start());
    EXPECT_NE(sim.lastError().find("not a symbolic link"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    ::unlink(path.c_str());
    ::rmdir(folder);
}

// 115200 baud takes 11,520 bytes a second, so a host that writes faster
// fills the line and waits, as with hardware. Without the throttle the
// printer takes the same bytes much faster.
TEST_F(SimulatorTest, ThrottleHoldsTheLineRate) {
    std::string bytes;
    int lines = 0;
    while (bytes.size() < 5760) {
        bytes += "M117 line " + std::to_string(1000 + lines) + "\n";  // 15 bytes
        ++lines;
    }
    auto secondsToTake = [&](bool throttle) {
        SimulatorOptions o = fastOptions();
        o.throttle = throttle;
        startPrinter(o);
        auto host = connect();
        const auto t0 = Clock::now();
        host->write(bytes);
        // Waiting for the last line means every byte has passed the link.
        EXPECT_TRUE(sim_->waitForHostCommand("M117 line " + std::to_string(1000 + lines - 1), kWait));
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        EXPECT_EQ(sim_->hostCommands().size(), static_cast<std::size_t>(lines));
        // Destroying the simulator before the second run lets startPrinter build a new one.
        sim_.reset();
        return seconds;
    };
    const double throttled = secondsToTake(true);
    const double unthrottled = secondsToTake(false);
    const double lineTime = static_cast<double>(bytes.size()) / 11520.0;  // 0.5 s
    // The 0.85 factor allows timing slack: 0.5 s × 0.85 = 0.425 s at least.
    EXPECT_GE(throttled, lineTime * 0.85);
    EXPECT_LT(unthrottled, throttled);
}

}  // namespace
}  // namespace pexasim
