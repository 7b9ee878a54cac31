// The system's power management through systemd-logind: a sleep inhibitor
// while the printer heats or prints, and the suspend/resume notices. Where
// there is no system bus or no logind, it quietly does nothing.
#pragma once

#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>

class LogindPower : public QObject {
    Q_OBJECT
public:
    explicit LogindPower(QObject* parent = nullptr);

    bool available() const { return available_; }
    // Holds (true) or drops (false) the "sleep:idle" inhibitor.
    void setStayAwake(bool on);
    bool stayingAwake() const { return inhibitor_.isValid(); }

    // Called when logind announces sleep (true) and wake-up (false).
    std::function<void(bool goingToSleep)> onPrepareForSleep;

private slots:
    void prepareForSleep(bool start);

private:
    bool available_ = false;
    QDBusUnixFileDescriptor inhibitor_;
};
