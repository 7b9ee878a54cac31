/*
 * Runs a simulated printer on a pseudo-terminal in one background thread that alone touches the
 * pty, the decoder and the write buffer. Public methods called from other threads post requests,
 * replies or scripted changes to PrinterBehaviour under one mutex, then wake that thread through
 * an eventfd. Each pass of the thread applies plug requests, follows the host opening and closing
 * the port, moves due replies to the wire, and sleeps in poll. It then reads host bytes within a
 * baud-rate credit and decodes them into lines for the behaviour and the transcript. The condition
 * variable lets callers wait for commands, stream lines, sent replies and plug changes; start must
 * come first, and stop joins the thread before unplugging.
 */
#include "pexasim/PrinterSimulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "sim/src/PrinterBehaviour.h"
#include "sim/src/PrinterReplies.h"
#include "sim/src/PseudoTerminal.h"
#include "sim/src/StreamDecoder.h"

namespace pexasim {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 115200 bits per second over 10 bits per byte (start bit, 8 data bits, stop bit) gives 11520
// bytes per second.
constexpr double kLineRate = 11520.0;   // bytes per second at 115200 baud, 8N1
// Also the cap on throttle credit, so after any idle time at most this many bytes are taken at
// once.
constexpr double kFifoBytes = 128.0;    // what the UART takes in one go
constexpr double kReadChunk = 64.0;     // throttled: wait for this much credit, so wake-ups stay rare
constexpr auto kQuiet = 20ms;           // no byte for this long: the host has finished a line
constexpr auto kOfflinePoll = 20ms;     // how often to look for a host while none has the port

// A private folder for the link: in the user's runtime folder when there
// is one we may write to, else in /tmp.
std::string defaultLinkFolder(std::string& error) {
    // Tried in order; the runtime folder is used only when the variable is set and non-empty.
    std::vector<std::string> bases;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) bases.emplace_back(runtime);
    bases.emplace_back("/tmp");
    for (const std::string& base : bases) {
        std::string folder = base + "/pexa-sim-XXXXXX";
        // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only access; on
        // failure the next base is tried.
        if (::mkdtemp(folder.data())) return folder;
    }
    // The message names only the first base that was tried.
    error = "cannot create a folder for the device link under " + bases.front();
    return {};
}

// Monitor text for one decoded line: "< " for host commands, "< [stream] " for a stream header,
// and "~N " with the key index for stream lines.
std::string describe(const DecodedLine& line) {
    switch (line.kind) {
        case TranscriptKind::Host: return "< " + line.text;
        case TranscriptKind::Header: return "< [stream] " + line.text;
        case TranscriptKind::Stream: return "~" + std::to_string(line.keyIndex) + " " + line.text;
    }
    return {};
}

// Matches a host line against a command by its whole first word: for command "W102", both "W102"
// and "W102 5" match, but "W1020" does not.
bool sameCommand(const std::string& entry, const std::string& command) {
    return entry == command || (entry.size() > command.size() && entry.compare(0, command.size(), command) == 0 &&
                                entry[command.size()] == ' ');
}

}  // namespace

// State shared between the public methods and the printer thread; fields are grouped by who may
// touch them.
struct PrinterSimulator::Impl {
    explicit Impl(SimulatorOptions o) : options(std::move(o)), behaviour(options) {}

    SimulatorOptions options;
    std::string link;
    // Empty when options.linkPath was given; that path is then used as is, and no folder is
    // removed.
    std::string ownFolder;  // created by us, removed at stop
    std::function<void(const std::string&)> monitor;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // Guarded by mutex.
    PrinterBehaviour behaviour;
    std::vector<TranscriptEntry> transcript;
    // Kept beside transcript so waitForHostCommand scans only host lines; it is cleared together
    // with transcript.
    std::vector<std::string> hostLines;  // the host commands of the transcript, for quick waits
    std::size_t streamCount = 0;         // stream lines in the transcript
    // Every line written to a connected host, in order; it is never cleared.
    std::vector<std::string> sent;
    std::deque<std::string> outbox;  // lines to write
    // While hold is set, scheduled replies land here instead of in outbox, and holdReplies(false)
    // moves them back in order. Lines from sendLine bypass hold.
    std::deque<std::string> held;    // automatic replies kept back
    bool hold = false;
    // Set by unplug and plug, and consumed by handleRequests on the printer thread, which alone
    // works on the pty.
    bool unplugRequested = false;
    bool plugRequested = false;
    std::string error;

    std::atomic<bool> running{false};
    std::atomic<bool> pluggedIn{false};
    std::atomic<bool> hostConnected{false};
    // A printer that hangs: nothing the host sends is taken off the line.
    std::atomic<bool> readingStopped{false};
    // Status byte of the last written line that reports one, per reply::statusOf; it stays 0 until
    // then.
    std::atomic<std::uint8_t> state{0};
    // Copy of the decoder's discard count, so other threads can read it without touching the
    // decoder.
    std::atomic<std::size_t> discarded{0};
    // Descriptor the printer thread polls; any write to it wakes the thread to look at requests,
    // new replies or a stop.
    int wakeFd = -1;
    std::thread thread;

    // Printer thread only.
    PseudoTerminal pty;
    StreamDecoder decoder;
    std::string writeBuffer;
    // Throttle credit in bytes, refilled at kLineRate up to kFifoBytes.
    double tokens = kFifoBytes;
    Clock::time_point lastRefill{};
    // Time of the last data read, for the quiet test.
    Clock::time_point lastByte{};
    int hostOpens = 0;  // how many times the slave is open, from file events

    // The write result is ignored; the counter only needs to be non-zero for the descriptor to
    // poll as readable.
    void wake() const {
        if (wakeFd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
    }

    // A scripted change from another thread; the printer thread picks up
    // the replies it schedules.
    template <typename F>
    void act(F change) {
        // Holding the mutex keeps the change from overlapping the printer thread's own use of
        // behaviour.
        std::lock_guard lock(mutex);
        change(behaviour);
        wake();
    }

    void report(const std::string& text) const {
        if (monitor) monitor(text);
    }

    bool plugIn(std::string& why) {
        // Reset because a new pty starts with no host opens counted.
        hostOpens = 0;
        if (!pty.open(why)) return false;
        // If publishing fails, the fresh pty is closed again, so plugIn leaves nothing half open.
        if (!pty.publish(link, why)) {
            pty.close();
            return false;
        }
        pluggedIn = true;
        return true;
    }

    void pullOut() {
        // Ends the session first, so the behaviour hears of the disconnect before the device goes
        // away.
        if (hostConnected) hostGone();
        PseudoTerminal::unpublish(link);
        pty.close();
        pluggedIn = false;
    }

    // A new session starts from scratch: half-decoded input, unsent bytes and queued replies from
    // before are dropped, and the throttle starts with a full FIFO.
    void hostArrived(Clock::time_point now) {
        hostConnected = true;
        decoder.reset();
        writeBuffer.clear();
        tokens = kFifoBytes;
        lastRefill = now;
        {
            std::lock_guard lock(mutex);
            outbox.clear();
            held.clear();
            // Lets the behaviour schedule its connect-time replies, which collectReplies picks up.
            behaviour.connected(now);
        }
        report("* host opened the port");
    }

    void hostGone() {
        hostConnected = false;
        decoder.reset();
        writeBuffer.clear();
        {
            std::lock_guard lock(mutex);
            outbox.clear();
            held.clear();
            behaviour.disconnected();
        }
        report("* host closed the port");
    }

    void handleRequests() {
        // The flags are taken and cleared under the lock, then acted on outside it; the pty work
        // needs no lock because only this thread touches pty.
        bool unplug, plug;
        {
            std::lock_guard lock(mutex);
            unplug = std::exchange(unplugRequested, false);
            plug = std::exchange(plugRequested, false);
        }
        // Unplug runs before plug, so requesting both at once yields a fresh device.
        if (unplug && pluggedIn) {
            pullOut();
            report("* unplugged");
        }
        if (plug && !pluggedIn) {
            std::string why;
            const bool ok = plugIn(why);
            {
                std::lock_guard lock(mutex);
                // A failed plug is kept for lastError.
                if (!ok) error = why;
            }
            report(ok ? "* plugged in" : "* plug failed: " + why);
        }
        // Wakes plug() and unplug(), which wait on changed; plug() returns once its flag is
        // cleared, even when plugging failed.
        if (unplug || plug) {
            std::lock_guard lock(mutex);
            changed.notify_all();
        }
    }

    // All lines from one read go to the behaviour and the transcript under a single lock, and
    // waiters are woken once. The monitor is called only after the lock is released.
    void handleLines(std::vector<DecodedLine>& lines, Clock::time_point now) {
        if (lines.empty()) return;
        {
            std::lock_guard lock(mutex);
            for (DecodedLine& l : lines) {
                switch (l.kind) {
                    case TranscriptKind::Host: behaviour.hostCommand(l.text, now); break;
                    case TranscriptKind::Header: behaviour.streamStarted(now); break;
                    case TranscriptKind::Stream: behaviour.streamLine(l.text, now); break;
                }
                if (l.kind == TranscriptKind::Host) hostLines.push_back(l.text);
                if (l.kind == TranscriptKind::Stream) ++streamCount;
                transcript.push_back({l.kind, l.text, l.keyIndex});
            }
            changed.notify_all();
        }
        if (monitor)
            for (const DecodedLine& l : lines) report(describe(l));
        // Cleared so the caller's vector can be reused.
        lines.clear();
    }

    void collectReplies(Clock::time_point now) {
        std::vector<std::string> due;
        std::vector<std::string> toWrite;
        {
            std::lock_guard lock(mutex);
            behaviour.takeDue(now, due);
            // Due replies go to held while holding, and to outbox otherwise. Outbox is then
            // drained whole, so lines from sendLine and released held lines go out with them in
            // order.
            for (std::string& l : due) (hold ? held : outbox).push_back(std::move(l));
            while (!outbox.empty()) {
                toWrite.push_back(std::move(outbox.front()));
                outbox.pop_front();
            }
            // With no host connected, drained lines are dropped: not recorded in sent, not counted
            // for state, and never written.
            if (!hostConnected) toWrite.clear();  // nobody to hear it
            for (const std::string& l : toWrite) {
                sent.push_back(l);
                // Each written line that reports a status updates state, so the last such line
                // wins.
                if (auto s = reply::statusOf(l)) state = *s;
            }
            if (!toWrite.empty()) changed.notify_all();
        }
        for (const std::string& l : toWrite) {
            // Every line goes out terminated with CR LF.
            writeBuffer += l;
            writeBuffer += "\r\n";
            report("> " + l);
        }
    }

    void flushWrites() {
        // Writes as much as the master takes; after a partial write the rest stays for the next
        // pass.
        while (!writeBuffer.empty() && pty.isOpen()) {
            const ssize_t n = ::write(pty.masterFd(), writeBuffer.data(), writeBuffer.size());
            if (n > 0) {
                writeBuffer.erase(0, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN leaves the rest for when poll reports POLLOUT; any other error means the host
            // side is gone, and the pending bytes are thrown away.
            if (n < 0 && errno != EAGAIN) writeBuffer.clear();  // the host is gone
            break;
        }
    }

    void refill(Clock::time_point now) {
        const double elapsed = std::chrono::duration<double>(now - lastRefill).count();
        lastRefill = now;
        // Example: with 20 bytes of credit and 5 ms elapsed, 20 + 0.005 * 11520 = 77.6 bytes,
        // below the cap of 128.
        tokens = std::min(kFifoBytes, tokens + elapsed * kLineRate);
    }

    // One read of what the host sent, within the throttle's credit unless
    // `all`. False when nothing more is to be had now.
    bool readInput(Clock::time_point now, bool all = false) {
        // Reads take 4096 bytes at a time when unthrottled; throttled, they take the whole bytes
        // of credit, so 77.6 gives 77.
        std::size_t budget = 4096;
        if (options.throttle && !all) {
            refill(now);
            budget = std::min(budget, static_cast<std::size_t>(tokens));
            if (budget == 0) return false;
        }
        char buffer[4097];
        // One byte more than the budget, because in packet mode the first byte read is the packet
        // header, not data.
        const ssize_t n = ::read(pty.masterFd(), buffer, budget + 1);
        if (n <= 0) return false;
        std::vector<DecodedLine> lines;
        // A header other than TIOCPKT_DATA carries control flags and no data. Only a write flush
        // is acted on; any other notice is consumed and ignored.
        if (buffer[0] != TIOCPKT_DATA) {
            // A flush notice: the host purged what it had not sent yet. The
            // pty keeps what already sits in our input buffer and drops
            // the rest, so the cut comes right after the bytes queued now.
            if (buffer[0] & TIOCPKT_FLUSHWRITE) {
                int queued = 0;
                if (::ioctl(pty.masterFd(), FIONREAD, &queued) != 0 || queued < 0) queued = 0;
                decoder.hostPurged(static_cast<std::size_t>(queued), lines);
                discarded = decoder.discardedBytes();
                report("* host purged its output");
                handleLines(lines, now);
            }
            // Returns true so a draining caller keeps reading.
            return true;
        }
        const std::size_t size = static_cast<std::size_t>(n - 1);
        // Only data bytes are charged against the credit, never the header.
        if (options.throttle) tokens -= static_cast<double>(size);
        lastByte = now;
        decoder.feed(buffer + 1, size, lines);
        discarded = decoder.discardedBytes();
        handleLines(lines, now);
        return true;
    }

    // The host closed the port: what it wrote last still counts (a final
    // "W102", say), then the session ends. Done at once, because a host
    // that reopens quickly would otherwise look like the same session.
    void hangUp(Clock::time_point now) {
        // Reads until nothing is left, ignoring the throttle, so every last byte is decoded before
        // the session ends.
        while (readInput(now, true)) {
        }
        std::vector<DecodedLine> lines;
        // settle hands out whatever the decoder still holds as final lines.
        decoder.settle(lines);
        handleLines(lines, now);
        hostGone();
    }

    void settleIfQuiet(Clock::time_point now) {
        // Settles only when partial input is pending and at least kQuiet has passed since the last
        // byte.
        if (!decoder.hasPending() || now - lastByte < kQuiet) return;
        int waiting = 0;
        // FIONREAD counts bytes still waiting on the master; if any wait, the line may not be
        // finished yet.
        if (::ioctl(pty.masterFd(), FIONREAD, &waiting) == 0 && waiting > 0) return;
        std::vector<DecodedLine> lines;
        decoder.settle(lines);
        handleLines(lines, now);
    }

    // Start and end host sessions as the host opens and closes the port.
    void followHost(Clock::time_point now) {
        if (!pty.isOpen()) return;
        // Without file events, the slave's open state is sampled on each call, so a close and
        // reopen between two samples goes unseen.
        if (pty.watchFd() < 0) {
            const bool open = pty.slaveOpen();
            if (open && !hostConnected) hostArrived(now);
            if (!open && hostConnected) hangUp(now);
            return;
        }
        std::vector<int> events;
        pty.takeOpenEvents(events);
        for (int e : events) {
            // Counts opens and closes of the slave. The session starts on the first open and ends
            // when the count falls back to zero, so extra opens during a session do not restart
            // it.
            if (e > 0 && hostOpens++ == 0) {
                // A first open while still connected means the host closed and reopened between
                // looks, so the old session is ended before the new one starts.
                if (hostConnected) hangUp(now);  // closed and reopened before we looked
                hostArrived(now);
            } else if (e < 0 && hostOpens > 0 && --hostOpens == 0 && hostConnected) {
                hangUp(now);
            }
        }
    }

    // Each pass sleeps in poll until the thread is woken, a reply falls due, throttle credit
    // returns, or the quiet time runs out.
    void run() {
        while (running) {
            handleRequests();
            auto now = Clock::now();
            followHost(now);
            collectReplies(now);
            if (hostConnected) flushWrites();

            // How long to sleep.
            auto timeout = Clock::duration(100ms);
            {
                std::lock_guard lock(mutex);
                // The sleep lasts at most 100 ms and is shortened to the next scheduled reply.
                if (auto due = behaviour.nextDue(now)) timeout = std::min(timeout, *due - now);
            }
            bool wantRead = hostConnected && !readingStopped;
            if (hostConnected && options.throttle) {
                refill(now);
                // Below kReadChunk of credit, input is not polled, and the sleep ends when credit
                // reaches kReadChunk. Example: with 10 bytes of credit it waits (64 - 10) / 11520
                // s, about 4.7 ms, rounded up below to 5 ms.
                if (tokens < kReadChunk) {
                    wantRead = false;
                    timeout = std::min(timeout, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                                    (kReadChunk - tokens) / kLineRate)));
                }
            }
            // With a partial line pending, the thread wakes when the quiet time since the last
            // byte is up, so the line can be settled.
            if (hostConnected && decoder.hasPending() && lastByte + kQuiet > now)
                timeout = std::min(timeout, lastByte + kQuiet - now);
            // A deadline already past gives a zero timeout rather than a negative one, which poll
            // would take as waiting forever.
            timeout = std::max(timeout, Clock::duration(0));

            // Without file events an absent host can only be noticed by looking.
            if (pty.isOpen() && pty.watchFd() < 0 && !hostConnected)
                timeout = std::min(timeout, Clock::duration(kOfflinePoll));
            // fds[1] is the file-event descriptor, ignored by poll when negative; the master is
            // added only while a host is connected.
            pollfd fds[3] = {{wakeFd, POLLIN, 0}, {pty.isOpen() ? pty.watchFd() : -1, POLLIN, 0}, {-1, 0, 0}};
            nfds_t count = 2;
            if (hostConnected) {
                // POLLIN is asked for only when reading is wanted, and POLLOUT only with bytes to
                // write; with neither, poll still reports POLLHUP and POLLERR for it.
                fds[2] = {pty.masterFd(), static_cast<short>((wantRead ? POLLIN : 0) |
                                                             (writeBuffer.empty() ? 0 : POLLOUT)),
                          0};
                count = 3;
            }
            // Round up so a short wait does not become a busy loop of zero timeouts.
            const int ms = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
            const int ready = ::poll(fds, count, ms);
            // The time is read again after the sleep, so the reads and tests below see the current
            // time.
            now = Clock::now();
            if (ready < 0) continue;
            // Draining the eventfd resets it; otherwise it would stay readable and poll would not
            // block.
            if (fds[0].revents & POLLIN) {
                std::uint64_t value;
                [[maybe_unused]] auto n = ::read(wakeFd, &value, sizeof value);
            }
            if (fds[1].revents & POLLIN) followHost(now);
            // hostConnected is checked again because followHost above may just have ended the
            // session.
            if (count == 3 && hostConnected) {
                // A hang-up or error on the master ends the session after draining what the host
                // wrote.
                if (fds[2].revents & (POLLHUP | POLLERR)) {
                    hangUp(now);
                } else {
                    if ((fds[2].revents & POLLIN) && !readingStopped) readInput(now);
                    // Runs on every wake, also when nothing was read this time.
                    settleIfQuiet(now);
                }
            }
        }
    }
};

PrinterSimulator::PrinterSimulator(SimulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Destroying a running simulator stops it first; stop does nothing when it is not running.
PrinterSimulator::~PrinterSimulator() {
    stop();
}

bool PrinterSimulator::start() {
    Impl& d = *impl_;
    // A second start while running changes nothing and reports success.
    if (d.running) return true;
    std::string why;
    d.link = d.options.linkPath;
    if (d.link.empty()) {
        d.ownFolder = defaultLinkFolder(why);
        if (d.ownFolder.empty()) {
            std::lock_guard lock(d.mutex);
            d.error = why;
            return false;
        }
        d.link = d.ownFolder + "/ttyPEXA";
    }
    d.wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // On any failure, everything made so far is undone: the eventfd is closed, the private folder
    // removed, and the reason kept for lastError.
    if (d.wakeFd < 0 || !d.plugIn(why)) {
        if (d.wakeFd < 0) why = "cannot create an event descriptor";
        if (d.wakeFd >= 0) ::close(d.wakeFd);
        d.wakeFd = -1;
        if (!d.ownFolder.empty()) ::rmdir(d.ownFolder.c_str());
        d.ownFolder.clear();
        std::lock_guard lock(d.mutex);
        d.error = why;
        return false;
    }
    // running is set before the thread starts, since run loops only while it is true.
    d.running = true;
    // The thread keeps a reference to Impl, which stays at one address inside impl_ for the
    // simulator's lifetime.
    d.thread = std::thread([&d] { d.run(); });
    return true;
}

void PrinterSimulator::stop() {
    Impl& d = *impl_;
    // The exchange makes the teardown run only once, even when stop is called again, as from the
    // destructor.
    if (!d.running.exchange(false)) return;
    d.wake();
    if (d.thread.joinable()) d.thread.join();
    // Done only after the join, as the pty belongs to the printer thread; this also ends a
    // connected session.
    d.pullOut();
    if (!d.ownFolder.empty()) ::rmdir(d.ownFolder.c_str());
    d.ownFolder.clear();
    ::close(d.wakeFd);
    d.wakeFd = -1;
    std::lock_guard lock(d.mutex);
    // Wakes any plug, unplug or wait call; plug and unplug see that running is false and return.
    d.changed.notify_all();
}

std::string PrinterSimulator::linkPath() const {
    // Before start, link is empty, so the configured path is returned, which is empty when none
    // was set.
    return impl_->link.empty() ? impl_->options.linkPath : impl_->link;
}

std::string PrinterSimulator::portsEnv(const std::string& deviceId) const {
    // Example: deviceId "X" with link /tmp/a gives "X|USB Serial Device (X)|/tmp/a".
    return deviceId + "|USB Serial Device (" + deviceId + ")|" + linkPath();
}

void PrinterSimulator::unplug() {
    Impl& d = *impl_;
    std::unique_lock lock(d.mutex);
    // Without a running thread nobody would clear the request, so the wait below would never end.
    if (!d.running) return;
    d.unplugRequested = true;
    d.wake();
    // Blocks until the printer thread has unplugged the device or the simulator stops.
    d.changed.wait(lock, [&] { return !d.pluggedIn || !d.running; });
}

void PrinterSimulator::plug() {
    Impl& d = *impl_;
    std::unique_lock lock(d.mutex);
    if (!d.running) return;
    d.plugRequested = true;
    d.wake();
    // Returns once the request has been handled, whether plugging worked or not; lastError tells
    // of a failure.
    d.changed.wait(lock, [&] { return !d.plugRequested || !d.running; });
}

bool PrinterSimulator::plugged() const {
    return impl_->pluggedIn;
}

bool PrinterSimulator::connected() const {
    return impl_->hostConnected;
}

void PrinterSimulator::sendLine(const std::string& line) {
    std::lock_guard lock(impl_->mutex);
    // Goes straight to outbox, so hold does not keep it back; it is dropped if no host is
    // connected when it is written.
    impl_->outbox.push_back(line);
    impl_->wake();
}

void PrinterSimulator::stopReading(bool stopped) {
    // The printer thread reads the flag on its next pass, and the wake makes that pass happen now.
    impl_->readingStopped = stopped;
    impl_->wake();
}

void PrinterSimulator::holdReplies(bool hold) {
    Impl& d = *impl_;
    std::lock_guard lock(d.mutex);
    d.hold = hold;
    if (!hold) {
        // Released replies go after whatever is already in outbox.
        for (std::string& l : d.held) d.outbox.push_back(std::move(l));
        d.held.clear();
    }
    d.wake();
}

void PrinterSimulator::openDoor() {
    // Each scripted change is stamped with the current time and applied under the lock; the
    // printer thread writes whatever replies it schedules.
    impl_->act([](PrinterBehaviour& b) { b.openDoor(Clock::now()); });
}
void PrinterSimulator::closeDoor() {
    impl_->act([](PrinterBehaviour& b) { b.closeDoor(Clock::now()); });
}
void PrinterSimulator::raiseError() {
    impl_->act([](PrinterBehaviour& b) { b.raiseError(Clock::now()); });
}
void PrinterSimulator::clearError() {
    impl_->act([](PrinterBehaviour& b) { b.clearError(Clock::now()); });
}
void PrinterSimulator::stopPrint() {
    impl_->act([](PrinterBehaviour& b) { b.stopPrint(Clock::now()); });
}
void PrinterSimulator::enterSleep() {
    impl_->act([](PrinterBehaviour& b) { b.enterSleep(Clock::now()); });
}
void PrinterSimulator::setVersionCheckPasses(bool passes) {
    impl_->act([passes](PrinterBehaviour& b) { b.setVersionCheckPasses(passes); });
}
void PrinterSimulator::setFilament(int filament) {
    impl_->act([filament](PrinterBehaviour& b) { b.setFilament(filament); });
}

int PrinterSimulator::filament() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->behaviour.filament();
}

bool PrinterSimulator::safeMode() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->behaviour.safeMode();
}

long PrinterSimulator::announcedJobSize() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->behaviour.announcedSize();
}

double PrinterSimulator::nozzleHeight() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->behaviour.nozzleHeight();
}

std::vector<TranscriptEntry> PrinterSimulator::transcript() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->transcript;
}

std::vector<std::string> PrinterSimulator::hostCommands() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->hostLines;
}

std::vector<std::string> PrinterSimulator::streamLines() const {
    std::lock_guard lock(impl_->mutex);
    std::vector<std::string> out;
    // Built from transcript on each call, unlike hostCommands, which has its own list.
    for (const TranscriptEntry& e : impl_->transcript)
        if (e.kind == TranscriptKind::Stream) out.push_back(e.text);
    return out;
}

std::vector<std::string> PrinterSimulator::sentLines() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sent;
}

// sent is kept, so waitForSentLine still sees earlier replies.
void PrinterSimulator::clearTranscript() {
    std::lock_guard lock(impl_->mutex);
    impl_->transcript.clear();
    impl_->hostLines.clear();
    impl_->streamCount = 0;
}

bool PrinterSimulator::waitForHostCommand(const std::string& command, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // Checked at once and after each notify on changed, also against lines received before the
    // call; the result is false when the timeout passes without a match.
    return impl_->changed.wait_for(lock, timeout, [&] {
        return std::any_of(impl_->hostLines.begin(), impl_->hostLines.end(),
                           [&](const std::string& line) { return sameCommand(line, command); });
    });
}

bool PrinterSimulator::waitForStreamLines(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // Counts stream lines since start or the last clearTranscript, not since this call.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->streamCount >= count; });
}

bool PrinterSimulator::waitForSentLine(const std::string& line, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] {
        // Needs an exact match of a whole line as written, without the CR LF.
        return std::find(impl_->sent.begin(), impl_->sent.end(), line) != impl_->sent.end();
    });
}

std::uint8_t PrinterSimulator::printerState() const {
    // Read without the lock, as the value is atomic.
    return impl_->state;
}

std::string PrinterSimulator::lastError() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->error;
}

std::size_t PrinterSimulator::discardedBytes() const {
    return impl_->discarded;
}

void PrinterSimulator::setMonitor(std::function<void(const std::string&)> monitor) {
    // Called from the printer thread for each received and sent line and each session event.
    impl_->monitor = std::move(monitor);
}

}  // namespace pexasim
