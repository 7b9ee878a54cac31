#include "app/printer/QtSessionHost.h"

#include "app/printer/LogindPower.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CtolkaView.h"
#include "app/ui/WindowMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

QtSessionHost::QtSessionHost(LogindPower* power) : power_(power) { clock_.start(); }

void QtSessionHost::setFrame(CMainFrame* frame) {
    frame_ = frame;
    std::lock_guard lock(workerMutex_);
    workerView_ = frame ? frame->view() : nullptr;
}

void QtSessionHost::sendToView(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (frame_ && frame_->view()) frame_->view()->sendMessage(message, wParam, lParam);
}

void QtSessionHost::postToViewFromWorker(std::uint32_t message) {
    std::lock_guard lock(workerMutex_);
    CtolkaView* view = workerView_;
    if (!view) return;
    // Queued: the reader thread must never wait for the UI thread, which
    // may be joining it. A call still queued when the view goes is dropped
    // with the view's pending events.
    QMetaObject::invokeMethod(
        view, [view, message] { view->sendMessage(message); }, Qt::QueuedConnection);
}

void QtSessionHost::showStatusText(const std::string& text) { ShowStatusText(text); }

void QtSessionHost::redrawMainWindow() {
    if (frame_) frame_->repaint();
}

void QtSessionHost::pumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtSessionHost::pumpMessagesFor(int ms) {
    // A nested loop that sleeps until events come instead of spinning.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::int64_t QtSessionHost::nowMs() { return clock_.elapsed(); }

void QtSessionHost::sleepMs(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void QtSessionHost::setStayAwake(bool on) {
    if (power_) power_->setStayAwake(on);
}
