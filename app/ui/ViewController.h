// What the main view decides: its commands (the buttons), its private
// messages from the poll and the tool dialogs, the arrow keys, the pause
// state, the print clock and the status panel's state. Plain C++; the Qt
// view (CtolkaView) shows this state and reaches the window system through
// ViewHost, so the decisions are tested headless against the simulator.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/geometry/StlFile.h"
#include "app/geometry/UndoHistory.h"
#include "app/prepare/PrintEstimate.h"
#include "app/ui/PanelRules.h"
#include "app/ui/PrintClock.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/ViewCommands.h"
#include "app/ui/WindowMessages.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class CtolkaApp;
class JobFeedback;
class kvSliceManager;

// Tool dialogs and windows the view opens.
enum class ViewDialog { Edit, Settings, Confirm, Info, Calibration, AutoCalibration };

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // Repaint the whole view (panel states first, then the 3D scene).
    virtual void redraw() = 0;
    virtual void redrawScene() = 0;
    // Enabled states, looks or the progress bar changed.
    virtual void panelChanged() = 0;
    // The model open flow with its file dialog, or on one given file.
    virtual void runOpenFlow() = 0;
    virtual void runOpenFlow(const std::string& path) = 0;
    // A file handed over by a second start, opened as if chosen with Open.
    virtual void runHandedOpenFlow(const std::string& path) { runOpenFlow(path); }
    // Creates and shows a dialog; false when this build has no such dialog.
    virtual bool openDialog(ViewDialog dialog) = 0;
    virtual void raiseDialog(ViewDialog dialog) = 0;
    virtual void closeDialog(ViewDialog dialog) = 0;
    // The calibration dialogs' step button (manual) or controls (automatic).
    virtual void enableDialogControls(ViewDialog dialog, bool enabled) = 0;
    virtual void openHelp() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void setPauseTimer(bool running) = 0;
    virtual void setVersionTimer(bool running) = 0;
    virtual void showPreheat(bool shown) = 0;
    virtual bool preheatShown() const = 0;
    // Asks the pause question in a box the poll may close (answer No).
    virtual PromptAnswer askPauseBox(const std::string& text, PromptButtons buttons) = 0;
    virtual void closePauseBox() = 0;
    virtual void showViewPresets(bool shown) = 0;
    virtual void applyViewPreset(int preset) = 0;
    // The picking code's flag (a model was picked since the last undo,
    // redo or delete); Smart mode needs it.
    virtual bool modelPicked() const = 0;
    virtual void setModelPicked(bool picked) = 0;
    virtual void focusPauseButton() = 0;
    virtual std::int64_t nowSeconds() = 0;
    // A wait that blocks the window (the completion step's pauses).
    virtual void waitMs(int ms) = 0;
};

// The maker's homepage, offered when the firmware is out of step.
inline constexpr char kMakerHomepage[] = "https://www.pexa3d.com";

// The software version the information dialog shows.
inline constexpr char kSoftwareVersion[] = "2.0.2.1";

// The firmware text the information dialog shows: without a printer (or
// before it told its version) the shared text itself becomes "Not Connected".
const std::string& infoFirmwareText(CtolkaApp& app);

class ViewController : public MessageTarget {
public:
    ViewController(CtolkaApp& app, SceneState& scene, UndoHistory& history, UserPrompt& prompt,
                   kvSliceManager& slicer, JobFeedback& feedback, ViewHost& host);

    // WM_COMMAND: the gate, the wake-up code, then the command.
    std::intptr_t onCommand(int id);
    // A file a second start handed over: the Open command's notice, then
    // the open flow on that file instead of the file dialog.
    void openHandedFile(const std::string& path);
    // The private messages (and WM_CLOSE); every one returns 0.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0) override;

    // Arrow keys: each press (and auto-repeat) moves the selected models by
    // 1 mm; the release records one undo step.
    enum class Arrow { Left, Right, Up, Down };
    void arrowKeyDown(Arrow key);
    void arrowKeyUp(Arrow key);

    // Panel update, run before each repaint of the view.
    void panelUpdate();
    // View timers: 1002 version check, 1003 pause countdown; after either
    // (and every second while the view lives) the pause rule and the progress.
    void onVersionTimer();
    void onPauseTimer();
    void onPanelTimer();

    // State the Qt view shows.
    bool buttonEnabled(int id) const;
    PauseLook pauseLook() const { return pauseLook_; }
    bool paused() const { return paused_ != 0; }
    int progressBar() const { return progressBar_; }
    bool viewPresetsShown() const { return presetsShown_; }
    int currentViewPreset() const { return currentPreset_; }
    const ModeLabels& modeLabelState() const { return modeLabels_; }
    const PrintClock& printClock() const { return printClock_; }
    int pauseAnswer() const { return pauseAnswer_; }

    // The status panel's estimate labels; none until the panel exists.
    void setEstimateDisplay(PrintEstimateDisplay* display) { estimate_.display = display; }
    void refreshEstimate(int progress);
    void setInchUnit(bool inch) { estimate_.inchUnit = inch; }
    // Where the sample model for test prints comes from (res/test.stl).
    void setTestModelSource(const std::filesystem::path& path) { testModelSource_ = path; }
    void noteModelsOpening() { modelJustOpened_ = true; }

private:
    void setEnabled(int id, bool enabled);
    // Raises the open dialog, or opens it and sets its flag.
    void openOrRaise(std::uint8_t& openFlag, ViewDialog dialog);
    void setPrinterButtons(bool enabled);
    void notice(const char* english);
    bool printing() const;

    void openCommand();
    void announceOpen();
    void saveCommand();
    void editCommand();
    void smartCommand();
    void printCommand();
    // Asks the printer for a job ("W800"); the poll takes it from there.
    void requestPrint();
    void undoCommand();
    void redoCommand();
    void deleteCommand();
    void pauseCommand();
    void viewPresetsCommand();
    void viewPresetCommand(int preset);
    void settingsCommand();
    void filamentCommand(bool load);
    void testPrintCommand();

    void closeDown();
    void clearModels();
    void settingsClosed(std::uintptr_t how);
    void printConfirmed();
    void openPrintConfirm();
    void resetPause();
    void sendMaterial();
    void restoreTestPrintSettings();
    void completionStep();
    void calibrationStep(std::uintptr_t which);
    void openCalibration(bool automatic);
    void pauseRule();
    void progressUpdate();

    void switchEditMode(std::int32_t mode);
    void applyEdit();
    void restoreEdit();
    void editPosition(std::uintptr_t what, std::intptr_t mm);
    void editSize(std::uintptr_t what, std::intptr_t percent);
    void editRotation(std::uintptr_t what, std::intptr_t degrees);
    void editColour(std::uintptr_t what, std::intptr_t rgb);
    void previewAndTest();

    CtolkaApp& app_;
    SceneState& scene_;
    UndoHistory& history_;
    UserPrompt& prompt_;
    kvSliceManager& slicer_;
    JobFeedback& feedback_;
    ViewHost& host_;
    StlFile stlFile_;

    std::map<int, bool> enabled_;
    PauseLook pauseLook_ = PauseLook::Pause;
    std::uint8_t paused_ = 0;
    std::int64_t pauseStart_ = 0;
    std::int64_t pauseLength_ = 0;
    int pauseAnswer_ = 0;
    PrintClock printClock_;
    bool presetsShown_ = false;
    int currentPreset_ = 0;
    int progressBar_ = 0;
    int progressUpdates_ = 0;
    ModeLabels modeLabels_;
    // The profile holds a test print's settings until they are written back.
    bool testPrintSettingsSaved_ = false;
    bool modelJustOpened_ = false;
    EstimateContext estimate_;
    std::filesystem::path testModelSource_;
};
