// The dial, the closable message box, the splash window and the edit
// dialog driven by synthetic input on real widgets (run under xvfb-run).
#include "app/controls/CMsgBox.h"
#include "app/controls/EditTabBar.h"
#include "app/controls/RoundDial.h"
#include "app/controls/RoundedSlider.h"
#include "app/controls/SplashWindow.h"
#include "app/geometry/EditDialog.h"
#include "app/geometry/EditPages.h"
#include "app/prepare/Profile.h"
#include "app/ui/QtUserPrompt.h"
#include "app/ui/ScriptedPrompt.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <tuple>

namespace {

using Sent = std::tuple<std::uint32_t, std::uintptr_t, std::intptr_t>;

// Keeps every message sent to it in arrival order and always answers 0, so tests can compare
// either the last entry or the whole sequence.
class RecordingView : public MessageTarget {
public:
    // Each entry is (message, wParam, lParam), the same order Sent is compared in below.
    std::vector<Sent> sent;
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        sent.emplace_back(message, wParam, lParam);
        return 0;
    }
};

// ------------------------------------------------------------------ dial

std::vector<std::pair<int, int>> scrolls(const QSignalSpy& spy) {
    std::vector<std::pair<int, int>> out;
    // Turns each recorded scrolled emission into a (code, value) pair, keeping emission order so
    // the expected lists can be compared whole.
    for (const QList<QVariant>& args : spy) out.emplace_back(args[0].toInt(), args[1].toInt());
    return out;
}

// On a 100x100 dial the centre is (50,50); each case is 40 px from it along one axis, and the
// expected values show the angle counted clockwise from the top: right 90, below 180, left 270,
// above 0.
TEST(RoundDialTest, ClicksTurnTheDialToTheirAngle) {
    CRoundSliderCtrl dial;
    dial.resize(100, 100);
    dial.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dial));
    EXPECT_EQ(dial.minimum(), 0);
    // The range ends at 359, so 360 degrees never appear as a value and a full turn lands back on
    // 0.
    EXPECT_EQ(dial.maximum(), 359);
    const std::pair<QPoint, int> cases[] = {
        {{90, 50}, 90}, {{50, 90}, 180}, {{10, 50}, 270}, {{50, 10}, 0}};
    for (const auto& [point, value] : cases) {
        QTest::mouseClick(&dial, Qt::LeftButton, {}, point);
        EXPECT_EQ(dial.value(), value) << point.x() << "," << point.y();
    }
}

// The press emits nothing because the dial already shows 0 there; the move emits one TRACK at 90
// and the release one POSITION at 90.
TEST(RoundDialTest, DragReportsTrackingAndOnePositionOnlyWhenChanged) {
    CRoundSliderCtrl dial;
    dial.resize(100, 100);
    dial.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dial));
    QSignalSpy spy(&dial, &CRoundSliderCtrl::scrolled);

    QTest::mousePress(&dial, Qt::LeftButton, {}, {50, 10});  // already at 0: no change
    QTest::mouseMove(&dial, {90, 50});
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, {90, 50});
    EXPECT_EQ(scrolls(spy), (std::vector<std::pair<int, int>>{{DIAL_THUMB_TRACK, 90}, {DIAL_THUMB_POSITION, 90}}));

    spy.clear();
    // A press and release at the current value of 90 change nothing, so no TRACK or POSITION is
    // sent.
    QTest::mousePress(&dial, Qt::LeftButton, {}, {90, 50});
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, {90, 50});
    EXPECT_TRUE(spy.isEmpty()) << "a drag that ends where it began reports nothing";
}

TEST(RoundDialTest, KeysWrapAroundAndEndWithEndScroll) {
    CRoundSliderCtrl dial;
    dial.resize(100, 100);
    dial.show();
    // Starts near the top of the range so the next page step has to wrap: 355 + 10 = 365, which
    // wraps to 5.
    dial.setValue(355);
    QSignalSpy spy(&dial, &CRoundSliderCtrl::scrolled);
    QTest::keyClick(&dial, Qt::Key_PageDown);
    EXPECT_EQ(dial.value(), 5);
    // Left steps back by one (5 to 4) and is reported as LINE_UP; each accepted key is followed by
    // END_SCROLL, while Home and Up add no entries at all.
    QTest::keyClick(&dial, Qt::Key_Left);
    QTest::keyClick(&dial, Qt::Key_Home);  // ignored
    QTest::keyClick(&dial, Qt::Key_Up);    // ignored
    EXPECT_EQ(dial.value(), 4);
    EXPECT_EQ(scrolls(spy), (std::vector<std::pair<int, int>>{
                                {DIAL_PAGE_DOWN, 5}, {DIAL_END_SCROLL, 5}, {DIAL_LINE_UP, 4}, {DIAL_END_SCROLL, 4}}));
}

// ------------------------------------------------------ small windows

TEST(CMsgBoxTest, AnotherPartOfTheProgramEndsTheBoxWithNo) {
    QtUserPrompt prompt;
    CMsgBox box(prompt);
    box.close();  // nothing open: nothing happens
    // The timer fires while show() is still waiting for an answer, so it checks the box is open
    // from inside that wait and closes it as another part of the program would; a box ended this
    // way answers No.
    QTimer::singleShot(200, [&] {
        EXPECT_TRUE(box.isOpen());
        box.close();
    });
    // show() returns only after the timed close, with No rather than a button press.
    const PromptAnswer answer = box.show("Pause the print?", "Pause", PromptButtons::YesNo);
    EXPECT_EQ(answer, PromptAnswer::No);
    EXPECT_EQ(box.answer(), PromptAnswer::No);
    EXPECT_EQ(box.caption(), "Pause");
    EXPECT_FALSE(box.isOpen());
    box.close();  // closed already: still nothing
}

TEST(SplashWindowTest, ClosesItselfAfterTwoSeconds) {
    // The QPointer goes null once the window deletes itself, which is how the wait below sees it
    // close.
    QPointer<CSplashWnd> splash = new CSplashWnd;
    QElapsedTimer clock;
    qint64 closedAt = -1;
    // Connected and started before show() so closedAt counts the whole time the splash was on
    // screen.
    QObject::connect(splash, &QObject::destroyed, [&] { closedAt = clock.elapsed(); });
    clock.start();
    splash->show();
    EXPECT_TRUE(splash->isVisible());
    // Six seconds leaves room over the two-second showing time on a slow display server.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 6000));
    EXPECT_GE(closedAt, CSplashWnd::kShowMs) << "shown for two seconds, not less";
}

TEST(EditTabBarTest, FourLabelsAndNoFocus) {
    kvTabCtrl tabs;
    ASSERT_EQ(tabs.count(), 4);
    EXPECT_EQ(tabs.tabText(0), "Position");
    EXPECT_EQ(tabs.tabText(3), "Color");
    EXPECT_EQ(tabs.focusPolicy(), Qt::NoFocus);
}

// ------------------------------------------------------------ edit dialog

class EditDialogTest : public ::testing::Test {
protected:
    // Each test starts with the profile at "0", under which the inch labels stay hidden, and with
    // cleared UI flags.
    void SetUp() override {
        WriteProfileValue("Profile", "metric", "0");
        uiFlags = UiStateFlags{};
    }
    // Put back because one test switches the profile to "1".
    void TearDown() override { WriteProfileValue("Profile", "metric", "0"); }

    std::unique_ptr<tolkaEditDialog> open() {
        auto dialog = std::make_unique<tolkaEditDialog>(nullptr, view, prompt);
        // Turning delete-on-close off keeps the unique_ptr as the sole owner, so close() in a test
        // hides the dialog without freeing it.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Set here so the closing test can see the dialog clear the flag back to 0.
        uiFlags.editDialogOpen = 1;
        return dialog;
    }
    // Clears the field by select-all and Backspace, then types key by key, so every character
    // passes the field's own checks as a user's typing would.
    void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    Sent last() const { return view.sent.back(); }

    RecordingView view;
    ScriptedPrompt prompt;
};

TEST_F(EditDialogTest, TypedPositionBeyondTheStageIsClampedWithANotice) {
    auto dialog = open();
    tolkaEditTab2* page = dialog->positionPage();
    // 150 is beyond the stage, so field, slider and sent value are all clamped to 100 and the user
    // gets one notice.
    type(page->field(0), "150");
    EXPECT_EQ(page->field(0)->text(), "100");
    EXPECT_EQ(page->slider(0)->value(), 100);
    EXPECT_EQ(last(), Sent(UM_EDIT_POSITION, 0, 100));
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"It exceeds the range."});

    // A lone minus sign is sent as 0 while the field still waits for digits.
    type(page->field(1), "-");
    EXPECT_EQ(last(), Sent(UM_EDIT_POSITION, 1, 0));
    EXPECT_EQ(page->field(1)->maxLength(), 4);
    // Only the 2 and the 5 are accepted, giving "-25" within the four-character limit.
    QTest::keyClicks(page->field(1), "a2%5");  // letters and a shifted % never get in
    EXPECT_EQ(page->field(1)->text(), "-25");
    EXPECT_EQ(last(), Sent(UM_EDIT_POSITION, 1, -25));
}

TEST_F(EditDialogTest, SizeFieldTakesNoMinusAndZeroPreviewsAtOnePercent) {
    auto dialog = open();
    dialog->showPage(1);
    tolkaEditTab3* page = dialog->sizePage();
    // The minus is refused, leaving "0", and a size of 0 is previewed as 1 percent rather than 0.
    type(page->field(), "-0");
    EXPECT_EQ(page->field()->text(), "0");
    EXPECT_EQ(last(), Sent(UM_EDIT_SIZE, 0, 1));
    EXPECT_EQ(page->field()->maxLength(), 1);
}

TEST_F(EditDialogTest, SwitchingPagesResetsThem) {
    auto dialog = open();
    dialog->tabs()->setCurrentIndex(1);
    type(dialog->sizePage()->field(), "150");
    EXPECT_EQ(last(), Sent(UM_EDIT_SIZE, 0, 150));
    // Leaving the size page and coming back puts its field and slider back to 100, dropping the
    // typed 150.
    dialog->tabs()->setCurrentIndex(0);
    dialog->tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog->sizePage()->field()->text(), "100");
    EXPECT_EQ(dialog->sizePage()->slider()->value(), 100);
}

TEST_F(EditDialogTest, InchLabelsFollowThePositionWhenTheProfileSaysInches) {
    WriteProfileValue("Profile", "metric", "1");
    auto dialog = open();
    tolkaEditTab2* page = dialog->positionPage();
    EXPECT_TRUE(page->inchLabel(0)->isVisible());
    type(page->field(0), "100");
    // 100 mm / 25.4 = 3.937..., shown to two places as 3.94.
    EXPECT_EQ(page->inchLabel(0)->text(), "3.94");
    // A slider move writes the field and sends the value, just as typing does.
    page->slider(1)->setValue(-100);
    EXPECT_EQ(page->inchLabel(1)->text(), "-3.94");
    EXPECT_EQ(page->field(1)->text(), "-100");
    EXPECT_EQ(last(), Sent(UM_EDIT_POSITION, 1, -100));

    page->slider(0)->setValue(5);
    page->field(0)->setFocus();
    // Moving the cursor to the end means the typed 0 is appended to the slider's "5", giving 50.
    page->field(0)->end(false);
    QTest::keyClicks(page->field(0), "0");
    EXPECT_EQ(page->field(0)->text(), "50") << "typing goes on after a slider move";
    EXPECT_EQ(last(), Sent(UM_EDIT_POSITION, 0, 50));

    WriteProfileValue("Profile", "metric", "0");
    // A second dialog opened after the profile returns to "0" shows no inch labels.
    auto metric = open();
    EXPECT_FALSE(metric->positionPage()->inchLabel(0)->isVisible());
}

TEST_F(EditDialogTest, RotationDialAndFieldSendTheAngle) {
    auto dialog = open();
    dialog->showPage(2);
    tolkaEditTab4* page = dialog->rotationPage();
    CRoundSliderCtrl* dial = page->dial(2);
    const DialGeometry& g = dial->geometry();
    // Two pixels inside the right edge at the centre height is the 90-degree point of this dial.
    QTest::mouseClick(dial, Qt::LeftButton, {}, QPoint(g.diameter - 2, g.centreY));
    EXPECT_EQ(page->field(2)->text(), "90");
    EXPECT_EQ(last(), Sent(UM_EDIT_ROTATION, 2, 90));
    // 360 is accepted in the field but sent as 0.
    type(page->field(0), "360");
    EXPECT_EQ(last(), Sent(UM_EDIT_ROTATION, 0, 0));
    // 361 is clamped back to 360 and raises the range notice once.
    type(page->field(0), "361");
    EXPECT_EQ(page->field(0)->text(), "360");
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"It exceeds the range."});
    QTest::mouseClick(page->applyButton(), Qt::LeftButton);
    // Apply sends index 4 with 0, then stays disabled until the dial moves again, while the page
    // keeps its values.
    EXPECT_EQ(last(), Sent(UM_EDIT_ROTATION, 4, 0));
    EXPECT_FALSE(page->applyButton()->isEnabled()) << "until the next dial movement";
    EXPECT_EQ(page->field(2)->text(), "90") << "the rotation page keeps its values";
}

TEST_F(EditDialogTest, ColourBarAndApplyAndClose) {
    auto dialog = open();
    dialog->showPage(3);
    QTest::mouseClick(dialog->colorPage()->colourButton(4), Qt::LeftButton);
    // The fifth colour button sends 238 as the colour value.
    EXPECT_EQ(last(), Sent(UM_EDIT_COLOR, 0, 238));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter and Escape never close it";

    dialog->showPage(0);
    type(dialog->positionPage()->field(0), "30");
    // Cleared so only the messages from Apply are compared below.
    view.sent.clear();
    QTest::mouseClick(dialog->positionPage()->applyButton(), Qt::LeftButton);
    // Apply sends indices 0, 1 and 3 with the current values, then resets the position field to 0.
    EXPECT_EQ(view.sent, (std::vector<Sent>{{UM_EDIT_POSITION, 0, 30}, {UM_EDIT_POSITION, 1, 0}, {UM_EDIT_POSITION, 3, 0}}));
    EXPECT_EQ(dialog->positionPage()->field(0)->text(), "0");

    dialog->close();
    // Closing tells the view with WM_CLOSE and wParam 1, and clears the open flag set in open().
    EXPECT_EQ(last(), Sent(WM_CLOSE, 1, 0));
    EXPECT_EQ(uiFlags.editDialogOpen, 0);
}

}  // namespace
