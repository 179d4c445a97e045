/*
 * Publishes a track's sessions, laps, results, live board and best laps to an MQTT broker from a
 * thread of its own. The session loop only puts events into handOver_ and wakes that thread
 * through an eventfd, so it does not wait for the network. Run takes the events out, drives the
 * library by hand with poll, and connects again after a growing wait. Session, lap and result
 * messages go through the outbox and stay there until the broker acknowledges them; the board and
 * the best list are simply sent again in their latest state. The outbox and the library's client
 * belong to the client thread while it runs, which is why neither has a lock here.
 */
#include "league/league_publisher.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/loadable_module.h"
#include "foundation/message_texts.h"
#include "foundation/short_date.h"
#include "foundation/text_codec.h"
#include "league/mqtt_module/mosquitto_functions.h"
#include "live/live_json.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace quen {
namespace {

constexpr int kKeepAliveSeconds = 15;
// The longest the client thread sleeps. It bounds how late the connect deadline is noticed and how
// long the library goes without loopMisc, which sends its keep-alive pings.
constexpr std::chrono::milliseconds kIdlePoll{200};
constexpr std::chrono::milliseconds kGoodbyeDeadline{2000};

// Loaded when the league first starts.
ModuleTable<MosquittoFunctions>& MqttModule()
{
    static ModuleTable<MosquittoFunctions> module(kMosquittoModule, kMosquittoFactory);
    return module;
}

// The client's functions, once Start has seen them loaded.
const MosquittoFunctions& Mqtt() { return *MqttModule().Get(); }

void InitLibraryOnce()
{
    // The static's initialiser runs once per process, however many publishers start. Mqtt()
    // dereferences the loaded table, so this may be called only after Start has found the module
    // loaded.
    static const int done = [] { return Mqtt().libInit(); }();
    (void)done;
}

std::string Stamp(const char* format, const CivilDateTime& t)
{
    // The format must take exactly six ints, year to second. The longest one used gives 19
    // characters, as in "2024-01-05 20:15:00".
    char text[32];
    std::snprintf(text, sizeof text, format, t.date.year, t.date.month, t.date.day, t.hour, t.minute, t.second);
    return text;
}

// The night a lap belongs to runs from noon to noon, so a league evening
// that goes past midnight stays one night.
std::string NightOf(CivilDateTime t)
{
    if (t.hour < 12) {
        CivilDate d = t.date;
        // Steps back one day by hand. 2024-03-01 at 00:30 drops to day 0, so the month becomes 2,
        // and as 2024 is a leap year the day becomes 29: the night is 2024-02-29. On 1 January the
        // month wraps to 12 and the year drops by one.
        if (--d.day < 1) {
            if (--d.month < 1) {
                d.month = 12;
                --d.year;
            }
            static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            // Month and year have already been stepped back, so the length is that of the month
            // the day falls into.
            const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
            d.day = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
        }
        t.date = d;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.date.year, t.date.month, t.date.day);
    return text;
}

} // namespace

LeaguePublisher::LeaguePublisher() = default;

// Destroying a std::thread that is still joinable would end the program, so the client thread is
// joined first.
LeaguePublisher::~LeaguePublisher() { Stop(); }

ModuleCheck LeagueClientModule() { return MqttModule().Check(kMosquittoModule); }

bool LeaguePublisher::Start(const LeagueSettings& settings, const std::filesystem::path& folder, std::string* error)
{
    // The old thread must be gone before anything below is changed, because it reads settings_,
    // best_ and the outbox without a lock.
    Stop();
    if (!settings.error.empty()) {
        *error = settings.error;
        return false;
    }
    if (!MqttModule().Get()) {
        *error = MessageText("frase_module_not_loaded") + ": " + MqttModule().Reason();
        return false;
    }
    settings_ = settings;
    folder_ = folder;
    if (!outbox_.Open(folder / kOutboxFile, error))
        return false;
    pending_.store(outbox_.Pending().size());
    std::string best;
    // A stored list is kept only if it belongs to the current night. An older one is emptied, and
    // night_ moves on with the next recordable lap in CountBest.
    if (ReadWholeFile(folder / kBestFile, best) && ReadBestPayload(best, &night_, &best_) &&
        night_ != NightOf(LocalNow()))
        best_.clear();
    // Non-blocking matters: Run reads until nothing is left, and with a blocking descriptor that
    // last read would hang the client thread.
    wakeFd_.Reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wakeFd_.Valid()) {
        *error = ErrnoText(errno);
        return false;
    }
    InitLibraryOnce();
    LogEvent("league: track " + settings_.track + " publishing to " + settings_.brokerUrl + " under " +
             settings_.topicPrefix + (settings_.broker.tls ? " (TLS)" : " (plain, no TLS)") +
             (outbox_.Pending().empty() ? "" : ", " + std::to_string(outbox_.Pending().size()) + " messages pending"));
    if (settings_.plainCredentials)
        LogEvent("league: the user and password go plain (no TLS) to " + settings_.broker.host +
                 ", on this machine or the club's network");
    // Must come before the thread is made, since a flag left true by an earlier Stop would end Run
    // at once.
    stop_.store(false);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void LeaguePublisher::Stop()
{
    if (!thread_.joinable())
        return;
    // The flag is set before the wake so that the thread sees it when poll returns. The descriptor
    // and the outbox are closed only after the join, because Run still takes the last events and
    // stores them on its way out. The join can take about as long as kGoodbyeDeadline while the
    // broker is slow to answer.
    stop_.store(true);
    Wake();
    thread_.join();
    wakeFd_.Reset();
    outbox_.Close();
}

// ---- the session loop's side: hand over, wake, return ----

void LeaguePublisher::Wake()
{
    // A burst of calls writes to the eventfd once: the first caller turns the flag to true, the
    // others find it set and skip the write until Run clears it.
    if (wakeFd_.Valid() && !wakeQueued_.exchange(true)) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_.Get(), &one, sizeof one);
    }
}

void LeaguePublisher::SessionStarted(const LapSession& session)
{
    if (!thread_.joinable())
        return;
    // Drops a result left from a session that never reached SessionEnded, so it cannot be
    // published for this one.
    result_.reset();
    handOver_.PushStart(session);
    Wake();
}

void LeaguePublisher::LapCounted(const CountedLap& lap)
{
    if (!thread_.joinable())
        return;
    handOver_.PushLap(lap);
    Wake();
}

// Only holds the result; SessionEnded sends it. It must therefore be called before SessionEnded,
// and a second call replaces the first.
void LeaguePublisher::Result(LeagueResult result)
{
    if (thread_.joinable())
        result_ = std::make_unique<LeagueResult>(std::move(result));
}

void LeaguePublisher::SessionEnded()
{
    if (!thread_.joinable())
        return;
    // A session that ended without a result still gets its end event, with an empty result that is
    // published with no rows.
    handOver_.PushEnd(result_ ? std::move(result_) : std::make_unique<LeagueResult>());
    Wake();
}

void LeaguePublisher::Changed(const LiveSnapshot& snapshot)
{
    if (!thread_.joinable())
        return;
    handOver_.PushSnapshot(snapshot);
    Wake();
}

bool LeaguePublisher::TakeNotice(std::string* text)
{
    // Notices are added on the client thread and taken from outside it, so both sides hold the
    // mutex. One call gives out one notice, oldest first, and leaves text alone when there is
    // none.
    std::lock_guard lock(noticeMutex_);
    if (notices_.empty())
        return false;
    *text = notices_.front();
    notices_.erase(notices_.begin());
    return true;
}

void LeaguePublisher::Notice(const std::string& text)
{
    std::lock_guard lock(noticeMutex_);
    notices_.push_back(text);
}

// ---- the client thread ----

std::string LeaguePublisher::NowText() const { return Stamp("%04d-%02d-%02d %02d:%02d:%02d", LocalNow()); }

void LeaguePublisher::Run()
{
    backoff_ = firstBackoff_;
    nextAttempt_ = Clock::now();
    while (!stop_.load()) {
        const Clock::time_point now = Clock::now();
        if (!mosq_ && now >= nextAttempt_)
            BeginConnect();
        // connected_ turns true only when the broker accepts the login, so the deadline covers the
        // network connection, the TLS handshake and the broker's answer together.
        if (mosq_ && !connected_.load() && now - connectStarted_ > kConnectDeadline)
            Fail(ReasonText(SystemReason::kNoAnswer, "no answer"));
        std::uint64_t count = 0;
        while (::read(wakeFd_.Get(), &count, sizeof count) > 0) {
        }
        // The order of the drain, this clear and HandEvents matters. An event pushed before the
        // clear is found by HandEvents below; one pushed after it writes to the eventfd again and
        // ends the next poll. Cleared before the drain, a new wake could be read away while the
        // flag stayed true, and later callers would skip their write.
        wakeQueued_.store(false);
        HandEvents();
        if (connected_.load() && snapshotDirty_ && now - lastSnapshot_ >= kSnapshotInterval)
            SendSnapshot();
        if (connected_.load() && bestDirty_)
            SendBest();

        auto timeout = kIdlePoll;
        // The sleep is cut short for whichever comes first. With 60 ms left until the next
        // snapshot may go, poll waits 60 ms and not the 200 of kIdlePoll.
        if (connected_.load() && snapshotDirty_)
            timeout = std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(lastSnapshot_ +
                                                                                              kSnapshotInterval - now));
        if (!mosq_)
            timeout = std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(nextAttempt_ - now));
        // A moment already past gives a negative wait, which poll takes as waiting without end.
        timeout = std::max(timeout, std::chrono::milliseconds(0));
        pollfd fds[2] = {{wakeFd_.Get(), POLLIN, 0}, {-1, 0, 0}};
        const int socket = mosq_ ? Mqtt().socket(mosq_) : -1;
        // POLLOUT is asked for only while the library has something to write. A socket is nearly
        // always writable, so asking every time would make poll return at once and keep the thread
        // spinning.
        if (socket >= 0)
            fds[1] = {socket, static_cast<short>(POLLIN | (Mqtt().wantWrite(mosq_) ? POLLOUT : 0)), 0};
        ::poll(fds, socket >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
        // Without a client the poll above was just the wait for the next attempt.
        if (!mosq_)
            continue;
        int rc = MOSQ_ERR_SUCCESS;
        // Errors and hang-ups go through loopRead as well, so that the library itself finds the
        // broken link and returns its code. The later steps run only while rc is a success, so the
        // first failure is the one reported.
        if (socket >= 0 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP)))
            rc = Mqtt().loopRead(mosq_, 1);
        if (rc == MOSQ_ERR_SUCCESS && socket >= 0 && (fds[1].revents & POLLOUT))
            rc = Mqtt().loopWrite(mosq_, 1);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = Mqtt().loopMisc(mosq_);
        const int err = errno;
        // The callbacks only note a failure, and it is acted on here, because Fail destroys the
        // client and that must not happen inside the client's own loop call. A text from a
        // callback wins over the plain code. The conditional yields a copy, so Fail can clear
        // failure_ and still use its reason.
        if (rc != MOSQ_ERR_SUCCESS || !failure_.empty())
            Fail(failure_.empty() ? ReasonOf(rc, err) : failure_);
    }

    // Whatever the loop handed over last goes into the outbox; the broker
    // hears that the track goes offline, and what is in flight gets a moment.
    HandEvents();
    if (mosq_ && connected_.load()) {
        // A clean disconnect makes the broker drop the will without publishing it, so the offline
        // status has to be sent explicitly.
        const std::string offline = StatusPayload(settings_.track, false);
        int mid = 0;
        // The empty id marks a message that is not from the outbox: OnPublish removes it from
        // inFlight_ without acknowledging an entry.
        if (Mqtt().publish(mosq_, &mid, Topic("status").c_str(), static_cast<int>(offline.size()), offline.data(), 1,
                           true) == MOSQ_ERR_SUCCESS)
            inFlight_[mid] = std::string();
        const Clock::time_point until = Clock::now() + kGoodbyeDeadline;
        // Waits in steps of up to 50 ms until all is acknowledged, the link fails or the deadline
        // passes. Entries still unacknowledged stay in the outbox.
        while (!inFlight_.empty() && Clock::now() < until && mosq_) {
            if (Mqtt().loop(mosq_, 50, 1) != MOSQ_ERR_SUCCESS)
                break;
        }
        Mqtt().disconnect(mosq_);
        Mqtt().loop(mosq_, 50, 1);
    }
    if (mosq_)
        Mqtt().destroy(mosq_);
    mosq_ = nullptr;
    connected_.store(false);
}

void LeaguePublisher::BeginConnect()
{
    failure_.clear();
    tlsError_.clear();
    connectStarted_ = Clock::now();
    // The process id keeps two processes for the same track apart; a broker drops the older of two
    // clients that share an id. The session is a clean one, so the broker remembers nothing
    // between connections and the outbox has to do the resending.
    const std::string id = "quenvarith-" + settings_.track + "-" + std::to_string(::getpid());
    mosq_ = Mqtt().create(id.c_str(), true, this);
    if (!mosq_) {
        Fail(ErrnoText(errno));
        return;
    }
    Mqtt().intOption(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    Mqtt().connectCallbackSet(mosq_, &LeaguePublisher::OnConnect);
    Mqtt().disconnectCallbackSet(mosq_, &LeaguePublisher::OnDisconnect);
    Mqtt().publishCallbackSet(mosq_, &LeaguePublisher::OnPublish);
    Mqtt().logCallbackSet(mosq_, &LeaguePublisher::OnLog);
    const std::string offline = StatusPayload(settings_.track, false);
    // The will travels in the connect packet, so it must be set before connectAsync. If the link
    // dies without a goodbye the broker publishes this retained offline status for the track.
    Mqtt().willSet(mosq_, Topic("status").c_str(), static_cast<int>(offline.size()), offline.data(), 1, true);
    if (!settings_.user.empty())
        Mqtt().usernamePwSet(mosq_, settings_.user.c_str(), settings_.password.c_str());
    int rc = MOSQ_ERR_SUCCESS;
    if (settings_.broker.tls) {
        // The broker's certificate is checked against the club's CA (or the
        // system's) and its name against the broker's host.
        rc = settings_.caFile.empty()
                 ? Mqtt().tlsSet(mosq_, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr)
                 : Mqtt().tlsSet(mosq_, settings_.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        // 1 asks for the peer's certificate to be verified. Each TLS step runs only if the one
        // before succeeded; a failure ends the attempt and does not go on without the checks.
        if (rc == MOSQ_ERR_SUCCESS)
            rc = Mqtt().tlsOptsSet(mosq_, 1, nullptr, nullptr);
        if (rc == MOSQ_ERR_SUCCESS)
            rc = Mqtt().tlsInsecureSet(mosq_, false);
        if (rc != MOSQ_ERR_SUCCESS) {
            Fail("TLS: " + std::string(Mqtt().strerror(rc)));
            return;
        }
    }
    // Returns before the link is up, so success or pending here means only that the attempt has
    // begun. Run's loop calls carry it on, and OnConnect reports the broker's answer.
    rc = Mqtt().connectAsync(mosq_, settings_.broker.host.c_str(), settings_.broker.port, kKeepAliveSeconds);
    const int err = errno;
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_CONN_PENDING)
        Fail(ReasonOf(rc, err));
}

std::string LeaguePublisher::ReasonOf(int rc, int err) const
{
    // err means something only for this code, and the callers save errno right after the library
    // call, before anything else can change it.
    if (rc == MOSQ_ERR_ERRNO)
        return ErrnoText(err);
    if (rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_TLS_HANDSHAKE) {
        // The return code says only that TLS failed. The cause is in the OpenSSL line that OnLog
        // kept, which is searched here so that an untrusted certificate gets its own text.
        if (tlsError_.find("certificate verify failed") != std::string::npos)
            return ReasonText(SystemReason::kCertificateNotTrusted, tlsError_);
        return "TLS: " + (tlsError_.empty() ? std::string(Mqtt().strerror(rc)) : tlsError_);
    }
    if (rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NO_CONN)
        return MessageText("frase_league_connection_lost");
    return Mqtt().strerror(rc);
}

void LeaguePublisher::Fail(const std::string& reason)
{
    if (mosq_)
        Mqtt().destroy(mosq_);
    mosq_ = nullptr;
    // Message ids belong to the client just destroyed. The entries themselves are still in the
    // outbox and go out again when OnConnected runs.
    inFlight_.clear();
    connected_.store(false);
    failure_.clear();
    tlsError_.clear();
    // Failures in a row wait one, two, then four times the first backoff, and so on up to
    // kLongestBackoff; a successful connection resets it.
    nextAttempt_ = Clock::now() + backoff_;
    backoff_ = std::min(backoff_ * 2, std::chrono::duration_cast<std::chrono::milliseconds>(kLongestBackoff));
    // An outage is logged and told once, however many attempts fail; OnConnected clears the flag.
    if (downTold_)
        return;
    downTold_ = true;
    LogEvent("league link down: " + settings_.brokerUrl + ": " + reason);
    Notice(MessageText("frase_league_down") + ": " + reason);
}

void LeaguePublisher::OnConnected()
{
    connected_.store(true);
    connections_.fetch_add(1);
    backoff_ = firstBackoff_;
    if (downTold_) {
        downTold_ = false;
        LogEvent("league link back: " + settings_.brokerUrl);
        Notice(MessageText("frase_league_back"));
    } else if (!everConnected_) {
        LogEvent("league link up: " + settings_.brokerUrl);
    }
    everConnected_ = true;
    const std::string online = StatusPayload(settings_.track, true);
    // Replaces the retained offline status that the will or a goodbye left at the broker. No
    // message id is kept, so OnPublish ignores its acknowledgement.
    Mqtt().publish(mosq_, nullptr, Topic("status").c_str(), static_cast<int>(online.size()), online.data(), 1, true);
    // What the broker has not acknowledged goes again, oldest first.
    for (const OutboxEntry& entry : outbox_.Pending())
        Send(entry, 1);
    // A reconnect sends the last board again even if nothing changed, and without waiting for the
    // snapshot interval.
    if (snapshotSeq_ > 0 || snapshotDirty_)
        SendSnapshot();
    if (!best_.empty())
        SendBest();
}

void LeaguePublisher::HandEvents()
{
    while (handOver_.Pop(event_))
        Handle(event_);
    if (handOver_.TakeSnapshot(snapshot_))
        snapshotDirty_ = true;
}

void LeaguePublisher::Handle(LeagueEvent& event)
{
    const std::string& track = settings_.track;
    switch (event.kind) {
    case LeagueEvent::Kind::Start: {
        const CivilDateTime now = LocalNow();
        // For two starts within 20:15:00 on 2024-01-05 the first id is 20240105201500 and the
        // second 20240105201500-2. lastSessionId_ keeps the bare stamp, so a third start still
        // matches it and gets -3.
        std::string id = Stamp("%04d%02d%02d%02d%02d%02d", now);
        // Two sessions in one second still get ids of their own.
        if (id == lastSessionId_)
            id += "-" + std::to_string(++sameSecond_ + 1);
        else
            sameSecond_ = 0, lastSessionId_ = id;
        const LapSession& s = *event.start;
        session_ = {id, s.mode, s.gpName, s.race, s.session, NowText()};
        inSession_ = true;
        // Lane 0 and lap 0 give the session message an id in the same form as the laps. It is
        // retained, so a subscriber that joins later still learns the session.
        Keep({LapId(track, id, 0, 0), Topic("session"), SessionPayload(track, session_), true});
        break;
    }
    case LeagueEvent::Kind::Lap:
        if (!inSession_)
            break;
        // Laps are not retained: a retained one would reach each new subscriber as if it had just
        // been driven.
        Keep({LapId(track, session_.id, event.lap.lane, event.lap.lap), Topic("laps"),
              LapPayload(track, session_, event.lap), false});
        CountBest(event.lap);
        break;
    case LeagueEvent::Kind::End:
        if (!inSession_)
            break;
        // A second end without a start in between is ignored by the test above, and so are laps
        // that come after the end.
        inSession_ = false;
        Keep({track + "/" + session_.id + "/result", Topic("result"),
              ResultPayload(track, session_, event.end ? *event.end : LeagueResult{}, NowText()), true});
        break;
    }
}

void LeaguePublisher::Keep(OutboxEntry entry)
{
    std::string error;
    const bool kept = outbox_.Add(entry, &error);
    pending_.store(outbox_.Pending().size());
    if (!kept) {
        LogEvent("league outbox: " + error);
        Notice(error);
    }
    // While the link is down the entry just waits in the outbox; OnConnected sends everything
    // pending in order.
    if (connected_.load())
        Send(outbox_.Pending().back(), 1);
}

void LeaguePublisher::Send(const OutboxEntry& entry, int qos)
{
    int mid = 0;
    // Only a message the library took at QoS 1 or higher is noted, since the broker acknowledges
    // no QoS 0 message. The acknowledgement is read by a later loop call on this same thread, so
    // the id is in inFlight_ before OnPublish looks for it.
    if (Mqtt().publish(mosq_, &mid, entry.topic.c_str(), static_cast<int>(entry.payload.size()), entry.payload.data(),
                       qos, entry.retain) == MOSQ_ERR_SUCCESS &&
        qos > 0)
        inFlight_[mid] = entry.id;
}

void LeaguePublisher::SendSnapshot()
{
    const std::string json = SnapshotJson(snapshot_, ++snapshotSeq_);
    // Sent at QoS 0 because the next board replaces a lost one, and retained so that a page just
    // opened has something to show. The sequence number rises with each send, also when the same
    // board goes again.
    Mqtt().publish(mosq_, nullptr, Topic("live").c_str(), static_cast<int>(json.size()), json.data(), 0, true);
    lastSnapshot_ = Clock::now();
    snapshotDirty_ = false;
    snapshots_.fetch_add(1);
}

void LeaguePublisher::CountBest(const LeagueLap& lap)
{
    if (!LapRecordable(session_.mode, lap))
        return;
    const std::string night = NightOf(LocalNow());
    if (night != night_) {
        night_ = night;
        best_.clear();
    }
    // A full list turns away a lap that only equals its slowest time, so the lap driven first
    // keeps the place.
    if (best_.size() >= kBestKept && best_.back().lapTime <= lap.lapTime)
        return;
    LeagueBestLap entry{Cp1252ToUtf8(lap.driver), lap.lapTime, lap.lane, session_.id, session_.mode};
    // upper_bound puts a lap behind those with the same time: 82000 added to 81000, 82000, 83000
    // lands third. The list has to stay sorted, as the test above takes its last entry for the
    // slowest.
    best_.insert(std::upper_bound(best_.begin(), best_.end(), entry,
                                  [](const LeagueBestLap& a, const LeagueBestLap& b) { return a.lapTime < b.lapTime; }),
                 std::move(entry));
    if (best_.size() > kBestKept)
        best_.pop_back();
    // Run sends the list after all waiting events are handled, so several good laps in one pass
    // cost one message.
    bestDirty_ = true;
    // Kept for a restart later tonight; a copy the disk refuses only costs
    // the list after a restart, never a lap.
    std::string error;
    if (!WriteFileAtomically(folder_ / kBestFile, BestPayload(settings_.track, night_, best_), &error, 0600))
        LogEvent("league: " + error);
}

void LeaguePublisher::SendBest()
{
    const std::string json = BestPayload(settings_.track, night_, best_);
    // Goes past the outbox, because the whole list is sent again at every connect and an older
    // copy is of no use.
    Mqtt().publish(mosq_, nullptr, Topic("best").c_str(), static_cast<int>(json.size()), json.data(), 1, true);
    bestDirty_ = false;
}

// ---- the library's callbacks, on the client thread (inside its loop calls) ----

void LeaguePublisher::OnConnect(mosquitto*, void* self, int rc)
{
    // self is the publisher that BeginConnect handed to create.
    auto& me = *static_cast<LeaguePublisher*>(self);
    if (rc == 0) {
        me.OnConnected();
        return;
    }
    // 4 and 5: the login was refused (MQTT 3.1.1 CONNACK codes).
    me.failure_ = rc == 4 || rc == 5 ? MessageText("frase_league_bad_credentials")
                                     : MessageText("frase_league_refused") + ": " + Mqtt().connackString(rc);
}

void LeaguePublisher::OnDisconnect(mosquitto*, void* self, int rc)
{
    auto& me = *static_cast<LeaguePublisher*>(self);
    me.connected_.store(false);
    // Zero means a disconnect that was asked for. A reason already noted is kept: after a refused
    // login the broker closes the link, and the user should read about the login, not the lost
    // connection.
    if (rc != 0 && me.failure_.empty())
        me.failure_ = MessageText("frase_league_connection_lost");
}

void LeaguePublisher::OnPublish(mosquitto*, void* self, int mid)
{
    auto& me = *static_cast<LeaguePublisher*>(self);
    const auto at = me.inFlight_.find(mid);
    // The online status, the best list and the board are published without being noted, so their
    // ids are not found here.
    if (at == me.inFlight_.end())
        return;
    if (!at->second.empty()) {
        me.outbox_.Acknowledge(at->second);
        me.acknowledged_.fetch_add(1);
        me.pending_.store(me.outbox_.Pending().size());
    }
    // Erased last, since the acknowledgement above still reads the id stored in this element.
    me.inFlight_.erase(at);
}

void LeaguePublisher::OnLog(mosquitto*, void* self, int level, const char* text)
{
    auto& me = *static_cast<LeaguePublisher*>(self);
    // Keeps only the newest OpenSSL error line, for ReasonOf to explain the failure that follows.
    if ((level & MOSQ_LOG_ERR) && text && std::strstr(text, "OpenSSL") != nullptr)
        me.tlsError_ = text;
}

} // namespace quen
