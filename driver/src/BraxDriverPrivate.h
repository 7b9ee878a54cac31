// Link, threads and print stream of one driver object.
#pragma once

#include "driver/src/DriverClock.h"
#include "driver/src/PrintLines.h"
#include "driver/src/SerialPort.h"
#include "vendel/BraxDriver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vendel {

// One open port. Threads hold it by shared pointer, so its descriptor is
// closed only after the last thread using it has let go: a closed number
// can never be reused under a thread still reading or writing.
struct Link {
    std::unique_ptr<SerialPort> port;
    std::atomic<bool> closing{false};
    Interrupter readerSleep;
};

// A driver thread and the flag it raises as its last act, so that joining a
// finished one never waits.
struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
    bool running() const { return thread.joinable(); }
};

}  // namespace vendel

struct BraxDriverPrivate {
    explicit BraxDriverPrivate(BraxDriver* owner) : q(owner) {}

    BraxDriver* q;

    // Guards link, the thread objects and the print thread's stop signal.
    std::mutex controlMutex;
    std::shared_ptr<vendel::Link> link;
    vendel::Worker readerThread;
    vendel::Worker printThread;
    std::shared_ptr<vendel::Interrupter> printStop;
    // Threads told to end but not joined yet. The reader may be inside the
    // application's callback, which can be waiting for the very thread that
    // disconnects, so it is never waited for there: it is joined once done.
    std::vector<vendel::Worker> deferred;

    std::wstring portPath;    // what autoDevice hands out
    std::string devicePath;   // what openPort opens
    std::int32_t portNumber = 0;
    std::int32_t baudRate = 0;

    vendel::PrintLines lines;
    std::atomic<std::uint32_t> lineIndex{0};
    std::atomic<std::uint8_t> stopRequested{0};
    std::atomic<std::int32_t> lastExtrusionLine{0};
    // Held by the print thread while it waits for resumeReady.
    std::mutex streamLock;

    // Why the last open failed (errno), 0 while the link is open.
    std::atomic<std::int32_t> linkError{0};

    // Moves the stream state to change(state) in one atomic step; returns
    // the state it replaced.
    template <class Change>
    std::uint8_t changeState(Change change) {
        std::uint8_t prior = q->state_.load();
        while (!q->state_.compare_exchange_weak(prior, change(prior))) {
        }
        return prior;
    }

    std::shared_ptr<vendel::Link> currentLink();
    void closeLink(bool endPrint);
    void joinOrDefer(vendel::Worker& worker);
    void defer(vendel::Worker& worker);
    // Joins the deferred threads that are done, or all of them (other than
    // the caller) when waitAll is set.
    void reapDeferred(bool waitAll);
    bool openPort(std::int32_t baud);

    void readerThreadProc(std::shared_ptr<vendel::Link> link);
    long readReplies(vendel::Link& link, char* buffer);
    void applyReply(vendel::Link& link, std::string_view line);

    void printThreadProc(std::shared_ptr<vendel::Interrupter> stop);
    void streamStep(vendel::Interrupter& stop);
    void sendNextLine(vendel::Interrupter& stop);
    void sendHostLine(const std::string& text);
    void sendStreamLine(const std::string& text, const std::atomic<bool>* cancel);
    void purgePort();
};
