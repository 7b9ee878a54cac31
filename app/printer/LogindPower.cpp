/*
 * Talks to logind on the system bus. The constructor sets available_ only when the bus, its
 * interface and the login1 service are present and the PrepareForSleep subscription succeeds.
 * setStayAwake() asks the Manager for a "block" inhibitor and keeps its file descriptor in
 * inhibitor_ for as long as the inhibitor should last. The signal slot forwards sleep and wake
 * notices to onPrepareForSleep when it is set.
 */
#include "app/printer/LogindPower.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
}  // namespace

LogindPower::LogindPower(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !bus.interface()) return;
    // Without a registered login1 service, available_ stays false and every later stay-awake
    // request is ignored.
    if (!bus.interface()->isServiceRegistered(kService).value()) return;
    available_ = bus.connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void LogindPower::setStayAwake(bool on) {
    if (!on) {
        // Closing our copy of the descriptor releases the inhibitor.
        inhibitor_ = QDBusUnixFileDescriptor();
        return;
    }
    // Holding one inhibitor already returns early, so repeated requests never stack several
    // descriptors.
    if (!available_ || inhibitor_.isValid()) return;
    QDBusInterface manager(kService, kPath, kManager, QDBusConnection::systemBus());
    QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), QStringLiteral("Pexa"),
                     tr("The printer is heating or printing."), QStringLiteral("block"));
    // A failed call leaves inhibitor_ invalid, so stayingAwake() keeps reporting false.
    if (reply.isValid()) inhibitor_ = reply.value();
}

void LogindPower::prepareForSleep(bool start) {
    if (onPrepareForSleep) onPrepareForSleep(start);
}
