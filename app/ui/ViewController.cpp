/*
 * Carries out the view's button commands and window messages on the scene, the undo history and
 * the printer driver, while the host does all drawing and dialogs. Buttons enter through
 * onCommand, which gates and dispatches them; other events enter through sendMessage; timers call
 * onPanelTimer, onPauseTimer and onVersionTimer. Both entry points end with host_.panelChanged, so
 * the panel redraws after any change. State is shared through the app's request flags, through
 * uiFlags for open dialogs and busy operations, and through enabled_, the per-command enable map
 * the panel reads.
 */
#include "app/ui/ViewController.h"

#include "app/geometry/EditPreview.h"
#include "app/geometry/SceneOperations.h"
#include "app/prepare/JobFeedback.h"
#include "app/prepare/PrintStart.h"
#include "app/prepare/Profile.h"
#include "app/prepare/SaveModel.h"
#include "app/prepare/SliceJob.h"
#include "app/prepare/SmartOrient.h"
#include "app/prepare/WorkFolder.h"
#include "app/printer/CtolkaApp.h"
#include "app/printer/TestModelCopy.h"
#include "app/ui/FirmwareVersionCheck.h"
#include "app/ui/TestPrintSettings.h"
#include "app/ui/UiText.h"
#include "vendel/PrinterCommands.h"

#include <filesystem>

namespace {

// The three statuses that count as the printer being busy with heat or a job.
bool printerWorking(std::uint8_t status) {
    return status == STATUS_HEATING || status == STATUS_PC_PRINTING || status == STATUS_SD_PRINTING;
}

// Replaces only the first mark, so callers chain calls to fill several marks.
std::string replaceFirst(std::string text, const std::string& value, const char* mark = "%s") {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

const std::string& infoFirmwareText(CtolkaApp& app) {
    // A connected printer whose version line the poll has not kept yet
    // still has one: "Not Connected" there would be wrong, and would stop
    // the version check from ever reading the real one.
    if (app.firmwareVersionShown.empty() && app.connected()) {
        // Keeps only the ASCII characters of the driver's wide version string and drops the rest.
        // A null string leaves the text empty.
        for (const wchar_t* c = app.driver.getFwVersion(); c && *c; ++c)
            if (*c < 0x80) app.firmwareVersionShown += static_cast<char>(*c);
    }
    // A disconnection overrides any cached version, so the text never shows the version of a
    // printer that is no longer connected.
    if (app.firmwareVersionShown.empty() || !app.connected())
        app.firmwareVersionShown = uiText(PEXA_TEXT("Not Connected"));
    return app.firmwareVersionShown;
}

ViewController::ViewController(CtolkaApp& app, SceneState& scene, UndoHistory& history,
                               UserPrompt& prompt, kvSliceManager& slicer, JobFeedback& feedback,
                               ViewHost& host)
    : app_(app), scene_(scene), history_(history), prompt_(prompt), slicer_(slicer),
      feedback_(feedback), host_(host) {
    // Initial enables: the main group, the tool group and all view presets start on, and the edit
    // group and Pause start off until the panel rules turn them on.
    for (int id = cmd::Open; id < cmd::Open + cmd::kMainCount; ++id) enabled_[id] = true;
    for (int id = cmd::Undo; id < cmd::Undo + cmd::kEditCount; ++id) enabled_[id] = false;
    enabled_[cmd::Pause] = false;
    for (int id = cmd::Help; id < cmd::Help + cmd::kToolCount; ++id) enabled_[id] = true;
    enabled_[cmd::ViewPresets] = true;
    for (int i = 0; i < cmd::kViewPresetCount; ++i) enabled_[cmd::ViewPreset0 + i] = true;
    // estimate_ keeps pointers to prompt_ and to modelJustOpened_, so this controller must outlive
    // every use of estimate_.
    estimate_.prompt = &prompt_;
    estimate_.modelJustOpened = &modelJustOpened_;
    modeLabels_ = RefreshModeLabels();
}

bool ViewController::buttonEnabled(int id) const {
    // An id that was never set counts as disabled, and find does not insert it the way operator[]
    // would.
    auto it = enabled_.find(id);
    return it != enabled_.end() && it->second;
}

void ViewController::setEnabled(int id, bool enabled) { enabled_[id] = enabled; }

void ViewController::setPrinterButtons(bool enabled) {
    for (int id : {cmd::Print, cmd::LoadFilament, cmd::UnloadFilament, cmd::TestPrint}) setEnabled(id, enabled);
}

void ViewController::notice(const char* english) {
    prompt_.ask(uiText(english), PromptButtons::Ok, PromptIcon::Information, uiText(PEXA_TEXT("Notice")));
}

bool ViewController::printing() const {
    const std::int32_t progress = const_cast<CtolkaApp&>(app_).driver.getProgress();
    // Progress from 1 to 99 counts as printing even when the last status is not a working one; 0
    // and 100 do not.
    return (progress >= 1 && progress <= 99) || printerWorking(static_cast<std::uint8_t>(app_.lastStatus));
}

void ViewController::refreshEstimate(int progress) { UpdatePrintEstimate(progress, scene_, estimate_); }

// ------------------------------------------------------------ commands

std::intptr_t ViewController::onCommand(int id) {
    // Unknown ids and ids the gate holds back return 0 without touching the printer or the panel.
    if (!isViewCommand(id) || !commandPassesGate(id, uiFlags)) return 0;
    // A sleeping printer is woken before the command runs, except while this view has paused the
    // print.
    if (commandWakesPrinter(id) && !paused_ && static_cast<std::uint8_t>(app_.lastStatus) == STATUS_SLEEP)
        app_.driver.injectHostCmd(vendel::CMD_WAKE);
    switch (id) {
    case cmd::Open: openCommand(); break;
    case cmd::Save: saveCommand(); break;
    case cmd::Edit: editCommand(); break;
    case cmd::Smart: smartCommand(); break;
    case cmd::Print: printCommand(); break;
    case cmd::Undo: undoCommand(); break;
    case cmd::Redo: redoCommand(); break;
    case cmd::Delete: deleteCommand(); break;
    case cmd::Pause: pauseCommand(); break;
    case cmd::ViewPresets: viewPresetsCommand(); break;
    case cmd::Help: host_.openHelp(); break;
    case cmd::Settings: settingsCommand(); break;
    case cmd::LoadFilament: filamentCommand(true); break;
    case cmd::UnloadFilament: filamentCommand(false); break;
    case cmd::TestPrint: testPrintCommand(); break;
    default:
        // Preset ids have no case of their own; the offset from ViewPreset0 is the preset index,
        // so 3102 gives preset 2.
        if (id >= cmd::ViewPreset0 && id < cmd::ViewPreset0 + cmd::kViewPresetCount)
            viewPresetCommand(id - cmd::ViewPreset0);
        break;
    }
    host_.panelChanged();
    return 0;
}

void ViewController::announceOpen() {
    // The notice appears only when models already lie on the stage.
    if (!scene_.models.empty())
        notice(PEXA_TEXT("If you open multiple models, default value is the status of the last model which "
                         "has been opend."));
    // estimate_ holds a pointer to this flag, so the next estimate update sees that a model was
    // just opened.
    modelJustOpened_ = true;
}

void ViewController::openCommand() {
    announceOpen();
    host_.runOpenFlow();
}

void ViewController::openHandedFile(const std::string& path) {
    announceOpen();
    host_.runHandedOpenFlow(path);
    host_.panelChanged();
}

void ViewController::saveCommand() {
    // requestPrint sets sendW103OnStart, so save, edit, smart and settings are refused silently
    // once a print is requested, until openPrintConfirm clears the flag.
    if (app_.sendW103OnStart) return;
    if (scene_.models.empty()) {
        notice(PEXA_TEXT("No model for save on the stage."));
        return;
    }
    // A scene outside the printable area is saved only after an explicit Yes; No or any other
    // answer ends the save.
    if (!checkPrintableArea(scene_) &&
        prompt_.ask(uiText(PEXA_TEXT("The model you want to save is out of printable area.\nOutput in this "
                                     "location may not be successful.\nAre you sure you want to continue?")),
                    PromptButtons::YesNo, PromptIcon::Question, uiText(PEXA_TEXT("Notice"))) != PromptAnswer::Yes)
        return;
    SaveModelAs(slicer_, scene_, prompt_, feedback_);
}

void ViewController::editCommand() {
    if (app_.sendW103OnStart) return;
    if (scene_.models.empty()) {
        notice(PEXA_TEXT("Select the model you want to edit."));
        return;
    }
    openOrRaise(uiFlags.editDialogOpen, ViewDialog::Edit);
}

void ViewController::openOrRaise(std::uint8_t& openFlag, ViewDialog dialog) {
    if (openFlag) {
        host_.raiseDialog(dialog);
        return;
    }
    // The flag is set before the dialog opens, so toolDialogOpen already holds other commands back
    // while it opens.
    openFlag = 1;
    // Without the dialog the flag would hold every other command back.
    if (!host_.openDialog(dialog)) openFlag = 0;
}

void ViewController::smartCommand() {
    if (app_.sendW103OnStart) return;
    // Smart orientation needs exactly one model, and that model must be selected.
    if (scene_.models.size() != 1 || !scene_.models.front().selected) {
        notice(PEXA_TEXT("fail"));
        return;
    }
    // The loading indicator closes only after the orientation, the redraw and the undo snapshot,
    // so all of them run while it is shown.
    feedback_.showLoading(uiText(kSmartModeRunning));
    SmartOrient(slicer_, scene_, prompt_, feedback_);
    host_.redrawScene();
    history_.pushUndoSnapshot(scene_);
    feedback_.closeLoading();
    // Smart stays disabled after a run until panelUpdate turns it on again.
    setEnabled(cmd::Smart, false);
    refreshEstimate(0);
    host_.redraw();
}

void ViewController::printCommand() {
    if (scene_.models.empty()) {
        notice(PEXA_TEXT("Cannot find a model to print."));
        return;
    }
    if (!checkPrintableArea(scene_)) {
        notice(PEXA_TEXT("Out of printable area. Move the model onto the stage."));
        return;
    }
    // Overlapping models only prompt a question, while a model outside the printable area is
    // refused outright.
    if (modelsOverlap(scene_) &&
        prompt_.ask(uiText(PEXA_TEXT("The models are overlapping.\nOverlapping models may not be printed "
                                     "successfully.\nAre you sure you want to progress printing?")),
                    PromptButtons::YesNo, PromptIcon::Question, uiText(PEXA_TEXT("Notice"))) != PromptAnswer::Yes)
        return;
    requestPrint();
}

void ViewController::requestPrint() {
    // From here until the confirmation, save, edit, smart and settings return early, and the
    // printer buttons stay off until a ready message, a restore message or a panel update turns
    // them on.
    app_.sendW103OnStart = 1;
    // The job is this program's from here on: its end clears the stage.
    app_.printRequested = 1;
    app_.printerIdle = 0;
    setEnabled(cmd::Print, false);
    setEnabled(cmd::LoadFilament, false);
    setEnabled(cmd::UnloadFilament, false);
    app_.driver.injectHostCmd(vendel::CMD_PRINT_REQUEST);
}

void ViewController::undoCommand() {
    // The panel state changes only when the step moved the history, but the scene is redrawn
    // either way.
    if (history_.undo(scene_, uiFlags.editDialogOpen) == HistoryStep::Moved) {
        host_.setModelPicked(false);
        refreshEstimate(0);  // the size, time and weight follow the models back
    }
    host_.redrawScene();
    host_.redraw();
}

void ViewController::redoCommand() {
    if (history_.redo(scene_, uiFlags.editDialogOpen) == HistoryStep::Moved) {
        host_.setModelPicked(false);
        refreshEstimate(0);  // the size, time and weight follow the models back
    }
    host_.redrawScene();
    host_.redraw();
}

void ViewController::deleteCommand() {
    // Nothing is redrawn or reported when no model was deleted.
    if (!deleteSelectedModels(scene_, history_, uiFlags.editDialogOpen)) return;
    host_.setModelPicked(false);
    refreshEstimate(0);
    host_.redrawScene();
    host_.redraw();
    ShowStatusText(uiText(PEXA_TEXT("Deleted.")));
}

void ViewController::pauseCommand() {
    // The time is read before the box opens, so a pause starts when the button was pressed, not
    // when the user answered.
    const std::int64_t now = host_.nowSeconds();
    if (!paused_) {
        const PromptAnswer answer = host_.askPauseBox(
            uiText(PEXA_TEXT("※ While printing, only press [Pause] if it is necessary to change the "
                             "cartridge.\nPressing [Pause] while printing may result in output errors.\nNote "
                             "that printing will be cancelled if it is not resumed within 10 minutes.\nAre "
                             "you sure you want to select [Pause]?")),
            PromptButtons::YesNo);
        // The raw answer is kept in pauseAnswer_ as an int.
        pauseAnswer_ = static_cast<int>(answer);
        if (answer == PromptAnswer::Yes) {
            paused_ = 1;
            uiFlags.printPaused = 1;
            app_.driver.pauseDevice();
            host_.setPauseTimer(true);
            pauseStart_ = now;
            pauseLength_ = 0;
        }
    } else {
        host_.setPauseTimer(false);
        uiFlags.printPaused = 0;
        app_.driver.setRmin();
        app_.driver.setPermitOK();
        paused_ = 0;
        // Each pause is counted once, when it ends.
        pauseLength_ = now - pauseStart_;
        printClock_.addPause(pauseLength_);
        // If the printer already reports idle, the device is not resumed and only the status text
        // changes.
        if (app_.printerIdle == 1) {
            ShowStatusText(uiText(PEXA_TEXT("It has restarted.")));
        } else {
            app_.driver.resumeDevice();
            uiFlags.printClockRunning = 1;
        }
    }
    // Pause is disabled after either branch; pauseRule decides when it comes back.
    host_.focusPauseButton();
    setEnabled(cmd::Pause, false);
}

void ViewController::viewPresetsCommand() {
    presetsShown_ = !presetsShown_;
    host_.showViewPresets(presetsShown_);
}

void ViewController::viewPresetCommand(int preset) {
    currentPreset_ = preset;
    // The chosen preset is disabled and every other one enabled, so the active preset cannot be
    // pressed again.
    for (int i = 0; i < cmd::kViewPresetCount; ++i) setEnabled(cmd::ViewPreset0 + i, i != preset);
    host_.applyViewPreset(preset);
    host_.redrawScene();
}

void ViewController::settingsCommand() {
    if (app_.sendW103OnStart) return;
    openOrRaise(uiFlags.settingsDialogOpen, ViewDialog::Settings);
}

void ViewController::filamentCommand(bool load) {
    // busy refers to a field of uiFlags, so setting it makes toolDialogOpen true and holds other
    // commands back while the box waits.
    std::uint8_t& busy = load ? uiFlags.loadFilamentBusy : uiFlags.unloadFilamentBusy;
    const std::uint8_t otherRequested = load ? app_.unloadRequested : app_.loadRequested;
    if (busy) return;
    busy = 1;
    // The checks run in order of priority: the opposite filament request, then a requested print,
    // then printing, then the connection, and the user is asked only when none applies. When the
    // opposite request is pending and nothing is printing, the command ends without a message.
    if (otherRequested) {
        if (printing()) notice(PEXA_TEXT("Preheating..."));
    } else if (app_.printRequested) {
        notice(PEXA_TEXT("Output is being tested..."));
    } else if (printing()) {
        notice(PEXA_TEXT("Preheating..."));
    } else if (!app_.connected()) {
        notice(PEXA_TEXT("The Printer is not connected."));
    } else {
        const std::string question =
            load ? uiText(PEXA_TEXT("Load the filament into the nozzle.\nInsert the filament to the nozzle unit "
                                    "and click the \"OK\" button."))
                 : uiText(PEXA_TEXT("Unload the filament from the nozzle.\nClick the \"OK\" button."));
        if (host_.askPauseBox(question, PromptButtons::OkCancel) == PromptAnswer::Ok) {
            app_.printerIdle = 0;
            (load ? app_.loadRequested : app_.unloadRequested) = 1;
            setPrinterButtons(false);
            host_.panelChanged();
            app_.driver.injectHostCmd(load ? vendel::CMD_FILAMENT_LOAD : vendel::CMD_FILAMENT_UNLOAD);
            // Blocks until the printer reports the load or unload mode status, and busy stays set
            // for the whole wait.
            app_.waitForComReply(static_cast<std::int8_t>(load ? STATUS_L_MODE_S : STATUS_UL_MODE_S));
        } else {
            host_.redraw();
        }
    }
    // Every path that got past the busy check clears the flag here, including the refusals.
    busy = 0;
}

void ViewController::testPrintCommand() {
    const auto last = static_cast<std::uint8_t>(app_.lastStatus);
    // A stream in progress or a working status refuses the test print.
    if (app_.driver.streaming.load() || printerWorking(last)) {
        notice(PEXA_TEXT("Test Print is not available during printing."));
        return;
    }
    if (app_.loadRequested) {
        notice(PEXA_TEXT("Loading the filament..."));
        return;
    }
    if (app_.unloadRequested) {
        notice(PEXA_TEXT("Unloading the filament..."));
        return;
    }
    // A test print runs only on an empty stage, and otherwise returns without a message.
    if (!scene_.models.empty()) return;

    // The sample model lives in the per-user folder; a missing one is
    // reported instead of asking to print an empty stage.
    const FolderResult folder = appDataFolder();
    bool loaded = false;
    if (folder.ok()) {
        if (!testModelSource_.empty()) copyTestModel(testModelSource_, folder.path);
        const std::filesystem::path model = folder.path / "test.stl";
        // The model loads only if the file exists and the load succeeds; either failure leaves
        // loaded false and leads to the notice below.
        if (std::filesystem::exists(model) && loadModelFromStl(scene_, stlFile_, model.wstring())) {
            placeNewModels(scene_, prompt_);
            loaded = true;
        }
    }
    // The redraw and the estimate run whether or not the model loaded.
    host_.redrawScene();
    host_.redraw();
    refreshEstimate(0);
    if (!loaded) {
        notice(PEXA_TEXT("The test model could not be loaded."));
        return;
    }

    if (prompt_.ask(uiText(PEXA_TEXT("Perform a test print.\nClick the \"OK\" button.")), PromptButtons::OkCancel,
                    PromptIcon::Information, uiText(PEXA_TEXT("Notice"))) == PromptAnswer::Ok) {
        // The user's values are read before the test values overwrite them, and
        // testPrintSettingsSaved_ records that a restore is owed. restoreTestPrintSettings clears
        // the flag after one restore.
        savedPrintSettings = readUserPrintSettings();
        writeTestPrintSettings(savedPrintSettings);
        testPrintSettingsSaved_ = true;
        workFolder();
        requestPrint();
    } else {
        // Declining clears the sample model through the same message other clears use, and drops
        // every pending request.
        sendMessage(UM_CLEAR_MODELS);
        app_.loadRequested = 0;
        app_.unloadRequested = 0;
        app_.printRequested = 0;
        refreshEstimate(0);
    }
}

// ------------------------------------------------------------ messages

std::intptr_t ViewController::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Every message, known or not, ends with host_.panelChanged and returns 0.
    switch (message) {
    case WM_CLOSE: closeDown(); break;
    case UM_EDIT_POSITION: editPosition(wParam, lParam); break;
    case UM_EDIT_SIZE: editSize(wParam, lParam); break;
    case UM_EDIT_ROTATION: editRotation(wParam, lParam); break;
    case UM_EDIT_COLOR: editColour(wParam, lParam); break;
    case UM_OPEN_STARTUP_FILE:
        // An empty startupFile makes this message do nothing.
        if (!app_.startupFile.empty()) {
            modelJustOpened_ = true;
            host_.runOpenFlow(app_.startupFile);
        }
        break;
    case UM_SHOW_PREHEAT: host_.showPreheat(true); break;
    case UM_CLOSE_PREHEAT: host_.showPreheat(false); break;
    case UM_CLEAR_MODELS: clearModels(); break;
    case UM_RESTORE_CONTROLS:
        setPrinterButtons(true);
        host_.redraw();
        break;
    case UM_START_VERSION_TIMER: host_.setVersionTimer(true); break;
    case UM_RESET_PAUSE: resetPause(); break;
    case UM_PRINT_CLOCK_START:
        // The print clock runs on the host's seconds, and pauseCommand adds each pause length to
        // it when the pause ends.
        printClock_.start(host_.nowSeconds());
        uiFlags.printClockRunning = 1;
        break;
    case UM_PRINT_CLOCK_STOP:
        printClock_.stop(host_.nowSeconds());
        uiFlags.printClockRunning = 0;
        break;
    case UM_SEND_MATERIAL: sendMaterial(); break;
    case UM_OPEN_PRINT_CONFIRM: openPrintConfirm(); break;
    case UM_PRINT_CONFIRMED: printConfirmed(); break;
    // A busy printer also closes any pause box that is open.
    case UM_PRINTER_BUSY:
        app_.printerIdle = 0;
        setPrinterButtons(false);
        host_.closePauseBox();
        break;
    case UM_PRINTER_READY:
        app_.printerIdle = 1;
        setPrinterButtons(true);
        ShowStatusText(uiText(PEXA_TEXT("Ready to print.")));
        // The printer is woken right after it reports ready.
        app_.driver.injectHostCmd(vendel::CMD_WAKE);
        break;
    case UM_SETTINGS_CLOSED: settingsClosed(wParam); break;
    case UM_OPEN_INFO: openOrRaise(uiFlags.infoDialogOpen, ViewDialog::Info); break;
    case UM_INFO_CLOSED: uiFlags.infoDialogOpen = 0; break;
    case UM_CALIBRATION_STEP: calibrationStep(wParam); break;
    case UM_OPEN_CALIBRATION: openCalibration(false); break;
    case UM_OPEN_AUTO_CALIBRATION: openCalibration(true); break;
    case UM_SHOW_CALIBRATION:
        host_.raiseDialog(ViewDialog::Calibration);
        host_.enableDialogControls(ViewDialog::Calibration, false);
        app_.driver.injectHostCmd(vendel::CMD_CALIBRATION_MODE);
        break;
    case UM_SHOW_AUTO_CALIBRATION:
        host_.raiseDialog(ViewDialog::AutoCalibration);
        ShowStatusText(uiText(PEXA_TEXT("Auto Calibration")));
        host_.enableDialogControls(ViewDialog::AutoCalibration, false);
        break;
    default: break;
    }
    host_.panelChanged();
    return 0;
}

// The view's close entry settles pending edits and the busy flags; the
// view itself stays.
void ViewController::closeDown() {
    // Selected models are compared only while the edit dialog is open. A model counts as moved if
    // the x or y of its first vertex differs between placedMesh and workMesh, and as recoloured if
    // any of the first three colour channels differ.
    if (uiFlags.editDialogOpen) {
        scene_.EditMode = EDIT_NONE;
        for (ModelEntry& m : scene_.models) {
            if (!m.selected) continue;
            const FacetArray& placed = m.placedMesh.facets;
            const FacetArray& work = m.workMesh.facets;
            const bool moved = !placed.empty() && !work.empty() &&
                               (placed[0].vertex1.x != work[0].vertex1.x || placed[0].vertex1.y != work[0].vertex1.y);
            const auto& a = m.placedMesh.colour;
            const auto& b = m.workMesh.colour;
            const bool recoloured = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            // Unchanged models are skipped without a question.
            if (!moved && !recoloured) continue;
            const bool apply =
                prompt_.ask(uiText(PEXA_TEXT("The file has been edited. Do you want to apply the changes?\nIf you "
                                             "select \"No\", changes will be discarded.")),
                            PromptButtons::YesNo, PromptIcon::Question,
                            uiText(PEXA_TEXT("Do you want to apply?"))) == PromptAnswer::Yes;
            // No copies workMesh back over placedMesh and so discards the edit. Both answers then
            // reset the transform, drop the models to the stage and check the area again, but only
            // Yes records an undo snapshot.
            if (!apply) m.placedMesh = m.workMesh;
            resetTransformParameters(scene_);
            dropModelsToStage(scene_);
            checkPrintableArea(scene_);
            if (apply) {
                history_.pushUndoSnapshot(scene_);
                host_.redraw();
            }
        }
        uiFlags.editDialogOpen = 0;
    }
    // These flags are cleared whether or not an edit dialog was open.
    uiFlags.openInProgress = 0;
    uiFlags.saveInProgress = 0;
    uiFlags.loadFilamentBusy = 0;
    uiFlags.unloadFilamentBusy = 0;
    uiFlags.confirmDialogOpen = 0;
    app_.zCalibStarted = 0;
}

void ViewController::clearModels() {
    scene_.models.clear();
    host_.setModelPicked(false);
    refreshEstimate(0);
    host_.redrawScene();
    host_.redraw();
}

void ViewController::resetPause() {
    // Returns the pause button and the driver to the unpaused state without adding anything to the
    // print clock, unlike a resume in pauseCommand.
    pauseLook_ = PauseLook::Pause;
    paused_ = 0;
    setEnabled(cmd::Pause, false);
    host_.setPauseTimer(false);
    uiFlags.printPaused = 0;
    app_.driver.setRmin();
    app_.driver.setPermitOK();
    host_.closePauseBox();
}

void ViewController::sendMaterial() {
    // Only "0" and "1" send a material command; any other value sends nothing.
    const std::string material = ReadProfileSetting("Profile", "materials_select");
    if (material == "0") app_.driver.injectHostCmd(vendel::CMD_MATERIAL_PLA);
    else if (material == "1") app_.driver.injectHostCmd(vendel::CMD_MATERIAL_WOOD);
}

void ViewController::restoreTestPrintSettings() {
    // The guard makes the saved settings be written back at most once per saved set.
    if (!testPrintSettingsSaved_) return;
    restorePrintSettings(savedPrintSettings);
    testPrintSettingsSaved_ = false;
}

void ViewController::openPrintConfirm() {
    // The flag is cleared only when the confirm dialog is first opened; a repeated message only
    // raises the dialog.
    if (!uiFlags.confirmDialogOpen) app_.sendW103OnStart = 0;
    openOrRaise(uiFlags.confirmDialogOpen, ViewDialog::Confirm);
}

void ViewController::printConfirmed() {
    app_.pcPrintActive = 1;
    uiFlags.confirmDialogOpen = 0;
    // jobStarted is 32 bits wide; the print start marks it through a byte.
    std::uint8_t started = 0;
    PrintStartContext context{slicer_, scene_, this, &started, {}};
    context.pause = [this](std::chrono::milliseconds ms) { host_.waitMs(static_cast<int>(ms.count())); };
    const bool ok = StartPrintJob(context, app_.driver);
    // jobStarted is only ever set here, never cleared.
    if (started) app_.jobStarted = 1;
    // The test settings are restored after the start attempt, whether or not it succeeded.
    if (app_.printRequested) restoreTestPrintSettings();
    modeLabels_ = RefreshModeLabels();
    if (!ok) {
        // Nothing will be streamed: end the printer's wait for a job and
        // give the buttons back.
        app_.pcPrintActive = 0;
        app_.printRequested = 0;
        app_.printerIdle = 1;
        app_.driver.injectHostCmd(vendel::CMD_PRINT_REQUEST_END);
        printClock_.stop(host_.nowSeconds());
        uiFlags.printClockRunning = 0;
    }
    host_.redraw();
}

void ViewController::settingsClosed(std::uintptr_t how) {
    if (uiFlags.settingsDialogOpen &&
        !(uiFlags.infoDialogOpen && uiFlags.calibrationDialogOpen && uiFlags.autoCalibrationDialogOpen))
        uiFlags.settingsDialogOpen = 0;
    if (uiFlags.confirmDialogOpen) {
        uiFlags.confirmDialogOpen = 0;
        if (app_.printRequested) {
            // A cancelled test print takes its sample model away; the
            // user's own arrangement stays for another try.
            const bool testPrint = testPrintSettingsSaved_;
            restoreTestPrintSettings();
            app_.printRequested = 0;
            app_.pcPrintActive = 0;
            if (testPrint) {
                sendMessage(UM_CLEAR_MODELS);
                app_.jobList.clear();
            }
        }
        app_.printerIdle = 1;
        // A sleeping printer is not sent the end of the request.
        if (static_cast<std::uint8_t>(app_.lastStatus) != STATUS_SLEEP)
            app_.driver.injectHostCmd(vendel::CMD_PRINT_REQUEST_END);
        host_.closeDialog(ViewDialog::Confirm);
    }
    uiFlags.openInProgress = 0;
    uiFlags.saveInProgress = 0;
    uiFlags.loadFilamentBusy = 0;
    uiFlags.unloadFilamentBusy = 0;
    modeLabels_ = RefreshModeLabels();
    estimate_.inchUnit = modeLabels_.inchUnit;
    host_.redrawScene();
    // progressBar_ is the last bar position, so the estimate keeps the current progress after the
    // settings change.
    refreshEstimate(progressBar_);
    // how 2 turns safe mode on and how 3 turns it off, and only while nothing is printing; other
    // values send nothing.
    if (!printing()) {
        if (how == 2) app_.driver.injectHostCmd(vendel::CMD_SAFE_MODE_ON);
        if (how == 3) app_.driver.injectHostCmd(vendel::CMD_SAFE_MODE_OFF);
    }
    host_.redraw();
}

// ------------------------------------------------------------ calibration

void ViewController::calibrationStep(std::uintptr_t which) {
    if (printing()) {
        notice(PEXA_TEXT("Printing is in progress."));
        return;
    }
    // which 0 only shows the notice, 1 advances one step, and any other value is ignored.
    if (which == 0) {
        notice(PEXA_TEXT("Calibration"));
        return;
    }
    if (which != 1) return;
    if (!app_.connected()) {
        notice(PEXA_TEXT("The Printer is not connected."));
        return;
    }
    // The printer has not confirmed the previous step yet.
    if (app_.zCalibStarted != 1) return;
    app_.calibStep += 1;
    if (app_.calibStep > 4) return;
    // zCalibStarted is cleared and the controls are disabled during the wait, so no second step
    // can start before this step's reply.
    app_.zCalibStarted = 0;
    host_.enableDialogControls(ViewDialog::Calibration, false);
    const int step = app_.calibStep;
    app_.driver.setComReply();
    // Steps run from 1 to 4 and each sends CMD_CALIBRATION_STEP[step - 1]; the second press sends
    // index 1.
    app_.driver.injectHostCmd(vendel::CMD_CALIBRATION_STEP[step - 1]);
    app_.waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    // The dialog was closed during the wait: the step ends silently.
    if (app_.replyWaitCount.load() == 9999) return;
    if (step < 4) {
        ShowStatusText(uiText(PEXA_TEXT("The nozzle movement has been completed. Adjust the calibration.")) + "(" +
                       std::to_string(step) + ")");
    } else {
        ShowStatusText(uiText(PEXA_TEXT("Nozzle calibration complete.")));
        // After the fourth step the count returns to 0, so the next press starts again at step 1.
        app_.calibStep = 0;
    }
    app_.zCalibStarted = 1;
    host_.enableDialogControls(ViewDialog::Calibration, true);
}

void ViewController::openCalibration(bool automatic) {
    std::uint8_t& openFlag = automatic ? uiFlags.autoCalibrationDialogOpen : uiFlags.calibrationDialogOpen;
    const ViewDialog dialog = automatic ? ViewDialog::AutoCalibration : ViewDialog::Calibration;
    // An open dialog is raised instead of being opened a second time.
    if (openFlag) {
        host_.raiseDialog(dialog);
        return;
    }
    const auto last = static_cast<std::uint8_t>(app_.lastStatus);
    const char* refusal = PEXA_TEXT("Nozzle calibration is unavailable while printer is running.");
    const std::int32_t progress = app_.driver.getProgress();
    // Busy covers progress from 1 to 99, the working statuses and the listed initial and mode
    // statuses; each of them gets the same refusal.
    const bool busy = (progress >= 1 && progress <= 99) || printerWorking(last) || last == STATUS_INITIAL ||
                      last == STATUS_INITIAL_DOOR_OPEN || last == STATUS_MZ_MODE_S ||
                      last == STATUS_MZ_MODE_MTR_STOP || last == STATUS_MA_MODE_S || last == STATUS_MA_MODE_MTR_STOP;
    if (busy) {
        notice(refusal);
        return;
    }
    // The printer buttons are disabled one at a time. If one was already disabled, the method
    // refuses unless the door is open, and the buttons handled so far stay disabled.
    for (int id : {cmd::Print, cmd::LoadFilament, cmd::UnloadFilament}) {
        const bool wasEnabled = buttonEnabled(id);
        setEnabled(id, false);
        if (!wasEnabled && last != STATUS_DOOR_OPEN) {
            notice(refusal);
            return;
        }
    }
    setEnabled(cmd::TestPrint, false);
    openFlag = 1;
    // Without its dialog the printer must not be put into calibration.
    if (!host_.openDialog(dialog)) {
        openFlag = 0;
        return;
    }
    const char* mode = automatic ? vendel::CMD_AUTO_CALIBRATION_OPEN : vendel::CMD_CALIBRATION_OPEN;
    // A sleeping printer is woken before the mode command, and an idle printer or an open door
    // gets the mode command alone. Otherwise no command is sent, but the waits below still run.
    if (last == STATUS_SLEEP) {
        app_.driver.injectHostCmd(vendel::CMD_WAKE);
        app_.driver.setComReply();
        app_.driver.injectHostCmd(mode);
    } else if (app_.printerIdle == 1 || last == STATUS_DOOR_OPEN) {
        app_.driver.setComReply();
        app_.driver.injectHostCmd(mode);
    }
    app_.printerIdle = 0;
    // Each mode waits for its start status and then for its motor-stop status before the controls
    // are enabled.
    if (automatic) {
        app_.waitForComReply(static_cast<std::int8_t>(STATUS_A_MODE_S));
        app_.waitForComReply(static_cast<std::int8_t>(STATUS_A_MODE_MTR_STOP));
    } else {
        app_.driver.setComReply();
        app_.waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_S));
        app_.waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    }
    host_.enableDialogControls(dialog, true);
}

// ------------------------------------------------------------ panel

void ViewController::pauseRule() {
    // Gathers driver and view state for pauseButtonRule, applies the look and enable it returns,
    // and clears paused_ when the rule reports that the pause has ended.
    PauseRuleInputs in;
    in.streaming = app_.driver.streaming.load() != 0;
    in.paused = paused_ != 0;
    in.resumeCode = app_.driver.getResumeOK();
    in.permitCode = app_.driver.getPermitOK();
    in.preheatOpen = host_.preheatShown();
    in.currentLook = pauseLook_;
    const PauseRuleResult r = pauseButtonRule(in);
    pauseLook_ = r.look;
    setEnabled(cmd::Pause, r.enabled);
    if (r.clearPaused) {
        paused_ = 0;
        app_.driver.setPermitOK();
    }
}

void ViewController::panelUpdate() {
    pauseRule();
    // While the preset strip is shown, every preset is enabled on each update, the current one
    // included.
    if (presetsShown_)
        for (int i = 0; i < cmd::kViewPresetCount; ++i) setEnabled(cmd::ViewPreset0 + i, true);
    PanelInputs in;
    in.historyIndex = history_.historyIndex();
    in.snapshotCount = history_.size();
    in.anySelected = anyModelSelected(scene_);
    in.modelCount = scene_.models.size();
    // onlyModelUnmoved compares only the first vertex of the first facet of the placed and source
    // meshes, and keeps its default for zero models or several.
    if (scene_.models.size() == 1) {
        const FacetArray& placed = scene_.models.front().placedMesh.facets;
        const FacetArray& source = scene_.models.front().sourceMesh.facets;
        in.onlyModelUnmoved = !placed.empty() && !source.empty() && placed[0].vertex1 == source[0].vertex1;
    }
    in.pickedSinceLoad = host_.modelPicked();
    in.printerIdle = app_.printerIdle != 0;
    in.connected = app_.connected();
    in.lastStatus = static_cast<std::uint8_t>(app_.lastStatus);
    const PanelEnables e = panelEnables(in);
    setEnabled(cmd::Undo, e.undo);
    setEnabled(cmd::Redo, e.redo);
    setEnabled(cmd::Delete, e.del);
    setEnabled(cmd::Smart, e.smart);
    setEnabled(cmd::TestPrint, e.testPrint);
    setEnabled(cmd::Print, e.printerButtons);
    setEnabled(cmd::LoadFilament, e.printerButtons);
    setEnabled(cmd::UnloadFilament, e.printerButtons);
}

void ViewController::progressUpdate() {
    ProgressInputs in;
    in.driverProgress = app_.driver.getProgress();
    in.shownProgress = app_.shownProgress;
    in.barPosition = progressBar_;
    in.connected = app_.connected();
    in.pcPrintActive = app_.pcPrintActive != 0;
    in.maintenanceActive = app_.maintenanceActive != 0;
    const ProgressStep step = progressStep(in);
    // Nothing is written unless progressStep reports a change. Then the shown progress, the bar
    // and the estimate follow, and completion runs last.
    if (!step.changed) return;
    app_.shownProgress = step.shown;
    if (step.resetDriver) app_.driver.setProgress(0);
    if (step.setBar) progressBar_ = step.shown;
    ++progressUpdates_;
    refreshEstimate(app_.shownProgress);
    host_.panelChanged();
    if (step.complete) completionStep();
}

void ViewController::completionStep() {
    // Read before pcPrintActive is cleared below, so the clock still stops for a print sent from
    // this program.
    const bool pcPrint = app_.pcPrintActive != 0;
    app_.driver.setProgress(100);
    ShowStatusText(uiText(PEXA_TEXT("Output in progress... Progress : ")) + "100%");
    // Shows 100% for half a second before the completion text, and blocks a further second at the
    // end.
    host_.waitMs(500);
    ShowStatusText(uiText(PEXA_TEXT("Printing complete.")));
    if (pcPrint) sendMessage(UM_PRINT_CLOCK_STOP);
    std::error_code ec;
    const WorkFiles files = workFiles();
    // The error-code overload keeps a missing file from throwing.
    if (files.ok()) std::filesystem::remove(files.resultGcode, ec);
    app_.pcPrintActive = 0;
    app_.maintenanceActive = 0;
    host_.waitMs(1000);
}

void ViewController::onPanelTimer() {
    pauseRule();
    progressUpdate();
    host_.panelChanged();
}

void ViewController::onPauseTimer() {
    pauseLength_ = host_.nowSeconds() - pauseStart_;
    // Only a shown progress within 0 to 100 moves the bar.
    if (app_.shownProgress >= 0 && app_.shownProgress <= 100) progressBar_ = app_.shownProgress;
    // The remaining minutes come from the driver's getRmin and fill the "%d" mark.
    ShowStatusText(replaceFirst(uiText(PEXA_TEXT("Currently paused. About %d minutes left.")),
                                std::to_string(app_.driver.getRmin()), "%d"));
    onPanelTimer();
}

void ViewController::onVersionTimer() {
    const std::string fwv = ReadProfileSetting("Profile", "fwv");
    // Unknown leaves the timer running for another try; Matches and Differs stop it.
    switch (checkFirmwareVersion(fwv, app_.firmwareVersionShown)) {
    case FirmwareCheck::Unknown:
        app_.versionDetailWanted = 0;
        break;
    case FirmwareCheck::Matches:
        app_.versionDetailWanted = 0;
        host_.setVersionTimer(false);
        break;
    case FirmwareCheck::Differs: {
        app_.versionDetailWanted = 1;
        host_.setVersionTimer(false);
        std::string text = uiText(PEXA_TEXT(
            "Update to the latest firmware.\nSome features may not work properly with older firmware "
            "versions.\n(Please use the Firmware version %s)\nDo you want to go to the homepage(%s)?"));
        // The inner call fills the first "%s" with the expected version and the outer call fills
        // the second with the homepage.
        text = replaceFirst(replaceFirst(text, fwv), kMakerHomepage);
        if (prompt_.ask(text, PromptButtons::YesNo, PromptIcon::Question, uiText(PEXA_TEXT("Notice"))) ==
            PromptAnswer::Yes)
            host_.openUrl(kMakerHomepage);
        break;
    }
    }
    onPanelTimer();
}

// ------------------------------------------------------------ edits and keys

void ViewController::switchEditMode(std::int32_t mode) {
    // The same mode returns at once. A new mode throws away the selected models' pending work mesh
    // by copying placedMesh over it, and resets the transform parameters while EditMode is
    // EDIT_NONE.
    if (scene_.EditMode == mode) return;
    scene_.EditMode = EDIT_NONE;
    for (ModelEntry& m : scene_.models)
        if (m.selected) m.workMesh = m.placedMesh;
    resetTransformParameters(scene_);
    scene_.EditMode = mode;
}

void ViewController::previewAndTest() {
    applyEditPreview(scene_);
    host_.redrawScene();
    checkPrintableArea(scene_);
}

void ViewController::applyEdit() {
    if (!anyModelSelected(scene_)) {
        notice(PEXA_TEXT("Select a model to edit."));
        return;
    }
    // The preview is applied and the work mesh brought up to date before commitEdits records the
    // result.
    applyEditPreview(scene_);
    scene_.EditMode = EDIT_NONE;
    for (ModelEntry& m : scene_.models)
        if (m.selected) m.workMesh = m.placedMesh;
    commitEdits(scene_, history_);
    host_.redraw();
}

void ViewController::restoreEdit() {
    scene_.EditMode = EDIT_NONE;
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        // Both meshes go back to sourceMesh, which drops every edit since loading, not only the
        // last one.
        m.placedMesh = m.sourceMesh;
        m.workMesh = m.sourceMesh;
    }
    host_.redrawScene();
    checkPrintableArea(scene_);
    host_.redraw();
    resetTransformParameters(scene_);
}

void ViewController::editPosition(std::uintptr_t what, std::intptr_t mm) {
    // what 0 sets x and 1 sets y, in millimetres; 2 restores, 3 applies, and any other value is
    // ignored.
    if (what == 2) return restoreEdit();
    if (what == 3) return applyEdit();
    if (what > 1) return;
    switchEditMode(EDIT_MOVE);
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        const float value = static_cast<float>(mm);
        (what == 0 ? m.position.x : m.position.y) = value;
        m.dialogPosition[what] = value;
        // z is forced to 0, so moves keep the model on the stage.
        m.position.z = 0;
    }
    scene_.EditMode = EDIT_MOVE;
    previewAndTest();
}

void ViewController::editSize(std::uintptr_t what, std::intptr_t percent) {
    // what 0 scales, 1 restores, 2 applies, and any other value is ignored.
    if (what == 1) return restoreEdit();
    if (what == 2) return applyEdit();
    if (what != 0) return;
    switchEditMode(EDIT_SCALE);
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        const float value = static_cast<float>(percent);
        m.dialogScale = value;
        // Scaling is uniform: the one percent value goes to all three axes.
        m.scalePercent = {value, value, value};
    }
    scene_.EditMode = EDIT_SCALE;
    previewAndTest();
    const std::int32_t progress = app_.driver.getProgress();
    // A progress of 0 or below is passed on as 0.
    refreshEstimate(progress >= 1 ? progress : 0);
}

void ViewController::editRotation(std::uintptr_t what, std::intptr_t degrees) {
    if (what == 3) return restoreEdit();
    if (what == 4) return applyEdit();
    if (what > 2) return;
    // what 0 to 2 picks the axis, and the mode is EDIT_ROTATE_X plus that index; 3 restores and 4
    // applies.
    switchEditMode(EDIT_ROTATE_X + static_cast<std::int32_t>(what));
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        const float value = static_cast<float>(degrees);
        float* angle[3] = {&m.rotation.x, &m.rotation.y, &m.rotation.z};
        float* dialog[3] = {&m.dialogRotation.x, &m.dialogRotation.y, &m.dialogRotation.z};
        // All three angles are first reset from the dialog's values, and then the chosen axis
        // takes the new value, so the other two axes match what the dialog shows.
        for (std::uintptr_t axis = 0; axis < 3; ++axis) *angle[axis] = *dialog[axis];
        *angle[what] = value;
        *dialog[what] = value;
    }
    previewAndTest();
}

void ViewController::editColour(std::uintptr_t what, std::intptr_t rgb) {
    if (what == 4) return applyEdit();
    if (what == 0) {
        switchEditMode(EDIT_COLOUR);
        for (ModelEntry& m : scene_.models) {
            if (!m.selected) continue;
            // rgb holds red in the low byte, green in the next byte and blue in the third; for
            // example, 0x204080 gives red 128, green 64 and blue 32.
            m.placedMesh.colour[0] = static_cast<float>(rgb & 255);
            m.placedMesh.colour[1] = static_cast<float>((rgb >> 8) & 255);
            m.placedMesh.colour[2] = static_cast<float>((rgb >> 16) & 255);
        }
        // EditMode is EDIT_COLOUR only for the redraw and returns to EDIT_NONE afterwards.
        scene_.EditMode = EDIT_COLOUR;
        host_.redrawScene();
        scene_.EditMode = EDIT_NONE;
    } else if (what == 3) {
        switchEditMode(EDIT_COLOUR);
        // what 3 resets the background and grid colours; what 0 recolours the selected models, 4
        // applies, and other values do nothing.
        scene_.backgroundColour = {0.8f, 0.8f, 0.8f, 0};
        scene_.gridColour = {0.3f, 0.3f, 0.3f};
        host_.redrawScene();
        resetTransformParameters(scene_);
        host_.redrawScene();
    }
}

void ViewController::arrowKeyDown(Arrow key) {
    switchEditMode(EDIT_MOVE);
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        switch (key) {
        // Each key press moves the selected models by 1 in x or y and shows the preview at once;
        // arrowKeyUp commits the move.
        case Arrow::Left: m.position.x -= 1; break;
        case Arrow::Right: m.position.x += 1; break;
        case Arrow::Up: m.position.y += 1; break;
        case Arrow::Down: m.position.y -= 1; break;
        }
        m.position.z = 0;
    }
    scene_.EditMode = EDIT_MOVE;
    previewAndTest();
}

void ViewController::arrowKeyUp(Arrow) {
    // Only a move in progress is committed, so a key release during another edit changes nothing.
    if (scene_.EditMode != EDIT_MOVE) return;
    applyEditPreview(scene_);
    for (ModelEntry& m : scene_.models)
        if (m.selected) m.workMesh = m.placedMesh;
    resetTransformParameters(scene_);
    scene_.EditMode = EDIT_NONE;
    // Each release records one undo snapshot.
    history_.pushUndoSnapshot(scene_);
    host_.redraw();
}
