#include "app/printer/SimulatorLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <csignal>
#include <sys/prctl.h>

SimulatorLauncher::~SimulatorLauncher() { stop(); }

bool SimulatorLauncher::start(const QString& linkPath, double timeScale) {
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("pexa-printer-sim");
    if (!QFileInfo(program).isExecutable()) {
        error_ = tr("The printer simulator %1 was not found.").arg(program);
        return false;
    }
    process_.setProgram(program);
    process_.setArguments({"--link", linkPath, "--time-scale", QString::number(timeScale)});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // Its console monitor is for people running it by hand.
    process_.setStandardErrorFile(QProcess::nullDevice());
    // A Pexa that dies without cleaning up takes its simulator along.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start();
    if (!process_.waitForStarted(5000)) {
        error_ = tr("The printer simulator did not start: %1").arg(process_.errorString());
        return false;
    }
    // The first line it prints is the port list entry for the driver.
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(5000)) line += process_.readLine();
    line = line.trimmed();
    if (line.isEmpty()) {
        error_ = tr("The printer simulator did not publish its device.");
        stop();
        return false;
    }
    ::setenv("VENDEL_PORTS", line.constData(), 1);
    // Further output is not read; drop it so the pipe never fills.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_,
                     [this] { process_.readAllStandardOutput(); });
    return true;
}

void SimulatorLauncher::stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(1000);
    }
}
