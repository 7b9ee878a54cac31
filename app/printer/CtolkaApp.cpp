/*
 * Runs the printer session behind the view. On each tick, printerPoll reads the driver's status,
 * and actOnStatus turns a new status into flag changes, status texts and messages to the view
 * through the host. The first object constructed is published in an atomic pointer, so the free
 * PrinterPoll and the driver's OnHeaterReady callback can reach it. Integer flags such as
 * pcPrintActive, maintenanceActive and printRequested are read and reset by the poll handlers, the
 * exit question and the power handlers. pollEnabled, cleared by shutDown and the power handlers,
 * gates the printer part of every tick.
 */
#include "app/printer/CtolkaApp.h"

#include "app/prepare/Profile.h"
#include "app/prepare/WorkFolder.h"
#include "app/printer/LinkFailureText.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"
#include "vendel/PrinterCommands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Null whenever no object is registered; the free functions at the end then do nothing.
std::atomic<CtolkaApp*> theApp{nullptr};

}  // namespace

// Encodes a wide string as UTF-8, taking each wchar_t as a whole code point; null gives an empty
// string. For example, 0xE9 falls in the two-byte range and becomes 0xC0|3 = 0xC3 followed by
// 0x80|0x29 = 0xA9.
std::string narrow(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) {
        auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// The printer's "Required:<version>" line reduced to the version: every
// character of the set "Required:" is cut from both ends, then line ends
// anywhere are dropped.
std::string requiredVersion(const std::string& line) {
    static const std::string cut = "Required:";
    std::size_t first = line.find_first_not_of(cut);
    if (first == std::string::npos) return {};
    std::size_t last = line.find_last_not_of(cut);
    // For "Required:1.2.3\r\n" the first kept character is '1' at index 9. The last is '\n', which
    // is not in the set, so the substring is "1.2.3\r\n" and the erase below leaves "1.2.3". A
    // line made only of set characters gives an empty string.
    std::string out = line.substr(first, last - first + 1);
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }),
              out.end());
    return out;
}

}  // namespace

CtolkaApp::CtolkaApp(SessionHost& h) : host(h) {
    CtolkaApp* expected = nullptr;
    // This succeeds only while no object is registered, so a second instance never replaces the
    // first, and instance() keeps returning the first.
    theApp.compare_exchange_strong(expected, this);
}

CtolkaApp::~CtolkaApp() {
    // The reader thread must not reach a half-destroyed object through the
    // callback: stop it before the members go.
    CtolkaApp* self = this;
    // Clears the pointer only when this object is the registered one. An unregistered instance
    // leaves the pointer alone but still disconnects its own driver.
    theApp.compare_exchange_strong(self, nullptr);
    driver.disconDevice();
}

CtolkaApp* CtolkaApp::instance() { return theApp.load(); }

// workFolder is called each time, so the folder is created and checked on every call. An unusable
// folder gives an empty path, which onHeaterReadyState reports as a missing G-code file.
std::string CtolkaApp::gcodePath() const {
    FolderResult folder = workFolder();
    if (!folder.ok()) return {};
    return (folder.path / "result.gcode").string();
}

void CtolkaApp::text(const char* english) { host.showStatusText(uiText(english)); }

void CtolkaApp::sendCommand(const char* command) { driver.injectHostCmd(command); }

std::string CtolkaApp::profileValue(const char* key) const { return ReadProfileSetting("Profile", key); }

// busy(true) tells the view the printer is occupied; busy(false) tells it the printer is free
// again.
void CtolkaApp::busy(bool isBusy) { host.sendToView(isBusy ? UM_PRINTER_BUSY : UM_PRINTER_READY); }

// Clears the view's models and the job list together, so an ended job leaves neither behind.
void CtolkaApp::endJob() {
    host.sendToView(UM_CLEAR_MODELS);
    jobList.clear();
}

// ---------------------------------------------------------------- the poll

void CtolkaApp::printerPoll() {
    // Handlers run inside the pumping below may pump again; a tick never
    // runs inside another tick.
    if (pollRunning_) return;
    pollRunning_ = true;
    // Clears pollRunning_ on every return below, so an early return never locks the poll out.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{pollRunning_};

    // The host's messages are pumped on every tick, even while pollEnabled is 0; only the printer
    // part below is skipped then.
    host.pumpMessages();
    if (pollEnabled == 0) return;

    // A lost port ends the session through printerGone, which resets the job and request flags.
    if (!driver.getComState()) {
        printerGone();
        return;
    }

    // A tick that finds no link tries to connect. A failed attempt ends the tick and the next tick
    // tries again, so statuses are read only once connected.
    if (!connected() && !connect()) return;

    auto s = static_cast<std::int8_t>(driver.getStatusDevice());
    curStatus = s;
    auto u = static_cast<std::uint8_t>(s);
    // A status equal to the last one is handled only once. The exceptions are STATUS_PROGRESS,
    // whose percentage changes while the status stays the same, and STATUS_DOOR_OPEN, which is
    // acted on on every tick that reports it.
    if (s == lastStatus && u != STATUS_PROGRESS && u != STATUS_DOOR_OPEN) return;
    lastStatus = s;
    actOnStatus(u);
}

// Tells the user the link is gone, resets the view's pause and preheat state, and clears every
// job, request and maintenance flag. "Printing canceled." is shown only when shownProgress is
// non-zero and a PC print, not maintenance, was active.
void CtolkaApp::printerGone() {
    host.showStatusText(uiText(PEXA_TEXT("The Printer is not connected.")));
    host.sendToView(UM_RESET_PAUSE);
    if (shownProgress != 0 && pcPrintActive == 1 && maintenanceActive == 0)
        text(PEXA_TEXT("Printing canceled."));
    host.sendToView(UM_CLOSE_PREHEAT);
    shownProgress = 100;
    host.redrawMainWindow();
    // Only an open link is closed. The stay-awake request is dropped here and again at the end
    // either way.
    if (connected()) {
        host.setStayAwake(false);
        driver.disconDevice();
    }
    driver.readerRunning = 0;
    driver.streaming = 0;
    pcPrintActive = 0;
    maintenanceActive = 0;
    loadRequested = 0;
    unloadRequested = 0;
    printRequested = 0;
    printerIdle = 0;
    if (uiFlags.editDialogOpen == 0) host.redrawMainWindow();
    if (uiFlags.confirmDialogOpen == 1) {
        host.sendToView(UM_SETTINGS_CLOSED, 0, 0);
        host.redrawMainWindow();
    }
    host.setStayAwake(false);
}

// autoDevice returns null when no port is present. A port with readerRunning still 0 means the
// port could not be opened. On success the session flags are reset and curStatus and lastStatus
// are set to 0, so the first status read afterwards is handled unless it is 0. CMD_CONNECT and
// then CMD_WAKE go out 100 ms apart, and the view starts its version timer.
bool CtolkaApp::connect() {
    const wchar_t* port = driver.autoDevice();
    if (port == nullptr) {
        text(PEXA_TEXT("The Printer is not connected."));
        return false;
    }
    // The port is there but could not be opened: no link, and the user
    // learns why (the next tick tries again).
    if (driver.readerRunning.load() == 0) {
        host.showStatusText(linkFailureText(driver.getLinkError(), driver.getLinkErrorText(), narrow(port)));
        return false;
    }
    host.showStatusText(uiText(PEXA_TEXT("The printer is connected.")));
    driver.streaming = 0;
    pcPrintActive = 0;
    maintenanceActive = 0;
    printerIdle = 0;
    calibStep = 0;
    curStatus = 0;
    lastStatus = 0;
    sendCommand(vendel::CMD_CONNECT);
    host.sleepMs(100);
    sendCommand(vendel::CMD_WAKE);
    host.sleepMs(100);
    host.sendToView(UM_START_VERSION_TIMER);
    return true;
}

// Maps one status byte to its effect: flag changes, a status text, view messages and sometimes a
// printer command. Several statuses hand off to the on... handlers. Any status not listed is
// ignored.
void CtolkaApp::actOnStatus(std::uint8_t s) {
    switch (s) {
    case STATUS_BANNER:
        text(PEXA_TEXT("The printer is connected."));
        break;
    case STATUS_INITIAL:
        text(PEXA_TEXT("Initializing..."));
        driver.setProgress(0);
        printerIdle = 0;
        host.redrawMainWindow();
        break;
    case STATUS_INITIAL_DOOR_OPEN:
        text(PEXA_TEXT("The front door is open."));
        driver.setProgress(0);
        printerIdle = 0;
        host.redrawMainWindow();
        break;
    case STATUS_SLEEP:
        if (uiFlags.confirmDialogOpen) host.sendToView(UM_SETTINGS_CLOSED, 0, 0);
        // Sleep sets printerIdle to 1, which is the only state in which onSuspendRequest lets a
        // suspend through.
        printerIdle = 1;
        text(PEXA_TEXT("The printer is Sleeping..."));
        driver.readerRunning = 1;
        driver.streaming = 0;
        host.setStayAwake(false);
        driver.setProgress(0);
        break;
    case STATUS_WAKE_UP:
        printerIdle = 1;
        text(PEXA_TEXT("Wake from the sleep mode."));
        driver.setProgress(0);
        host.redrawMainWindow();
        break;
    case STATUS_READY:
        onReadyState();
        break;
    case STATUS_HEATING:
        printerIdle = 0;
        host.sendToView(UM_SHOW_PREHEAT);
        host.setStayAwake(true);
        text(PEXA_TEXT("Preheating..."));
        driver.setProgress(0);
        host.redrawMainWindow();
        break;
    case STATUS_HEATER_READY:
        onHeaterReadyState();
        break;
    case STATUS_PC_PRINTING:
        printerIdle = 0;
        text(PEXA_TEXT("Printing from the PC."));
        pcPrintActive = 1;
        maintenanceActive = 0;
        host.redrawMainWindow();
        break;
    case STATUS_SD_PRINTING:
        printerIdle = 0;
        pcPrintActive = 0;
        maintenanceActive = 0;
        text(PEXA_TEXT("Printing from the SD Card."));
        host.redrawMainWindow();
        break;
    case STATUS_DOOR_OPEN:
        onDoorOpen();
        break;
    case STATUS_ERROR:
        printerIdle = 0;
        jobStarted = 0;
        host.sendToView(UM_RESET_PAUSE);
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("A printer error has occurred."));
        break;
    case STATUS_MATERIAL_OUTPUT:
        printerIdle = 0;
        text(PEXA_TEXT("Removing the filament..."));
        break;
    case STATUS_VERSION:
        firmwareVersionShown = narrow(driver.getFwVersion());
        break;
    case STATUS_PRINTING_STOP:
        onPrintingStop();
        break;
    case STATUS_MATERIAL_LOAD:
        printerIdle = 0;
        maintenanceActive = 1;
        text(PEXA_TEXT("Loading the filament..."));
        host.redrawMainWindow();
        break;
    case STATUS_L_MODE_S:
        printerIdle = 0;
        pcPrintActive = 1;
        loadRequested = 1;
        unloadRequested = 0;
        printRequested = 0;
        host.sendToView(UM_CLOSE_PREHEAT);
        host.redrawMainWindow();
        text(PEXA_TEXT("Loading the filament..."));
        break;
    case STATUS_L_EMOTOR_S:
        printerIdle = 0;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("Inject the filament."));
        break;
    case STATUS_SD_L_EMOTOR_S:
        printerIdle = 0;
        maintenanceActive = 1;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("Inject the filament."));
        host.redrawMainWindow();
        break;
    // loadRequested is cleared before CMD_FILAMENT_LOAD_DONE is sent. onReadyState sends that
    // command only while loadRequested is set, so it does not send it a second time.
    case STATUS_L_MODE_E:
        loadRequested = 0;
        pcPrintActive = 0;
        sendCommand(vendel::CMD_FILAMENT_LOAD_DONE);
        text(PEXA_TEXT("The Filament has been loaded."));
        host.sleepMs(100);
        break;
    case STATUS_METERIAL_LOAD_CLEAR:
        maintenanceActive = 0;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("The Filament has been loaded."));
        host.sleepMs(100);
        break;
    case STATUS_MATERIAL_UNLOAD:
        printerIdle = 0;
        maintenanceActive = 1;
        text(PEXA_TEXT("Unloading the filament..."));
        host.redrawMainWindow();
        break;
    case STATUS_UL_MODE_S:
        printerIdle = 0;
        pcPrintActive = 1;
        loadRequested = 0;
        unloadRequested = 1;
        printRequested = 0;
        text(PEXA_TEXT("Unloading the filament..."));
        break;
    case STATUS_UL_EMOTOR_S:
        printerIdle = 0;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("Drain the filament."));
        break;
    case STATUS_SD_UL_EMOTOR_S:
        printerIdle = 0;
        maintenanceActive = 1;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("Drain the filament."));
        host.redrawMainWindow();
        break;
    // As with the load end, clearing unloadRequested keeps onReadyState from repeating
    // CMD_FILAMENT_UNLOAD_DONE.
    case STATUS_UL_MODE_E:
        unloadRequested = 0;
        pcPrintActive = 0;
        sendCommand(vendel::CMD_FILAMENT_UNLOAD_DONE);
        text(PEXA_TEXT("The Filament has been unloaded."));
        host.sleepMs(100);
        break;
    case STATUS_MATERIAL_LOAD_CLEAR:
        maintenanceActive = 0;
        host.sendToView(UM_CLOSE_PREHEAT);
        text(PEXA_TEXT("The Filament has been unloaded."));
        host.redrawMainWindow();
        host.sleepMs(100);
        break;
    // Setting zCalibStarted here keeps onDoorOpen from announcing the same calibration again.
    case STATUS_Z_MODE_S:
        zCalibStarted = 1;
        text(PEXA_TEXT("Manual Calibration"));
        busy(true);
        host.sendToView(UM_SHOW_CALIBRATION);
        break;
    case STATUS_Z_MODE_MTR_STOP:
    case STATUS_A_MODE_MTR_STOP:
        busy(true);
        break;
    case STATUS_Z_MODE_E:
        printerIdle = 1;
        text(PEXA_TEXT("Nozzle calibration complete."));
        busy(false);
        break;
    case STATUS_A_MODE_S:
        text(PEXA_TEXT("Auto Calibration"));
        busy(true);
        host.sendToView(UM_SHOW_AUTO_CALIBRATION);
        break;
    case STATUS_A_MODE_E:
        busy(false);
        break;
    case STATUS_B_MODE_S:
    case STATUS_B_MODE_MTR_STOP:
        maintenanceActive = 1;
        uiFlags.calibrationDialogOpen = 0;
        uiFlags.autoCalibrationDialogOpen = 0;
        text(PEXA_TEXT("The printing bed is moving..."));
        busy(true);
        break;
    case STATUS_B_MODE_E:
        maintenanceActive = 0;
        busy(false);
        sendCommand(vendel::CMD_WAKE);
        break;
    case STATUS_MZ_MODE_S:
    case STATUS_MZ_MODE_MTR_STOP:
        maintenanceActive = 1;
        uiFlags.calibrationDialogOpen = 0;
        uiFlags.autoCalibrationDialogOpen = 0;
        text(PEXA_TEXT("Manual nozzle calibration for the main body..."));
        busy(true);
        break;
    case STATUS_MZ_MODE_E:
        maintenanceActive = 0;
        uiFlags.calibrationDialogOpen = 0;
        uiFlags.autoCalibrationDialogOpen = 0;
        busy(false);
        sendCommand(vendel::CMD_WAKE);
        host.sendToView(UM_SETTINGS_CLOSED, 0, 0);
        break;
    case STATUS_MA_MODE_S:
    case STATUS_MA_MODE_MTR_STOP:
        maintenanceActive = 1;
        uiFlags.calibrationDialogOpen = 0;
        uiFlags.autoCalibrationDialogOpen = 0;
        text(PEXA_TEXT("Automatic nozzle calibration for the main body..."));
        busy(true);
        break;
    case STATUS_MA_MODE_E:
        maintenanceActive = 1;
        uiFlags.calibrationDialogOpen = 0;
        uiFlags.autoCalibrationDialogOpen = 0;
        busy(false);
        sendCommand(vendel::CMD_WAKE);
        break;
    // CMD_VERSION_CHECK goes out here; the three version statuses below are passed on to
    // onVersionReply.
    case STATUS_P_MODE_S:
        sendCommand(vendel::CMD_VERSION_CHECK);
        printerIdle = 0;
        host.redrawMainWindow();
        break;
    case STATUS_P_MODE_E:
        onPrintComplete();
        break;
    case STATUS_FILE_SIZE:
        printerIdle = 0;
        break;
    case STATUS_PROGRESS:
        onProgress();
        break;
    case STATUS_VERSION_GUARANTEED:
    case STATUS_VERSION_FAILED:
    case STATUS_REQUIRED:
        onVersionReply(s);
        break;
    // Both filament answers store a flag and a text, then ask the view to open the print
    // confirmation.
    case STATUS_FILAMENT_GUARANTEED:
        filamentMatch = 1;
        filamentNoticeText = uiText(PEXA_TEXT("The filament match."));
        host.sendToView(UM_OPEN_PRINT_CONFIRM);
        break;
    case STATUS_FILAMENT_FAILED:
        filamentMatch = 0;
        filamentNoticeText = uiText(PEXA_TEXT("The filament do not match."));
        host.sendToView(UM_OPEN_PRINT_CONFIRM);
        break;
    default:
        break;
    }
}

// When heating ends, a job that is streaming or paused is left to the resume handshake. Otherwise
// the G-code in the working folder is handed to the driver as a new job.
void CtolkaApp::onHeaterReadyState() {
    printerIdle = 0;
    host.sendToView(UM_CLOSE_PREHEAT);
    text(PEXA_TEXT("Preheating is complete."));
    // The printer is hot again after a pause: the resume handshake, not a
    // new job.
    if ((driver.streamState() & (STREAM_STREAMING | STREAM_PAUSED)) != 0) {
        host.redrawMainWindow();
        return;
    }
    // An empty path (an unusable working folder) leaves the stream closed, so found is false and
    // the case is reported as a missing file.
    const std::string path = gcodePath();
    std::ifstream gcode;
    if (!path.empty()) gcode.open(path);
    const bool found = gcode.is_open();
    bool started = false;
    if (found) {
        // start3Dprint reads from the open stream; the file is closed right after, whatever the
        // driver answered.
        started = driver.start3Dprint(gcode);
        gcode.close();
        // The driver holds every line once it accepted the job; a job it
        // refused keeps its file.
        if (started) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    }
    // A job was announced and the printer heated for it, but nothing can be
    // streamed: stop it as a cancelled job is stopped, so the printer does
    // not stay hot, and say so.
    if (!started && (printRequested || jobStarted)) {
        // Reached only for a job that printRequested or jobStarted marks as announced; with
        // neither flag set, nothing is sent.
        sendCommand(vendel::CMD_PRINT_STOP);
        printRequested = 0;
        jobStarted = 0;
        pcPrintActive = 0;
        endJob();
        host.setStayAwake(false);
        host.sendToView(UM_PRINT_CLOCK_STOP);
        text(found ? PEXA_TEXT("The print job could not be started: the printer did not accept it. The print was canceled.")
                 : PEXA_TEXT("The print job could not be started: its G-code file is missing. The print was canceled."));
    }
    host.redrawMainWindow();
}

// A ready status closes out whatever was under way. The view is sent WM_CLOSE, a finished filament
// handshake is answered, a requested job is cleared, and the driver flags return to their idle
// values before CMD_CONNECT is sent again. During a resume only WM_CLOSE goes out.
void CtolkaApp::onReadyState() {
    host.sendToView(WM_CLOSE);
    // A resume is under way: the printer reports ready while it reheats.
    if (resumeUnderWay()) return;
    host.sendToView(UM_RESET_PAUSE);
    auto reply = static_cast<std::uint8_t>(driver.getComReply());
    // The driver's last reply tells whether this ready status ends a load or an unload. The
    // matching done command goes out only while its request flag is still set.
    if (reply == STATUS_L_MODE_E && loadRequested) {
        loadRequested = 0;
        sendCommand(vendel::CMD_FILAMENT_LOAD_DONE);
        text(PEXA_TEXT("The Filament has been loaded."));
        host.sleepMs(500);
    } else if (reply == STATUS_UL_MODE_E && unloadRequested) {
        unloadRequested = 0;
        sendCommand(vendel::CMD_FILAMENT_UNLOAD_DONE);
        text(PEXA_TEXT("The Filament has been unloaded."));
        host.sleepMs(500);
    }
    if (printRequested) {
        endJob();
        printRequested = 0;
        host.redrawMainWindow();
    }
    pcPrintActive = 0;
    maintenanceActive = 0;
    host.setStayAwake(false);
    driver.readerRunning = 1;
    driver.streaming = 0;
    driver.paused = 0;
    driver.setResumeOK();
    driver.setProgress(0);
    sendCommand(vendel::CMD_CONNECT);
    host.sleepMs(100);
    printerIdle = 1;
    host.sendToView(UM_CLOSE_PREHEAT);
    text(PEXA_TEXT("Ready to print."));
    host.redrawMainWindow();
    shownProgress = 100;
    host.sendToView(UM_PRINT_CLOCK_STOP);
}

// Runs on every tick that reports the door open. A pending sendW103OnStart is answered with
// CMD_PRINT_REQUEST_END and nothing else happens on that tick. Because the flag is cleared, the
// next door tick runs the rest.
void CtolkaApp::onDoorOpen() {
    // Fills in the firmware version here when STATUS_VERSION has not yet supplied it.
    if (firmwareVersionShown.empty()) firmwareVersionShown = narrow(driver.getFwVersion());
    if (sendW103OnStart) {
        sendW103OnStart = 0;
        sendCommand(vendel::CMD_PRINT_REQUEST_END);
        return;
    }
    if (uiFlags.confirmDialogOpen) host.sendToView(UM_SETTINGS_CLOSED, 0, 0);
    host.sendToView(UM_RESET_PAUSE);
    auto reply = static_cast<std::uint8_t>(driver.getComReply());
    // zCalibStarted keeps the start text to a single showing while it stays set.
    if (reply == STATUS_Z_MODE_S && zCalibStarted == 0) {
        zCalibStarted = 1;
        text(PEXA_TEXT("Nozzle calibration started."));
    }
    if (reply == STATUS_A_MODE_S) {
        text(PEXA_TEXT("Auto Calibration"));
    } else {
        host.sendToView(UM_CLOSE_PREHEAT);
        // A PC print that is not maintenance ends on the application side: the view's pause is
        // reset and the progress is zeroed. Clearing pcPrintActive keeps later door ticks out of
        // this branch.
        if (pcPrintActive == 1 && maintenanceActive == 0) {
            host.redrawMainWindow();
            pcPrintActive = 0;
            host.sendToView(UM_RESET_PAUSE);
            driver.setProgress(0);
            // Safe mode stops the job when the door opens; otherwise the
            // printer carries on and nothing is said.
            if (profileValue("safemode") == "1" && driver.streaming.load() == 1) {
                driver.streaming = 0;
                text(PEXA_TEXT("Printing canceled."));
                return;
            }
        } else if (!(uiFlags.calibrationDialogOpen && uiFlags.autoCalibrationDialogOpen)) {
            // Reached when no PC print is active. The door text is skipped only when both
            // calibration dialog flags are set.
            text(PEXA_TEXT("The front door is open."));
        }
    }
    // Every pending load, unload or print request is dropped while the door is open, except on the
    // safe-mode return above.
    loadRequested = 0;
    unloadRequested = 0;
    printRequested = 0;
    host.redrawMainWindow();
}

// A stop from the printer is treated as a cancel. Job flags, requests, the calibration step,
// streaming and progress are all cleared, and "Printing canceled." is shown.
void CtolkaApp::onPrintingStop() {
    printerIdle = 0;
    jobStarted = 0;
    host.sendToView(UM_CLOSE_PREHEAT);
    host.sendToView(UM_RESET_PAUSE);
    // Clears both activity flags only when exactly one of them is set. pcPrintActive 1 with
    // maintenanceActive 0 clears both, while 1 and 1, or 0 and 0, leave them as they are.
    if ((pcPrintActive == 1) != (maintenanceActive == 1)) {
        host.redrawMainWindow();
        pcPrintActive = 0;
        maintenanceActive = 0;
    }
    if (printRequested) {
        printRequested = 0;
        endJob();
        host.redrawMainWindow();
    }
    text(PEXA_TEXT("Printing canceled."));
    driver.setProgress(0);
    driver.streaming = 0;
    driver.setResumeOK();
    loadRequested = 0;
    unloadRequested = 0;
    printRequested = 0;
    calibStep = 0;
    host.setStayAwake(false);
}

// The completion text is shown once for a PC print or once for maintenance, each followed by a
// one-second pause. A requested job also has its models and job list cleared and shows the text
// again.
void CtolkaApp::onPrintComplete() {
    host.showStatusText(uiText(PEXA_TEXT("Output in progress... Progress : ")) + "100%");
    host.sleepMs(500);
    if (pcPrintActive == 1 && maintenanceActive == 0) {
        text(PEXA_TEXT("Printing complete."));
        pcPrintActive = 0;
        host.sleepMs(1000);
    } else if (maintenanceActive == 1 && pcPrintActive == 0) {
        text(PEXA_TEXT("Printing complete."));
        maintenanceActive = 0;
        host.sleepMs(1000);
    }
    if (printRequested) {
        endJob();
        host.redrawMainWindow();
        text(PEXA_TEXT("Printing complete."));
        host.sleepMs(1000);
    }
    host.sendToView(UM_PRINT_CLOCK_STOP);
    host.redrawMainWindow();
    host.setStayAwake(false);
}

// Runs on every progress tick. At 100 with printRequested set, the job is ended once; clearing
// printRequested keeps later ticks from ending it again.
void CtolkaApp::onProgress() {
    std::int32_t p = driver.getProgress();
    host.sendToView(UM_CLOSE_PREHEAT);
    // No percentage is shown at 0, or while the view has the print paused.
    if (p > 0 && uiFlags.printPaused == 0)
        host.showStatusText(uiText(PEXA_TEXT("Output in progress... Progress : ")) +
                            std::to_string(p) + "%");
    if (p == 100 && printRequested) {
        endJob();
        host.redrawMainWindow();
        text(PEXA_TEXT("Printing complete."));
        host.sendToView(UM_PRINT_CLOCK_STOP);
        host.sleepMs(1000);
        pcPrintActive = 0;
        printRequested = 0;
    }
    host.redrawMainWindow();
}

// Fills versionMatch and the notice texts, then sends UM_SEND_MATERIAL. On a match the
// compatibility text stays, unless versionDetailWanted is 1, which replaces it with the firmware
// advice. Otherwise the required software version is read from the driver. With details wanted,
// only STATUS_VERSION_FAILED sets the firmware mismatch text, and the notice becomes the firmware
// advice.
void CtolkaApp::onVersionReply(std::uint8_t s) {
    std::string fwv = profileValue("fwv");
    // Built before the branch because both the match case and the mismatch case may use it.
    const std::string useFirmware = uiText(PEXA_TEXT("Use the FW %s version."), fwv);
    if (s == STATUS_VERSION_GUARANTEED) {
        versionMatch = 1;
        versionNoticeText =
            uiText(PEXA_TEXT("In this version, the software and firmware are compatible."));
        if (versionDetailWanted == 1) {
            firmwareNoticeText = uiText(PEXA_TEXT("The firmware versions do not match."));
            versionNoticeText = useFirmware;
        }
    } else {
        versionMatch = 0;
        softwareRequiredShown = requiredVersion(narrow(driver.getSwsVersion()));
        versionNoticeText = uiText(PEXA_TEXT("Use the SW %s version."), softwareRequiredShown);
        if (versionDetailWanted == 1) {
            if (s == STATUS_VERSION_FAILED)
                firmwareNoticeText = uiText(PEXA_TEXT("The firmware versions do not match."));
            versionNoticeText = useFirmware;
        }
    }
    host.sendToView(UM_SEND_MATERIAL);
}

// ------------------------------------------------------------ reply wait

void CtolkaApp::waitForComReply(std::int8_t expected) {
    // Waits for the driver's reply to equal expected, keeping the host's events flowing meanwhile.
    // The counter starts at 1 and rises once per 500 ms round, and the round that brings it to 60
    // ends the wait: at most 59 rounds, about 29.5 s. shutDown writes kReplyWaitAbandoned into the
    // counter, which exceeds the limit and ends the wait within one slice.
    replyWaitCount = 1;
    replyWaitLimit = 60;
    if (driver.getComReply() == expected) return;
    // Rounds of 500 ms, 59 at most; within a round the events are delivered
    // in short slices so an abandon (9999) or the reply ends the wait at once.
    constexpr int kRoundMs = 500;
    constexpr int kSliceMs = 25;
    for (;;) {
        replyWaitCount += 1;
        const std::int64_t start = host.nowMs();
        for (;;) {
            std::int64_t left = kRoundMs - (host.nowMs() - start);
            if (left <= 0) break;
            // Each slice is the smaller of 25 ms and what is left of the round, so the last slice
            // never overruns the round.
            host.pumpMessagesFor(static_cast<int>(std::min<std::int64_t>(left, kSliceMs)));
            // Past the limit only by an abandon; reaching it ends the round first.
            if (replyWaitCount.load() > replyWaitLimit || driver.getComReply() == expected) return;
        }
        // This check uses >= where the inner one uses >, so the round that lands exactly on the
        // limit runs to its end before the wait gives up.
        if (replyWaitCount.load() >= replyWaitLimit || driver.getComReply() == expected) return;
    }
}

// ------------------------------------------------------ heater-ready hook

bool CtolkaApp::resumeUnderWay() {
    // Both flags from one reading of the driver's state.
    const std::uint8_t state = driver.streamState();
    // True while streaming and not paused, with the driver's resume permission at RESUME_PERMIT.
    // In that case onReadyState returns early and onHeaterReady sends the resume commands.
    return (state & STREAM_PAUSED) == 0 && (state & STREAM_STREAMING) != 0 &&
           driver.getResumeOK() == RESUME_PERMIT;
}

// Reached from the driver through OnHeaterReady, so it posts to the view instead of sending.
// CMD_RESUME and then CMD_RESUME_CONTINUE go out, after which resumeReady is set and setResumeOK
// is called.
void CtolkaApp::onHeaterReady() {
    if (resumeUnderWay()) {
        sendCommand(vendel::CMD_RESUME);
        sendCommand(vendel::CMD_RESUME_CONTINUE);
        driver.resumeReady = 1;
        driver.setResumeOK();
        host.postToViewFromWorker(UM_CLOSE_PREHEAT);
    }
}

// ------------------------------------------------------------------ exit

ExitDecision CtolkaApp::requestExit(UserPrompt& prompt) {
    // Decides whether the application may close, and always asks the user first. The status is
    // read once, before any question; without a link only the plain question is asked.
    const auto s = static_cast<int>(static_cast<std::int8_t>(driver.getStatusDevice()));
    const std::string askExit = uiText(PEXA_TEXT("Do you want to exit?"));
    const std::string caution = uiText(PEXA_TEXT("Caution"));
    auto askPlain = [&] {
        return prompt.ask(askExit, PromptButtons::YesNo, PromptIcon::Question, caution) ==
               PromptAnswer::Yes;
    };
    // CMD_PRINT_REQUEST_END is sent on the way out only while a confirmation dialog is open or
    // sendW103OnStart is still pending.
    auto sendPendingRequestEnd = [&] {
        if (uiFlags.confirmDialogOpen || sendW103OnStart) sendCommand(vendel::CMD_PRINT_REQUEST_END);
    };

    if (!connected()) return askPlain() ? ExitDecision::ShutDown : ExitDecision::Stay;

    // looksFree skips the busy test when printerIdle is 0 and either maintenance is running or no
    // job, request or calibration flag is set. For example, a PC print (pcPrintActive 1,
    // maintenanceActive 0) makes looksFree false. The warning then follows because isBusy finds
    // pcPrintActive with printerIdle 0, or a progress of 1 to 99.
    const bool looksFree =
        printerIdle == 0 &&
        (maintenanceActive == 1 || !(pcPrintActive || maintenanceActive || printRequested ||
                                     uiFlags.autoCalibrationDialogOpen ||
                                     uiFlags.calibrationDialogOpen));
    const std::int32_t progress = driver.getProgress();
    const bool isBusy = !looksFree &&
                        (s == STATUS_PC_PRINTING || (progress > 0 && progress < 100) ||
                         (pcPrintActive == 1 && printerIdle == 0) || printRequested ||
                         loadRequested || unloadRequested || uiFlags.calibrationDialogOpen ||
                         uiFlags.autoCalibrationDialogOpen);
    if (!isBusy) {
        if (!askPlain()) return ExitDecision::Stay;
        sendPendingRequestEnd();
        return ExitDecision::ShutDown;
    }

    const std::string warning = uiText(PEXA_TEXT(
        "The printer is now performing a print job.\nIf you exit the program, the print job will be "
        "canceled.\nAre you sure you want to exit?"));
    if (prompt.ask(warning, PromptButtons::YesNo, PromptIcon::Question,
                   uiText(PEXA_TEXT("!!!!!WARNNING!!!!!"))) != PromptAnswer::Yes)
        return ExitDecision::Stay;
    sendPendingRequestEnd();
    // Once the warning is accepted, open calibration dialogs are closed on the printer and their
    // flags cleared. CMD_PRINT_STOP then goes out in every case.
    if (uiFlags.calibrationDialogOpen) {
        uiFlags.calibrationDialogOpen = 0;
        sendCommand(vendel::CMD_CALIBRATION_CLOSE);
    }
    if (uiFlags.autoCalibrationDialogOpen) {
        uiFlags.autoCalibrationDialogOpen = 0;
        sendCommand(vendel::CMD_AUTO_CALIBRATION_CLOSE);
    }
    sendCommand(vendel::CMD_PRINT_STOP);
    return ExitDecision::ShutDown;
}

// Marks the exit and stops further polling before disconnecting. The abandoned counter ends any
// waitForComReply still looping inside a handler.
void CtolkaApp::shutDown() {
    exiting = 1;
    // A tick still to come (or running the handler that got here) must not
    // connect again after the exit codes went out.
    pollEnabled = 0;
    host.setStayAwake(false);
    driver.disconDevice();
    host.sendToView(UM_CLEAR_MODELS);
    replyWaitCount = kReplyWaitAbandoned;
}

// ----------------------------------------------------------------- power

bool CtolkaApp::onSuspendRequest() {
    // Returns false and changes nothing unless the printer is idle. Otherwise the link is closed,
    // the session flags are cleared and polling stops until resumeSettled.
    if (printerIdle != 1) return false;
    if (connected()) driver.disconDevice();
    driver.readerRunning = 0;
    driver.streaming = 0;
    pcPrintActive = 0;
    maintenanceActive = 0;
    printerIdle = 0;
    pollEnabled = 0;
    return true;
}

// Unlike onSuspendRequest, this always drops the link and the flags, whatever the printer was
// doing.
void CtolkaApp::onResumeFromSleep() {
    if (connected()) driver.disconDevice();
    driver.readerRunning = 0;
    driver.streaming = 0;
    pcPrintActive = 0;
    maintenanceActive = 0;
    printerIdle = 0;
    // The link needs a moment after waking before the poll reconnects.
    pollEnabled = 0;
}

// Turns polling back on; the next tick reconnects through connect.
void CtolkaApp::resumeSettled() { pollEnabled = 1; }

// ------------------------------------------------------ free functions

void PrinterPoll() {
    // Entry point for callers that hold no object; with nothing registered, a tick does nothing.
    if (CtolkaApp* app = CtolkaApp::instance()) app->printerPoll();
}

void waitForComReply(CtolkaApp& app, std::int8_t expected) { app.waitForComReply(expected); }

// Driver callback using the driver's calling convention; it only forwards to the registered
// object.
void VENDEL_STDCALL OnHeaterReady() {
    if (CtolkaApp* app = CtolkaApp::instance()) app->onHeaterReady();
}
