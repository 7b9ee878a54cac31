// The application object: owns the one printer driver and the printer
// session's state, runs the one-second poll, the reply wait, the heater-ready
// handshake, the exit questions and the power reactions. Plain C++; the Qt
// side reaches the window system through SessionHost.
#pragma once

#include "app/printer/SessionHost.h"
#include "vendel/BraxDriver.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class UserPrompt;

// The reply-wait counter's value that abandons a running wait.
inline constexpr std::int32_t kReplyWaitAbandoned = 9999;

// What the exit question decided.
enum class ExitDecision { Stay, ShutDown };

class CtolkaApp {
public:
    explicit CtolkaApp(SessionHost& host);
    ~CtolkaApp();
    CtolkaApp(const CtolkaApp&) = delete;
    CtolkaApp& operator=(const CtolkaApp&) = delete;

    // The application object of the process (the one OnHeaterReady reaches).
    static CtolkaApp* instance();

    BraxDriver driver;
    SessionHost& host;

    // Session fields (one byte, 0 or 1, unless stated).
    std::uint8_t pollEnabled = 1;
    std::uint8_t pcPrintActive = 0;
    std::uint8_t maintenanceActive = 0;
    std::uint8_t printRequested = 0;
    std::uint8_t loadRequested = 0;
    std::uint8_t unloadRequested = 0;
    std::uint8_t zCalibStarted = 0;
    std::uint8_t printerIdle = 0;
    std::uint8_t sendW103OnStart = 0;
    std::int32_t calibStep = 0;
    // A handler running inside a reply wait (the wait delivers events)
    // ends it by setting the count to 9999.
    std::atomic<std::int32_t> replyWaitCount{0};
    std::int32_t replyWaitLimit = 0;
    std::uint16_t uiLanguage = 0x0409;

    // Values the poll shares with the status panel and the dialogs.
    std::int8_t curStatus = 0;
    std::int8_t lastStatus = 0;
    std::int32_t shownProgress = 0;
    std::int32_t versionMatch = 0;
    std::int32_t filamentMatch = 0;
    std::int32_t versionDetailWanted = 0;
    std::string firmwareVersionShown;
    std::string versionNoticeText;
    std::string firmwareNoticeText;
    std::string softwareRequiredShown;
    std::string filamentNoticeText;
    std::int32_t jobStarted = 0;
    // Jobs of the current print; emptied when a job ends or is cancelled.
    std::vector<std::string> jobList;
    // File named on the command line, opened by the view at start-up.
    std::string startupFile;
    // Set once shut-down has begun.
    std::int32_t exiting = 0;

    // Connected: the driver's reader runs.
    bool connected() const { return driver.readerRunning.load() != 0; }

    // One tick of the one-second poll.
    void printerPoll();
    // Waits up to about 29.5 s, pumping events, for the printer's operation
    // reply to become expected; returns early when replyWaitCount is set to
    // 9999. The caller reads getComReply() or replyWaitCount to learn how it ended.
    void waitForComReply(std::int8_t expected);
    // Resume handshake; runs on the driver's reader thread.
    void onHeaterReady();

    // The exit question: asks, sends the exit codes when the user agrees.
    ExitDecision requestExit(UserPrompt& prompt);
    // What happens after the user agreed: stops the session and the link.
    // The window side then closes the frame and ends the event loop.
    void shutDown();

    // The system is about to sleep: true when that is fine (the link is
    // then closed and the poll stopped); false while the printer is busy.
    bool onSuspendRequest();
    // The system woke up: the link is closed and the poll stays off until
    // resumeSettled() (called about 5 s later, when the USB link has settled).
    void onResumeFromSleep();
    void resumeSettled();

    // Where the slicer leaves the G-code that "Heater Ready" streams.
    std::string gcodePath() const;

private:
    void printerGone();
    bool connect();
    void actOnStatus(std::uint8_t status);
    void onReadyState();
    void onHeaterReadyState();
    // Streaming, not paused, and the printer permitted the resume.
    bool resumeUnderWay();
    void onDoorOpen();
    void onPrintingStop();
    void onPrintComplete();
    void onProgress();
    void onVersionReply(std::uint8_t status);
    void text(const char* english);
    void endJob();
    void busy(bool isBusy);
    void sendCommand(const char* command);
    std::string profileValue(const char* key) const;

    bool pollRunning_ = false;
};

// The driver's wide texts as UTF-8.
std::string narrow(const wchar_t* text);

// Timer procedure of the one-second poll (the arguments of the platform's
// timer callback are not used).
void PrinterPoll();
// The reply wait on the application object.
void waitForComReply(CtolkaApp& app, std::int8_t expected);
// Registered with Register_Callback; runs on the driver's reader thread.
void VENDEL_STDCALL OnHeaterReady();
