// The session's window-system side in Qt: messages go to the main view,
// texts to the main frame's status bar, events are pumped on the UI thread
// and the stay-awake request goes to logind.
#pragma once

#include "app/printer/SessionHost.h"

#include <QElapsedTimer>
#include <QPointer>

#include <mutex>

class CMainFrame;
class CtolkaView;
class LogindPower;

class QtSessionHost : public SessionHost {
public:
    explicit QtSessionHost(LogindPower* power = nullptr);

    // The frame whose view takes the messages; none before it exists.
    void setFrame(CMainFrame* frame);

    void sendToView(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void postToViewFromWorker(std::uint32_t message) override;
    void showStatusText(const std::string& text) override;
    void redrawMainWindow() override;
    void pumpMessages() override;
    void pumpMessagesFor(int ms) override;
    std::int64_t nowMs() override;
    void sleepMs(int ms) override;
    void setStayAwake(bool on) override;

private:
    QPointer<CMainFrame> frame_;
    // The view as driver threads see it; cleared under the lock before the
    // view goes, so a post never reaches a destroyed object.
    std::mutex workerMutex_;
    CtolkaView* workerView_ = nullptr;
    LogindPower* power_;
    QElapsedTimer clock_;
};
