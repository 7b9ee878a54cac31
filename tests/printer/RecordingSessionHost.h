// A SessionHost for tests: records every message, text, redraw and
// stay-awake request in order, runs a shortened clock and never sleeps for
// real unless told to.
#pragma once

#include "app/printer/SessionHost.h"
#include "app/ui/WindowMessages.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Each SessionHost call either appends an Event to the log under the mutex or moves the fake
// clock, and every reader copies the log first, so a worker thread can keep recording while a test
// inspects it.
class RecordingSessionHost : public SessionHost {
public:
    // Only the fields that an event's kind uses are filled: message and wParam for Message,
    // message for WorkerMessage, text for Text, and value for StayAwake (1 or 0) and Sleep (the
    // requested milliseconds); the rest stay zero or empty.
    struct Event {
        enum Kind { Message, WorkerMessage, Text, Redraw, StayAwake, Sleep } kind;
        std::uint32_t message = 0;
        std::uintptr_t wParam = 0;
        std::string text;
        int value = 0;
    };

    // Runs inside pumpMessagesFor, as a handler would inside the wait.
    std::function<void()> onPump;
    // Real time each pump slice takes (0: none, the clock only moves).
    int realPumpMs = 0;
    // Only pumpMessagesFor moves this clock, by exactly the slice it is asked for, and nowMs reads
    // it, so 59 slices of 500 ms read as 29500 ms with almost no real time passing.
    std::int64_t clockMs = 0;

    void sendToView(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        record({Event::Message, message, wParam, {}, 0});
    }
    void postToViewFromWorker(std::uint32_t message) override {
        record({Event::WorkerMessage, message, 0, {}, 0});
    }
    void showStatusText(const std::string& text) override { record({Event::Text, 0, 0, text, 0}); }
    void redrawMainWindow() override { record({Event::Redraw, 0, 0, {}, 0}); }
    void pumpMessages() override {}
    // The clock advances before the optional real sleep and before onPump, so a handler run here
    // already sees the new time.
    void pumpMessagesFor(int ms) override {
        ++pumpCount;
        clockMs += ms;
        if (realPumpMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realPumpMs));
        if (onPump) onPump();
    }
    std::int64_t nowMs() override { return clockMs; }
    // Records the request only: neither real time nor clockMs moves.
    void sleepMs(int ms) override { record({Event::Sleep, 0, 0, {}, ms}); }
    void setStayAwake(bool on) override {
        stayAwake = on;
        record({Event::StayAwake, 0, 0, {}, on ? 1 : 0});
    }

    // Returns a copy taken under the lock, so callers can iterate it while events keep arriving.
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Event& e : events())
            if (e.kind == Event::Text) out.push_back(e.text);
        return out;
    }
    // Names of the messages sent to the view, in order ("UM_CLOSE_PREHEAT").
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const Event& e : events())
            if (e.kind == Event::Message) out.push_back(messageName(e.message));
        return out;
    }
    std::vector<std::string> workerMessages() const {
        std::vector<std::string> out;
        for (const Event& e : events())
            if (e.kind == Event::WorkerMessage) out.push_back(messageName(e.message));
        return out;
    }
    bool sawText(const std::string& text) const {
        auto t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    bool sawMessage(const std::string& name) const {
        auto m = messages();
        return std::find(m.begin(), m.end(), name) != m.end();
    }

    // Mirrors the last setStayAwake call; tests may also set it directly to check that a call
    // turns it off. pumpCount is written without the lock.
    bool stayAwake = false;
    int pumpCount = 0;

private:
    void record(Event e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};
