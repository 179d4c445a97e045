#include "live/live_server.h"

#include "foundation/message_texts.h"
#include "foundation/unique_fd.h"
#include "live/live_json.h"
#include "live/plain_tls_backend.h"
#include "live/push_pacer.h"
#include "live/server_reasons.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

namespace quen {
namespace {

static_assert(socket_error::kConnectionRefused == QAbstractSocket::ConnectionRefusedError &&
              socket_error::kAccess == QAbstractSocket::SocketAccessError &&
              socket_error::kTimeout == QAbstractSocket::SocketTimeoutError &&
              socket_error::kAddressInUse == QAbstractSocket::AddressInUseError &&
              socket_error::kAddressNotAvailable == QAbstractSocket::SocketAddressNotAvailableError);

constexpr const char* kSocketPath = "/live";

// Takes connections only while fewer than the limit are open, and fewer than
// the per-address limit from the connecting address, so that one machine
// cannot take every place; drops an HTTP connection that sends more than a
// few requests' worth of bytes (the HTTP server itself would take a header
// of any length) or that has not completed a request within the deadline
// (from its opening, or from the last answer written to it). The counts use
// weak pointers: an upgraded socket loses every signal connection, and from
// then on follows the WebSocket's rules.
class LimitedTcpServer final : public QTcpServer {
public:
    static constexpr qint64 kHttpBytes = 64 * 1024;

    LimitedTcpServer(int limit, int perAddress, int deadlineMs, QObject* parent)
        : QTcpServer(parent), limit_(limit), perAddress_(perAddress), deadlineMs_(deadlineMs)
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        std::erase_if(open_, [](const Open& o) { return o.socket.isNull(); });
        if (static_cast<int>(open_.size()) >= limit_) {
            UniqueFd(static_cast<int>(descriptor)).Close();
            return;
        }
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        const QHostAddress peer = socket->peerAddress();
        const auto fromPeer = std::count_if(open_.begin(), open_.end(), [&](const Open& o) {
            return o.peer.isEqual(peer, QHostAddress::TolerantConversion);
        });
        if (fromPeer >= perAddress_) {
            socket->abort();
            delete socket;
            return;
        }
        open_.push_back({socket, peer});
        // Connected before the HTTP server's own handler, so it sees the
        // bytes first; the upgrade to a WebSocket disconnects it.
        auto budget = std::make_shared<qint64>(kHttpBytes);
        const QMetaObject::Connection http = connect(socket, &QTcpSocket::readyRead, socket, [socket, budget] {
            *budget -= socket->bytesAvailable();
            if (*budget < 0)
                socket->abort();
        });
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket, http] {
            if (http) // still plain HTTP: the request never came whole
                socket->abort();
        });
        connect(socket, &QTcpSocket::bytesWritten, deadline, [deadline] { deadline->start(); });
        deadline->start(deadlineMs_);
        addPendingConnection(socket);
    }

private:
    struct Open {
        QPointer<QTcpSocket> socket;
        QHostAddress peer;
    };
    const int limit_;
    const int perAddress_;
    const int deadlineMs_;
    std::vector<Open> open_;
};

QHttpServerResponse NoStore(QHttpServerResponse response)
{
    response.setHeader("Cache-Control", "no-store");
    response.setHeader("X-Content-Type-Options", "nosniff");
    return response;
}

} // namespace

// Everything that lives on the server's thread.
class LiveTimingServer::Worker final : public QObject {
public:
    Worker(LiveTimingServer& owner, QByteArray page, QByteArray board)
        : owner_(owner), page_(std::move(page)), board_(std::move(board)),
          league_(QByteArray::fromStdString(owner.league_))
    {}
    ~Worker() override
    {
        for (QWebSocket* client : clients_)
            delete client;
    }

    bool Listen(const QHostAddress& address, quint16 port, std::string* error, int* portTaken)
    {
        auto* tcp = new LimitedTcpServer(kMaxConnections, kMaxConnectionsPerAddress, owner_.requestDeadlineMs_, this);
        if (!tcp->listen(address, port)) {
            *error = ReasonText(ReasonOfServerError(tcp->serverError()), tcp->errorString().toStdString());
            return false;
        }
        *portTaken = tcp->serverPort();
        http_ = new QHttpServer(this);
        http_->route("/", QHttpServerRequest::Method::Get,
                     [this] { return NoStore(QHttpServerResponse("text/html; charset=utf-8", page_)); });
        if (!board_.isEmpty())
            http_->route("/board", QHttpServerRequest::Method::Get,
                         [this] { return NoStore(QHttpServerResponse("text/html; charset=utf-8", board_)); });
        if (!league_.isEmpty())
            http_->route("/league", QHttpServerRequest::Method::Get,
                         [this] { return NoStore(QHttpServerResponse("text/html; charset=utf-8", league_)); });
        // Built when asked for, from the laps so far.
        http_->route("/chart", QHttpServerRequest::Method::Get, [this] {
            return NoStore(QHttpServerResponse("text/html; charset=utf-8",
                                               QByteArray::fromStdString(owner_.chart_.Page(snapshot_.subject))));
        });
        http_->route("/snapshot.json", QHttpServerRequest::Method::Get,
                     [this] { return NoStore(QHttpServerResponse("application/json", json_)); });
        // The upgrade to a WebSocket happens only when this route matched and
        // wrote nothing; a plain GET here is a bad request.
        http_->route(kSocketPath, QHttpServerRequest::Method::Get,
                     [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                         if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0)
                             responder.write(QHttpServerResponder::StatusCode::BadRequest);
                     });
        connect(http_, &QAbstractHttpServer::newWebSocketConnection, this, [this] { TakeClients(); });
        http_->bind(tcp);
        clock_.start();
        pushTimer_ = new QTimer(this);
        pushTimer_->setSingleShot(true);
        connect(pushTimer_, &QTimer::timeout, this, [this] { Push(); });
        json_ = SnapshotJson({}, 0).c_str();
        return true;
    }

    // A new snapshot was handed over.
    void Wake()
    {
        owner_.wakeQueued_.store(false);
        {
            std::lock_guard lock(owner_.mutex_);
            snapshot_ = owner_.latest_;
        }
        const bool clocksOnly = pushedAny_ && OnlyClocksDiffer(snapshot_, pushed_);
        json_ = QByteArray::fromStdString(SnapshotJson(snapshot_, ++seq_));
        dirty_ = true;
        const std::int64_t delay = pacer_.DelayFor(clocksOnly, clock_.elapsed());
        if (delay == 0) {
            pushTimer_->stop();
            Push();
        } else if (!pushTimer_->isActive()) {
            pushTimer_->start(static_cast<int>(delay)); // the latest goes out when it fires
        }
    }

private:
    void TakeClients()
    {
        while (http_->hasPendingWebSocketConnections()) {
            QWebSocket* client = http_->nextPendingWebSocketConnection().release();
            if (!client)
                continue;
            client->setParent(nullptr);
            if (client->requestUrl().path() != QLatin1String(kSocketPath)) {
                client->abort();
                client->deleteLater();
                continue;
            }
            // Clients have nothing to say: anything they send is dropped, and
            // a large message closes them.
            client->setMaxAllowedIncomingFrameSize(1024);
            client->setMaxAllowedIncomingMessageSize(1024);
            clients_.push_back(client);
            owner_.clients_.store(static_cast<int>(clients_.size()));
            connect(client, &QWebSocket::disconnected, this, [this, client] { Drop(client); });
            client->sendTextMessage(QString::fromUtf8(json_));
        }
    }

    void Drop(QWebSocket* client)
    {
        std::erase(clients_, client);
        owner_.clients_.store(static_cast<int>(clients_.size()));
        client->deleteLater();
    }

    void Push()
    {
        if (!dirty_)
            return;
        dirty_ = false;
        pacer_.Pushed(clock_.elapsed());
        pushed_ = snapshot_;
        pushedAny_ = true;
        const QString text = QString::fromUtf8(json_);
        for (QWebSocket* client : clients_) {
            // A client that stopped reading gets no more until it caught up.
            if (client->bytesToWrite() > 1 << 20)
                continue;
            client->sendTextMessage(text);
        }
        owner_.pushes_.fetch_add(1);
    }

    LiveTimingServer& owner_;
    const QByteArray page_, board_, league_;
    QHttpServer* http_ = nullptr;
    QTimer* pushTimer_ = nullptr;
    QElapsedTimer clock_;
    PushPacer pacer_;
    LiveSnapshot snapshot_, pushed_; // the latest handed over, the latest pushed
    bool pushedAny_ = false;
    QByteArray json_;
    std::uint64_t seq_ = 0;
    bool dirty_ = false;
    std::vector<QWebSocket*> clients_;
};

LiveTimingServer::LiveTimingServer() = default;

LiveTimingServer::~LiveTimingServer() { Stop(); }

bool LiveTimingServer::Start(const std::string& address, int port, std::string page, std::string* error)
{
    Stop();
    UsePlainTlsBackend();
    QHostAddress host;
    if (!host.setAddress(QString::fromStdString(address))) {
        *error = MessageWith("frase_live_no_ip", address);
        return false;
    }
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("live timing"));
    thread_->start();
    auto* worker = new Worker(*this, QByteArray::fromStdString(page), QByteArray::fromStdString(board_));
    worker->moveToThread(thread_.get());
    bool listening = false;
    int taken = 0;
    QMetaObject::invokeMethod(
        worker, [&] { listening = worker->Listen(host, static_cast<quint16>(port), error, &taken); },
        Qt::BlockingQueuedConnection);
    worker_ = worker;
    if (!listening) {
        Stop();
        return false;
    }
    address_ = address;
    port_ = taken;
    return true;
}

void LiveTimingServer::Stop()
{
    if (!thread_)
        return;
    if (worker_) {
        // Deleted on its own thread, where its sockets live.
        QObject anchor;
        anchor.moveToThread(thread_.get());
        Worker* worker = worker_;
        QMetaObject::invokeMethod(
            &anchor, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
        worker_ = nullptr;
    }
    thread_->quit();
    thread_->wait();
    thread_.reset();
    clients_.store(0);
}

void LiveTimingServer::Changed(const LiveSnapshot& snapshot)
{
    if (!worker_)
        return;
    {
        std::lock_guard lock(mutex_);
        latest_ = snapshot;
    }
    // One wake-up at a time: the worker reads the latest snapshot anyway.
    if (!wakeQueued_.exchange(true)) {
        Worker* worker = worker_;
        QMetaObject::invokeMethod(
            worker, [worker] { worker->Wake(); }, Qt::QueuedConnection);
    }
}

std::string LiveTimingServer::SpectatorUrl() const
{
    QHostAddress host(QString::fromStdString(address_));
    QString shown = host.toString();
    if (host == QHostAddress::AnyIPv4 || host == QHostAddress::Any || host == QHostAddress::AnyIPv6) {
        shown = QStringLiteral("127.0.0.1");
        for (const QHostAddress& a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
                shown = a.toString();
                break;
            }
    } else if (host.protocol() == QAbstractSocket::IPv6Protocol) {
        shown = "[" + shown + "]";
    }
    return "http://" + shown.toStdString() + ":" + std::to_string(port_) + "/";
}

} // namespace quen
