// The league on a real race engine: the session loop only hands over, so a
// pass without a crossing allocates nothing on the loop's thread, and every
// lap the engine counts reaches the broker.
#include "league/league_publisher.h"
#include "test_broker.h"
#include "test_subscriber.h"

#include "foundation/lanes.h"
#include "tests/sessions/allocation_count.h"
#include "tests/sessions/running_race.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

using namespace std::chrono_literals;

// The members' order matters: engine is built with the address of league in its ports, so league
// must be declared before it. Destruction runs the other way round, which ends the engine while
// the league, the view and the harness still exist.
struct LeagueRace {
    testing::SessionHarness h;
    testing::ScriptedConsole* console = nullptr;
    testing::FakeRaceView view;
    LeaguePublisher league;
    RaceEngine engine{view, testing::WithFeed(h.Ports(), &league)};

    explicit LeagueRace(int port, const std::filesystem::path& folder)
    {
        std::string error;
        EXPECT_TRUE(league.Start(
            CheckLeagueSettings({"1", "mqtt://127.0.0.1:" + std::to_string(port), "club-p", "", "", "", "", ""}),
            folder, &error))
            << error;
        // The answer is dropped here, since gtest's fatal assertions cannot be used in a
        // constructor; the test asserts Connected() itself before it drives any lap.
        test::WaitUntil([&] { return league.Connected(); }, 5s);
        testing::SessionHarness::Set("enable_voice_common", "0");
        console = testing::StartLongRace(h, engine);
    }
};

TEST(LeaguePasses, QuietPassesAllocateNothingOnTheLoopAndEveryLapArrives)
{
    test::TestBroker broker;
    // The spectator is subscribed before the race exists, so it cannot miss the first lap.
    test::TestSubscriber spectator(broker.PlainPort(), "quenvarith/club-p/laps", "spectator-p");
    char name[] = "/tmp/quen-league-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(name);
    {
        LeagueRace race(broker.PlainPort(), folder);
        ASSERT_TRUE(race.league.Connected());
        // Each of the 24 crossings comes 6000 on the clock after the one before, so a lane sees
        // its own crossings 8 * 6000 = 48000 apart.
        for (int round = 0; round < 3; ++round)
            for (int l = 1; l <= 8; ++l) {
                race.h.clock.Advance(6000);
                race.console->Pass(LaneSensor(l));
                race.engine.Pass();
            }
        // One pass without a crossing runs before the count is taken, which keeps the last
        // crossing's pass and the one after it out of the measurement.
        race.h.clock.Advance(10);
        race.engine.Pass();
        const std::int64_t before = testing::ThisThreadAllocationCount();
        for (int i = 0; i < 5000; ++i) {
            race.h.clock.Advance(10);
            race.engine.Pass();
        }
        EXPECT_EQ(testing::ThisThreadAllocationCount() - before, 0);
        // The expected number comes from the engine's own timers, not from the 24 crossings, so
        // the test does not depend on how a lane's first crossing is counted.
        int laps = 0;
        for (int l = 1; l <= 8; ++l)
            laps += race.engine.Timer(l).Laps();
        EXPECT_TRUE(test::WaitUntil(
            [&] { return spectator.LapsById("quenvarith/club-p/laps").size() == std::size_t(laps); }, 5s))
            << spectator.LapsById("quenvarith/club-p/laps").size() << " of " << laps;
        EXPECT_GT(race.league.SnapshotsSent(), 0);
    }
    // The race's block has closed, so the league is gone before its folder is removed.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quen
