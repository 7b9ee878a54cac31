// The one-second poll through the real driver and the simulated printer,
// one tick at a time.
#include "tests/printer/PrinterSessionFixture.h"
#include "vendel/PrinterCommands.h"

#include <cerrno>

using Event = RecordingSessionHost::Event;

// One tick with the simulated printer plugged in opens the port, greets with W999 then W993, says
// it is connected and starts the version timer.
TEST_F(PrinterSessionTest, FirstTickConnectsGreetsAndStartsTheVersionTimer) {
    sim->clearTranscript();
    app->printerPoll();

    ASSERT_TRUE(app->connected());
    ASSERT_TRUE(sim->waitForHostCommand("W993", 2s));
    EXPECT_TRUE(inOrder(commands(), {"W999", "W993"}));
    ASSERT_FALSE(host.texts().empty());
    EXPECT_EQ(host.texts().front(), "The printer is connected.");
    EXPECT_TRUE(host.sawMessage("UM_START_VERSION_TIMER"));
    // The printer gets 100 ms after each greeting code.
    int sleeps = 0;
    // Only sleeps of exactly 100 ms count, so two greeting codes give at least two.
    for (const Event& e : host.events())
        if (e.kind == Event::Sleep && e.value == 100) ++sleeps;
    EXPECT_GE(sleeps, 2);
}

TEST_F(PrinterSessionTest, BannerReadyAndSleepTexts) {
    // The banner line says connected again, and the sleep status has its own text.
    connectScripted();
    say("Ready State", STATUS_READY);
    EXPECT_EQ(host.texts().back(), "Ready to print.");
    EXPECT_EQ(app->printerIdle, 1);
    say("PEXA 3D Printer", STATUS_BANNER);
    EXPECT_EQ(host.texts().back(), "The printer is connected.");
    say("Sleep State", STATUS_SLEEP);
    EXPECT_EQ(host.texts().back(), "The printer is Sleeping...");
}

TEST_F(PrinterSessionTest, ReadyStateSendsTheConnectCodeAndStopsTheClock) {
    connectScripted();
    // Both job flags are set first so the Ready status can be seen to clear them, set the shown
    // progress to 100 and send the messages in this order.
    app->printRequested = 1;
    app->pcPrintActive = 1;
    sim->clearTranscript();
    say("Ready State", STATUS_READY);

    ASSERT_TRUE(sim->waitForHostCommand("W999", 2s));
    EXPECT_EQ(app->printRequested, 0);
    EXPECT_EQ(app->pcPrintActive, 0);
    EXPECT_EQ(app->shownProgress, 100);
    auto m = host.messages();
    EXPECT_TRUE(inOrder(m, {"WM_CLOSE", "UM_RESET_PAUSE", "UM_CLEAR_MODELS", "UM_CLOSE_PREHEAT",
                            "UM_PRINT_CLOCK_STOP"}));
}

// A whole job from the PC: heating, the stream from result.gcode, printing,
// progress, completion and the return to ready.
TEST_F(PrinterSessionTest, PrintFromThePcRunsFromHeatingToReady) {
    connectScripted();
    say("Ready State", STATUS_READY);
    app->printRequested = 1;
    // A requested job with a list entry and 40 lines of G-code waiting. Host records are cleared
    // so only the job's own events are checked.
    app->jobList = {"result.pexa"};
    const fs::path gcode = writeGcode(40);
    host.clear();

    say("Heating State", STATUS_HEATING);
    EXPECT_TRUE(host.sawMessage("UM_SHOW_PREHEAT"));
    // Heating asks the host to keep the machine awake, and that request is released again at
    // Ready.
    EXPECT_TRUE(host.stayAwake);
    EXPECT_EQ(host.texts().back(), "Preheating...");
    EXPECT_EQ(app->printerIdle, 0);

    say("Heater Ready", STATUS_HEATER_READY);
    EXPECT_TRUE(host.sawMessage("UM_CLOSE_PREHEAT"));
    EXPECT_EQ(host.texts().back(), "Preheating is complete.");
    EXPECT_FALSE(fs::exists(gcode)) << "the driver holds the job; the file goes";
    // All 40 lines reach the printer, starting with the first line writeGcode writes.
    ASSERT_TRUE(sim->waitForStreamLines(40, 5s));
    EXPECT_EQ(sim->streamLines().front(), "G1 X0 Y0 E0");

    say("PC Printing State", STATUS_PC_PRINTING);
    EXPECT_EQ(host.texts().back(), "Printing from the PC.");
    EXPECT_EQ(app->pcPrintActive, 1);

    // A progress line sets the percentage in the status text.
    sayProgress("45.0", 45);
    EXPECT_EQ(host.texts().back(), "Output in progress... Progress : 45%");

    host.clear();
    // 100% completes the job. The progress text comes before the completion text, and the job list
    // and both flags are cleared.
    sayProgress("100.0", 100);
    auto texts = host.texts();
    EXPECT_TRUE(inOrder(texts, {"Output in progress... Progress : 100%", "Printing complete."}));
    EXPECT_TRUE(inOrder(host.messages(), {"UM_CLEAR_MODELS", "UM_PRINT_CLOCK_STOP"}));
    EXPECT_TRUE(app->jobList.empty());
    EXPECT_EQ(app->printRequested, 0);
    EXPECT_EQ(app->pcPrintActive, 0);

    sim->clearTranscript();
    say("Ready State", STATUS_READY);
    // Back at Ready, the connect code goes out again and the stay-awake request ends.
    ASSERT_TRUE(sim->waitForHostCommand("W999", 2s));
    EXPECT_EQ(host.texts().back(), "Ready to print.");
    EXPECT_FALSE(host.stayAwake);
    EXPECT_EQ(app->printerIdle, 1);
}

TEST_F(PrinterSessionTest, MissingGcodeAtHeaterReadyStartsNoStream) {
    // No G-code was written, so Heater Ready shows its text but starts no stream.
    connectScripted();
    say("Heater Ready", STATUS_HEATER_READY);
    EXPECT_EQ(host.texts().back(), "Preheating is complete.");
    EXPECT_EQ(app->driver.streaming.load(), 0);
    EXPECT_FALSE(sim->waitForStreamLines(1, 200ms));
}

// A job announced from here whose G-code is gone (or that the driver cannot
// take) at "Heater Ready": the user is told and the printer is stopped as a
// cancelled job is, so it does not stay hot.
TEST_F(PrinterSessionTest, LostJobAtHeaterReadyIsCancelledAndSaid) {
    connectScripted();
    // Two passes: first with no file at the G-code path, then with a directory there that the
    // driver cannot read lines from. Each pass must stop the printer with the print-stop command
    // and reset the job.
    for (bool fileThere : {false, true}) {
        SCOPED_TRACE(fileThere ? "unreadable job" : "missing job");
        if (fileThere) fs::create_directory(app->gcodePath());  // opens, but holds no lines
        say("Heating State", STATUS_HEATING);
        app->printRequested = 1;
        app->jobStarted = 1;
        sim->clearTranscript();
        say("Heater Ready", STATUS_HEATER_READY);
        EXPECT_TRUE(sim->waitForHostCommand(vendel::CMD_PRINT_STOP, 2s));
        const std::string said = host.texts().back();
        EXPECT_NE(said.find("could not be started"), std::string::npos) << said;
        EXPECT_NE(said.find(fileThere ? "did not accept" : "missing"), std::string::npos) << said;
        EXPECT_EQ(app->printRequested, 0);
        EXPECT_EQ(app->jobStarted, 0);
        EXPECT_FALSE(host.stayAwake);
        EXPECT_TRUE(host.sawMessage("UM_CLEAR_MODELS"));
        EXPECT_EQ(app->driver.streaming.load(), 0);
        std::error_code ec;
        // Removing with an error code does not throw when the path is already gone, as in the
        // first pass.
        fs::remove_all(app->gcodePath(), ec);
        // Returning to Ready and clearing the host records makes the second pass start like the
        // first.
        say("Ready State", STATUS_READY);
        host.clear();
    }
}

// The printer heats again after a pause: that "Heater Ready" belongs to the
// resume, not to a new job, and must not stop the print.
TEST_F(PrinterSessionTest, HeaterReadyDuringAResumeStopsNothing) {
    connectScripted();
    app->printRequested = 1;
    // 3000 lines keep the stream running through the pause and the resume.
    writeGcode(3000);
    say("Heater Ready", STATUS_HEATER_READY);
    ASSERT_TRUE(sim->waitForStreamLines(5, 5s));
    app->driver.pauseDevice();
    ASSERT_TRUE(sim->waitForHostCommand(vendel::CMD_PAUSE_HOLD, 5s));
    app->driver.resumeDevice();
    // The resume handshake purges the line first; the printer speaks after.
    ASSERT_TRUE(sim->waitForHostCommand(vendel::CMD_HEAT_RESUME, 5s));
    say("Heating State", STATUS_HEATING);
    sim->clearTranscript();
    say("Heater Ready", STATUS_HEATER_READY);
    // No print-stop arrives within 300 ms, and the print request stays set.
    EXPECT_FALSE(sim->waitForHostCommand(vendel::CMD_PRINT_STOP, 300ms));
    EXPECT_EQ(app->printRequested, 1);
}

// A port that is listed but cannot be opened is no link: no "connected",
// and the status bar says why.
TEST_F(PrinterSessionTest, PortThatCannotBeOpenedIsNotConnected) {
    // A directory listed as the port's device cannot be opened as a terminal. The driver records
    // EISDIR as the link error, and the text names the path and the system's reason.
    const fs::path notATerminal = root / "ttyBROKEN";
    fs::create_directory(notATerminal);
    ::setenv("VENDEL_PORTS", ("COM9|USB Serial Device (COM9)|" + notATerminal.string()).c_str(), 1);
    app->printerPoll();
    EXPECT_FALSE(app->connected());
    EXPECT_EQ(app->driver.getLinkError(), EISDIR);
    for (const std::string& t : host.texts()) EXPECT_NE(t, "The printer is connected.");
    ASSERT_FALSE(host.texts().empty());
    const std::string said = host.texts().back();
    EXPECT_NE(said.find(notATerminal.string()), std::string::npos) << said;
    EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
    // Nothing was sent, since no link was opened.
    EXPECT_TRUE(commands().empty());

    // The real port comes back: the next tick connects as usual.
    ::setenv("VENDEL_PORTS", sim->portsEnv().c_str(), 1);
    connect();
    // A successful connection clears the earlier link error.
    EXPECT_EQ(app->driver.getLinkError(), 0);
}

// The driver refuses a second job while one streams; that job's G-code is
// all there is of it, so it must not be deleted.
TEST_F(PrinterSessionTest, RefusedJobKeepsItsGcode) {
    connectScripted();
    // The first job streams 3000 lines. The second file is written while that stream runs and is
    // then announced by Heating and Heater Ready.
    writeGcode(3000);
    say("Heater Ready", STATUS_HEATER_READY);
    ASSERT_TRUE(sim->waitForStreamLines(5, 5s));
    ASSERT_EQ(app->driver.streaming.load(), 1);
    const fs::path second = writeGcode(10);
    say("Heating State", STATUS_HEATING);
    say("Heater Ready", STATUS_HEATER_READY);
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(PrinterSessionTest, CompletionByTheEndReplyClearsARequestedJob) {
    connectScripted();
    say("PC Printing State", STATUS_PC_PRINTING);
    app->printRequested = 1;
    host.clear();
    // P_mode_E ends the print: progress 100% and two completion texts, the models cleared and the
    // clock stopped, the PC print flag off and stay-awake released.
    say("P_mode_E", STATUS_P_MODE_E);
    EXPECT_TRUE(inOrder(host.texts(), {"Output in progress... Progress : 100%", "Printing complete.",
                                       "Printing complete."}));
    EXPECT_TRUE(inOrder(host.messages(), {"UM_CLEAR_MODELS", "UM_PRINT_CLOCK_STOP"}));
    EXPECT_EQ(app->pcPrintActive, 0);
    EXPECT_FALSE(host.stayAwake);
}

TEST_F(PrinterSessionTest, PrintingStopCancelsTheJob) {
    connectScripted();
    say("Heating State", STATUS_HEATING);
    say("PC Printing State", STATUS_PC_PRINTING);
    app->printRequested = 1;
    app->calibStep = 3;
    app->jobStarted = 1;
    host.clear();
    // Printing Stop resets every job flag and the calibration step, stops any stream and releases
    // stay-awake.
    say("Printing Stop", STATUS_PRINTING_STOP);

    EXPECT_EQ(host.texts().back(), "Printing canceled.");
    EXPECT_TRUE(inOrder(host.messages(), {"UM_CLOSE_PREHEAT", "UM_RESET_PAUSE", "UM_CLEAR_MODELS"}));
    EXPECT_EQ(app->printRequested, 0);
    EXPECT_EQ(app->pcPrintActive, 0);
    EXPECT_EQ(app->calibStep, 0);
    EXPECT_EQ(app->jobStarted, 0);
    EXPECT_EQ(app->driver.streaming.load(), 0);
    EXPECT_FALSE(host.stayAwake);
}

// The door opening during a print from the PC stops the stream only in
// safe mode; otherwise the printer carries on and nothing is said.
TEST_F(PrinterSessionTest, DoorOpenDuringAPcPrintCancelsOnlyInSafeMode) {
    struct Case {
        const char* safemode;
        bool cancelled;
    };
    for (const Case c : {Case{"1", true}, Case{"0", false}}) {
        SCOPED_TRACE(std::string("safemode ") + c.safemode);
        // TearDown and SetUp give each case a fresh session, so the first case's profile value and
        // stream do not carry over.
        TearDown();
        SetUp();
        ASSERT_TRUE(WriteProfileValue("Profile", "safemode", c.safemode));
        connectScripted();
        writeGcode(3000);  // long enough to still stream when the door opens
        say("Heater Ready", STATUS_HEATER_READY);
        ASSERT_TRUE(sim->waitForStreamLines(5, 5s));
        say("PC Printing State", STATUS_PC_PRINTING);
        ASSERT_EQ(app->driver.streaming.load(), 1);
        host.clear();

        say("Door Open State", STATUS_DOOR_OPEN);
        // In both cases the PC print flag drops, but only safe mode stops the stream and says so.
        EXPECT_EQ(app->pcPrintActive, 0);
        if (c.cancelled) {
            EXPECT_EQ(app->driver.streaming.load(), 0);
            EXPECT_EQ(host.texts(), std::vector<std::string>{"Printing canceled."});
        } else {
            EXPECT_EQ(app->driver.streaming.load(), 1);
            EXPECT_TRUE(host.texts().empty());
        }
    }
}

TEST_F(PrinterSessionTest, DoorOpenAfterAPrintRequestSendsTheEndCodeOnce) {
    connectScripted();
    // sendW103OnStart marks a print request awaiting its end code. The open door sends W103 once
    // and clears the mark, with no text on that tick.
    app->sendW103OnStart = 1;
    sim->clearTranscript();
    say("Door Open State", STATUS_DOOR_OPEN);
    ASSERT_TRUE(sim->waitForHostCommand("W103", 2s));
    EXPECT_EQ(app->sendW103OnStart, 0);
    EXPECT_TRUE(host.texts().empty());
    // The door stays open: the next tick acts again, now with the door text.
    app->printerPoll();
    EXPECT_EQ(host.texts().back(), "The front door is open.");
    const auto sent = commands();
    // The second tick showed the door text but did not send W103 again.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "W103"), 1);
}

// A status is acted on once, except progress and the open door, which are
// handled on every tick while they last.
TEST_F(PrinterSessionTest, RepeatedStatusIsActedOnOnceExceptProgressAndDoor) {
    struct Case {
        const char* line;
        std::uint8_t status;
        std::size_t textsAfterTwoTicks;
    };
    connectScripted();
    // Each status is said on one tick, and the same status is polled again on the next. Sleep and
    // Error give one text; progress and the open door give two.
    for (const Case c : {Case{"Sleep State", STATUS_SLEEP, 1}, Case{"Error State", STATUS_ERROR, 1},
                         Case{"37.0", STATUS_PROGRESS, 2}, Case{"Door Open State", STATUS_DOOR_OPEN, 2}}) {
        SCOPED_TRACE(c.line);
        say("Ready State", STATUS_READY);
        host.clear();
        say(c.line, c.status);
        app->printerPoll();
        EXPECT_EQ(host.texts().size(), c.textsAfterTwoTicks);
    }
}

TEST_F(PrinterSessionTest, UnpluggingMidPrintReportsTheCancelledPrint) {
    connectScripted();
    say("PC Printing State", STATUS_PC_PRINTING);
    say("12.0", STATUS_PROGRESS);
    app->shownProgress = 12;  // the status panel drew the bar
    app->printRequested = 1;
    // A confirm dialog is marked open while the print runs.
    uiFlags.confirmDialogOpen = 1;
    host.clear();

    sim->unplug();
    app->printerPoll();
    // The lost link is said first, then the cancelled print. Progress is set to 100 and both job
    // flags are cleared.
    EXPECT_EQ(host.texts(), (std::vector<std::string>{"The Printer is not connected.", "Printing canceled."}));
    EXPECT_TRUE(inOrder(host.messages(), {"UM_RESET_PAUSE", "UM_CLOSE_PREHEAT", "UM_SETTINGS_CLOSED"}));
    EXPECT_FALSE(app->connected());
    EXPECT_EQ(app->pcPrintActive, 0);
    EXPECT_EQ(app->printRequested, 0);
    EXPECT_EQ(app->shownProgress, 100);

    // Still gone: only the connection text; no second cancellation.
    host.clear();
    app->printerPoll();
    EXPECT_EQ(host.texts(), std::vector<std::string>{"The Printer is not connected."});

    // Plugged in again: the next tick connects afresh.
    sim->plug();
    sim->clearTranscript();
    app->printerPoll();
    // Plugged back in, the tick connects and greets with W999 again.
    EXPECT_TRUE(app->connected());
    EXPECT_TRUE(sim->waitForHostCommand("W999", 2s));
}

TEST_F(PrinterSessionTest, UnpluggingWhenIdleOnlySaysNotConnected) {
    connectScripted();
    say("Ready State", STATUS_READY);
    host.clear();
    sim->unplug();
    app->printerPoll();
    EXPECT_EQ(host.texts(), std::vector<std::string>{"The Printer is not connected."});
    // Losing the link also clears printerIdle.
    EXPECT_EQ(app->printerIdle, 0);
}

TEST_F(PrinterSessionTest, DisabledPollOnlyDrainsTheQueue) {
    // With polling disabled, the tick leaves nothing in the host's record: no connection, no
    // events and no greeting within 200 ms.
    app->pollEnabled = 0;
    sim->clearTranscript();
    app->printerPoll();
    EXPECT_FALSE(app->connected());
    EXPECT_TRUE(host.events().empty());
    EXPECT_FALSE(sim->waitForHostCommand("W999", 200ms));
}

// Version and filament replies compose the notices the print dialogs show.
TEST_F(PrinterSessionTest, VersionAndFilamentNotices) {
    struct Case {
        const char* line;
        std::uint8_t status;
        int detailWanted;
        int versionMatch;
        const char* versionNotice;
        const char* firmwareNotice;
        const char* message;
    };
    // versionDetailWanted chooses which notice is composed. With 0, Required names the software
    // version; with 1, every row names the firmware version instead. Guaranteed and Failed on the
    // detailed path also set the firmware mismatch text. Every reply sends UM_SEND_MATERIAL.
    const Case cases[] = {
        {"Version Guaranteed", STATUS_VERSION_GUARANTEED, 0, 1,
         "In this version, the software and firmware are compatible.", "", "UM_SEND_MATERIAL"},
        {"Version Guaranteed", STATUS_VERSION_GUARANTEED, 1, 1, "Use the FW 3.7 version.",
         "The firmware versions do not match.", "UM_SEND_MATERIAL"},
        {"Required:2.0.3", STATUS_REQUIRED, 0, 0, "Use the SW 2.0.3 version.", "", "UM_SEND_MATERIAL"},
        {"Required:2.0.3", STATUS_REQUIRED, 1, 0, "Use the FW 3.7 version.", "", "UM_SEND_MATERIAL"},
        {"Version Failed", STATUS_VERSION_FAILED, 1, 0, "Use the FW 3.7 version.",
         "The firmware versions do not match.", "UM_SEND_MATERIAL"},
    };
    connectScripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " detail " + std::to_string(c.detailWanted));
        say("Ready State", STATUS_READY);
        host.clear();
        app->versionDetailWanted = c.detailWanted;
        app->versionNoticeText.clear();
        app->firmwareNoticeText.clear();
        say(c.line, c.status);
        EXPECT_EQ(app->versionMatch, c.versionMatch);
        EXPECT_EQ(app->versionNoticeText, c.versionNotice);
        EXPECT_EQ(app->firmwareNoticeText, c.firmwareNotice);
        EXPECT_EQ(host.messages(), std::vector<std::string>{c.message});
    }
    // "Version Failed" names the software version the printer asked for last.
    say("Ready State", STATUS_READY);
    app->versionDetailWanted = 0;
    // Failed with detail 0 reuses the software version from the last Required reply, 2.0.3 from
    // the rows above.
    say("Version Failed", STATUS_VERSION_FAILED);
    EXPECT_EQ(app->softwareRequiredShown, "2.0.3");
    EXPECT_EQ(app->versionNoticeText, "Use the SW 2.0.3 version.");

    struct Filament {
        const char* line;
        std::uint8_t status;
        int match;
        const char* notice;
    };
    // Both filament replies set the match flag and its notice and open the print confirmation.
    for (const Filament f : {Filament{"Filament Guaranteed", STATUS_FILAMENT_GUARANTEED, 1, "The filament match."},
                             Filament{"Filament Failed", STATUS_FILAMENT_FAILED, 0, "The filament do not match."}}) {
        SCOPED_TRACE(f.line);
        say("Ready State", STATUS_READY);
        host.clear();
        say(f.line, f.status);
        EXPECT_EQ(app->filamentMatch, f.match);
        EXPECT_EQ(app->filamentNoticeText, f.notice);
        EXPECT_EQ(host.messages(), std::vector<std::string>{"UM_OPEN_PRINT_CONFIRM"});
    }
}

TEST_F(PrinterSessionTest, FilamentLoadFromThePcEndsWithTheDoneCode) {
    connectScripted();
    // L_mode_S marks a load from the PC, and L_mode_E answers with W803 and clears both flags.
    say("L_mode_S", STATUS_L_MODE_S);
    EXPECT_EQ(app->loadRequested, 1);
    EXPECT_EQ(app->pcPrintActive, 1);
    EXPECT_EQ(host.texts().back(), "Loading the filament...");
    say("L_EMotor_S", STATUS_L_EMOTOR_S);
    EXPECT_EQ(host.texts().back(), "Inject the filament.");
    sim->clearTranscript();
    say("L_mode_E", STATUS_L_MODE_E);
    EXPECT_TRUE(sim->waitForHostCommand("W803", 2s));
    EXPECT_EQ(host.texts().back(), "The Filament has been loaded.");
    EXPECT_EQ(app->loadRequested, 0);
    EXPECT_EQ(app->pcPrintActive, 0);
}

TEST_F(PrinterSessionTest, CalibrationRepliesDriveThePrinterButtons) {
    connectScripted();
    // Z_mode_S marks the printer busy and opens the manual calibration view, and Z_mode_E marks it
    // ready and idle.
    say("Z_mode_S", STATUS_Z_MODE_S);
    EXPECT_TRUE(inOrder(host.messages(), {"UM_PRINTER_BUSY", "UM_SHOW_CALIBRATION"}));
    EXPECT_EQ(host.texts().back(), "Manual Calibration");
    host.clear();
    say("Z_mode_E", STATUS_Z_MODE_E);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"UM_PRINTER_READY"});
    EXPECT_EQ(app->printerIdle, 1);
    uiFlags.calibrationDialogOpen = 1;
    sim->clearTranscript();
    // MZ_mode_E with the calibration dialog open sends W993 and closes the dialog.
    say("MZ_mode_E", STATUS_MZ_MODE_E);
    EXPECT_TRUE(sim->waitForHostCommand("W993", 2s));
    EXPECT_EQ(uiFlags.calibrationDialogOpen, 0);
}

// The rows of the status table that show a text, send messages or a code.
TEST_F(PrinterSessionTest, StatusRowsTextsMessagesAndCodes) {
    struct Row {
        const char* line;
        std::uint8_t status;
        const char* text;  // "" when the row shows none
        std::vector<std::string> messages;
        const char* code;  // "" when the row sends none
        int idle;          // printerIdle afterwards, -1 unchanged
    };
    // Rows with an empty text or code expect none, and rows with an idle of -1 skip the
    // printerIdle check.
    const Row rows[] = {
        {"Initial State", STATUS_INITIAL, "Initializing...", {}, "", 0},
        {"Initial Door Open State", STATUS_INITIAL_DOOR_OPEN, "The front door is open.", {}, "", 0},
        {"Wake up State", STATUS_WAKE_UP, "Wake from the sleep mode.", {}, "", 1},
        {"SDCard Printing State", STATUS_SD_PRINTING, "Printing from the SD Card.", {}, "", 0},
        {"Error State", STATUS_ERROR, "A printer error has occurred.", {"UM_RESET_PAUSE", "UM_CLOSE_PREHEAT"}, "", 0},
        {"Material Output State", STATUS_MATERIAL_OUTPUT, "Removing the filament...", {}, "", 0},
        {"Material Load State", STATUS_MATERIAL_LOAD, "Loading the filament...", {}, "", 0},
        {"SD_L_EMotor_S", STATUS_SD_L_EMOTOR_S, "Inject the filament.", {"UM_CLOSE_PREHEAT"}, "", 0},
        {"Meterial Load Clear", STATUS_METERIAL_LOAD_CLEAR, "The Filament has been loaded.", {"UM_CLOSE_PREHEAT"}, "", -1},
        {"Material Unload State", STATUS_MATERIAL_UNLOAD, "Unloading the filament...", {}, "", 0},
        {"UL_mode_S", STATUS_UL_MODE_S, "Unloading the filament...", {}, "", 0},
        {"UL_EMotor_S", STATUS_UL_EMOTOR_S, "Drain the filament.", {"UM_CLOSE_PREHEAT"}, "", 0},
        {"SD_UL_EMotor_S", STATUS_SD_UL_EMOTOR_S, "Drain the filament.", {"UM_CLOSE_PREHEAT"}, "", 0},
        {"UL_mode_E", STATUS_UL_MODE_E, "The Filament has been unloaded.", {}, "W805", -1},
        {"Material Load Clear", STATUS_MATERIAL_LOAD_CLEAR, "The Filament has been unloaded.", {"UM_CLOSE_PREHEAT"}, "", -1},
        {"A_mode_S", STATUS_A_MODE_S, "Auto Calibration", {"UM_PRINTER_BUSY", "UM_SHOW_AUTO_CALIBRATION"}, "", -1},
        {"A_mode_MTR_STOP", STATUS_A_MODE_MTR_STOP, "", {"UM_PRINTER_BUSY"}, "", -1},
        {"A_mode_E", STATUS_A_MODE_E, "", {"UM_PRINTER_READY"}, "", -1},
        {"B_mode_S", STATUS_B_MODE_S, "The printing bed is moving...", {"UM_PRINTER_BUSY"}, "", -1},
        {"B_mode_E", STATUS_B_MODE_E, "", {"UM_PRINTER_READY"}, "W993", -1},
        {"MZ_mode_S", STATUS_MZ_MODE_S, "Manual nozzle calibration for the main body...", {"UM_PRINTER_BUSY"}, "", -1},
        {"MA_mode_S", STATUS_MA_MODE_S, "Automatic nozzle calibration for the main body...", {"UM_PRINTER_BUSY"}, "", -1},
        {"MA_mode_E", STATUS_MA_MODE_E, "", {"UM_PRINTER_READY"}, "W993", -1},
        {"P_mode_S", STATUS_P_MODE_S, "", {}, "W998 V2021", 0},
        {"Log Off", STATUS_LOG_OFF, "", {}, "", -1},
    };
    connectScripted();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        // Each row starts from Ready with cleared host records and transcript, so only its own
        // texts, messages and code are compared.
        say("Ready State", STATUS_READY);
        host.clear();
        sim->clearTranscript();
        say(r.line, r.status);
        const auto texts = host.texts();
        if (*r.text) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back(), r.text);
        } else {
            EXPECT_TRUE(texts.empty());
        }
        EXPECT_EQ(host.messages(), r.messages);
        if (*r.code) {
            // A sent code is waited for on the simulated printer's side for up to 2 s.
            EXPECT_TRUE(sim->waitForHostCommand(r.code, 2s));
        }
        if (r.idle >= 0) {
            EXPECT_EQ(app->printerIdle, r.idle);
        }
    }
}
