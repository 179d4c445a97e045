// The league's pieces without a broker: the broker address, the settings'
// checks, the outbox's journal and the payloads.
#include "league/broker_address.h"
#include "league/league_hand_over.h"
#include "league/league_outbox.h"
#include "league/league_payloads.h"
#include "league/league_settings.h"

#include "foundation/atomic_file.h"
#include "foundation/message_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

namespace quen {
namespace {

// Without a port the scheme decides: 1883 for mqtt, 8883 for mqtts. The brackets around an IPv6
// address are not part of the host, and a closing slash is accepted. Refused are other schemes or
// none, a blank host or one with a space, a colon with no port after it, a port above 65535, and
// brackets around something that is no IPv6 address.
TEST(BrokerUrl, SchemesHostsAndPorts)
{
    struct Case {
        const char* url;
        // std::nullopt means that the address must be refused.
        std::optional<BrokerAddress> address;
    } cases[] = {
        {"mqtt://broker.example.org", BrokerAddress{false, "broker.example.org", 1883}},
        {"mqtts://broker.example.org", BrokerAddress{true, "broker.example.org", 8883}},
        {"mqtt://10.0.0.5:1884/", BrokerAddress{false, "10.0.0.5", 1884}},
        {"mqtts://[::1]:8884", BrokerAddress{true, "::1", 8884}},
        {"mqtt://[::1]", BrokerAddress{false, "::1", 1883}},
        {"http://broker:1883", std::nullopt},
        {"mqtt://", std::nullopt},
        {"mqtt://host:", std::nullopt},
        {"mqtt://host:70000", std::nullopt},
        {"mqtt://ho st", std::nullopt},
        {"mqtt://[nothing]:1883", std::nullopt},
        {"broker:1883", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBrokerUrl(c.url), c.address) << c.url;
}

TEST(BrokerUrl, OnlyLoopbackAndPrivateLiteralsAreTheClubsOwn)
{
    for (const char* host : {"localhost", "127.0.0.1", "127.8.9.1", "10.1.2.3", "172.16.0.1", "172.31.255.255",
                             "192.168.1.10", "169.254.3.4", "::1", "fd12::1", "fe80::1"})
        EXPECT_TRUE(IsLoopbackOrPrivate(host)) << host;
    // localhost counts only as the whole name, so localhost.example.org is refused like other host
    // names.
    for (const char* host : {"172.32.0.1", "8.8.8.8", "192.169.0.1", "2001:db8::1", "broker.example.org",
                             "localhost.example.org", "11.0.0.1"})
        EXPECT_FALSE(IsLoopbackOrPrivate(host)) << host;
}

// The values stand in the order enabled, broker, track, user, password, CA file, topic prefix and
// page broker; those left off the end stay blank. Each message names the refused value, except for
// the last two cases: there a login would go over plain mqtt to a host that is not local, and the
// message carries no value.
TEST(LeagueSettingsCheck, RefusalsSayWhatIsWrong)
{
    struct Case {
        LeagueValues values;
        std::string error;
    } cases[] = {
        {{"1", "tcp://x", "a"}, MessageWith("frase_league_no_broker", "tcp://x")},
        {{"1", "mqtt://x", ""}, MessageWith("frase_league_no_track", "")},
        {{"1", "mqtt://x", "club a"}, MessageWith("frase_league_no_track", "club a")},
        {{"1", "mqtt://x", "a", "", "", "", "league/#"}, MessageWith("frase_league_no_topic", "league/#")},
        {{"1", "mqtt://x", "a", "", "", "", "/league"}, MessageWith("frase_league_no_topic", "/league")},
        {{"1", "mqtts://x", "a", "", "", "/no/such/ca.crt"}, MessageWith("frase_league_no_ca", "/no/such/ca.crt")},
        {{"1", "mqtt://broker.example.org", "a", "user", "pw"}, MessageText("frase_league_plain_credentials")},
        {{"1", "mqtt://8.8.8.8", "a", "user", "pw"}, MessageText("frase_league_plain_credentials")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLeagueSettings(c.values).error, c.error) << c.values.broker << " " << c.values.track;
}

// A login over plain mqtt is allowed to a private address but flagged in plainCredentials, while
// over mqtts the flag stays off.
TEST(LeagueSettingsCheck, DefaultsAndWhenALoginGoesPlain)
{
    LeagueSettings s = CheckLeagueSettings({"1", "mqtt://192.168.0.2", "club-a", "user", "pw"});
    EXPECT_EQ(s.error, "");
    EXPECT_TRUE(s.enabled);
    EXPECT_TRUE(s.plainCredentials);
    // With no topic given, the prefix is quenvarith/ and the track, and the page's broker is
    // derived from the host with port 9001. Given values, as in the second half, replace these
    // defaults entirely.
    EXPECT_EQ(s.topicPrefix, "quenvarith/club-a");
    EXPECT_EQ(s.pageBroker, "ws://192.168.0.2:9001");
    s = CheckLeagueSettings({"1", "mqtts://league.example.org", "b", "user", "pw", "", "night/b", "wss://x/mqtt"});
    EXPECT_EQ(s.error, "");
    EXPECT_FALSE(s.plainCredentials);
    EXPECT_EQ(s.topicPrefix, "night/b");
    EXPECT_EQ(s.pageBroker, "wss://x/mqtt");
    // Only "1" is shown to enable the league; "yes" does not.
    EXPECT_FALSE(CheckLeagueSettings({"yes", "mqtt://x", "a"}).enabled);
    EXPECT_FALSE(CheckLeagueSettings({"1", "mqtt://x", "a"}).plainCredentials); // anonymous
}

// Gives each test a new folder with no journal in it and removes it afterwards. The outbox itself
// is created in the tests, since they need to open the same file a second time.
class OutboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/quen-outbox-XXXXXX";
        folder = ::mkdtemp(name);
        file = folder / "league_outbox.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Reads the journal from the disk, so a test can check what was written and not only what an
    // outbox reports.
    std::string Bytes() const
    {
        std::string bytes;
        ReadWholeFile(file, bytes);
        return bytes;
    }
    std::filesystem::path folder, file;
};

TEST_F(OutboxTest, WhatIsNotAcknowledgedComesBackInOrderAfterARestart)
{
    std::string error;
    {
        // The inner scope destroys this outbox before the file is opened again, as a restart
        // would.
        LeagueOutbox box;
        ASSERT_TRUE(box.Open(file, &error)) << error;
        for (int i = 1; i <= 4; ++i)
            ASSERT_TRUE(box.Add({"t/s/1/" + std::to_string(i), "p/laps", "{\"lap\":" + std::to_string(i) + "}", false},
                                &error));
        ASSERT_TRUE(box.Add({"t/s/result", "p/result", "{\"rows\":[]}", true}, &error));
        // Acknowledgements may come out of order, here 2 before 1, and one for an unknown id must
        // change nothing.
        box.Acknowledge("t/s/1/2");
        box.Acknowledge("t/s/1/1");
        box.Acknowledge("never/sent");
    }
    // A kill in the middle of a line leaves it cut: it was never synced.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    // A whole line is A, id, topic, flag and payload separated by tabs and closed by a line break.
    // This one stops inside the payload, so lap 9 must be missing from the expected entries.
    ASSERT_TRUE(WriteAll(fd, "A\tt/s/1/9\tp/laps\t0\t{\"lap\""));
    ::close(fd);
    LeagueOutbox again;
    ASSERT_TRUE(again.Open(file, &error)) << error;
    const std::deque<OutboxEntry> expected = {{"t/s/1/3", "p/laps", "{\"lap\":3}", false},
                                              {"t/s/1/4", "p/laps", "{\"lap\":4}", false},
                                              {"t/s/result", "p/result", "{\"rows\":[]}", true}};
    EXPECT_EQ(again.Pending(), expected);
    // Opened, the journal is rewritten with only what is pending.
    EXPECT_EQ(Bytes(), "A\tt/s/1/3\tp/laps\t0\t{\"lap\":3}\nA\tt/s/1/4\tp/laps\t0\t{\"lap\":4}\n"
                       "A\tt/s/result\tp/result\t1\t{\"rows\":[]}\n");
    // The mask leaves just the permission bits, and of these only the owner's read and write may
    // be set.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(OutboxTest, AcknowledgementsAreCompactedAway)
{
    std::string error;
    LeagueOutbox box;
    ASSERT_TRUE(box.Open(file, &error));
    // Adds and acknowledges in pairs, enough of them to pass the compaction threshold.
    for (std::size_t i = 0; i < LeagueOutbox::kCompactAfter + 3; ++i) {
        ASSERT_TRUE(box.Add({"id" + std::to_string(i), "p/laps", "{}", false}, &error));
        box.Acknowledge("id" + std::to_string(i));
    }
    // Never acknowledged, so compaction has to keep it.
    ASSERT_TRUE(box.Add({"last", "p/laps", "{}", false}, &error));
    // One added line such as the one for id0 takes 18 bytes, so 200 bytes hold about eleven of
    // them and the finished entries cannot all still be there.
    EXPECT_LT(Bytes().size(), 200u);
    LeagueOutbox again;
    ASSERT_TRUE(again.Open(file, &error));
    ASSERT_EQ(again.Pending().size(), 1u);
    EXPECT_EQ(again.Pending().front().id, "last");
}

TEST(LeaguePayloads, LapsCarryTheirIdAndTextsInUtf8)
{
    // The names come in as Latin-1 and JSON needs UTF-8: the single byte E3 becomes C3 A3, and C3
    // in the driver's name becomes C3 83.
    const LeagueSession session{"20270103201500",     SessionMode::Qualifying, "GP Ver\xE3o", "2", 3,
                                "2027-01-03 20:15:00"};
    const auto lap = nlohmann::json::parse(LapPayload("club-a", session, {5, "JO\xC3O", 12, 41234, false, true, true}));
    EXPECT_EQ(lap["id"], "club-a/20270103201500/5/12");
    EXPECT_EQ(lap["driver"], "JO\xC3\x83O");
    EXPECT_EQ(lap["gp"], "GP Ver\xC3\xA3o");
    EXPECT_EQ(lap["mode"], "qualifying");
    EXPECT_EQ(lap["heat"], 3);
    EXPECT_EQ(lap["time"], 41234);
    EXPECT_EQ(lap["text"], "04.1234");
    EXPECT_EQ(lap["best"], true);
    EXPECT_EQ(lap["recordable"], true); // a first lap counts in a qualifying run
    // The last flag marks a first lap, which does not count in a race although it does in
    // qualifying.
    EXPECT_FALSE(LapRecordable(SessionMode::Race, {1, "", 1, 40000, false, false, true}));
    // Here the fifth value rules the lap out, even in qualifying and on a later lap.
    EXPECT_FALSE(LapRecordable(SessionMode::Qualifying, {1, "", 2, 40000, true, false, false}));
    const auto status = nlohmann::json::parse(StatusPayload("club-a", false));
    EXPECT_EQ(status, (nlohmann::json{{"track", "club-a"}, {"online", false}}));
}

// Writes the best laps and reads them back, with order and mode kept. A payload cut short has to
// give false.
TEST(LeaguePayloads, TheNightsBestReadsBack)
{
    const std::vector<LeagueBestLap> laps = {{"ANA", 39000, 2, "20270103201500", SessionMode::Race},
                                             {"BIA", 39500, 1, "20270103203000", SessionMode::Practice}};
    std::string night;
    std::vector<LeagueBestLap> back;
    ASSERT_TRUE(ReadBestPayload(BestPayload("club-a", "2027-01-03", laps), &night, &back));
    EXPECT_EQ(night, "2027-01-03");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].driver, "BIA");
    EXPECT_EQ(back[1].mode, SessionMode::Practice);
    EXPECT_FALSE(ReadBestPayload("{\"laps\":", &night, &back));
}

// Eleven events, a start, nine laps and an end, go into a ring made for four before anything is
// taken out. Those that do not fit wait on the pushing side and must neither be lost nor overtake
// the others.
TEST(LeagueHandOverOrder, EventsComeOutInOrderThroughAFullRing)
{
    LeagueHandOver handOver(4);
    handOver.PushStart({});
    for (int n = 1; n <= 9; ++n)
        handOver.PushLap({1, "A", n, 40000, 0, false, false, false});
    handOver.PushEnd(std::make_unique<LeagueResult>());
    std::vector<int> seen;
    LeagueEvent event;
    for (int round = 0; round < 10; ++round) {
        // Empties the ring and notes a lap by its number, a start as 0 and anything else as -1.
        // The snapshots pushed below do not come out here, or further -1 entries would appear in
        // seen.
        while (handOver.Pop(event))
            seen.push_back(event.kind == LeagueEvent::Kind::Lap     ? event.lap.lap
                           : event.kind == LeagueEvent::Kind::Start ? 0
                                                                    : -1);
        handOver.PushSnapshot({}); // any hand-over moves what waited on the loop's side
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1}));
}

} // namespace
} // namespace quen
