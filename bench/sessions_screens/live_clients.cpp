// Spectators for the benchmarks: N WebSocket clients on the live-timing
// page's socket, in a process of their own so that their work is not
// counted as the program's. Prints "connected N" once all are connected and
// "messages M" when its standard input closes (then it ends).
//
//     quen-live-clients ws://127.0.0.1:PORT/live 50
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebSocket>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quen-live-clients URL COUNT\n");
        return 2;
    }
    const QUrl url(QString::fromLocal8Bit(argv[1]));
    const int count = std::atoi(argv[2]);
    std::vector<std::unique_ptr<QWebSocket>> clients;
    int connected = 0;
    long long messages = 0;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<QWebSocket>();
        QObject::connect(client.get(), &QWebSocket::connected, [&] {
            if (++connected == count) {
                std::printf("connected %d\n", connected);
                std::fflush(stdout);
            }
        });
        QObject::connect(client.get(), &QWebSocket::textMessageReceived, [&](const QString&) { ++messages; });
        client->open(url);
        clients.push_back(std::move(client));
    }
    if (count == 0) {
        std::printf("connected 0\n");
        std::fflush(stdout);
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            std::printf("messages %lld\n", messages);
            std::fflush(stdout);
            app.quit();
        }
    });
    return app.exec();
}
