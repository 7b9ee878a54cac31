// The exit questions and codes, the reply wait, the resume handshake and
// the power reactions, against the real driver and the simulated printer.
#include "app/ui/ScriptedPrompt.h"
#include "tests/printer/PrinterSessionFixture.h"

// ------------------------------------------------------------------ exit

namespace {

// One exit scenario: the state to arrange, the answer the prompt gives, which question it must
// show, the decision expected, and the exact codes the printer must receive (empty means none at
// all).
struct ExitCase {
    const char* name;
    bool connect;
    std::function<void(CtolkaApp&)> arrange;
    PromptAnswer answer;
    const char* question;  // "plain" or "warning"
    ExitDecision decision;
    std::vector<std::string> codes;  // sent to the printer, in order
};

// Both texts are compared with EXPECT_EQ, so every character, including the newlines in kWarning,
// must match what the app asks.
const std::string kPlain = "Do you want to exit?";
const std::string kWarning =
    "The printer is now performing a print job.\nIf you exit the program, the print job will be "
    "canceled.\nAre you sure you want to exit?";

}  // namespace

TEST_F(PrinterSessionTest, ExitQuestionsAndCodes) {
    // For example, "printing from the PC, yes" sets pcPrintActive to 1 and printerIdle to 0; it
    // expects the warning question, ShutDown and only W102. "idle printer, no" has the same
    // arrange as "job being prepared, yes", but answering No must send nothing.
    const std::vector<ExitCase> cases = {
        {"absent printer, yes", false, [](CtolkaApp&) {}, PromptAnswer::Yes, "plain", ExitDecision::ShutDown, {}},
        {"absent printer, no", false, [](CtolkaApp&) {}, PromptAnswer::No, "plain", ExitDecision::Stay, {}},
        {"idle printer, yes", true, [](CtolkaApp& a) { a.printerIdle = 1; }, PromptAnswer::Yes, "plain",
         ExitDecision::ShutDown, {}},
        {"idle printer, no", true,
         [](CtolkaApp& a) {
             a.printerIdle = 1;
             uiFlags.confirmDialogOpen = 1;
         },
         PromptAnswer::No, "plain", ExitDecision::Stay, {}},
        {"job being prepared, yes", true,
         [](CtolkaApp& a) {
             a.printerIdle = 1;
             uiFlags.confirmDialogOpen = 1;
         },
         PromptAnswer::Yes, "plain", ExitDecision::ShutDown, {"W103"}},
        {"printing from the PC, no", true,
         [](CtolkaApp& a) {
             a.pcPrintActive = 1;
             a.printerIdle = 0;
         },
         PromptAnswer::No, "warning", ExitDecision::Stay, {}},
        {"printing from the PC, yes", true,
         [](CtolkaApp& a) {
             a.pcPrintActive = 1;
             a.printerIdle = 0;
         },
         PromptAnswer::Yes, "warning", ExitDecision::ShutDown, {"W102"}},
        {"print requested with both calibration dialogs, yes", true,
         [](CtolkaApp& a) {
             a.printerIdle = 1;
             a.printRequested = 1;
             a.sendW103OnStart = 1;
             uiFlags.calibrationDialogOpen = 1;
             uiFlags.autoCalibrationDialogOpen = 1;
         },
         PromptAnswer::Yes, "warning", ExitDecision::ShutDown, {"W103", "W807", "W811", "W102"}},
        {"filament unload running, yes", true,
         [](CtolkaApp& a) {
             a.printerIdle = 1;
             a.unloadRequested = 1;
         },
         PromptAnswer::Yes, "warning", ExitDecision::ShutDown, {"W102"}},
    };
    // Each row runs TearDown and then SetUp, so it gets a fresh simulator, app, temp folder and
    // uiFlags; the framework's own TearDown cleans up after the last row.
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.connect) connectScripted();
        c.arrange(*app);
        // Cleared after connecting and arranging, so the greeting codes are not counted among the
        // row's codes.
        sim->clearTranscript();
        ScriptedPrompt prompt;
        prompt.answers.push_back(c.answer);

        EXPECT_EQ(app->requestExit(prompt), c.decision);

        ASSERT_EQ(prompt.asked.size(), 1u);
        const bool warning = std::string(c.question) == "warning";
        EXPECT_EQ(prompt.asked[0].text, warning ? kWarning : kPlain);
        EXPECT_EQ(prompt.asked[0].caption, warning ? "!!!!!WARNNING!!!!!" : "Caution");
        EXPECT_EQ(prompt.asked[0].buttons, PromptButtons::YesNo);
        EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Question);
        // With codes expected, waiting for the last one is enough; with none, the 100 ms pause
        // gives any stray code time to arrive before the transcript must be empty.
        if (!c.codes.empty()) {
            ASSERT_TRUE(sim->waitForHostCommand(c.codes.back(), 2s));
        } else {
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(commands(), c.codes);
        // Any row that sends codes must also leave both calibration dialog flags cleared.
        if (!c.codes.empty()) {
            EXPECT_EQ(uiFlags.calibrationDialogOpen, 0);
            EXPECT_EQ(uiFlags.autoCalibrationDialogOpen, 0);
        }
    }
}

TEST_F(PrinterSessionTest, ShutDownClosesTheLinkAndEndsAnyReplyWait) {
    connectScripted();
    host.stayAwake = true;
    // A count of 5 stands for a reply wait in progress; shutDown must set it to 9999, the value
    // that stops a wait at once.
    app->replyWaitCount = 5;
    app->shutDown();
    EXPECT_EQ(app->exiting, 1);
    EXPECT_FALSE(app->connected());
    EXPECT_FALSE(host.stayAwake);
    EXPECT_EQ(app->replyWaitCount.load(), 9999);
    EXPECT_TRUE(host.sawMessage("UM_CLEAR_MODELS"));
    // After the exit, a poll must neither reconnect nor send anything within 200 ms.
    sim->clearTranscript();
    app->printerPoll();
    EXPECT_FALSE(app->connected()) << "no reconnection after the exit";
    EXPECT_FALSE(sim->waitForHostCommand("W999", 200ms));
}

// ------------------------------------------------------------ reply wait

TEST_F(PrinterSessionTest, ReplyWaitReturnsWhenTheReplyArrives) {
    connectScripted();
    app->driver.setComReply();
    // The fake clock passes no real time, so each pump sleeps 5 ms to give the reader thread time
    // to parse the line sent from the second pump.
    host.realPumpMs = 5;
    int pumps = 0;
    host.onPump = [&] {
        if (++pumps == 2) sim->sendLine("Z_mode_MTR_STOP");
    };
    app->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    EXPECT_EQ(static_cast<std::uint8_t>(app->driver.getComReply()), STATUS_Z_MODE_MTR_STOP);
    // A count below the limit shows the wait ended on the reply, not by running out.
    EXPECT_LT(app->replyWaitCount.load(), app->replyWaitLimit);
}

TEST_F(PrinterSessionTest, ReplyWaitAlreadySatisfiedDoesNotPump) {
    connectScripted();
    say("Z_mode_S", STATUS_Z_MODE_S);
    // The reply is already stored before the wait starts, so its first check succeeds, the counter
    // stops at 1 and nothing is pumped.
    app->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_S));
    EXPECT_EQ(host.pumpCount, 0);
    EXPECT_EQ(app->replyWaitCount.load(), 1);
}

// No printer is connected, so the reply never comes: the counter reaches 60 after 59 rounds of 500
// ms, 59 × 500 = 29500 ms on the fake clock.
TEST_F(PrinterSessionTest, ReplyWaitGivesUpAfterFiftyNineRounds) {
    app->driver.setComReply();
    app->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    EXPECT_EQ(app->replyWaitCount.load(), 60);
    EXPECT_EQ(host.clockMs, 59 * 500);  // about 29.5 s on the shortened clock
}

TEST_F(PrinterSessionTest, ReplyWaitEndsAtOnceWhenAbandoned) {
    app->driver.setComReply();
    int pumps = 0;
    host.onPump = [&] {
        // Setting 9999 from the third pump ends the wait at once; a clock still under 500 ms shows
        // it stopped inside the first round instead of finishing it.
        if (++pumps == 3) app->replyWaitCount = 9999;
    };
    app->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(app->replyWaitCount.load(), 9999);
    EXPECT_LT(host.clockMs, 500);
}

// ------------------------------------------------------ resume handshake

// Paused and resumed: when the printer is hot again, the reader thread's
// callback sends "W101" and "W809" and the stream goes on.
TEST_F(PrinterSessionTest, ResumeHandshakeThroughHeaterReady) {
    // Not scripted: the simulator answers by itself, so the heat-up and the stream go on without
    // the test.
    connect();
    writeGcode(2500);
    ASSERT_TRUE(WriteProfileValue("Profile", "safemode", "0"));
    // Let the simulator run the job by itself from here.
    app->driver.injectHostCmd("W109 T0 S230");
    // Polling inside the predicate keeps the app ticking until the stream starts.
    ASSERT_TRUE(waitFor([&] {
        app->printerPoll();
        return app->driver.streaming.load() == 1;
    }, 10s)) << "the stream never started";
    // Twenty streamed lines make sure the pause lands in the middle of the job.
    ASSERT_TRUE(sim->waitForStreamLines(20, 10s));

    app->driver.pauseDevice();
    // The print thread has taken the pause once the printer got its codes.
    ASSERT_TRUE(sim->waitForHostCommand("W100", 10s)) << "never paused";
    const std::size_t linesAtPause = sim->streamLines().size();
    // Clearing here leaves only codes sent after the resume to check against W101 and W809.
    sim->clearTranscript();
    host.clear();

    app->driver.resumeDevice();
    ASSERT_TRUE(sim->waitForHostCommand("W809", 10s)) << "no resume handshake";
    EXPECT_TRUE(inOrder(commands(), {"W101", "W809"}));
    // The reader thread sends W809 before it hands the window its message.
    EXPECT_TRUE(waitFor([&] { return !host.workerMessages().empty(); }, 5s));
    EXPECT_EQ(host.workerMessages(), std::vector<std::string>{"UM_CLOSE_PREHEAT"});
    // The transcript was cleared, so more than 5 stream lines means the job went on after the
    // resume; linesAtPause only feeds the failure message.
    EXPECT_TRUE(waitFor([&] { return sim->streamLines().size() > 5; }, 10s))
        << "the stream did not continue after " << linesAtPause << " lines";
}

TEST_F(PrinterSessionTest, HeaterReadyWithoutAResumeDoesNothing) {
    connectScripted();
    sim->clearTranscript();
    // Called directly, with no pause or resume before it; the 100 ms pause gives a wrong code or
    // message time to show up.
    app->onHeaterReady();
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(host.workerMessages().empty());
}

// ----------------------------------------------------------------- power

TEST_F(PrinterSessionTest, SuspendIsRefusedWhileThePrinterIsBusy) {
    connectScripted();
    say("PC Printing State", STATUS_PC_PRINTING);
    // The printer reports PC printing, so the suspend must be refused with the link and polling
    // left as they were.
    EXPECT_FALSE(app->onSuspendRequest());
    EXPECT_TRUE(app->connected());
    EXPECT_EQ(app->pollEnabled, 1);
}

TEST_F(PrinterSessionTest, SuspendWhenIdleClosesTheLinkUntilResumeSettles) {
    connectScripted();
    say("Ready State", STATUS_READY);
    EXPECT_TRUE(app->onSuspendRequest());
    EXPECT_FALSE(app->connected());
    EXPECT_EQ(app->pollEnabled, 0);

    // The resume alone does not reconnect: the poll waits until resumeSettled, and only the poll
    // after that opens the link again.
    app->onResumeFromSleep();
    app->printerPoll();
    EXPECT_FALSE(app->connected()) << "the poll waits for the link to settle";
    app->resumeSettled();
    app->printerPoll();
    EXPECT_TRUE(app->connected());
}
