// The publisher against a real mosquitto on the loopback: every lap arrives
// exactly once after repeats are dropped, through a broker killed mid-race
// and a program killed mid-race; TLS with the club's CA; a wrong login and a
// certificate nobody vouches for are told and send nothing.
#include "league/league_publisher.h"
#include "test_broker.h"
#include "test_subscriber.h"

#include "foundation/message_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace quen {
namespace {

using namespace std::chrono_literals;
using test::TestBroker;
using test::TestSubscriber;
using test::WaitUntil;

using LapKey = std::tuple<int, int, long long>; // lane, lap, time

// mkdtemp writes the unique name over the X's, so the template has to be a writable array and not
// a string literal. The returned path holds its own copy of the name, and the caller removes the
// folder.
std::filesystem::path ScratchFolder()
{
    char name[] = "/tmp/quen-league-XXXXXX";
    return ::mkdtemp(name);
}

// Puts the values in the order CheckLeagueSettings takes them. The leading "1" enables the league,
// and the two blanks at the end leave the topic prefix and the page's broker to their defaults,
// which is why the tests listen under quenvarith/ and the track. A refusal fails the test here,
// with the reason shown.
LeagueSettings Settings(const std::string& url, const std::string& track, const std::string& user = "",
                        const std::string& password = "", const std::string& ca = "")
{
    LeagueSettings s = CheckLeagueSettings({"1", url, track, user, password, ca, "", ""});
    EXPECT_EQ(s.error, "");
    return s;
}

// Makes lap n of a made-up race in which four lanes take turns. Lap 5 is lane 2, lap 2, with a
// time of 40035 at 300000. No two values of n share both lane and lap, so a set of keys never
// merges two laps.
CountedLap Lap(int n)
{
    const int lane = n % 4 + 1;
    return {lane, "DRIVER " + std::to_string(lane), n / 4 + 1, 40000 + n * 7, 100000 + n * 40000, false, false, false};
}

// Hands over the laps from "from" up to but not including "to", and notes the key of each in
// counted. Calls for one race must continue where the last one stopped: repeating a number would
// send the same lap again and leave counted unchanged.
void Count(LeaguePublisher& p, int from, int to, std::set<LapKey>& counted, std::chrono::milliseconds gap = 0ms)
{
    for (int n = from; n < to; ++n) {
        const CountedLap lap = Lap(n);
        p.LapCounted(lap);
        counted.insert({lap.lane, lap.lap, lap.lapTime});
        if (gap > 0ms)
            std::this_thread::sleep_for(gap);
    }
}

// Reduces the received laps to the same keys that Count collects, so the two sets can be compared
// directly. On the way it checks that each id is built from the track, session, lane and lap
// inside its own payload, since dropping repeats by id relies on that.
std::set<LapKey> Keys(const std::map<std::string, std::string>& laps)
{
    std::set<LapKey> keys;
    for (const auto& [id, payload] : laps) {
        const auto j = nlohmann::json::parse(payload);
        keys.insert({j["lane"].get<int>(), j["lap"].get<int>(), j["time"].get<long long>()});
        EXPECT_EQ(id, j["track"].get<std::string>() + "/" + j["session"].get<std::string>() + "/" +
                          std::to_string(j["lane"].get<int>()) + "/" + std::to_string(j["lap"].get<int>()));
    }
    return keys;
}

// Takes out all waiting notices, one per line, or gives an empty text when there are none. Taking
// a notice removes it, so a second call returns only what came in between.
std::string OnlyNotice(LeaguePublisher& p)
{
    std::string text, all;
    while (p.TakeNotice(&text))
        all += text + "\n";
    return all;
}

TEST(LeagueBroker, EveryLapArrivesOnceWithTheSessionItsResultAndTheLiveState)
{
    TestBroker broker;
    // Subscribed before the publisher starts, because laps are not retained and a later subscriber
    // would miss them.
    TestSubscriber spectator(broker.PlainPort(), "quenvarith/#", "spectator-a");
    const auto folder = ScratchFolder();
    LeaguePublisher publisher;
    std::string error;
    ASSERT_TRUE(
        publisher.Start(Settings("mqtt://127.0.0.1:" + std::to_string(broker.PlainPort()), "club-a"), folder, &error))
        << error;
    ASSERT_TRUE(WaitUntil([&] { return publisher.Connected(); }, 5s));
    LapSession session;
    session.mode = SessionMode::Race;
    publisher.SessionStarted(session);
    LiveSnapshot live;
    live.title = "RACE";
    LiveLane lane;
    lane.lane = 1;
    lane.driver = "DRIVER 1";
    lane.laps = 3;
    live.lanes = {lane};
    publisher.Changed(live);
    std::set<LapKey> counted;
    Count(publisher, 0, 200, counted);
    publisher.Result({1800000, {{2, "DRIVER 2", 51, 40007, 41000}, {1, "DRIVER 1", 50, 40028, 41500}}});
    publisher.SessionEnded();
    // 202 is the 200 laps, the session and the result. Zero pending alone would also be true
    // before anything had been queued.
    ASSERT_TRUE(WaitUntil([&] { return publisher.Pending() == 0 && publisher.Acknowledged() >= 202; }, 10s));
    // The broker's acknowledgement to the publisher does not mean the spectator already has the
    // message, so its arrival is waited for separately.
    ASSERT_TRUE(WaitUntil([&] { return spectator.Payloads("quenvarith/club-a/result").size() == 1; }, 5s));
    const auto laps = spectator.LapsById("quenvarith/club-a/laps");
    // The size shows that no lap came under two ids, and the key comparison that their contents
    // are the ones counted.
    EXPECT_EQ(laps.size(), 200u);
    EXPECT_EQ(Keys(laps), counted);
    const auto result = nlohmann::json::parse(spectator.Payloads("quenvarith/club-a/result").front());
    EXPECT_EQ(result["rows"][0]["driver"], "DRIVER 2");
    // The last four digits are the fraction: 40007 is written as 04.0007.
    EXPECT_EQ(result["rows"][0]["best_text"], "04.0007");
    EXPECT_EQ(spectator.Payloads("quenvarith/club-a/session").size(), 1u);
    ASSERT_FALSE(spectator.Payloads("quenvarith/club-a/live").empty());
    EXPECT_EQ(nlohmann::json::parse(spectator.Payloads("quenvarith/club-a/live").back())["title"], "RACE");
    EXPECT_FALSE(spectator.Payloads("quenvarith/club-a/best").empty());
    publisher.Stop();
    // One status from going online and one from Stop; the last must say that the track is offline.
    ASSERT_TRUE(WaitUntil([&] { return spectator.Payloads("quenvarith/club-a/status").size() >= 2; }, 5s));
    EXPECT_EQ(nlohmann::json::parse(spectator.Payloads("quenvarith/club-a/status").back())["online"], false);
    // A spectator who comes later finds the retained state of the track.
    TestSubscriber late(broker.PlainPort(), "quenvarith/club-a/+", "spectator-late");
    // Five is one message for each topic in the loop below. The + in the subscription also covers
    // the laps topic, so its absence shows that laps are not retained.
    ASSERT_TRUE(WaitUntil([&] { return late.All().size() >= 5; }, 5s));
    for (const char* topic : {"status", "live", "session", "result", "best"})
        EXPECT_EQ(late.Payloads(std::string("quenvarith/club-a/") + topic).size(), 1u) << topic;
    EXPECT_TRUE(late.Payloads("quenvarith/club-a/laps").empty());
    std::filesystem::remove_all(folder);
}

TEST(LeagueBroker, ABrokerKilledMidRaceLosesNoLapAndTheLinkIsToldDownAndBackOnce)
{
    TestBroker broker;
    TestSubscriber spectator(broker.PlainPort(), "quenvarith/+/laps", "spectator-b");
    const auto folder = ScratchFolder();
    LeaguePublisher publisher;
    // Shortens the first wait before reconnecting, so the link can return within the test's time
    // limits.
    publisher.SetFirstBackoff(200ms);
    std::string error;
    ASSERT_TRUE(
        publisher.Start(Settings("mqtt://127.0.0.1:" + std::to_string(broker.PlainPort()), "club-b"), folder, &error));
    ASSERT_TRUE(WaitUntil([&] { return publisher.Connected(); }, 5s));
    publisher.SessionStarted({});
    std::set<LapKey> counted;
    Count(publisher, 0, 60, counted, 10ms);
    // With the first 60 laps delivered before the broker dies, what is pending later comes from
    // the outage.
    ASSERT_TRUE(WaitUntil([&] { return spectator.LapsById("quenvarith/club-b/laps").size() == 60; }, 5s));
    broker.SaveNow(); // the spectator's session survives the broker
    broker.Kill();
    Count(publisher, 60, 160, counted, 30ms); // three seconds without a broker
    // The publisher must have noticed the loss by itself and kept the laps of the outage instead
    // of dropping them.
    EXPECT_FALSE(publisher.Connected());
    EXPECT_GT(publisher.Pending(), 0u);
    broker.Restart();
    // Laps are not retained, so the spectator has to be back on its saved session to receive them.
    ASSERT_TRUE(WaitUntil([&] { return spectator.Subscribed(); }, 5s));
    Count(publisher, 160, 200, counted, 10ms);
    // Both conditions are needed: the outbox must be empty and the link up again, after however
    // many attempts the back-off takes.
    ASSERT_TRUE(WaitUntil([&] { return publisher.Pending() == 0 && publisher.Connected(); }, 20s));
    ASSERT_TRUE(WaitUntil([&] { return spectator.LapsById("quenvarith/club-b/laps").size() == 200; }, 5s));
    EXPECT_EQ(Keys(spectator.LapsById("quenvarith/club-b/laps")), counted);
    // The whole text is compared, so a notice repeated at each failed reconnection would fail
    // here.
    EXPECT_EQ(OnlyNotice(publisher), MessageText("frase_league_down") + ": " +
                                         MessageText("frase_league_connection_lost") + "\n" +
                                         MessageText("frase_league_back") + "\n");
    publisher.Stop();
    std::filesystem::remove_all(folder);
}

// The program killed mid-race, while the broker was away: what it counted
// is in its outbox, and the next start sends it.
TEST(LeagueBroker, AProgramKilledMidRaceSendsItsLapsFromTheOutboxAtTheNextStart)
{
    TestBroker broker;
    TestSubscriber spectator(broker.PlainPort(), "quenvarith/+/laps", "spectator-c");
    const auto folder = ScratchFolder();
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(broker.PlainPort());
    const auto countedFile = folder / "counted.txt";
    // Two pipes keep the processes in step: the child reports on ready, the parent answers on go.
    // Index 0 is the reading end, index 1 the writing end.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // The child gets its own copy of everything above, including the broker and spectator objects.
    // Where it leaves by itself it uses _exit, which runs no exit handlers and no destructors on
    // those copies.
    const pid_t child = ::fork();
    if (child == 0) {
        // The program: laps as the session loop hands them over, each noted
        // in the test's own lap log a moment after.
        LeaguePublisher publisher;
        publisher.SetFirstBackoff(200ms);
        std::string error;
        // CheckLeagueSettings is called directly, because the EXPECT inside Settings would record
        // a failure only in the child, where the parent cannot see it.
        if (!publisher.Start(CheckLeagueSettings({"1", url, "club-c", "", "", "", "", ""}), folder, &error))
            ::_exit(2);
        WaitUntil([&] { return publisher.Connected(); }, 5s);
        publisher.SessionStarted({});
        std::ofstream log(countedFile);
        for (int n = 0;; ++n) {
            const CountedLap lap = Lap(n);
            publisher.LapCounted(lap);
            std::this_thread::sleep_for(20ms);
            // The line is written only after the lap was handed over and had 20 ms to reach the
            // outbox, so each lap in this log is one that must not be lost. std::endl flushes it
            // to the file, which lets it outlive SIGKILL.
            log << lap.lane << " " << lap.lap << " " << lap.lapTime << std::endl;
            if (n == 40) {
                // Told on, the broker is gone: what comes next stays in the outbox.
                char c = 0;
                // Reports that 41 laps are out, then blocks until the parent has killed the
                // broker. Without this stop an unknown number of laps would still go out directly.
                if (::write(ready[1], "x", 1) != 1 || ::read(go[0], &c, 1) != 1)
                    ::_exit(3);
            }
        }
    }
    char x = 0;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    // Numbers 0 to 40 make 41 laps.
    ASSERT_TRUE(WaitUntil([&] { return spectator.LapsById("quenvarith/club-c/laps").size() == 41; }, 5s));
    broker.SaveNow();
    broker.Kill();
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    // At 20 ms or a little more per lap this leaves room for up to about 75 laps without a broker.
    std::this_thread::sleep_for(1500ms);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::set<LapKey> counted;
    std::ifstream log(countedFile);
    // Reads back one lap per line, and ends when no further lane and lap can be read.
    for (int lane, lap; log >> lane >> lap;) {
        long long time = 0;
        log >> time;
        counted.insert({lane, lap, time});
    }
    // 41 laps were logged before the broker went, so more than 60 means at least 20 were counted
    // while it was away and could only reach the outbox.
    ASSERT_GT(counted.size(), 60u);

    broker.Restart();
    ASSERT_TRUE(WaitUntil([&] { return spectator.Subscribed(); }, 5s));
    // Uses the folder of the killed program and hands over no session or lap of its own, so what
    // it sends comes from the outbox.
    LeaguePublisher again;
    std::string error;
    ASSERT_TRUE(again.Start(Settings(url, "club-c"), folder, &error)) << error;
    ASSERT_TRUE(WaitUntil([&] { return again.Connected() && again.Pending() == 0; }, 10s));
    std::set<LapKey> arrived;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // std::includes needs both ranges sorted alike, which two sets of the same type are.
            // The last attempt stays in arrived for the checks below.
            arrived = Keys(spectator.LapsById("quenvarith/club-c/laps"));
            return std::includes(arrived.begin(), arrived.end(), counted.begin(), counted.end());
        },
        5s));
    // Names each lost lap, where the wait above only says that some are missing.
    for (const LapKey& k : counted)
        if (!arrived.count(k))
            ADD_FAILURE() << "missing lane " << std::get<0>(k) << " lap " << std::get<1>(k);
    // Besides what the test's log holds, at most the lap counted as the kill fell.
    EXPECT_LE(arrived.size(), counted.size() + 1);
    again.Stop();
    std::filesystem::remove_all(folder);
}

TEST(LeagueBroker, TlsWithTheClubsCaAndTheLoginCarriesTheLaps)
{
    TestBroker broker(false);
    const auto folder = ScratchFolder();
    LeaguePublisher publisher;
    std::string error;
    ASSERT_TRUE(publisher.Start(Settings("mqtts://127.0.0.1:" + std::to_string(broker.TlsPort()), "club-d",
                                         TestBroker::kUser, TestBroker::kPassword, broker.CaFile()),
                                folder, &error))
        << error;
    ASSERT_TRUE(WaitUntil([&] { return publisher.Connected(); }, 5s)) << OnlyNotice(publisher) << broker.Log();
    publisher.SessionStarted({});
    std::set<LapKey> counted;
    Count(publisher, 0, 20, counted);
    // No spectator listens in this test; an emptied outbox shows that the broker acknowledged the
    // laps.
    EXPECT_TRUE(WaitUntil([&] { return publisher.Pending() == 0; }, 5s));
    EXPECT_EQ(OnlyNotice(publisher), "");
    publisher.Stop();
    std::filesystem::remove_all(folder);
}

TEST(LeagueBroker, AWrongLoginOrAnUntrustedCertificateIsToldAndNothingIsSent)
{
    TestBroker broker(false);
    struct Case {
        const char* name;
        bool tls;
        std::string password, ca;
        // The text the publisher's notice must contain, not the whole notice.
        std::string told;
    } cases[] = {
        {"wrong password", false, "guess", "", MessageText("frase_league_bad_credentials")},
        {"wrong password over TLS", true, "guess", broker.CaFile(), MessageText("frase_league_bad_credentials")},
        {"untrusted certificate", true, TestBroker::kPassword, broker.OtherCaFile(),
         ReasonText(SystemReason::kCertificateNotTrusted, "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, or the entries kept by the case before would add to the
        // pending count.
        const auto folder = ScratchFolder();
        LeaguePublisher publisher;
        const std::string url = std::string(c.tls ? "mqtts" : "mqtt") +
                                "://127.0.0.1:" + std::to_string(c.tls ? broker.TlsPort() : broker.PlainPort());
        std::string error;
        ASSERT_TRUE(publisher.Start(Settings(url, "club-e", TestBroker::kUser, c.password, c.ca), folder, &error));
        publisher.SessionStarted({});
        std::set<LapKey> counted;
        // The five laps and the session start make the six entries expected to stay pending below.
        Count(publisher, 0, 5, counted);
        std::string told;
        ASSERT_TRUE(WaitUntil([&] { return publisher.TakeNotice(&told); }, 5s));
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        // In the last case this is the password actually configured, and the notice shown to the
        // user must not repeat it.
        EXPECT_EQ(told.find(TestBroker::kPassword), std::string::npos);
        EXPECT_FALSE(publisher.Connected());
        // Kept for when the login is mended.
        EXPECT_TRUE(WaitUntil([&] { return publisher.Pending() == 6u; }, 2s)) << publisher.Pending();
        publisher.Stop();
        std::filesystem::remove_all(folder);
    }
    // Nothing of the track reached the broker, not even its status.
    const std::string log = broker.Log();
    // One broker serves all the cases, so its log speaks for each of them.
    EXPECT_EQ(log.find("quenvarith/club-e"), std::string::npos);
    EXPECT_EQ(log.find("Received PUBLISH"), std::string::npos) << log;
}

} // namespace
} // namespace quen
