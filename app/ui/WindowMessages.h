// The private messages the poll, start-up and the tool dialogs send to the
// main view (and, for the status text, to the main frame), and the UI-state
// flags they share. Plain C++: the poll and the dialogs' decisions live in
// pexa_core and are tested without a display.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint32_t WM_USER = 0x0400;

// Message numbers; every private message returns 0 to its sender.
enum PexaMessage : std::uint32_t {
    // UM_STATUS_TEXT goes only to the main frame and UM_CALIBRATION_STEP only
    // to the view, so sharing one number is harmless.
    UM_STATUS_TEXT = WM_USER + 10,           // wParam: const char* (UTF-8, zero-terminated)
    UM_CALIBRATION_STEP = WM_USER + 10,      // wParam 0 or 1
    UM_EDIT_POSITION = WM_USER + 20,         // wParam 0 X, 1 Y, 2 restore, 3 apply; lParam mm
    UM_EDIT_SIZE = WM_USER + 30,             // wParam 0 scale, 1 restore, 2 apply; lParam percent
    UM_EDIT_ROTATION = WM_USER + 40,         // wParam 0/1/2 X/Y/Z, 3 restore, 4 apply; lParam degrees
    UM_EDIT_COLOR = WM_USER + 50,            // wParam 0 colour (lParam 0x00BBGGRR), 3 defaults, 4 apply
    UM_OPEN_INFO = WM_USER + 61,             // wParam 1
    UM_SETTINGS_CLOSED = WM_USER + 62,       // wParam 0 poll, 1 cancelled, 2/3 accepted
    UM_OPEN_CALIBRATION = WM_USER + 63,
    UM_OPEN_AUTO_CALIBRATION = WM_USER + 64,
    UM_PRINT_CONFIRMED = WM_USER + 65,
    UM_INFO_CLOSED = WM_USER + 66,           // wParam 1
    UM_CLEAR_MODELS = WM_USER + 100,
    UM_OPEN_STARTUP_FILE = WM_USER + 101,
    UM_SHOW_PREHEAT = WM_USER + 102,
    UM_CLOSE_PREHEAT = WM_USER + 103,
    UM_RESTORE_CONTROLS = WM_USER + 104,
    UM_START_VERSION_TIMER = WM_USER + 105,
    UM_RESET_PAUSE = WM_USER + 106,
    UM_PRINT_CLOCK_START = WM_USER + 107,
    UM_PRINT_CLOCK_STOP = WM_USER + 108,
    UM_SEND_MATERIAL = WM_USER + 110,
    UM_OPEN_PRINT_CONFIRM = WM_USER + 111,
    UM_PRINTER_BUSY = WM_USER + 112,
    UM_PRINTER_READY = WM_USER + 113,
    UM_SHOW_CALIBRATION = WM_USER + 115,
    UM_SHOW_AUTO_CALIBRATION = WM_USER + 116,
};

// Standard message the poll sends to the view on "Ready State"; the view
// closes down its pending edits and busy flags but is never destroyed by it.
inline constexpr std::uint32_t WM_CLOSE = 0x0010;

// Name of a message for logs and test output ("UM_CLOSE_PREHEAT").
// UM_STATUS_TEXT and UM_CALIBRATION_STEP share a number: toView tells which.
const char* messageName(std::uint32_t message, bool toView = true);

// A window that takes private messages synchronously: the main frame and
// the main view in the GUI, recorders in tests.
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0,
                                      std::intptr_t lParam = 0) = 0;
};

// UI-state flags: which tool dialog or long operation is open. Used only on
// the user-interface thread. An "open" flag makes a second request for the
// same dialog raise the open one instead of creating another.
struct UiStateFlags {
    std::uint8_t editDialogOpen = 0;
    std::uint8_t settingsDialogOpen = 0;
    std::uint8_t infoDialogOpen = 0;
    std::uint8_t openInProgress = 0;
    std::uint8_t saveInProgress = 0;
    std::uint8_t calibrationDialogOpen = 0;
    std::uint8_t autoCalibrationDialogOpen = 0;
    std::uint8_t loadFilamentBusy = 0;
    std::uint8_t unloadFilamentBusy = 0;
    std::uint8_t printPaused = 0;
    std::uint8_t confirmDialogOpen = 0;
    std::uint8_t printClockRunning = 0;
};

// The one set of UI-state flags of the process.
inline UiStateFlags uiFlags;

// The main window that UM_STATUS_TEXT goes to; the main frame registers
// itself when created and unregisters when destroyed.
void setMainWindow(MessageTarget* frame);
MessageTarget* mainWindow();

// Sends UM_STATUS_TEXT with the text to the main window; does nothing
// before the main window exists. The text is shown as given: callers pass
// texts already in the user-interface language (see UiText.h).
void ShowStatusText(const std::string& text);
