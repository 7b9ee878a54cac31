// Starts the printer simulator program next to Pexa and points the driver's
// port list at it, so the program can be tried without a printer.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>

class SimulatorLauncher {
    Q_DECLARE_TR_FUNCTIONS(SimulatorLauncher)

public:
    ~SimulatorLauncher();
    // Starts bin/pexa-printer-sim beside this program with its device at
    // linkPath; sets VENDEL_PORTS. Returns false with error() set on failure.
    bool start(const QString& linkPath, double timeScale);
    void stop();
    const QString& error() const { return error_; }

private:
    QProcess process_;
    QString error_;
};
