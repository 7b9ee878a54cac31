// What the printer session needs from the windowing side: sending private
// messages, the status bar, redraws, pumping events, the clock, sleeping and
// the stay-awake request. The GUI implements it with Qt; tests record calls
// and run a shortened clock, so the session's decisions run headless.
#pragma once

#include <cstdint>
#include <string>

class SessionHost {
public:
    virtual ~SessionHost() = default;

    // Synchronous private message to the main view (user-interface thread).
    virtual void sendToView(std::uint32_t message, std::uintptr_t wParam = 0,
                            std::intptr_t lParam = 0) = 0;
    // A private message to the main view from a driver thread. Must not
    // wait for the user-interface thread: that thread may itself be waiting
    // for the driver thread (a disconnect joins the reader).
    virtual void postToViewFromWorker(std::uint32_t message) = 0;
    // The text for the main frame's status bar (UM_STATUS_TEXT).
    virtual void showStatusText(const std::string& text) = 0;
    // Invalidate and repaint the main window with its children.
    virtual void redrawMainWindow() = 0;
    // Deliver every waiting event of the user-interface thread.
    virtual void pumpMessages() = 0;
    // Deliver events as they come for about ms milliseconds.
    virtual void pumpMessagesFor(int ms) = 0;
    // Milliseconds of a steady clock.
    virtual std::int64_t nowMs() = 0;
    // Block the calling thread (the printer expects these pauses between commands).
    virtual void sleepMs(int ms) = 0;
    // true: keep the system awake while the printer heats or prints;
    // false: back to the plain state.
    virtual void setStayAwake(bool on) = 0;
};
