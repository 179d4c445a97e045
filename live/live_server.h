// The live-timing server: the page for phones on "/", the scoreboard for a
// TV on "/board", the running session's lap chart on "/chart", the league
// night's page on "/league",
// the snapshot for tools on "/snapshot.json", and a WebSocket on "/live"
// that pushes the snapshot when it changed: at once for laps, places or the
// state, at most ten times a second when only a clock moved (PushPacer).
// Nothing else is served (nothing from disk) and nothing sent by a client
// is acted on.
//
// It runs on a thread of its own with its own event loop. The session loop
// only hands over a snapshot when something changed (Changed: a copy under
// a lock and, when none is waiting, one queued wake-up), so socket writes
// never take time from the passes.
//
//     LiveTimingServer live;
//     if (!live.Start("0.0.0.0", 8080, LivePage(texts), &error)) ...
//     sessions use &live as their LiveFeed and one of their LapFeeds (the chart)
#pragma once

#include "live/live_chart.h"
#include "sessions/session_outputs.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class QThread;

namespace quen {

class LiveTimingServer final : public LapFeed, public LiveFeed {
public:
    // More connections than this at once are closed as they come, so a
    // flood cannot take the program's file descriptors.
    static constexpr int kMaxConnections = 200;
    // Fewer than that from any one address (a phone or a browser opens a
    // handful), so one machine's flood leaves room for the spectators.
    static constexpr int kMaxConnectionsPerAddress = 20;
    // A connection that has not sent a whole request this long after it
    // opened (or after its last answer) is closed: an idle one holds no place.
    static constexpr int kRequestDeadlineMs = 5000;

    LiveTimingServer();
    ~LiveTimingServer() override;
    LiveTimingServer(const LiveTimingServer&) = delete;
    LiveTimingServer& operator=(const LiveTimingServer&) = delete;

    // Before Start: another request deadline (tests).
    void SetRequestDeadlineMs(int ms) { requestDeadlineMs_ = ms; }
    // Before Start: the scoreboard's page on "/board" (none: not served).
    void SetBoardPage(std::string page) { board_ = std::move(page); }
    // Before Start: the league night's page on "/league" (none: not served).
    void SetLeaguePage(std::string page) { league_ = std::move(page); }
    // Listens on address:port (port 0: any free one); false with the reason.
    bool Start(const std::string& address, int port, std::string page, std::string* error);
    void Stop();
    bool Running() const { return worker_ != nullptr; }
    int Port() const { return port_; }
    // The address a spectator types: the machine's network address when the
    // server listens on every interface.
    std::string SpectatorUrl() const;

    void SessionStarted(const LapSession& session) override { chart_.SessionStarted(session); }
    void LapCounted(const CountedLap& lap) override { chart_.LapCounted(lap); }
    void SessionEnded() override {} // the chart stays until the next session starts
    void Changed(const LiveSnapshot& snapshot) override;

    // What the server did so far (tests, measurements).
    int Clients() const { return clients_.load(); }
    long long Pushes() const { return pushes_.load(); }

    class Worker;

private:
    friend class Worker;

    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr; // lives on thread_
    std::string address_;
    int port_ = 0;
    int requestDeadlineMs_ = kRequestDeadlineMs;
    std::string board_;
    std::string league_;

    std::mutex mutex_;
    LiveSnapshot latest_; // under mutex_
    std::atomic<bool> wakeQueued_{false};
    std::atomic<int> clients_{0};
    std::atomic<long long> pushes_{0};
    LiveLapChart chart_; // locks its own
};

} // namespace quen
