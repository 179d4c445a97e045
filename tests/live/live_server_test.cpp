// The live-timing server on the loopback: its fixed routes, the pushes to
// WebSocket clients at most ten times a second, and what it does with bad
// requests and floods.
#include "live/live_json.h"
#include "live/live_server.h"
#include "live/server_reasons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quen {
namespace {

// Runs this thread's event loop between checks, since QWebSocket signals arrive only there. The
// condition is tested before the time limit, so one that already holds succeeds without waiting.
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

// A connection from the given loopback address that sends only the start
// of a request and holds it.
std::unique_ptr<QTcpSocket> HalfOpen(const char* from, int port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(QString::fromLatin1(from)));
    socket->connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (socket->waitForConnected(1000)) {
        socket->write("GET / HTTP/1.1\r\nHost: x\r\n");
        socket->waitForBytesWritten(1000);
    }
    return socket;
}

// How many of the sockets the server has closed by now.
int ClosedBy(std::vector<std::unique_ptr<QTcpSocket>>& sockets)
{
    int closed = 0;
    for (auto& s : sockets) {
        s->waitForReadyRead(0);
        closed += s->state() != QAbstractSocket::ConnectedState;
    }
    return closed;
}

// One request on a connection of its own; the whole answer until the server
// closes it or a second passes without more.
QByteArray Exchange(int port, const QByteArray& request)
{
    // Nothing here runs this thread's event loop; the waits serve this socket alone. The server
    // therefore has to answer from a thread of its own.
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", static_cast<quint16>(port));
    if (!socket.waitForConnected(2000))
        return "no connection";
    socket.write(request);
    socket.waitForBytesWritten(2000);
    QByteArray answer;
    // Each wait for more data lasts at most 300 ms, so a connection left open can't hold the test
    // up. The last readAll() picks up what arrived together with the close.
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
    s.lanes.resize(1);
    s.lanes[0].lane = 1;
    s.lanes[0].driver = driver;
    s.lanes[0].laps = laps;
    s.lanes[0].lastLap = s.lanes[0].best = 40000;
    return s;
}

// Every test gets its own server, started on port 0 so that the system picks a free port, which
// Port() then reports. Tests can thus run beside other programs without clashing.
class LiveServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(server.Start("127.0.0.1", 0, "<html>the page</html>", &error)) << error;
        port = server.Port();
        ASSERT_GT(port, 0);
    }
    // The handler keeps a reference to messages, so the vector must outlive the client. Opening
    // only begins the connection: nothing arrives until the caller runs the event loop, as WaitFor
    // does.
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
    // No snapshot has been given to the server yet, so its sequence number is still 0.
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

TEST_F(LiveServerTest, ClientsGetTheSnapshotAtOnceThenEveryLapAndTheClockAtMostTenTimesASecond)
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

    // A burst of clock changes within a few milliseconds.
    messages.clear();
    QElapsedTimer burst;
    burst.start();
    for (int second = 0; second < 40; ++second) {
        LiveSnapshot s = WithDriver("FIRST", 1);
        s.clock = "00:00:" + std::to_string(10 + second);
        server.Changed(s);
        QThread::usleep(500);
    }
    const qint64 burstMs = burst.elapsed();
    ASSERT_TRUE(WaitFor([&] { return !messages.empty() && messages.back().contains("00:00:49"); }))
        << "the last change always goes out";
    QThread::msleep(250);
    QCoreApplication::processEvents();
    EXPECT_LE(static_cast<qint64>(messages.size()), burstMs / 100 + 2) << "pushes in " << burstMs << " ms";

    // Laps right after one another: every one goes out.
    messages.clear();
    for (int laps = 2; laps <= 11; ++laps) {
        server.Changed(WithDriver("LAP" + std::to_string(laps), laps));
        const QString lap = QString::fromStdString("LAP" + std::to_string(laps));
        ASSERT_TRUE(WaitFor([&] { return !messages.empty() && messages.back().contains(lap); })) << laps;
    }
    EXPECT_EQ(messages.size(), 10u);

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

    // More connections than it takes, from eleven machines (each within its
    // own limit): the extra ones are closed at once.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int machine = 10; machine <= 20; ++machine) {
        const std::string from = "127.0.0." + std::to_string(machine);
        for (int i = 0; i < LiveTimingServer::kMaxConnectionsPerAddress; ++i)
            flood.push_back(HalfOpen(from.c_str(), port));
    }
    const int extra = static_cast<int>(flood.size()) - LiveTimingServer::kMaxConnections;
    ASSERT_TRUE(WaitFor([&] { return ClosedBy(flood) >= extra; }, 10000)) << ClosedBy(flood) << " closed";
    EXPECT_FALSE(Get(port, "/").startsWith("HTTP/1.1 200")) << "full: no room for one more";
    flood.clear();
    EXPECT_TRUE(WaitFor([&] { return Get(port, "/").startsWith("HTTP/1.1 200"); }, 10000))
        << "serving again once the flood is gone";
}

TEST_F(LiveServerTest, AFloodFromOneAddressLeavesRoomForEveryOtherSpectator)
{
    // 250 connections held from one machine, each with half a request.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 250; ++i)
        flood.push_back(HalfOpen("127.0.0.2", port));
    const int beyond = 250 - LiveTimingServer::kMaxConnectionsPerAddress;
    ASSERT_TRUE(WaitFor([&] { return ClosedBy(flood) >= beyond; }, 10000)) << ClosedBy(flood) << " closed";
    EXPECT_EQ(ClosedBy(flood), beyond) << "that machine keeps its own share";

    // A spectator on another machine: the page and the live socket at once.
    QElapsedTimer served;
    served.start();
    EXPECT_TRUE(Get(port, "/").startsWith("HTTP/1.1 200"));
    std::vector<QString> messages;
    auto client = Client(messages);
    ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }, 5000)) << "the snapshot on connecting";
    EXPECT_LT(served.elapsed(), 1000) << "ms for the page and the socket";
    EXPECT_EQ(server.Clients(), 1);
}

TEST(LiveServerDeadline, ConnectionsThatDoNotCompleteARequestInTimeAreClosed)
{
    LiveTimingServer server;
    server.SetRequestDeadlineMs(300);
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, "<html>the page</html>", &error)) << error;
    const int port = server.Port();

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    idle.push_back(HalfOpen("127.0.0.1", port));    // half a request
    idle.push_back(std::make_unique<QTcpSocket>()); // nothing at all
    idle.back()->connectToHost("127.0.0.1", static_cast<quint16>(port));
    ASSERT_TRUE(idle.back()->waitForConnected(1000));
    // Answered, then kept open and idle.
    idle.push_back(std::make_unique<QTcpSocket>());
    idle.back()->connectToHost("127.0.0.1", static_cast<quint16>(port));
    ASSERT_TRUE(idle.back()->waitForConnected(1000));
    idle.back()->write("GET /snapshot.json HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_TRUE(idle.back()->waitForReadyRead(2000));
    EXPECT_TRUE(idle.back()->readAll().startsWith("HTTP/1.1 200"));

    // A WebSocket stays past the deadline and gets every change.
    std::vector<QString> messages;
    QWebSocket client;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& m) { messages.push_back(m); });
    client.open(QUrl(QString("ws://127.0.0.1:%1/live").arg(port)));
    ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }));

    EXPECT_TRUE(WaitFor([&] { return ClosedBy(idle) == 3; }, 5000)) << ClosedBy(idle) << " of 3 closed";
    QThread::msleep(400);
    server.Changed(WithDriver("AFTER", 3));
    EXPECT_TRUE(WaitFor([&] { return messages.back().contains("AFTER"); })) << "the WebSocket was dropped";
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server.Clients(), 1);
}

// Plain HTTP and WebSockets need no TLS library: the toolkit's TLS back ends
// (OpenSSL's starts OpenSSL, megabytes for the night) are never loaded.
TEST_F(LiveServerTest, ServingPagesAndSocketsLoadsNoTlsBackEnd)
{
    ASSERT_TRUE(Get(port, "/").startsWith("HTTP/1.1 200"));
    std::vector<QString> messages;
    auto client = Client(messages);
    ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }));
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("/tls/libq")) << "a TLS back end of the toolkit is loaded";
    EXPECT_FALSE(mapped.contains("libssl.so")) << "OpenSSL is loaded";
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
    // Qt's sockets and event processing need an application object, so it has to exist before any
    // test runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
