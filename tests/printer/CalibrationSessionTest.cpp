// The calibration dialogs' printer side on the real driver and the
// simulated printer: the manual dialog's close and the automatic offset steps.
#include "app/prepare/PrintSettings.h"
#include "app/ui/AutoCalibration.h"
#include "app/ui/ManualCalibration.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/printer/PrinterSessionFixture.h"

namespace {

// Runs the calibration dialogs' printer-side code through the session fixture's app, driver and
// simulated printer. The prompt answers any question a dialog asks and records what was asked.
class CalibrationSessionTest : public PrinterSessionTest {
protected:
    // Connected to a ready printer that answers by itself; the waits pump in
    // real time so the printer's moves arrive during them.
    void connectReady() {
        // Clearing the transcript and the host record after connecting leaves each test only its
        // own commands and events to check.
        connect();
        host.realPumpMs = 2;
        sim->clearTranscript();
        host.clear();
    }

    // What the view does once a calibration dialog is open: the mode code,
    // then the printer's answer.
    void enterMode(const char* code, std::uint8_t reply) {
        // An ASSERT inside this void helper only returns from the helper, so the calling test
        // keeps running after a failed wait. waitFor polls until the driver's reply, read as a
        // byte, equals the expected one.
        app->driver.setComReply();
        app->driver.injectHostCmd(code);
        ASSERT_TRUE(waitFor([&] { return static_cast<std::uint8_t>(app->driver.getComReply()) == reply; }));
    }

    // Keeps only W8 and W9 codes, the ones the mode changes and offset steps send. rfind with
    // position 0 is a prefix test.
    std::vector<std::string> received() const {
        std::vector<std::string> out;
        for (const std::string& c : commands())
            if (c.rfind("W9", 0) == 0 || c.rfind("W8", 0) == 0) out.push_back(c);
        return out;
    }

    ScriptedPrompt prompt;
};

TEST_F(CalibrationSessionTest, ClosingTheManualDialogLeavesTheModeAndEndsAWait) {
    connectReady();
    enterMode("W806", STATUS_Z_MODE_S);
    uiFlags.calibrationDialogOpen = 1;
    app->calibStep = 2;
    app->driver.setComReply();
    // onPump runs on every pump of the wait, so closing the dialog on the third pump happens while
    // the wait is still under way.
    host.onPump = [&] {
        if (host.pumpCount == 3) closeManualCalibration(*app);
    };
    app->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    EXPECT_EQ(app->replyWaitCount.load(), kReplyWaitAbandoned);
    EXPECT_LT(host.pumpCount, 10) << "the wait ends at once";
    EXPECT_TRUE(sim->waitForHostCommand("W807", 1s));
    EXPECT_EQ(app->calibStep, 0);
    EXPECT_EQ(uiFlags.calibrationDialogOpen, 0);
    EXPECT_EQ(app->printerIdle, 1);
}

TEST_F(CalibrationSessionTest, AutomaticStepsThenStoreWithTheSignTurned) {
    connectReady();
    enterMode("W810", STATUS_A_MODE_MTR_STOP);
    uiFlags.autoCalibrationDialogOpen = 1;
    AutoCalibration calibration(*app, prompt);
    EXPECT_EQ(calibration.buttons, OffsetButtons{}) << "disabled until the printer is in the mode";
    calibration.setControlsEnabled(true);
    // Each step waits for the printer's move: buttons stay off meanwhile.
    sim->holdReplies(true);
    bool offDuringWait = true;
    host.onPump = [&] {
        offDuringWait = offDuringWait && calibration.buttons == OffsetButtons{};
        if (host.pumpCount % 3 == 0) sim->holdReplies(false);
    };
    // Three +0.1 steps and one -0.05 step: 0.1 + 0.1 + 0.1 - 0.05 = 0.25, sent as three W903 and
    // one W906.
    calibration.step(OffsetStep::PlusTenth);
    EXPECT_GT(host.pumpCount, 0) << "the previous move's reply must not end this wait";
    calibration.step(OffsetStep::PlusTenth);
    calibration.step(OffsetStep::PlusTenth);
    calibration.step(OffsetStep::MinusTwentieth);
    EXPECT_TRUE(offDuringWait);
    EXPECT_EQ(calibration.offsetText, "0.25");
    EXPECT_TRUE(calibration.buttons.store);

    // Storing sends the offset with its sign turned, W920 H-0.25, then leaves the mode with W811.
    // The simulated nozzle height then reads -0.25.
    calibration.store();
    ASSERT_TRUE(sim->waitForHostCommand("W811", 1s));
    EXPECT_EQ(received(), (std::vector<std::string>{"W810", "W903", "W903", "W903", "W906", "W920 H-0.25", "W811"}));
    EXPECT_DOUBLE_EQ(sim->nozzleHeight(), -0.25);
    EXPECT_EQ(uiFlags.autoCalibrationDialogOpen, 0);
    EXPECT_EQ(app->printerIdle, 1);
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(CalibrationSessionTest, ClosingAsksOnlyAboutAnOffsetNotStored) {
    struct Case {
        const char* name;
        int steps;                          // -0.05 presses before closing
        std::optional<PromptAnswer> answer;  // nothing: no question expected
        std::vector<std::string> sent;
    };
    // Each -0.05 step sends one W906, so three make an offset of -0.15, stored with its sign
    // turned as H0.15. A Yes stores before leaving, a No leaves without W920, and an unchanged
    // offset asks nothing.
    const Case cases[] = {
        {"unchanged offset", 0, std::nullopt, {"W810", "W811"}},
        {"changed, stored on Yes", 3, PromptAnswer::Yes, {"W810", "W906", "W906", "W906", "W920 H0.15", "W811"}},
        {"changed, dropped on No", 1, PromptAnswer::No, {"W810", "W906", "W811"}},
    };
    connectReady();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->clearTranscript();
        prompt.asked.clear();
        enterMode("W810", STATUS_A_MODE_MTR_STOP);
        uiFlags.autoCalibrationDialogOpen = 1;
        AutoCalibration calibration(*app, prompt);
        calibration.setControlsEnabled(true);
        for (int i = 0; i < c.steps; ++i) calibration.step(OffsetStep::MinusTwentieth);
        // The answer is queued before close so the prompt has it ready when close asks.
        if (c.answer) prompt.answers.push_back(*c.answer);
        calibration.close();
        ASSERT_TRUE(sim->waitForHostCommand("W811", 1s));
        // Waiting for Ready lets the next case enter the mode from the same starting point.
        ASSERT_TRUE(waitFor([&] { return sim->printerState() == STATUS_READY; }));
        EXPECT_EQ(received(), c.sent);
        EXPECT_EQ(prompt.messages().size(), c.answer ? 1u : 0u);
        EXPECT_EQ(uiFlags.autoCalibrationDialogOpen, 0);
    }
}

TEST_F(CalibrationSessionTest, ClosingWithoutAPrinterOnlyClearsTheFlag) {
    // No connection was made, so close only clears the dialog flag, even with an unstored 0.5
    // offset, and sends nothing.
    AutoCalibration calibration(*app, prompt);
    calibration.calibOffset = 0.5f;
    uiFlags.autoCalibrationDialogOpen = 1;
    calibration.close();
    EXPECT_EQ(uiFlags.autoCalibrationDialogOpen, 0);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_TRUE(commands().empty());
}

// The settings dialog's calibration buttons follow the printer's state.
TEST_F(CalibrationSessionTest, CalibrationButtonsFollowThePrinterState) {
    using State = CalibrationButtonsState;
    struct Case {
        const char* reply;
        std::uint8_t status;
        bool dialogOpen, printRequested;
        State expected;
    };
    // Ready, door open and the end of Z mode enable the buttons. Heating and auto calibration
    // disable them, and an error keeps them as they are. An open auto dialog or a requested print
    // disables them even when the printer is ready.
    const Case cases[] = {
        {"Ready State", STATUS_READY, false, false, State::Enable},
        {"Door Open State", STATUS_DOOR_OPEN, false, false, State::Enable},
        {"Z_mode_E", STATUS_Z_MODE_E, false, false, State::Enable},
        {"Heating State", STATUS_HEATING, false, false, State::Disable},
        {"A_mode_S", STATUS_A_MODE_S, false, false, State::Disable},
        {"Error State", STATUS_ERROR, false, false, State::Keep},
        {"Ready State", STATUS_READY, true, false, State::Disable},
        {"Ready State", STATUS_READY, false, true, State::Disable},
    };
    connectScripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The simulated printer sends the status line, and the check waits until the driver has
        // taken it as its status.
        sim->sendLine(c.reply);
        ASSERT_TRUE(waitFor([&] { return static_cast<std::uint8_t>(app->driver.getStatusDevice()) == c.status; }));
        uiFlags.autoCalibrationDialogOpen = c.dialogOpen;
        app->printRequested = c.printRequested;
        EXPECT_EQ(calibrationButtonsState(*app), c.expected);
    }
    uiFlags.autoCalibrationDialogOpen = 0;
    app->printRequested = 0;
    // After disconnecting there is no printer, which disables the buttons whatever the last status
    // was.
    app->driver.disconDevice();
    EXPECT_EQ(calibrationButtonsState(*app), State::Disable) << "no printer";
}

}  // namespace
