// A second start with a file hands the file to the Pexa that already runs,
// through a local socket beside the single-instance lock; the running one
// opens it. One request per connection: the file's absolute path in UTF-8
// and a line feed; the answer "taken" and a line feed once it is queued.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <filesystem>

class QLocalSocket;

// The socket's place for a lock file: the same folder.
QString handoverSocketPath(const std::filesystem::path& lockFile);

class FileHandoverServer : public QObject {
    Q_OBJECT
public:
    explicit FileHandoverServer(QObject* parent = nullptr);

    // Only the lock's holder listens, so a socket left behind by a Pexa
    // that crashed is removed first. False, with error(), when it cannot.
    bool listen(const QString& socketPath);
    QString error() const { return server_.errorString(); }

signals:
    void fileHandedOver(const QString& path);

private:
    void serve(QLocalSocket* socket);

    QLocalServer server_;
};

// The second start's side: sends file (made absolute against the current
// folder) and waits up to timeoutMs for the running Pexa to take it, trying
// again while that one is still starting and not yet listening. False with
// the reason in error when the file was not taken.
bool handOverFile(const QString& socketPath, const QString& file, int timeoutMs, QString& error);
