// The main frame and view on a real (virtual) display.
#include "app/printer/CtolkaApp.h"
#include "app/printer/QtSessionHost.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CtolkaView.h"
#include "app/controls/ImageButton.h"
#include "app/geometry/StageWidget.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/view/ViewTestSupport.h"

#include "app/ui/StatusPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "ui_gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        uiFlags = UiStateFlags{};
        session = std::make_unique<CtolkaApp>(host);
        frame = std::make_unique<CMainFrame>(*session, prompt);
        host.setFrame(frame.get());
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        host.setFrame(nullptr);
        frame.reset();
        session.reset();
    }

    ScriptedPrompt prompt;
    QtSessionHost host;
    std::unique_ptr<CtolkaApp> session;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(MainWindowTest, FrameHasTheStatusPanesAndNoMenu) {
    const QSize available = frame->screen()->availableGeometry().size();
    EXPECT_EQ(frame->minimumSize(), QSize(840, 630).boundedTo(available));
    EXPECT_GE(frame->width(), frame->minimumWidth());
    EXPECT_EQ(frame->menuWidget(), nullptr);
    EXPECT_EQ(frame->windowTitle(), "Pexa");
    QStringList panes;
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        panes << label->text();
    EXPECT_TRUE(panes.contains("CAP"));
    EXPECT_TRUE(panes.contains("NUM"));
    EXPECT_TRUE(panes.contains("SCRL"));
    EXPECT_EQ(frame->centralWidget(), frame->view());
    EXPECT_NE(frame->view()->sceneLayout(), nullptr);
}

// At 200 % scaling 840 x 630 is more than many screens hold: the minimum
// never exceeds the screen's free area, and the window still has its view
// and its status bar at that size.
TEST_F(MainWindowTest, MinimumSizeFitsTheScreenAndTheLayoutWorksThere) {
    const QRect available = frame->screen()->availableGeometry();
    EXPECT_LE(frame->minimumWidth(), available.width());
    EXPECT_LE(frame->minimumHeight(), available.height());
    frame->resize(frame->minimumSize());
    QApplication::processEvents();
    EXPECT_LE(frame->frameGeometry().width(), available.width());
    EXPECT_LE(frame->frameGeometry().height(), available.height());
    const QRect bar = frame->statusBar()->geometry();
    EXPECT_TRUE(frame->rect().contains(bar)) << "the status bar is inside the window";
    EXPECT_TRUE(frame->statusBar()->isVisible());
    const QWidget* stage = frame->view()->stageWidget();
    EXPECT_GE(stage->height(), stage->minimumHeight());
    EXPECT_LE(stage->geometry().bottom(), frame->view()->height());
}

// The status text goes to the frame; the view's message of the same number
// never touches the status bar.
TEST_F(MainWindowTest, StatusTextReachesTheTextPane) {
    ShowStatusText("The printer is connected.");
    EXPECT_EQ(frame->statusText(), "The printer is connected.");
    EXPECT_EQ(frame->view()->sendMessage(UM_CALIBRATION_STEP, 0, 0), 0);
    EXPECT_EQ(frame->statusText(), "The printer is connected.");
    frame.reset();
    host.setFrame(nullptr);
    ShowStatusText("after the window");  // no main window: nothing happens
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST_F(MainWindowTest, ClosingAsksAndStaysOnNo) {
    QSignalSpy done(frame.get(), &CMainFrame::shutDownComplete);
    prompt.answers.push_back(PromptAnswer::No);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(done.count(), 0);
    ASSERT_EQ(prompt.messages(), std::vector<std::string>{"Do you want to exit?"});

    prompt.answers.push_back(PromptAnswer::Yes);
    frame->close();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(session->exiting, 1);
    EXPECT_EQ(session->replyWaitCount.load(), 9999);
    EXPECT_TRUE(frame->close()) << "after shut-down the frame closes without asking again";
    EXPECT_EQ(prompt.asked.size(), 2u);
}

TEST_F(MainWindowTest, ReplyWaitKeepsTheWindowResponsive) {
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] {
        ++ticks;
        ShowStatusText("tick " + std::to_string(ticks));
        if (ticks == 6) {
            session->replyWaitCount = 9999;  // e.g. the dialog was closed
            other.stop();  // a loaded machine may not return from the wait before the next tick
        }
    });
    other.start(40);
    session->driver.setComReply();
    QElapsedTimer clock;
    clock.start();
    session->waitForComReply(static_cast<std::int8_t>(STATUS_Z_MODE_MTR_STOP));
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(frame->statusText(), "tick 6");
    EXPECT_LT(clock.elapsed(), 2000) << "the abandon ended the wait at once";
}

// The heater-ready callback runs on the driver's reader thread; the view
// handles its message later, on its own thread.
TEST_F(MainWindowTest, WorkerMessageIsHandledOnTheUiThread) {
    CtolkaView* view = frame->view();
    view->sendMessage(UM_SHOW_PREHEAT);
    ASSERT_TRUE(view->preheatShown());
    std::thread reader([&] { host.postToViewFromWorker(UM_CLOSE_PREHEAT); });
    reader.join();
    EXPECT_TRUE(view->preheatShown());
    QApplication::processEvents();
    EXPECT_FALSE(view->preheatShown());
}

// A file a second start handed over opens as if chosen with Open, but never
// inside another open: it waits and opens once that one is done.
TEST_F(MainWindowTest, HandedFileWaitsForTheOpenInProgress) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("pexa-handed-" + std::to_string(::getpid()));
    ::setenv("PEXA_WORK_DIR", work.c_str(), 1);
    CtolkaView* view = frame->view();
    const auto waitForModels = [&](std::size_t count, qint64 ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (view->scene().models.size() < count && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 50);
        return view->scene().models.size();
    };
    const std::string model = PEXA_SOURCE_DIR "/res/test.stl";
    const std::string notice = "If you open multiple models, default value is the status of the last model which has been opend.";

    uiFlags.openInProgress = 1;
    view->openHandedFile(model);
    EXPECT_EQ(waitForModels(1, 1000), 0u) << "opened inside the other open";
    uiFlags.openInProgress = 0;
    EXPECT_EQ(waitForModels(1), 1u);

    // With a model on the stage the Open command's notice comes first.
    prompt.asked.clear();
    view->openHandedFile(model);
    EXPECT_EQ(waitForModels(2), 2u);
    ASSERT_FALSE(prompt.messages().empty());
    EXPECT_EQ(prompt.messages().front(), notice);
    ::unsetenv("PEXA_WORK_DIR");
    std::filesystem::remove_all(work);
}

TEST_F(MainWindowTest, ViewMessagesSettleFlagsAndClock) {
    CtolkaView* view = frame->view();
    uiFlags.confirmDialogOpen = 1;
    uiFlags.openInProgress = 1;
    session->zCalibStarted = 1;
    view->sendMessage(WM_CLOSE);
    EXPECT_EQ(uiFlags.confirmDialogOpen, 0);
    EXPECT_EQ(uiFlags.openInProgress, 0);
    EXPECT_EQ(session->zCalibStarted, 0);

    uiFlags.printPaused = 1;
    view->sendMessage(UM_RESET_PAUSE);
    EXPECT_EQ(uiFlags.printPaused, 0);

    view->sendMessage(UM_PRINT_CLOCK_START);
    EXPECT_EQ(uiFlags.printClockRunning, 1);
    view->sendMessage(UM_PRINT_CLOCK_STOP);
    EXPECT_EQ(uiFlags.printClockRunning, 0);
    EXPECT_EQ(view->printClock().printTimeText(), "00:00");

    view->sendMessage(UM_START_VERSION_TIMER);
    EXPECT_TRUE(view->versionTimerActive());

    session->printerIdle = 0;
    view->sendMessage(UM_PRINTER_READY);
    EXPECT_EQ(session->printerIdle, 1);
    EXPECT_EQ(frame->statusText(), "Ready to print.");
    view->sendMessage(UM_PRINTER_BUSY);
    EXPECT_EQ(session->printerIdle, 0);
}

namespace {

// The view inside the real window, with two 50 mm cubes opened one after
// the other (two undo steps), driven by mouse and key events.
class ViewCommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        frame->resize(900, 700);
        SceneState& scene = frame->view()->scene();
        viewtest::loadPictureMeshes(scene, PEXA_SOURCE_DIR);
        ScriptedPrompt quiet;
        scenetest::addBoxModel(scene, {50, 50, 50});
        placeNewModels(scene, quiet);
        history().pushUndoSnapshot(scene);
        scenetest::addBoxModel(scene, {50, 50, 50});
        placeNewModels(scene, quiet);
        checkPrintableArea(scene);
        history().pushUndoSnapshot(scene);
        stage()->setFocus();
        viewtest::showAndWait(*stage(), stage()->width(), stage()->height());
    }
    StageWidget* stage() { return frame->view()->stageWidget(); }
    SceneState& scene() { return frame->view()->scene(); }
    UndoHistory& history() { return frame->view()->history(); }
    QPoint at(Vec3f p) { return viewtest::project(*stage(), scene(), p); }
    // The window's shortcuts answer only while it is the active window;
    // other test programs on the same display may take the focus meanwhile.
    void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        QTest::keyClick(stage(), static_cast<Qt::Key>(keyCode), modifiers);
    }
};

}  // namespace

// Undo or Delete while a model is being dragged ends the drag: the next
// moves neither orbit the camera nor move anything, and the release adds
// no undo step.
TEST_F(ViewCommandsTest, UndoOrDeleteDuringADragEndsIt) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::size_t modelsAfter;
    };
    const Case cases[] = {
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 1},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 1},
    };
    const SceneState start = scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene() = start;
        const QPoint from = at({44.5f, 44.5f, 50});  // the first cube's top
        viewtest::press(*stage(), from);
        ASSERT_EQ(scene().models[0].selected, 1);
        viewtest::moveTo(*stage(), from + QPoint(-20, 5));
        key(c.key, c.modifiers);
        ASSERT_EQ(scene().models.size(), c.modelsAfter) << "the command ran";
        const std::size_t steps = history().size();
        const std::size_t index = history().historyIndex();
        viewtest::moveTo(*stage(), from + QPoint(-60, 15));
        viewtest::moveTo(*stage(), from + QPoint(-90, 25));
        viewtest::release(*stage(), from + QPoint(-90, 25));
        EXPECT_FLOAT_EQ(scene().orbitAzimuth, start.orbitAzimuth) << "no spin";
        EXPECT_FLOAT_EQ(scene().orbitPolar, start.orbitPolar);
        EXPECT_EQ(history().size(), steps);
        EXPECT_EQ(history().historyIndex(), index);
        EXPECT_EQ(scene().EditMode, EDIT_NONE);
        // The view takes new drags as usual afterwards.
        EXPECT_FALSE(stage()->leftDown());
    }
}

// Delete, undo, redo: the redo deletes the model again.
TEST_F(ViewCommandsTest, RedoRepeatsADelete) {
    viewtest::click(*stage(), at({44.5f, 44.5f, 50}));
    ASSERT_EQ(scene().models[0].selected, 1);
    const std::uint32_t kept = scene().models[1].modelId;
    key(Qt::Key_Delete);
    ASSERT_EQ(scene().models.size(), 1u);
    EXPECT_EQ(frame->statusText(), "Deleted.");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().models.size(), 2u) << "undo brings the model back";
    key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(scene().models.size(), 1u) << "redo deletes it again";
    EXPECT_EQ(scene().models[0].modelId, kept);
    EXPECT_EQ(scene().models[0].selected, 0);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().models.size(), 1u) << "two undos: the first cube alone, as opened";
}

// Every button is named for screen readers, explains itself, shows the hand
// and takes the keyboard focus; the surface follows the window's size and
// the 3D view takes what is left.
TEST_F(MainWindowTest, ControlSurfaceIsNamedReachableAndFollowsTheWindow) {
    CtolkaView* view = frame->view();
    const int ids[] = {cmd::Open, cmd::Save, cmd::Edit, cmd::Smart, cmd::Print, cmd::Undo, cmd::Redo, cmd::Delete,
                       cmd::Pause, cmd::ViewPresets, cmd::Help, cmd::Settings, cmd::LoadFilament,
                       cmd::UnloadFilament, cmd::TestPrint};
    for (int id : ids) {
        ImageButton* b = view->button(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_FALSE(b->accessibleName().isEmpty()) << id;
        EXPECT_EQ(b->toolTip(), b->accessibleName()) << id;
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << id;
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << id;
    }
    for (int id : {cmd::Open, cmd::Save, cmd::Edit, cmd::Help, cmd::Settings})
        EXPECT_TRUE(view->button(id)->isEnabled()) << id;
    // No printer: the printer's buttons wait for it.
    for (int id : {cmd::Undo, cmd::Redo, cmd::Delete, cmd::Pause, cmd::Print, cmd::LoadFilament, cmd::TestPrint})
        EXPECT_FALSE(view->button(id)->isEnabled()) << id;
    for (QLabel* label : view->statusPanel()->findChildren<QLabel*>())
        EXPECT_FALSE(label->accessibleName().isEmpty()) << label->text().toStdString();

    frame->resize(1200, 800);
    QApplication::processEvents();
    const QRect test = view->button(cmd::TestPrint)->geometry();
    EXPECT_GT(test.right(), view->width() - 20) << "the tools stay at the right edge";
    EXPECT_EQ(view->statusPanel()->geometry().bottom(), view->height() - 1);
    const QRect stage = view->stageWidget()->geometry();
    EXPECT_EQ(stage.height(), view->height() - CtolkaView::kTopBarHeight - StatusPanel::kHeight);
    EXPECT_EQ(stage.width(), view->width());

    // The view presets pop out and give seven different cameras.
    view->command(cmd::ViewPresets);
    std::vector<Vec3f> eyes;
    for (int i = 0; i < cmd::kViewPresetCount; ++i) {
        EXPECT_TRUE(view->button(cmd::ViewPreset0 + i)->isVisible());
        view->command(cmd::ViewPreset0 + i);
        EXPECT_EQ(view->controller().currentViewPreset(), i);
        const Vec3f eye = view->scene().eye;
        for (const Vec3f& other : eyes)
            EXPECT_GT(std::abs(eye.x - other.x) + std::abs(eye.y - other.y) + std::abs(eye.z - other.z), 1.0f) << i;
        eyes.push_back(eye);
    }
    view->command(cmd::ViewPresets);
    EXPECT_FALSE(view->button(cmd::ViewPreset0)->isVisible());
}

// The window system repeats a held key as release and press pairs marked
// as repeats: only the real release records the move.
TEST_F(MainWindowTest, HeldArrowKeyIsOneUndoStepThroughTheWindow) {
    CtolkaView* view = frame->view();
    Mesh mesh;
    auto& facets = mesh.facets.edit();
    facets.push_back(StlFacet{{0, 0, 1}, {-5, -5, 0}, {5, -5, 0}, {0, 5, 0}});
    ModelEntry model;
    model.selected = 1;
    model.sourceMesh = model.workMesh = model.placedMesh = mesh;
    view->scene().models.push_back(model);
    view->history().pushUndoSnapshot(view->scene());
    QWidget* stage = view->stageWidget();
    const auto key = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(stage, &event);
    };
    key(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        key(QEvent::KeyRelease, true);
        key(QEvent::KeyPress, true);
    }
    EXPECT_EQ(view->history().size(), 1u);
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(view->history().size(), 2u);
    EXPECT_FLOAT_EQ(view->scene().models[0].placedMesh.facets[0].vertex1.x, -9);
    EXPECT_TRUE(view->button(cmd::Undo)->isEnabled());
}

#ifdef PEXA_HAVE_TRANSLATIONS
#include <QTranslator>

// The compiled translations are in the program and keyed by the exact
// English texts the session shows (line breaks included).
TEST(TranslationTest, KoreanAndChineseTextsAreBuiltIn) {
    qtApp();
    Q_INIT_RESOURCE(pexa_translations);
    struct Case {
        const char* file;
        const char* english;
        const char* translated;
    };
    const Case cases[] = {
        {":/i18n/pexa_ko.qm", "Ready to print.", "출력 준비가 되었습니다."},
        {":/i18n/pexa_ko.qm", "Use the SW %s version.", "SW %s 버전을 사용하세요."},
        {":/i18n/pexa_zh_CN.qm", "The Printer is not connected.", "打印机未连接。"},
        {":/i18n/pexa_zh_CN.qm",
         "The printer is now performing a print job.\nIf you exit the program, the print job will be "
         "canceled.\nAre you sure you want to exit?",
         "打印机正在执行打印任务。\n退出程序将取消打印任务。\n确定要退出吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        QTranslator translator;
        ASSERT_TRUE(translator.load(c.file));
        EXPECT_EQ(translator.translate("Pexa", c.english), QString::fromUtf8(c.translated));
    }
}
#endif
