// Spectators and a flood for the benchmarks, in a process of their own so
// that their work is not counted as the program's.
//
//     quen-live-clients PORT COUNT
//         COUNT WebSocket clients on the live page's socket, each from a
//         loopback address of its own (127.0.1.1, 127.0.1.2, ...), as phones
//         are; prints "connected N" once all are connected and "messages M"
//         when its standard input closes (then it ends).
//     quen-live-clients --flood PORT COUNT FROM
//         COUNT connections from the address FROM, each sending half a
//         request and holding it; one the server closes is opened again
//         100 ms later. Prints "connected N" once each was open once; ends
//         when its standard input closes.
//
// The server listens on 127.0.0.1:PORT.
#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

const QHostAddress kServer(QStringLiteral("127.0.0.1"));

// A WebSocket client from a chosen address (QWebSocket cannot choose one):
// the opening handshake, then the server's frames, counted; they are never
// masked and come whole or in pieces.
class Spectator {
public:
    Spectator(const QHostAddress& from, quint16 port, std::function<void()> onConnected, long long& messages)
        : messages_(messages)
    {
        QObject::connect(&socket_, &QTcpSocket::connected, [this, port] {
            socket_.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        });
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this, onConnected] {
            buffer_ += socket_.readAll();
            if (!upgraded_) {
                const qsizetype end = buffer_.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                if (!buffer_.startsWith("HTTP/1.1 101")) {
                    std::fprintf(stderr, "refused: %s\n", buffer_.left(40).constData());
                    socket_.abort();
                    return;
                }
                upgraded_ = true;
                buffer_.remove(0, end + 4);
                onConnected();
            }
            CountFrames();
        });
        socket_.bind(from);
        socket_.connectToHost(kServer, port);
    }

private:
    void CountFrames()
    {
        for (;;) {
            if (buffer_.size() < 2)
                return;
            const auto* b = reinterpret_cast<const unsigned char*>(buffer_.constData());
            qsizetype header = 2;
            quint64 length = b[1] & 0x7F;
            if (length == 126) {
                header = 4;
                if (buffer_.size() < header)
                    return;
                length = (quint64(b[2]) << 8) | b[3];
            } else if (length == 127) {
                header = 10;
                if (buffer_.size() < header)
                    return;
                length = 0;
                for (int i = 2; i < 10; ++i)
                    length = (length << 8) | b[i];
            }
            if (static_cast<quint64>(buffer_.size() - header) < length)
                return;
            if ((b[0] & 0x0F) == 1) // a text frame: one snapshot
                ++messages_;
            buffer_.remove(0, header + static_cast<qsizetype>(length));
        }
    }

    QTcpSocket socket_;
    QByteArray buffer_;
    bool upgraded_ = false;
    long long& messages_;
};

// One connection of the flood: half a request, held; opened again once closed.
class Holder {
public:
    Holder(const QHostAddress& from, quint16 port, std::function<void()> onFirstConnected) : from_(from), port_(port)
    {
        QObject::connect(&socket_, &QTcpSocket::connected, [this, onFirstConnected] {
            socket_.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            if (!everConnected_) {
                everConnected_ = true;
                onFirstConnected();
            }
        });
        QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { QTimer::singleShot(100, [this] { Open(); }); });
        QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
            if (socket_.state() == QAbstractSocket::UnconnectedState)
                QTimer::singleShot(100, [this] { Open(); });
        });
        Open();
    }

private:
    void Open()
    {
        if (socket_.state() != QAbstractSocket::UnconnectedState)
            return;
        socket_.bind(from_);
        socket_.connectToHost(kServer, port_);
    }
    QTcpSocket socket_;
    const QHostAddress from_;
    const quint16 port_;
    bool everConnected_ = false;
};

void Say(const char* format, long long value)
{
    std::printf(format, value);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool flood = argc == 5 && std::string_view(argv[1]) == "--flood";
    if (!flood && argc != 3) {
        std::fprintf(stderr, "usage: quen-live-clients PORT COUNT | --flood PORT COUNT FROM\n");
        return 2;
    }
    const auto port = static_cast<quint16>(std::atoi(argv[flood ? 2 : 1]));
    const int count = std::atoi(argv[flood ? 3 : 2]);

    std::vector<std::unique_ptr<Spectator>> spectators;
    std::vector<std::unique_ptr<Holder>> holders;
    long long messages = 0;
    int connected = 0;
    if (flood) {
        const QHostAddress from(QString::fromLocal8Bit(argv[4]));
        for (int i = 0; i < count; ++i)
            holders.push_back(std::make_unique<Holder>(from, port, [&] {
                if (++connected == count)
                    Say("connected %lld\n", connected);
            }));
    } else {
        for (int i = 0; i < count; ++i) {
            // 127.0.1.1 onwards: one address each, as many phones.
            const QHostAddress from((127u << 24) | (1u << 8) | static_cast<quint32>(i + 1));
            spectators.push_back(std::make_unique<Spectator>(
                from, port,
                [&] {
                    if (++connected == count)
                        Say("connected %lld\n", connected);
                },
                messages));
        }
        if (count == 0)
            Say("connected %lld\n", 0);
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        if (!flood)
            Say("messages %lld\n", messages);
        app.quit();
    });
    return app.exec();
}
