// The window shown while the program starts: our splash artwork, in front
// of everything, closing itself after two seconds.
#pragma once

#include <QSplashScreen>
#include <QTimer>

class CSplashWnd : public QSplashScreen {
    Q_OBJECT
public:
    static constexpr int kShowMs = 2000;

    explicit CSplashWnd(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTimer timer_;
};
