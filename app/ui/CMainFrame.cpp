/*
 * Builds the main window around the view, with a status bar holding a stretching text pane and
 * three lock-light indicators, and keeps its minimum size fitted to the screen the window is on.
 * Status text arrives through sendMessage and can be echoed to standard output. An
 * application-wide event filter refreshes the lock indicators after key releases and window
 * activations. A close is refused until the exit question has been answered and the shutdown has
 * finished, and only a close after shutDownComplete has been emitted is accepted.
 */
#include "app/ui/CMainFrame.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/CtolkaView.h"
#include "app/ui/LockLights.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <cstdio>

namespace {

// Each indicator is centred and at least as wide as the text "SCRL" plus 12 pixels, so the three
// panes share one minimum width whether their lights are on or off.
QLabel* indicator(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
    return label;
}

}  // namespace

CMainFrame::CMainFrame(CtolkaApp& app, UserPrompt& prompt, QWidget* parent)
    : QMainWindow(parent), app_(app), prompt_(prompt) {
    setObjectName("CMainFrame");
    // Starts at the full minimum; fitToScreen then shrinks it when the screen has less room, and
    // before the window is shown no frame is counted.
    resize(kMinWidth, kMinHeight);
    fitToScreen();

    view_ = new CtolkaView(app, prompt, this);
    setCentralWidget(view_);

    textPane_ = new QLabel(this);
    textPane_->setObjectName("statusTextPane");
    capsPane_ = indicator(tr("CAP"), this);
    numPane_ = indicator(tr("NUM"), this);
    scrollPane_ = indicator(tr("SCRL"), this);
    statusBar()->addWidget(textPane_, 1);
    statusBar()->addPermanentWidget(capsPane_);
    statusBar()->addPermanentWidget(numPane_);
    statusBar()->addPermanentWidget(scrollPane_);
    // Reads the lights once at startup; the event filter keeps them current afterwards.
    refreshLockIndicators();
    // Installed on the whole application so that key releases in any window, dialogs included,
    // reach eventFilter; the destructor removes it again.
    qApp->installEventFilter(this);

    updateTitle();
    setMainWindow(this);
}

CMainFrame::~CMainFrame() {
    // Clears the shared main-window pointer only while it still points here, so another frame
    // registered in the meantime stays registered.
    if (mainWindow() == this) setMainWindow(nullptr);
    if (qApp) qApp->removeEventFilter(this);
}

// wParam carries a pointer to a NUL-terminated UTF-8 string; other messages and a zero wParam
// change nothing. With the status log on, each text is printed and flushed at once, so a reading
// script sees it as soon as it is set.
std::intptr_t CMainFrame::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message == UM_STATUS_TEXT && wParam != 0) {
        const char* text = reinterpret_cast<const char*>(wParam);
        textPane_->setText(QString::fromUtf8(text));
        if (statusLog_) {
            std::printf("%s\n", text);
            std::fflush(stdout);
        }
    }
    return 0;
}

QString CMainFrame::statusText() const { return textPane_->text(); }

void CMainFrame::refreshLockIndicators() {
    const LockLights lights = readLockLights();
    capsPane_->setEnabled(lights.caps);
    numPane_->setEnabled(lights.num);
    scrollPane_->setEnabled(lights.scroll);
}

QSize CMainFrame::minimumSizeWithin(const QSize& room) {
    // The room is raised to at least 1 x 1 so the minimum is never empty; for example, a room of
    // 800 x 560 gives 800 x 560, and a room of 1900 x 1000 gives 840 x 630.
    return QSize(kMinWidth, kMinHeight).boundedTo(room.expandedTo(QSize(1, 1)));
}

QSize CMainFrame::screenRoom() const {
    const QScreen* where = screen();
    // Without a screen, the full minimum is assumed to fit.
    if (!where) return QSize(kMinWidth, kMinHeight);
    // The frame is known once the window is shown; before that it counts as none.
    const QSize frame = (frameGeometry().size() - geometry().size()).expandedTo(QSize(0, 0));
    // The screen's available area excludes reserved areas such as taskbars; subtracting the frame
    // leaves the size the client area can take.
    return where->availableGeometry().size() - frame;
}

void CMainFrame::fitToScreen() {
    const QSize room = screenRoom();
    setMinimumSize(minimumSizeWithin(room));
    // A maximized or full-screen window is sized by the window system, so only a normal window is
    // shrunk, and each dimension is capped on its own.
    if (!isMaximized() && !isFullScreen() && (width() > room.width() || height() > room.height()))
        resize(size().boundedTo(room));
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Fitted again at show time, because only now are the frame and the actual screen known;
    // UniqueConnection keeps repeated shows from connecting the screen signal more than once.
    fitToScreen();
    // Moved to another screen (or its scaling changed): fit that one.
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &CMainFrame::fitToScreen, Qt::UniqueConnection);
}

void CMainFrame::updateTitle() { setWindowTitle(tr("Pexa")); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Set only after a completed shutdown, so this close is the final one.
    if (closingAfterShutDown_) {
        event->accept();
        return;
    }
    // Ignored by default, so the window stays open while the exit question and the shutdown run.
    event->ignore();
    if (app_.exiting == 1) {
        // Closed again while shutting down: end any reply wait still running.
        app_.replyWaitCount = 9999;
        return;
    }
    // Any answer other than ShutDown leaves the window open.
    if (app_.requestExit(prompt_) != ExitDecision::ShutDown) return;
    app_.shutDown();
    closingAfterShutDown_ = true;
    // The window is not closed here; the close that follows this signal is accepted through
    // closingAfterShutDown_.
    emit shutDownComplete();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Only the step out of the minimized state restores the view's controls; maximizing or
        // other state changes do not.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
            view_->sendMessage(UM_RESTORE_CONTROLS);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The lights are read on a zero-delay timer, once the event has been handled; the filter never
    // consumes the event.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &CMainFrame::refreshLockIndicators);
    return QMainWindow::eventFilter(watched, event);
}
