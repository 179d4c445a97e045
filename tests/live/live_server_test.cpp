// The live-timing server on the loopback: its fixed routes, the pushes to
// WebSocket clients at most ten times a second, and what it does with bad
// requests and floods.
#include "live/live_json.h"
#include "live/live_server.h"
#include "live/server_reasons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quen {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// One request on a connection of its own; the whole answer until the server
// closes it or a second passes without more.
QByteArray Exchange(int port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(300))
        answer += socket.readAll();
    return answer + socket.readAll();
}

QByteArray Get(int port, const QByteArray& path)
{
    return Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
}

LiveSnapshot WithDriver(const std::string& driver, int laps)
{
    LiveSnapshot s;
    s.state = SessionState::Running;
    s.lanes = {{1, 0, driver, laps, 40000, 40000}};
    return s;
}

class LiveServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, "<html>the page</html>", &error)) << error;
        port = server.Port();
        ASSERT_GT(port, 0);
    }
    std::unique_ptr<QWebSocket> Client(std::vector<QString>& messages)
    {
        auto client = std::make_unique<QWebSocket>();
        QObject::connect(client.get(), &QWebSocket::textMessageReceived,
                         [&messages](const QString& m) { messages.push_back(m); });
        client->open(QUrl(QString("ws://127.0.0.1:%1/live").arg(port)));
        return client;
    }
    LiveTimingServer server;
    int port = 0;
};

TEST_F(LiveServerTest, ServesItsFixedRoutesOnly)
{
    struct Case {
        QByteArray request;
        QByteArray statusLine;
        QByteArray contains;
    };
    const Case cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200", "<html>the page</html>"},
        {"GET /snapshot.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 200", "\"seq\":0"},
        {"GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 404", ""},
        {"GET /../etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 404", ""},
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\nF9", "HTTP/1.1 404", ""},
        // The WebSocket's path without the upgrade.
        {"GET /live HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "HTTP/1.1 400", ""},
    };
    for (const Case& c : cases) {
        QByteArray answer = Exchange(port, c.request);
        EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.request.constData() << " -> " << answer.left(200).constData();
        EXPECT_TRUE(answer.contains(c.contains)) << c.request.constData();
        EXPECT_FALSE(answer.contains("root:")) << "nothing is served from disk";
    }
    EXPECT_TRUE(Get(port, "/").contains("Cache-Control: no-store"));
}

TEST_F(LiveServerTest, ClientsGetTheSnapshotAtOnceThenEveryChangeAtMostTenTimesASecond)
{
    server.Changed(WithDriver("FIRST", 1));
    ASSERT_TRUE(WaitFor([&] { return Get(port, "/snapshot.json").contains("FIRST"); }));
    std::vector<QString> messages;
    auto client = Client(messages);
    ASSERT_TRUE(WaitFor([&] { return !messages.empty(); })) << "the current snapshot on connecting";
    EXPECT_TRUE(messages[0].contains("FIRST"));
    EXPECT_EQ(server.Clients(), 1);
    // A client's words are not commands; the server goes on.
    client->sendTextMessage("F9");

    // A burst of changes within a few milliseconds.
    messages.clear();
    QElapsedTimer burst;
    burst.start();
    for (int laps = 2; laps <= 40; ++laps) {
        server.Changed(WithDriver("LAP" + std::to_string(laps), laps));
        QThread::usleep(500);
    }
    const qint64 burstMs = burst.elapsed();
    ASSERT_TRUE(WaitFor([&] { return !messages.empty() && messages.back().contains("LAP40"); }))
        << "the last change always goes out";
    QThread::msleep(250);
    QCoreApplication::processEvents();
    EXPECT_LE(static_cast<qint64>(messages.size()), burstMs / 100 + 2) << "pushes in " << burstMs << " ms";
    EXPECT_TRUE(messages.back().contains("LAP40"));

    client->close();
    EXPECT_TRUE(WaitFor([&] { return server.Clients() == 0; }));
}

TEST_F(LiveServerTest, BadRequestsAndFloodsLeaveItServing)
{
    // A huge header: refused or dropped, not served.
    QByteArray huge = "GET / HTTP/1.1\r\nHost: x\r\nX-Junk: " + QByteArray(200 * 1024, 'a') + "\r\n\r\n";
    QByteArray answer = Exchange(port, huge);
    EXPECT_FALSE(answer.startsWith("HTTP/1.1 200")) << answer.left(100).constData();
    EXPECT_FALSE(Exchange(port, "\x16\x03\x01 not http at all\r\n\r\n").startsWith("HTTP/1.1 200"));

    // More connections than it takes: the extra ones are closed at once.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < LiveTimingServer::kMaxConnections + 50; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost("127.0.0.1", static_cast<quint16>(port));
        flood.back()->waitForConnected(1000);
    }
    int closed = 0;
    ASSERT_TRUE(WaitFor([&] {
        closed = 0;
        for (auto& s : flood) {
            s->waitForReadyRead(0);
            closed += s->state() != QAbstractSocket::ConnectedState;
        }
        return closed >= 50;
    }, 10000)) << closed << " closed";
    EXPECT_FALSE(Get(port, "/").startsWith("HTTP/1.1 200")) << "full: no room for one more";
    flood.clear();
    EXPECT_TRUE(WaitFor([&] { return Get(port, "/").startsWith("HTTP/1.1 200"); }, 10000))
        << "serving again once the flood is gone";
}

TEST_F(LiveServerTest, APortInUseIsRefusedWithItsReason)
{
    LiveTimingServer second;
    std::string error;
    EXPECT_FALSE(second.Start("127.0.0.1", port, "", &error));
    EXPECT_EQ(error, MessageText("frase_reason_address_in_use")); // in the program's language
    EXPECT_FALSE(second.Running());
    EXPECT_FALSE(second.Start("not an address", 0, "", &error));
    EXPECT_NE(error.find("not an address"), std::string::npos) << error;
}

} // namespace
} // namespace quen

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
