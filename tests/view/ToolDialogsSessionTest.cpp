// The settings and calibration dialogs on the real driver and the
// simulated printer, with the real main view (run under xvfb-run).
#include "app/prepare/PrintDialog.h"
#include "app/ui/AutoCalibrationDialog.h"
#include "app/ui/CalibrationDialog.h"
#include "app/ui/CtolkaView.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/printer/PrinterSessionFixture.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// The main view is built after the base fixture has set up the app it refers to, and is destroyed
// before the base tears the app down.
class ToolDialogsSessionTest : public PrinterSessionTest {
protected:
    void SetUp() override {
        PrinterSessionTest::SetUp();
        view = std::make_unique<CtolkaView>(*app, prompt);
    }
    void TearDown() override {
        view.reset();
        PrinterSessionTest::TearDown();
    }

    // Finds a radio button by accessible name; if none matches it records a failure and returns
    // null.
    QRadioButton* radio(QWidget* dialog, const QString& name) {
        for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
            if (r->accessibleName() == name) return r;
        ADD_FAILURE() << "no radio " << name.toStdString();
        return nullptr;
    }

    // Opens the settings dialog, sets safe mode and presses OK.
    void chooseSafeMode(bool on) {
        // Not owned by the test: the QPointer shows the dialog deleting itself after OK.
        auto* dialog = new tolkaPrintDialog(nullptr, *view, prompt, *app);
        dialog->show();
        QPointer<tolkaPrintDialog> alive(dialog);
        QTest::mouseClick(radio(dialog, on ? "Safe Mode: On" : "Safe Mode: Off"), Qt::LeftButton);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 1000)) << "OK closes the dialog";
    }

    ScriptedPrompt prompt;
    std::unique_ptr<CtolkaView> view;
};

// Safe mode off writes "0" to the profile and sends W987; on sends W988. Once the status says
// heating, the profile is still written but nothing reaches the printer within 300 ms, so it stays
// in safe mode.
TEST_F(ToolDialogsSessionTest, SafeModeCodeGoesOutOnlyWhileThePrinterIsIdle) {
    connect();
    sim->clearTranscript();
    chooseSafeMode(false);
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "0");
    ASSERT_TRUE(sim->waitForHostCommand("W987", 1s));
    EXPECT_FALSE(sim->safeMode());

    chooseSafeMode(true);
    ASSERT_TRUE(sim->waitForHostCommand("W988", 1s));
    EXPECT_TRUE(sim->safeMode());

    // The printer heats for a job: the choice is kept, the printer not told.
    app->lastStatus = static_cast<std::int8_t>(STATUS_HEATING);
    // Cleared so the earlier W987 cannot satisfy the negative wait below.
    sim->clearTranscript();
    chooseSafeMode(false);
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "0");
    EXPECT_FALSE(sim->waitForHostCommand("W987", 300ms));
    EXPECT_TRUE(sim->safeMode());
}

TEST_F(ToolDialogsSessionTest, WoodHidesHighSpeedAndWritesItsPreset) {
    connect();
    auto* dialog = new tolkaPrintDialog(nullptr, *view, prompt, *app);
    dialog->show();
    QPointer<tolkaPrintDialog> alive(dialog);
    // High is chosen first so that picking Wood has to take it away and fall back to Normal.
    QTest::mouseClick(radio(dialog, "Print Speed: High"), Qt::LeftButton);
    QTest::mouseClick(radio(dialog, "Filament settings: Wood"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->highSpeedRadio()->isHidden(); }, 600));
    EXPECT_TRUE(radio(dialog, "Print Speed: Normal")->isChecked());
    QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    // OK writes the wood preset's speed of 60 under material2 and selects material 1.
    EXPECT_EQ(ReadProfileValue("material2", "print_speed"), "60");
    EXPECT_EQ(ReadProfileValue("Profile", "materials_select"), "1");
}

// With a print active at 40 percent, the print options and OK are disabled while the unit choice
// stays enabled; after a refresh the calibration button is disabled too.
TEST_F(ToolDialogsSessionTest, RunningPrintLocksTheOptionsButNotTheUnit) {
    connect();
    app->pcPrintActive = 1;
    app->driver.setProgress(40);
    tolkaPrintDialog dialog(nullptr, *view, prompt, *app);
    EXPECT_FALSE(radio(&dialog, "Support: On")->isEnabled());
    EXPECT_FALSE(radio(&dialog, "Fill: 3")->isEnabled());
    EXPECT_TRUE(radio(&dialog, "Unit: inch")->isEnabled());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.refresh();
    EXPECT_FALSE(dialog.calibrationButton()->isEnabled());
    app->driver.setProgress(0);
}

TEST_F(ToolDialogsSessionTest, UnpluggingClosesAnOpenCalibrationDialog) {
    connect();
    // Runs once for the manual and once for the automatic dialog, plugging the printer back in
    // first if the previous pass unplugged it.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "manual" : "automatic");
        if (!app->connected()) {
            sim->plug();
            // Polls on each check so the app notices the simulated printer coming back.
            ASSERT_TRUE(waitFor([&] {
                app->printerPoll();
                return app->connected();
            }));
        }
        QPointer<QDialog> dialog;
        if (kind == 0)
            dialog = new tolkaEditTab1(nullptr, *view, *app);
        else
            dialog = new tolkaEditTab6(nullptr, *view, *app, prompt);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
        // The program's one-second poll, quicker here.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { app->printerPoll(); });
        poll.start(100);
        sim->unplug();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->connected(); }, 3000));
        QElapsedTimer sinceLost;
        sinceLost.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2500));
        // The dialog must close itself within kWatchMs plus 400 ms of the connection being lost.
        EXPECT_LE(sinceLost.elapsed(), CalibrationDialogBase::kWatchMs + 400);
        poll.stop();
    }
}

TEST_F(ToolDialogsSessionTest, CalibrationDialogsSwallowEnterAndEscape) {
    connect();
    tolkaEditTab1 manual(nullptr, *view, *app);
    tolkaEditTab6 automatic(nullptr, *view, *app, prompt);
    // Return, Escape and Enter are each sent to both dialogs, and both must stay open.
    for (QDialog* dialog : {static_cast<QDialog*>(&manual), static_cast<QDialog*>(&automatic)}) {
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter}) QTest::keyClick(dialog, key);
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_FALSE(automatic.storeButton()->isEnabled()) << "buttons wait for the printer's mode";
    // The store button stays disabled until the controls are enabled, and the value label starts
    // at 0.00.
    automatic.setControlsEnabled(true);
    EXPECT_TRUE(automatic.storeButton()->isEnabled());
    EXPECT_EQ(automatic.valueLabel()->text(), "0.00");
}

}  // namespace
