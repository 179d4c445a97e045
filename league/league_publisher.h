// The track's link to the league's broker (MQTT 3.1.1): the live snapshot,
// every counted lap, each session's start and its result, and whether the
// track is online. Nothing the broker sends is acted on; it subscribes to
// nothing.
//
// Topics under the track's prefix (README lists the payloads):
//   <prefix>/status   {"online":true}, retained; the last will says false
//   <prefix>/live     the live snapshot, retained, at most ten a second
//   <prefix>/laps     every counted lap, QoS 1, with a unique id
//   <prefix>/session  the session that started last, QoS 1, retained
//   <prefix>/result   the last session's result, QoS 1, retained
//   <prefix>/best     the night's best laps of the track, QoS 1, retained
//
// The session loop only hands its data over (LeagueHandOver): it never waits
// on the network and a pass without a crossing allocates nothing. The client
// runs on a thread of its own: it writes every lap, start and result into
// the outbox (synced) before it sends it, and takes it out only when the
// broker acknowledged it, so a dropped link or a killed program loses none;
// after a reconnect or a restart what is pending goes out again, in order.
// Reconnects back off from one second to thirty.
//
//     LeaguePublisher league;
//     if (!league.Start(ReadLeagueSettings(), folder, &error)) ...
//     sessions use &league as one of their LapFeeds and LiveFeeds
#pragma once

#include "foundation/loadable_module.h"
#include "foundation/unique_fd.h"
#include "league/league_hand_over.h"
#include "league/league_outbox.h"
#include "league/league_settings.h"
#include "sessions/session_outputs.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace quen {

class LeaguePublisher final : public LapFeed, public LiveFeed {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kSnapshotInterval{100};
    static constexpr std::chrono::milliseconds kFirstBackoff{1000};
    static constexpr std::chrono::milliseconds kLongestBackoff{30000};
    static constexpr std::chrono::seconds kConnectDeadline{10};
    static constexpr std::size_t kBestKept = 10;
    static constexpr const char* kOutboxFile = "league_outbox.txt";
    static constexpr const char* kBestFile = "league_best.json";

    LeaguePublisher();
    ~LeaguePublisher() override;
    LeaguePublisher(const LeaguePublisher&) = delete;
    LeaguePublisher& operator=(const LeaguePublisher&) = delete;

    // Opens the outbox in folder and starts the client; false with the
    // reason (settings that cannot be used, an outbox that cannot be opened).
    bool Start(const LeagueSettings& settings, const std::filesystem::path& folder, std::string* error);
    // Says offline, waits a moment for what is in flight, disconnects.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The session loop's side.
    void SessionStarted(const LapSession& session) override;
    void LapCounted(const CountedLap& lap) override;
    void SessionEnded() override;
    void Changed(const LiveSnapshot& snapshot) override;
    // The session's result as its report took it, before SessionEnded.
    void Result(LeagueResult result);

    // What the operator has not been told yet: the link went down (with why)
    // or came back, once each, in the program's language. Any thread.
    bool TakeNotice(std::string* text);

    // What the client did so far (tests, measurements).
    bool Connected() const { return connected_.load(); }
    std::size_t Pending() const { return pending_.load(); }
    long long Acknowledged() const { return acknowledged_.load(); }
    long long SnapshotsSent() const { return snapshots_.load(); }
    int Connections() const { return connections_.load(); }
    // Before Start (tests): the first reconnect delay.
    void SetFirstBackoff(std::chrono::milliseconds delay) { firstBackoff_ = delay; }

private:
    void Run();
    void Wake();
    void BeginConnect();
    void Fail(const std::string& reason);
    std::string ReasonOf(int rc, int err) const; // a failed library call in words
    void OnConnected();
    void HandEvents();
    void Handle(LeagueEvent& event);
    void Send(const OutboxEntry& entry, int qos);
    void Keep(OutboxEntry entry);
    void SendSnapshot();
    void CountBest(const LeagueLap& lap);
    void SendBest();
    void Notice(const std::string& text);
    std::string Topic(const char* leaf) const { return settings_.topicPrefix + "/" + leaf; }
    std::string NowText() const;

    static void OnConnect(mosquitto*, void* self, int rc);
    static void OnDisconnect(mosquitto*, void* self, int rc);
    static void OnPublish(mosquitto*, void* self, int mid);
    static void OnLog(mosquitto*, void* self, int level, const char* text);

    LeagueSettings settings_;
    std::filesystem::path folder_;
    std::chrono::milliseconds firstBackoff_ = kFirstBackoff;
    LeagueHandOver handOver_;
    UniqueFd wakeFd_;
    std::atomic<bool> wakeQueued_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::unique_ptr<LeagueResult> result_; // the loop's, until SessionEnded

    // The client thread's alone.
    mosquitto* mosq_ = nullptr;
    LeagueOutbox outbox_;
    std::unordered_map<int, std::string> inFlight_; // message id -> outbox id
    LeagueSession session_;
    bool inSession_ = false;
    std::string lastSessionId_;
    int sameSecond_ = 0;
    LeagueEvent event_;
    LiveSnapshot snapshot_;
    bool snapshotDirty_ = false;
    std::uint64_t snapshotSeq_ = 0;
    Clock::time_point lastSnapshot_{};
    std::string night_;
    std::vector<LeagueBestLap> best_;
    bool bestDirty_ = false;
    Clock::time_point connectStarted_{}, nextAttempt_{};
    std::chrono::milliseconds backoff_{};
    std::string failure_;  // set by a callback, acted on after it
    std::string tlsError_; // the TLS library's last complaint
    bool everConnected_ = false;
    bool downTold_ = false;

    std::atomic<bool> connected_{false};
    std::atomic<std::size_t> pending_{0};
    std::atomic<long long> acknowledged_{0};
    std::atomic<long long> snapshots_{0};
    std::atomic<int> connections_{0};

    mutable std::mutex noticeMutex_;
    std::vector<std::string> notices_; // under noticeMutex_
};

// The MQTT client's module, loaded if not yet.
ModuleCheck LeagueClientModule();

} // namespace quen
