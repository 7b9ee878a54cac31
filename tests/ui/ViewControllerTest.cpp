// The main view's commands and messages on the real driver, talking to the
// simulated printer over a pseudo-terminal; the window side is recorded.
#include "app/geometry/SceneOperations.h"

#include <map>
#include "app/prepare/JobFeedback.h"
#include "app/prepare/PrintConfirm.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ModelClipboard.h"
#include "app/ui/ScriptedPrompt.h"
#include "app/ui/TestPrintSettings.h"
#include "app/ui/ViewController.h"
#include "tests/prepare/PrepareTestEnv.h"
#include "tests/printer/PrinterSessionFixture.h"

namespace {

// Stands in for the window side and records what the controller asks of it: the dialogs it opened,
// the pause and version timer states, the preheat and picked flags, and which dialogs' controls
// were enabled. The clock starts at 1000 seconds and moves only when a test adds to `now`.
// `waitMs` returns at once.
struct RecordingViewHost : ViewHost {
    std::vector<ViewDialog> opened;
    bool pauseTimer = false;
    bool versionTimer = false;
    bool preheat = false;
    bool picked = false;
    std::int64_t now = 1000;
    int redraws = 0;

    void redraw() override { ++redraws; }
    void redrawScene() override {}
    void panelChanged() override {}
    void runOpenFlow() override {}
    void runOpenFlow(const std::string&) override {}
    // Every request is recorded. The result is true for every dialog except Edit and Settings,
    // which report false.
    bool openDialog(ViewDialog d) override {
        opened.push_back(d);
        return d != ViewDialog::Edit && d != ViewDialog::Settings;
    }
    void raiseDialog(ViewDialog) override {}
    void closeDialog(ViewDialog) override {}
    // Keyed by the dialog's integer value. Reading a dialog that was never reported through
    // `operator[]` inserts it and gives false.
    void enableDialogControls(ViewDialog d, bool enabled) override { controlsEnabled[static_cast<int>(d)] = enabled; }
    std::map<int, bool> controlsEnabled;
    void openHelp() override {}
    void openUrl(const std::string&) override {}
    void setPauseTimer(bool running) override { pauseTimer = running; }
    void setVersionTimer(bool running) override { versionTimer = running; }
    void showPreheat(bool shown) override { preheat = shown; }
    bool preheatShown() const override { return preheat; }
    // Pause questions go to the scripted prompt. The answers a test queued decide them, and the
    // questions appear in `prompt.asked` and `prompt.messages()`. `prompt` must be set first, as
    // SetUp does.
    PromptAnswer askPauseBox(const std::string& text, PromptButtons buttons) override {
        return prompt->ask(text, buttons, PromptIcon::Question, "Notice");
    }
    void closePauseBox() override {}
    void showViewPresets(bool) override {}
    void applyViewPreset(int) override {}
    bool modelPicked() const override { return picked; }
    void setModelPicked(bool p) override { picked = p; }
    void focusPauseButton() override {}
    // Tests move time by adding seconds to `now`, for example +90 or +3600 + 120. The controller
    // sees only this value.
    std::int64_t nowSeconds() override { return now; }
    void waitMs(int) override {}

    UserPrompt* prompt = nullptr;
};

// Box from (x0, y0) to (x1, y1), 10 mm high, as an unselected model.
ModelEntry boxModel(float x0, float y0, float x1, float y1) {
    // The box runs from z 0 to z 10 over the given x and y range. `selected` is forced to 0
    // whatever `modelOf` set, so each test selects models explicitly.
    Mesh mesh;
    addBox(mesh, x0, y0, 0, x1, y1, 10);
    ModelEntry m = modelOf(mesh);
    m.selected = 0;
    return m;
}

// The main frame's status texts while it lives.
struct StatusTexts : WindowRecorder {
    // Registering itself as the main window makes `ShowStatusText` land in `statusTexts`. A test
    // sees only the texts sent while the object lives, so it is created just before the step being
    // checked. The destructor unregisters it, so later texts have nowhere to go.
    StatusTexts() { setMainWindow(this); }
    ~StatusTexts() override { setMainWindow(nullptr); }
};

class ViewControllerTest : public PrinterSessionTest {
protected:
    // The base SetUp runs first because it provides `app`. The prompt is wired into the host
    // before the controller is built. The controller holds references to these fixture members, so
    // they must outlive it.
    void SetUp() override {
        PrinterSessionTest::SetUp();
        viewHost.prompt = &prompt;
        view = std::make_unique<ViewController>(*app, scene, history, prompt, slicer, feedback, viewHost);
    }
    void TearDown() override {
        // The controller is destroyed before the base teardown, because it refers to `app` and the
        // printer session.
        view.reset();
        PrinterSessionTest::TearDown();
    }

    // Connected, greeted and idle, with the printer's replies held.
    void connectIdle() {
        // After the connection, the printer is marked idle and the transcript is cleared. From
        // then on, `commands()` holds only what the test's own actions send.
        connectScripted();
        app->printerIdle = 1;
        sim->clearTranscript();
    }

    // Nothing reaches the printer within a short while.
    bool printerHeardNothing() {
        // This is only a negative check over a short window: anything sent after 150 ms would go
        // unseen.
        std::this_thread::sleep_for(150ms);
        return commands().empty();
    }

    SceneState scene;
    UndoHistory history;
    ScriptedPrompt prompt;
    kvSliceManager slicer;
    RecordingFeedback feedback;
    RecordingViewHost viewHost;
    std::unique_ptr<ViewController> view;
};

}  // namespace

// ------------------------------------------------------------ pure rules

TEST(CommandGateTest, OnlyTheEditGroupPassesWhileAToolDialogIsOpen) {
    // Pointers to the nine tool-dialog flags. Each pass sets exactly one of them in a fresh
    // `UiStateFlags`, so every flag is checked on its own.
    std::uint8_t UiStateFlags::* const flags[] = {
        &UiStateFlags::settingsDialogOpen, &UiStateFlags::editDialogOpen,     &UiStateFlags::saveInProgress,
        &UiStateFlags::infoDialogOpen,     &UiStateFlags::loadFilamentBusy,   &UiStateFlags::unloadFilamentBusy,
        &UiStateFlags::calibrationDialogOpen, &UiStateFlags::autoCalibrationDialogOpen,
        &UiStateFlags::confirmDialogOpen};
    for (auto flag : flags) {
        UiStateFlags f;
        f.*flag = 1;
        for (int id : {cmd::Undo, cmd::Redo, cmd::Delete}) EXPECT_TRUE(commandPassesGate(id, f)) << id;
        for (int id : {cmd::Print, cmd::Open, cmd::Pause, cmd::TestPrint, cmd::ViewPreset0})
            EXPECT_FALSE(commandPassesGate(id, f)) << id;
    }
    // `printPaused` alone leaves the gate open: Print, Pause and Help still pass.
    UiStateFlags none;
    none.printPaused = 1;  // not a tool dialog
    for (int id : {cmd::Print, cmd::Pause, cmd::Help}) EXPECT_TRUE(commandPassesGate(id, none));
}

TEST(PanelRulesTest, PauseButtonFollowsTheDriverCodes) {
    struct Case {
        bool streaming, paused;
        std::int32_t resume, permit;
        bool preheat;
        PauseLook look;
        bool enabled, clear;
    };
    // Each row gives streaming, paused, the resume code, the permit code and preheating, then the
    // expected look, enabled state and whether the stale pause is cleared. For example, the
    // second-to-last row: not streaming, not paused, PAUSE_PERMIT gives Pause, disabled, with
    // `clearPaused` true.
    const Case cases[] = {
        {true, false, 0, PAUSE_PERMIT, false, PauseLook::Pause, true, false},
        {true, false, 0, PAUSE_PERMIT, true, PauseLook::Pause, false, false},   // preheating
        {true, false, 0, PAUSE_PROTECT, false, PauseLook::Pause, false, false},
        {true, true, RESUME_PROTECT, 0, false, PauseLook::Resume, false, false},
        {true, true, RESUME_PERMIT, 0, false, PauseLook::Resume, true, false},
        {true, true, RESUME_PERMIT, 0, true, PauseLook::Pause, false, false},   // preheating: look kept, disabled
        {true, true, 0, PAUSE_PROTECT, false, PauseLook::Resume, false, false},
        {false, true, RESUME_PERMIT, 0, false, PauseLook::Resume, true, false},
        {false, false, 0, PAUSE_PERMIT, false, PauseLook::Pause, false, true},  // stale pause forgotten
        {false, false, 0, 0, false, PauseLook::Pause, false, false},
    };
    for (const Case& c : cases) {
        // The current look passed in is always Pause. Rows expecting Resume therefore show the
        // rule switching the look, and the preheating row shows it keeping Pause.
        PauseRuleInputs in{c.streaming, c.paused, c.resume, c.permit, c.preheat, PauseLook::Pause};
        const PauseRuleResult r = pauseButtonRule(in);
        SCOPED_TRACE(testing::Message() << c.streaming << c.paused << " R" << c.resume << " P" << c.permit);
        EXPECT_EQ(r.look, c.look);
        EXPECT_EQ(r.enabled, c.enabled);
        EXPECT_EQ(r.clearPaused, c.clear);
    }
    // Paused with no code that decides keeps the look it has.
    EXPECT_EQ(pauseButtonRule({true, true, 0, 0, false, PauseLook::Pause}).look, PauseLook::Pause);
}

TEST(PanelRulesTest, ButtonsFollowModelsHistoryAndPrinter) {
    // An idle, connected printer with nothing on the stage enables the test print and the printer
    // buttons. Undo, redo, delete and the smart button need models or history.
    PanelInputs idle;
    idle.printerIdle = idle.connected = true;
    PanelEnables e = panelEnables(idle);
    EXPECT_TRUE(e.testPrint && e.printerButtons);
    EXPECT_FALSE(e.undo || e.redo || e.del || e.smart);

    PanelInputs door = idle;
    door.lastStatus = STATUS_DOOR_OPEN;
    EXPECT_FALSE(panelEnables(door).printerButtons || panelEnables(door).testPrint);

    // One unmoved model, picked since load, at history index 1 of 3 snapshots, turns on smart,
    // undo, redo and delete. Moving the model turns smart off. Index 2 is the last of three
    // snapshots, so redo goes off.
    PanelInputs one = idle;
    one.modelCount = 1;
    one.onlyModelUnmoved = true;
    one.pickedSinceLoad = true;
    one.historyIndex = 1;
    one.snapshotCount = 3;
    one.anySelected = true;
    e = panelEnables(one);
    EXPECT_TRUE(e.smart && e.undo && e.redo && e.del && e.printerButtons);
    EXPECT_FALSE(e.testPrint) << "a test print needs an empty stage";
    one.onlyModelUnmoved = false;
    EXPECT_FALSE(panelEnables(one).smart);
    one.historyIndex = 2;
    EXPECT_FALSE(panelEnables(one).redo);
}

TEST(PanelRulesTest, ProgressStepsAndCompletion) {
    struct Case {
        std::int32_t driver, shown, bar;
        bool connected, pc, maintenance;
        bool changed;
        std::int32_t newShown;
        bool resetDriver, setBar, complete;
    };
    // Each row gives driver progress, shown progress, bar, connected, PC print, maintenance, and
    // then the expectations. For example, the 41 row: driver 41 over shown 40 changes the shown
    // value to 41 and sets the bar. The 100 row: with only one of PC print or maintenance active,
    // it completes; with both, it does not. When the link is gone, shown drops to 0 and the
    // driver's value is reset.
    const Case cases[] = {
        {40, 40, 40, true, true, false, false, 40, false, false, false},  // unchanged
        {0, 40, 40, true, true, false, false, 0, false, false, false},    // 0 only after 100
        {0, 100, 100, true, false, false, true, 0, false, true, false},   // a new job starts at 0
        {41, 40, 40, true, true, false, true, 41, false, true, false},
        {100, 99, 99, true, true, false, true, 100, false, true, true},   // PC print done
        {100, 99, 99, true, false, true, true, 100, false, true, true},   // maintenance done
        {100, 99, 99, true, true, true, true, 100, false, true, false},   // both: no announcement
        {55, 40, 40, false, true, false, true, 0, true, true, false},      // link gone
        {150, 40, 40, true, true, false, true, 150, false, false, false},  // past 100: bar stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.driver << " shown " << c.shown);
        const ProgressStep s = progressStep({c.driver, c.shown, c.bar, c.connected, c.pc, c.maintenance});
        EXPECT_EQ(s.changed, c.changed);
        // When nothing changed, the other fields are not checked.
        if (!c.changed) continue;
        EXPECT_EQ(s.shown, c.newShown);
        EXPECT_EQ(s.resetDriver, c.resetDriver);
        EXPECT_EQ(s.setBar, c.setBar);
        EXPECT_EQ(s.complete, c.complete);
    }
}

// ------------------------------------------------------------ with the printer

TEST_F(ViewControllerTest, PrintChecksTheStageBeforeAskingThePrinter) {
    // Three refusals come before anything is sent: an empty stage, a model past the edge, and
    // overlapping models answered No. Only the Yes answer to the overlap question lets W800 out.
    connectIdle();
    view->onCommand(cmd::Print);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Cannot find a model to print."});

    scene.models.push_back(boxModel(100, 0, 120, 20));  // beyond the stage's edge
    view->onCommand(cmd::Print);
    EXPECT_EQ(prompt.messages().back(), "Out of printable area. Move the model onto the stage.");

    scene.models = {boxModel(-20, -20, 0, 0), boxModel(-5, -5, 15, 15)};  // overlapping
    // Queued answers are used in order. This No answers the overlap question that the next Print
    // raises.
    prompt.answers.push_back(PromptAnswer::No);
    view->onCommand(cmd::Print);
    EXPECT_EQ(prompt.messages().back(),
              "The models are overlapping.\nOverlapping models may not be printed successfully.\nAre you sure "
              "you want to progress printing?");
    EXPECT_TRUE(printerHeardNothing());
    // `panelUpdate` recomputes the enables, so the checks below read the state after the refused
    // print.
    view->panelUpdate();
    EXPECT_TRUE(view->buttonEnabled(cmd::Print));
    EXPECT_TRUE(view->buttonEnabled(cmd::LoadFilament));
    EXPECT_EQ(app->sendW103OnStart, 0);

    prompt.answers.push_back(PromptAnswer::Yes);
    view->onCommand(cmd::Print);
    // Replies are still held after `connectIdle`. The test waits up to 2 s for W800 to reach the
    // simulator, and by then the controller has marked the printer busy.
    ASSERT_TRUE(sim->waitForHostCommand("W800", 2s));
    EXPECT_EQ(app->sendW103OnStart, 1);
    EXPECT_EQ(app->printerIdle, 0);
    EXPECT_FALSE(view->buttonEnabled(cmd::Print));

    // Cancelled in the confirmation: the arrangement stays on the stage.
    const std::string fill = ReadProfileValue("Profile", "fill_density");
    // The printer asking for confirmation and the user cancelling it: the models stay, the request
    // and idle flags are reset, and W103 goes out.
    view->sendMessage(UM_OPEN_PRINT_CONFIRM);
    view->sendMessage(UM_SETTINGS_CLOSED, 1);
    EXPECT_EQ(scene.models.size(), 2u);
    EXPECT_EQ(app->printRequested, 0);
    EXPECT_EQ(app->printerIdle, 1);
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), fill) << "no test-print settings to restore";
    ASSERT_TRUE(sim->waitForHostCommand("W103", 2s));
}

TEST_F(ViewControllerTest, PrintBehindTheDialogGateIsDroppedButRedoPasses) {
    // Two snapshots and one undo leave the history at index 0. With the settings dialog flag set,
    // Print is dropped without a question or a command, while Redo still moves the history to
    // index 1.
    connectIdle();
    scene.models = {boxModel(-10, -10, 10, 10)};
    history.pushUndoSnapshot(scene);
    scene.models.clear();
    history.pushUndoSnapshot(scene);
    history.undo(scene);
    uiFlags.settingsDialogOpen = 1;
    view->onCommand(cmd::Print);
    EXPECT_TRUE(printerHeardNothing());
    EXPECT_TRUE(prompt.asked.empty());
    view->onCommand(cmd::Redo);
    EXPECT_EQ(history.historyIndex(), 1u) << "redo runs while the settings dialog is open";
}

TEST_F(ViewControllerTest, PauseAnsweredNoChangesNothingButDisablesTheButton) {
    // A No answer leaves the printer, the pause flag and the pause timer untouched. It still
    // disables the Pause button and keeps the answer in `pauseAnswer` as an int.
    connectIdle();
    prompt.answers.push_back(PromptAnswer::No);
    view->onCommand(cmd::Pause);
    EXPECT_FALSE(view->paused());
    EXPECT_EQ(uiFlags.printPaused, 0);
    EXPECT_FALSE(viewHost.pauseTimer);
    EXPECT_FALSE(view->buttonEnabled(cmd::Pause));
    EXPECT_EQ(view->pauseAnswer(), static_cast<int>(PromptAnswer::No));
    EXPECT_TRUE(printerHeardNothing());
}

TEST_F(ViewControllerTest, ResumeAfterTheJobEndedOnlySaysItRestarted) {
    // Yes pauses the driver and starts the pause timer. A second press after the job went idle 90
    // s later ends the pause only on screen: one status text, the timer stops, the driver stays
    // paused, and the print clock is not restarted.
    connectIdle();
    prompt.answers.push_back(PromptAnswer::Yes);
    view->onCommand(cmd::Pause);
    ASSERT_TRUE(view->paused());
    EXPECT_TRUE(viewHost.pauseTimer);
    EXPECT_EQ(uiFlags.printPaused, 1);
    EXPECT_EQ(app->driver.paused.load(), 1) << "pauseDevice";

    StatusTexts status;
    app->printerIdle = 1;  // the job ended while paused
    viewHost.now += 90;
    view->onCommand(cmd::Pause);
    EXPECT_EQ(status.statusTexts, std::vector<std::string>{"It has restarted."});
    EXPECT_FALSE(view->paused());
    EXPECT_FALSE(viewHost.pauseTimer);
    EXPECT_EQ(app->driver.paused.load(), 1) << "no resumeDevice";
    EXPECT_EQ(uiFlags.printClockRunning, 0);
}

TEST_F(ViewControllerTest, ResumeWhileTheJobRunsResumesTheDriverAndCountsThePauseOnce) {
    connectIdle();
    app->printerIdle = 0;  // the printer works on the job
    // The clock starts, 120 s pass paused with two pause-timer ticks, the print resumes, and 60 s
    // more pass. The printed time reads in hours and minutes, so 180 s minus the 120 paused gives
    // 00:01. The pause is taken off once, not once per tick.
    view->sendMessage(UM_PRINT_CLOCK_START);
    prompt.answers.push_back(PromptAnswer::Yes);
    view->onCommand(cmd::Pause);
    viewHost.now += 120;
    view->onPauseTimer();
    view->onPauseTimer();
    view->onCommand(cmd::Pause);
    EXPECT_EQ(app->driver.paused.load(), 0) << "resumeDevice";
    EXPECT_EQ(app->driver.streaming.load(), 1);
    EXPECT_EQ(uiFlags.printClockRunning, 1);
    viewHost.now += 60;
    view->sendMessage(UM_PRINT_CLOCK_STOP);
    EXPECT_EQ(view->printClock().printTimeText(), "00:01") << "three minutes, two of them paused";
}

TEST_F(ViewControllerTest, TestPrintSavesAndRestoresTheUserSettings) {
    connectIdle();
    // The user's own values are written first, so the test can tell that the test-print values
    // replace them and the cancel writes the saved ones back. The expected restore value is the
    // one in `savedPrintSettings`, 40 for fill density.
    ASSERT_TRUE(WriteProfileValue("Profile", "fill_density", "25"));
    ASSERT_TRUE(WriteProfileValue("Profile", "support", "1"));
    ASSERT_TRUE(WriteProfileValue("material1", "print_speed", "55"));
    // The sample STL from the source tree becomes the test model. The Ok answers the test print's
    // question, and the model is placed before W800 is sent.
    view->setTestModelSource(fs::path(PEXA_SOURCE_DIR) / "res" / "test.stl");
    prompt.answers.push_back(PromptAnswer::Ok);
    view->onCommand(cmd::TestPrint);
    ASSERT_EQ(scene.models.size(), 1u);
    ASSERT_TRUE(sim->waitForHostCommand("W800", 2s));
    EXPECT_EQ(savedPrintSettings.fillDensity, "40");
    // The test-print values now in the profile: fill 10, no support, safe mode on, move speed 40.
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), "10");
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "0");
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "1");
    EXPECT_EQ(ReadProfileValue("material1", "move_Speed"), "40");
    EXPECT_EQ(app->printRequested, 1);

    // The printer asks for confirmation; the user cancels.
    view->sendMessage(UM_OPEN_PRINT_CONFIRM);
    EXPECT_EQ(uiFlags.confirmDialogOpen, 1);
    view->sendMessage(UM_SETTINGS_CLOSED, 1);
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), "40");
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "1");
    EXPECT_EQ(ReadProfileValue("material1", "print_speed"), "55");
    EXPECT_TRUE(scene.models.empty());
    EXPECT_EQ(app->printRequested, 0);
    ASSERT_TRUE(sim->waitForHostCommand("W103", 2s));
}

// Answering Cancel leaves the stage empty and the profile as it was, and nothing reaches the
// printer.
TEST_F(ViewControllerTest, TestPrintCancelledEmptiesTheStage) {
    connectIdle();
    view->setTestModelSource(fs::path(PEXA_SOURCE_DIR) / "res" / "test.stl");
    const std::string fill = ReadProfileValue("Profile", "fill_density");
    prompt.answers.push_back(PromptAnswer::Cancel);
    view->onCommand(cmd::TestPrint);
    EXPECT_TRUE(scene.models.empty());
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), fill);
    EXPECT_TRUE(printerHeardNothing());
}

TEST_F(ViewControllerTest, FilamentCommandsRespectBusyAndRequestFlags) {
    connectIdle();
    // A second press while the first one waits does nothing.
    uiFlags.loadFilamentBusy = 1;
    view->onCommand(cmd::LoadFilament);
    EXPECT_TRUE(prompt.asked.empty());
    uiFlags.loadFilamentBusy = 0;

    // Load while an unload is requested and the printer is idle: nothing visible.
    app->unloadRequested = 1;
    view->onCommand(cmd::LoadFilament);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(printerHeardNothing());
    EXPECT_EQ(uiFlags.loadFilamentBusy, 0);
    app->unloadRequested = 0;

    // Confirmed: the code goes out and the printer's start reply ends the wait.
    sim->holdReplies(false);
    prompt.answers.push_back(PromptAnswer::Ok);
    view->onCommand(cmd::LoadFilament);
    ASSERT_EQ(prompt.asked.size(), 1u);
    // The load question offers Ok and Cancel. After W802, the load is requested and the printer
    // counts as busy, which disables Unload.
    EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::OkCancel);
    ASSERT_TRUE(sim->waitForHostCommand("W802", 2s));
    EXPECT_EQ(app->loadRequested, 1);
    EXPECT_EQ(app->printerIdle, 0);
    EXPECT_EQ(uiFlags.loadFilamentBusy, 0);
    EXPECT_FALSE(view->buttonEnabled(cmd::UnloadFilament));
}

TEST_F(ViewControllerTest, HeldArrowKeyRecordsOneUndoStep) {
    // One selected model with a single snapshot. Each held key press moves it 1 mm, so five
    // presses shift x from -10 to -5. The history gains a snapshot only on the first release after
    // presses. Down then moves y by -1 in one more step, and the earlier x move stays.
    scene.models = {boxModel(-10, -10, 10, 10)};
    scene.models[0].selected = 1;
    history.pushUndoSnapshot(scene);
    for (int i = 0; i < 5; ++i) view->arrowKeyDown(ViewController::Arrow::Right);
    EXPECT_EQ(history.size(), 1u) << "nothing recorded while the key is held";
    view->arrowKeyUp(ViewController::Arrow::Right);
    EXPECT_EQ(history.size(), 2u);
    EXPECT_FLOAT_EQ(scene.models[0].placedMesh.facets[0].vertex1.x, -10 + 5);
    EXPECT_EQ(scene.EditMode, EDIT_NONE);
    view->arrowKeyUp(ViewController::Arrow::Right);  // a stray release adds nothing
    EXPECT_EQ(history.size(), 2u);

    view->arrowKeyDown(ViewController::Arrow::Down);
    view->arrowKeyUp(ViewController::Arrow::Down);
    EXPECT_EQ(history.size(), 3u);
    EXPECT_FLOAT_EQ(scene.models[0].placedMesh.facets[0].vertex1.y, -10 - 1);
    EXPECT_FLOAT_EQ(scene.models[0].placedMesh.facets[0].vertex1.x, -5) << "the first move was kept";
}

// Undo and redo bring the panel's size back with the models.
TEST_F(ViewControllerTest, UndoAndRedoRefreshTheEstimate) {
    // Only the third argument, the size text, is kept. The 20 mm box and the 40 mm box must give
    // different texts.
    struct SizeRecorder : PrintEstimateDisplay {
        std::string size;
        void showEstimate(const std::string&, const std::string&, const std::string& s) override { size = s; }
    } display;
    view->setEstimateDisplay(&display);
    scene.models = {boxModel(-10, -10, 10, 10)};
    history.pushUndoSnapshot(scene);
    scene.models = {boxModel(-20, -20, 20, 20)};
    history.pushUndoSnapshot(scene);
    view->onCommand(cmd::Undo);
    const std::string undone = display.size;
    view->onCommand(cmd::Redo);
    EXPECT_FALSE(undone.empty());
    EXPECT_NE(display.size, undone);
    // The view keeps the pointer, so it is cleared before `display` goes out of scope.
    view->setEstimateDisplay(nullptr);
}

TEST_F(ViewControllerTest, ApplyWithoutSelectionOnlyAsks) {
    // No model is selected. The two edit messages, field 0 with value 30 and field 3 with value 0,
    // yield a single "Select a model to edit." message, no history and an unmoved model.
    scene.models = {boxModel(-10, -10, 10, 10)};
    view->sendMessage(UM_EDIT_POSITION, 0, 30);
    view->sendMessage(UM_EDIT_POSITION, 3, 0);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Select a model to edit."});
    EXPECT_TRUE(history.empty());
    EXPECT_FLOAT_EQ(scene.models[0].placedMesh.facets[0].vertex1.x, -10);
}

TEST_F(ViewControllerTest, FirmwareVersionCheck) {
    struct Case {
        const char* line;
        bool asks, timerRuns;
    };
    // Version 3.7 passes quietly and stops the timer. Version 3.6 asks once and sets
    // `versionDetailWanted`. An empty line leaves the timer running.
    const Case cases[] = {{"Version : 3.7", false, false}, {"Version : 3.6", true, false}, {"", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The prompt log is cleared each round, so the question count covers one case only.
        prompt.asked.clear();
        app->firmwareVersionShown = c.line;
        view->sendMessage(UM_START_VERSION_TIMER);
        view->onVersionTimer();
        EXPECT_EQ(viewHost.versionTimer, c.timerRuns);
        EXPECT_EQ(prompt.asked.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(app->versionDetailWanted, c.asks ? 1 : 0);
    }
}

TEST_F(ViewControllerTest, InformationWithoutPrinterSaysNotConnected) {
    // Without a connection, `infoFirmwareText` gives "Not Connected" and writes it back into
    // `firmwareVersionShown`. While the information dialog is open, its flag holds Print back.
    app->firmwareVersionShown = "Version : 3.7";
    EXPECT_EQ(infoFirmwareText(*app), "Not Connected");
    EXPECT_EQ(app->firmwareVersionShown, "Not Connected");
    view->sendMessage(UM_OPEN_INFO, 1);
    EXPECT_EQ(uiFlags.infoDialogOpen, 1);
    view->onCommand(cmd::Print);
    EXPECT_TRUE(prompt.asked.empty()) << "the open information dialog holds the Print command back";
    view->sendMessage(UM_INFO_CLOSED, 1);
    EXPECT_EQ(uiFlags.infoDialogOpen, 0);

    // Connected before the poll kept the version line: the printer's own.
    sim->holdReplies(false);
    connect();
    // The test waits until the driver holds a non-empty version string, so the text comes from the
    // printer and not from the shown line.
    ASSERT_TRUE(waitFor([&] { return app->driver.getFwVersion() && *app->driver.getFwVersion(); }));
    app->firmwareVersionShown.clear();
    EXPECT_NE(infoFirmwareText(*app), "Not Connected");
}

TEST_F(ViewControllerTest, CompletionAnnouncesOnceAndStopsTheClock) {
    // A PC print at shown 99 with the driver at 100, after 3720 s. Two panel ticks give exactly
    // two texts, the 100% progress and the completion, so completion is announced once. The clock
    // reads 01:02, the bar shows 100, and the PC print flag is cleared.
    connectIdle();
    view->sendMessage(UM_PRINT_CLOCK_START);
    app->pcPrintActive = 1;
    app->shownProgress = 99;
    app->driver.setProgress(100);
    StatusTexts status;
    viewHost.now += 3600 + 120;
    view->onPanelTimer();
    view->onPanelTimer();
    EXPECT_EQ(status.statusTexts, (std::vector<std::string>{"Output in progress... Progress : 100%", "Printing complete."}));
    EXPECT_EQ(view->printClock().printTimeText(), "01:02");
    EXPECT_EQ(view->progressBar(), 100);
    EXPECT_EQ(app->pcPrintActive, 0);
}

TEST_F(ViewControllerTest, ConfirmationOkWithTheFilamentQuestion) {
    connectIdle();
    std::vector<std::string> sent;
    // Each code is recorded and also injected into the driver, so the test can check both what
    // `confirmPrint` sent and that it reached the simulator.
    const auto send = [&](const char* code) {
        sent.push_back(code);
        app->driver.injectHostCmd(code);
    };
    // The profile starts at materials_select 0, so the switch to "1" is visible.
    ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", "0"));
    // Filaments agree: no question, nothing sent.
    EXPECT_TRUE(confirmPrint(true, FILAMENT_PLA, FILAMENT_PLA, prompt, send));
    EXPECT_TRUE(prompt.asked.empty());
    // Printer wood, the user keeps PLA and answers No: the dialog stays.
    prompt.answers.push_back(PromptAnswer::No);
    EXPECT_FALSE(confirmPrint(false, FILAMENT_PLA, FILAMENT_PLA, prompt, send));
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{kChangeToPlaQuestion});
    EXPECT_TRUE(sent.empty());
    // The user switches to the printer's wood: no question, profile and printer follow.
    EXPECT_TRUE(confirmPrint(false, FILAMENT_PLA, FILAMENT_WOOD, prompt, send));
    EXPECT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(ReadProfileValue("Profile", "materials_select"), "1");
    EXPECT_EQ(sent, std::vector<std::string>{"W931 F1"});
    ASSERT_TRUE(sim->waitForHostCommand("W931 F1", 2s));
    EXPECT_STREQ(readPrintConfirmSettings().printSpeed, "Normal");
}

TEST_F(ViewControllerTest, FiveCalibrationStepsRunOneToFourAndStartAgain) {
    connectIdle();
    sim->holdReplies(false);
    // The printer's replies flow, and reply waits pump real time in 5 ms slices. This lets each
    // step wait for the simulator's answer.
    app->zCalibStarted = 1;  // the printer confirmed calibration mode
    host.realPumpMs = 5;      // the reply waits take real time for the printer to answer
    StatusTexts status;
    // Five presses produce W911 to W914 and then W911 again, and the step counter ends back at 1.
    for (int press = 0; press < 5; ++press) view->sendMessage(UM_CALIBRATION_STEP, 1);
    const std::vector<std::string> expected = {"W911", "W912", "W913", "W914", "W911"};
    std::vector<std::string> steps;
    // Only commands beginning with W91 count. `waitFor`'s result is not checked here; the
    // comparison below catches a shortfall.
    waitFor([&] {
        steps.clear();
        for (const std::string& c : commands())
            if (c.rfind("W91", 0) == 0) steps.push_back(c);
        return steps.size() >= expected.size();
    });
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(app->calibStep, 1);
    ASSERT_GE(status.statusTexts.size(), 4u);
    EXPECT_EQ(status.statusTexts[0],
              "The nozzle movement has been completed. Adjust the calibration.(1)");
    EXPECT_EQ(status.statusTexts[3], "Nozzle calibration complete.");
    // After the steps, the calibration dialog's controls are enabled again.
    EXPECT_TRUE(viewHost.controlsEnabled[static_cast<int>(ViewDialog::Calibration)]);
}

TEST_F(ViewControllerTest, CalibrationAlreadyOpenOnlyRaisesTheDialog) {
    connectIdle();
    // When the dialog is already open, the message only raises it: nothing is sent and no open is
    // requested.
    uiFlags.calibrationDialogOpen = 1;
    view->sendMessage(UM_OPEN_CALIBRATION);
    EXPECT_TRUE(printerHeardNothing());
    EXPECT_TRUE(viewHost.opened.empty());
}

TEST(ModelClipboardTest, PasteBesideTheOriginalWithinTheLimitOneUndoStepEach) {
    SceneState scene;
    UndoHistory history;
    // Two boxes, with the left one selected. Paste before any copy returns Empty. Each paste adds
    // a copy 25 mm further along x with a new id, selects only the copy, and adds one snapshot.
    // With five models on the stage, the next paste returns TooManyModels and changes nothing.
    scene.models = {boxModel(-30, -10, -10, 10), boxModel(10, -10, 30, 10)};
    scene.models[0].selected = 1;
    history.pushUndoSnapshot(scene);
    ModelClipboard clipboard;
    EXPECT_EQ(clipboard.paste(scene, history), ModelClipboard::Result::Empty);
    ASSERT_EQ(clipboard.copy(scene), ModelClipboard::Result::Done);
    ASSERT_EQ(clipboard.paste(scene, history), ModelClipboard::Result::Done);
    ASSERT_EQ(scene.models.size(), 3u);
    EXPECT_EQ(history.size(), 2u);
    const ModelEntry& copy = scene.models[2];
    EXPECT_FLOAT_EQ(copy.placedMesh.facets[0].vertex1.x, scene.models[0].placedMesh.facets[0].vertex1.x + 25);
    EXPECT_NE(copy.modelId, scene.models[0].modelId);
    EXPECT_EQ(copy.selected, 1);
    EXPECT_EQ(scene.models[0].selected, 0) << "the copy alone is selected";
    ASSERT_EQ(clipboard.paste(scene, history), ModelClipboard::Result::Done);
    ASSERT_EQ(clipboard.paste(scene, history), ModelClipboard::Result::Done);
    EXPECT_EQ(scene.models.size(), 5u);
    EXPECT_EQ(clipboard.paste(scene, history), ModelClipboard::Result::TooManyModels);
    EXPECT_EQ(scene.models.size(), 5u);

    // Cut removes the selected copy, and one undo brings back all five models.
    ASSERT_EQ(clipboard.cut(scene, history), ModelClipboard::Result::Done);
    EXPECT_EQ(scene.models.size(), 4u);
    history.undo(scene);
    EXPECT_EQ(scene.models.size(), 5u) << "a cut is one undo step";
}
