/*
 * Keeps the registered main window in an atomic pointer, sends status texts to it, and maps
 * message numbers to names for logs. setMainWindow stores the pointer that mainWindow reads and
 * ShowStatusText uses. Until a frame registers, or after null is stored, status texts are dropped.
 * The text travels as a pointer in wParam, so the receiver must read it before the synchronous
 * sendMessage call returns.
 */
#include "app/ui/WindowMessages.h"

#include <atomic>

namespace {
// Atomic, so a frame registering on one thread and a status caller on another each see a whole
// pointer; the pointer does not own the frame.
std::atomic<MessageTarget*> frameTarget{nullptr};
}

void setMainWindow(MessageTarget* frame) { frameTarget.store(frame); }

MessageTarget* mainWindow() { return frameTarget.load(); }

void ShowStatusText(const std::string& text) {
    // The pointer is loaded once, so the null test and the call use the same frame.
    if (MessageTarget* frame = mainWindow())
        frame->sendMessage(UM_STATUS_TEXT, reinterpret_cast<std::uintptr_t>(text.c_str()), 0);
}

const char* messageName(std::uint32_t message, bool toView) {
    switch (message) {
    // Both names share one number, so one case label serves both and toView picks the name:
    // messageName(WM_USER + 10, false) gives "UM_STATUS_TEXT", and the default gives
    // "UM_CALIBRATION_STEP".
    case UM_STATUS_TEXT: return toView ? "UM_CALIBRATION_STEP" : "UM_STATUS_TEXT";
    case UM_EDIT_POSITION: return "UM_EDIT_POSITION";
    case UM_EDIT_SIZE: return "UM_EDIT_SIZE";
    case UM_EDIT_ROTATION: return "UM_EDIT_ROTATION";
    case UM_EDIT_COLOR: return "UM_EDIT_COLOR";
    case UM_OPEN_INFO: return "UM_OPEN_INFO";
    case UM_SETTINGS_CLOSED: return "UM_SETTINGS_CLOSED";
    case UM_OPEN_CALIBRATION: return "UM_OPEN_CALIBRATION";
    case UM_OPEN_AUTO_CALIBRATION: return "UM_OPEN_AUTO_CALIBRATION";
    case UM_PRINT_CONFIRMED: return "UM_PRINT_CONFIRMED";
    case UM_INFO_CLOSED: return "UM_INFO_CLOSED";
    case UM_CLEAR_MODELS: return "UM_CLEAR_MODELS";
    case UM_OPEN_STARTUP_FILE: return "UM_OPEN_STARTUP_FILE";
    case UM_SHOW_PREHEAT: return "UM_SHOW_PREHEAT";
    case UM_CLOSE_PREHEAT: return "UM_CLOSE_PREHEAT";
    case UM_RESTORE_CONTROLS: return "UM_RESTORE_CONTROLS";
    case UM_START_VERSION_TIMER: return "UM_START_VERSION_TIMER";
    case UM_RESET_PAUSE: return "UM_RESET_PAUSE";
    case UM_PRINT_CLOCK_START: return "UM_PRINT_CLOCK_START";
    case UM_PRINT_CLOCK_STOP: return "UM_PRINT_CLOCK_STOP";
    case UM_SEND_MATERIAL: return "UM_SEND_MATERIAL";
    case UM_OPEN_PRINT_CONFIRM: return "UM_OPEN_PRINT_CONFIRM";
    case UM_PRINTER_BUSY: return "UM_PRINTER_BUSY";
    case UM_PRINTER_READY: return "UM_PRINTER_READY";
    case UM_SHOW_CALIBRATION: return "UM_SHOW_CALIBRATION";
    case UM_SHOW_AUTO_CALIBRATION: return "UM_SHOW_AUTO_CALIBRATION";
    case WM_CLOSE: return "WM_CLOSE";
    // Every number not listed, including other standard messages, gives "UNKNOWN".
    default: return "UNKNOWN";
    }
}
