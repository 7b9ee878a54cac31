/*
 * Forwards JobFeedback calls to pexaLoadingDialog and runs the Qt event loop during text changes
 * and pauses, without user input, so the dialog repaints while the flow holds the GUI thread.
 */
#include "app/prepare/LoadingFeedback.h"

#include "app/controls/LoadingDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void LoadingFeedback::setRange(int minimum, int maximum) { dialog_.setRange(minimum, maximum); }

void LoadingFeedback::setPosition(int position) { dialog_.setPosition(position); }

void LoadingFeedback::showLoading(const std::string& text) {
    const int position = dialog_.position();
    dialog_.start(QString::fromStdString(text));
    // start() shows an empty bar; the flow's position stays.
    if (position > 0) dialog_.setPosition(position);
}

void LoadingFeedback::setLoadingText(const std::string& text) {
    dialog_.setText(QString::fromStdString(text));
    // Pending non-input events run now, so the new text paints even though the caller keeps the
    // thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadingFeedback::closeLoading() { dialog_.hide(); }

void LoadingFeedback::pause(std::chrono::milliseconds duration) {
    // A local loop quits when the timer fires; user input is held back, so clicks cannot re-enter
    // the flow during the wait.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Unlike the other waits, this lets user input through, for at most 10 ms per call.
void LoadingFeedback::pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

void LoadingFeedback::offerCancel(std::function<void()> cancel) { dialog_.setCancelAction(std::move(cancel)); }
