#include "app/printer/FileHandover.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

namespace {

constexpr char kTaken[] = "taken\n";
// A path longer than this is no path; the connection is dropped.
constexpr qsizetype kMaxRequest = 64 * 1024;
// A client that connects and says nothing is dropped after this long.
constexpr int kRequestTimeoutMs = 5000;

}  // namespace

QString handoverSocketPath(const std::filesystem::path& lockFile) {
    return QString::fromStdString((lockFile.parent_path() / "Pexa.socket").string());
}

FileHandoverServer::FileHandoverServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) serve(socket);
    });
}

bool FileHandoverServer::listen(const QString& socketPath) {
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    return server_.listen(socketPath);
}

void FileHandoverServer::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequest) socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxRequest);
        // A line cut at the limit would name another file.
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        const QString path = QString::fromUtf8(line.chopped(1));
        // Only absolute paths: a relative one would be read against this
        // process's folder, not the sender's.
        if (path.isEmpty() || !QFileInfo(path).isAbsolute()) {
            socket->abort();
            return;
        }
        // A sender that gave up waiting has told its user the file was not
        // taken; opening it anyway would contradict that.
        if (socket->state() != QLocalSocket::ConnectedState) return;
        socket->write(kTaken);
        socket->flush();
        socket->disconnectFromServer();
        emit fileHandedOver(path);
    });
}

bool handOverFile(const QString& socketPath, const QString& file, int timeoutMs, QString& error) {
    const QByteArray request = QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        error = socket.errorString();
        socket.abort();
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
        error = socket.errorString();
        return false;
    }
    QByteArray answer;
    while (!answer.endsWith('\n')) {
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            error = socket.errorString();
            return false;
        }
        answer += socket.readAll();
    }
    if (answer != kTaken) {
        error = QString::fromUtf8(answer).trimmed();
        return false;
    }
    return true;
}
