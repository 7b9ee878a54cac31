// The running Pexa's side of the hand-over takes only a well-formed request
// from the local socket: one absolute path and a line feed.
#include "app/printer/FileHandover.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>

#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QCoreApplication& qtApp() {
    static int argc = 1;
    static char name[] = "file_handover_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

class FileHandoverServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qtApp();
        dir = fs::temp_directory_path() / ("pexa-handover-unit-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        socketPath = handoverSocketPath(dir / "Pexa.lock");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sends raw bytes and returns what came back before the server closed.
    QByteArray exchange(const QByteArray& request) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write(request);
        socket.flush();
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < 7000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            socket.waitForReadyRead(20);
            answer += socket.readAll();
        }
        return answer + socket.readAll();
    }

    fs::path dir;
    QString socketPath;
};

}  // namespace

TEST_F(FileHandoverServerTest, OnlyOneAbsolutePathIsTaken) {
    FileHandoverServer server;
    ASSERT_TRUE(server.listen(socketPath)) << server.error().toStdString();
    QSignalSpy handed(&server, &FileHandoverServer::fileHandedOver);
    struct Case {
        QByteArray request;
        QByteArray answer;
    };
    const Case cases[] = {
        {"/home/u/models/a b.stl\n", "taken\n"},
        {"models/a.stl\n", ""},  // relative to whom?
        {"\n", ""},
        {QByteArray(70 * 1024, 'x'), ""},  // no line end in sight
        {"/" + QByteArray(70 * 1024, 'x') + "\n", ""},  // would be cut at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.left(40).toStdString());
        EXPECT_EQ(exchange(c.request), c.answer);
    }
    ASSERT_EQ(handed.count(), 1);
    EXPECT_EQ(handed.at(0).at(0).toString(), "/home/u/models/a b.stl");
}

// The second start's side: a relative name is sent as an absolute path, and
// without a listener it gives up after its time with a reason.
TEST_F(FileHandoverServerTest, SenderMakesThePathAbsoluteAndGivesUp) {
    QString error;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(handOverFile(socketPath, "model.stl", 300, error));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_FALSE(error.isEmpty());

    FileHandoverServer server;
    ASSERT_TRUE(server.listen(socketPath));
    QSignalSpy handed(&server, &FileHandoverServer::fileHandedOver);
    bool taken = false;
    std::thread sender([&] { taken = handOverFile(socketPath, "model.stl", 5000, error); });
    ASSERT_TRUE(handed.wait(5000));
    sender.join();
    EXPECT_TRUE(taken) << error.toStdString();
    EXPECT_EQ(handed.at(0).at(0).toString().toStdString(), (fs::current_path() / "model.stl").string());
}
