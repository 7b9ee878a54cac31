// The main frame: the window around the main view, with the status bar (a
// text pane and the caps, num and scroll lock indicators) and no menu bar.
// Its close button runs the exit question.
#pragma once

#include "app/ui/WindowMessages.h"

#include <QMainWindow>

class CtolkaApp;
class CtolkaView;
class UserPrompt;
class QLabel;

class CMainFrame : public QMainWindow, public MessageTarget {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 840;
    static constexpr int kMinHeight = 630;

    // 840 x 630, made smaller where the room on the screen (its free area
    // less the window's frame) is smaller: at 200 % scaling that size no
    // longer fits many laptop screens, and a window larger than its screen
    // hides its title bar buttons and status bar.
    static QSize minimumSizeWithin(const QSize& room);

    CMainFrame(CtolkaApp& app, UserPrompt& prompt, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // UM_STATUS_TEXT sets the status bar's text pane; returns 0.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0) override;

    CtolkaView* view() const { return view_; }
    QString statusText() const;
    // Reads the keyboard's lock lights into the indicators.
    void refreshLockIndicators();
    // Sets the frame title (the product name).
    void updateTitle();
    // Echo every status text to standard output (for scripts and tests).
    void setStatusLog(bool on) { statusLog_ = on; }

signals:
    // The user agreed to exit and the session has shut down.
    void shutDownComplete();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The client area the screen the window is on has room for.
    QSize screenRoom() const;
    // Applies minimumSizeWithin for that screen and shrinks a window that
    // is larger than it.
    void fitToScreen();

    CtolkaApp& app_;
    UserPrompt& prompt_;
    CtolkaView* view_ = nullptr;
    QLabel* textPane_ = nullptr;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    bool closingAfterShutDown_ = false;
    bool statusLog_ = false;
};
