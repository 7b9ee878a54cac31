// The stay-awake request and the sleep notices against a stand-in for
// logind on a private message bus.
#include "app/printer/LogindPower.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kService = "org.freedesktop.login1";
const QString kPath = "/org/freedesktop/login1";
const QString kManager = "org.freedesktop.login1.Manager";

// Answers Inhibit("sleep:idle", ..., "block") with a descriptor, refuses
// anything else, and announces a sleep once an inhibitor was taken.
class FakeLogind : public QDBusVirtualObject {
public:
    // Only Inhibit calls are handled; returning false leaves every other member unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Inhibit") return false;
        const QVariantList a = message.arguments();
        QDBusConnection bus(connection);
        // The call must carry four arguments, with sleep:idle first and block last. Anything else
        // gets an InvalidArgs error reply.
        if (a.size() != 4 || a[0].toString() != "sleep:idle" || a[3].toString() != "block") {
            bus.send(message.createErrorReply(QDBusError::InvalidArgs, "unexpected inhibitor"));
            return true;
        }
        int fds[2];
        if (::pipe(fds) != 0) return false;
        // The reply carries one end of a fresh pipe as the inhibitor descriptor.
        // QDBusUnixFileDescriptor keeps its own duplicate, so the local copy can be closed at
        // once.
        QDBusUnixFileDescriptor fd(fds[1]);
        ::close(fds[1]);
        bus.send(message.createReply(QVariant::fromValue(fd)));
        // The bus is captured by value because the lambda runs 50 ms later, after this call has
        // returned. It then sends PrepareForSleep with true.
        QTimer::singleShot(50, [bus]() mutable {
            QDBusMessage signal = QDBusMessage::createSignal(kPath, kManager, "PrepareForSleep");
            signal << true;
            bus.send(signal);
        });
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

// Runs in the forked child with its own application and connection. _exit ends the child without
// running the parent's exit handlers, with status 3 when the bus connection or a registration
// fails.
[[noreturn]] void runFakeLogind(const std::string& address) {
    int argc = 1;
    char name[] = "fake-logind";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(address), "fake");
    FakeLogind logind;
    if (!bus.isConnected() || !bus.registerService(kService) ||
        !bus.registerVirtualObject(kPath, &logind))
        ::_exit(3);
    app.exec();
    ::_exit(0);
}

// Created after the stand-in is forked: a child must not inherit Qt's threads.
QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "printer_power_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

}  // namespace

TEST(LogindPowerTest, InhibitorAndSleepNoticeThroughLogind) {
    // A private bus stands in for the system bus.
    FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!daemon) GTEST_SKIP() << "no dbus-daemon";
    char line[512] = {};
    std::string address, pidText;
    if (std::fgets(line, sizeof line, daemon)) address = line;
    if (std::fgets(line, sizeof line, daemon)) pidText = line;
    ::pclose(daemon);
    if (address.empty() || pidText.empty()) GTEST_SKIP() << "dbus-daemon did not start";
    // Strips the trailing line feed from the address.
    address.erase(address.find_last_not_of("\n") + 1);
    const pid_t daemonPid = static_cast<pid_t>(std::atoi(pidText.c_str()));
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);

    // Forked before qtApp() creates this process's application.
    const pid_t fake = ::fork();
    ASSERT_GE(fake, 0);
    if (fake == 0) runFakeLogind(address);

    qtApp();
    QElapsedTimer clock;
    clock.start();
    while (!QDBusConnection::systemBus().interface()->isServiceRegistered(kService).value() &&
           clock.elapsed() < 5000)
        ::usleep(20000);

    {
        LogindPower power;
        ASSERT_TRUE(power.available());
        int sleepNotices = 0;
        power.onPrepareForSleep = [&](bool goingToSleep) {
            if (goingToSleep) ++sleepNotices;
        };
        power.setStayAwake(true);
        EXPECT_TRUE(power.stayingAwake());
        power.setStayAwake(true);  // held once, not twice
        clock.restart();
        while (sleepNotices == 0 && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(sleepNotices, 1);
        power.setStayAwake(false);
        EXPECT_FALSE(power.stayingAwake());
    }

    ::kill(fake, SIGTERM);
    ::waitpid(fake, nullptr, 0);
    // The pid is used only when it parsed to a positive number.
    if (daemonPid > 0) ::kill(daemonPid, SIGTERM);
}

TEST(LogindPowerTest, WithoutLogindNothingHappens) {
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/pexa-no-bus", 1);
    // The system bus address points at a path that does not exist, so no bus can be reached.
    qtApp();
    // A bus without logind (or no bus at all): no inhibitor, no error.
    LogindPower power;
    power.setStayAwake(true);
    EXPECT_FALSE(power.stayingAwake());
}
