// The club feed on a real race engine and a real club.db: every counted lap
// reaches the database with its session and result, a lap that beats the
// track's record is spoken after the pass's own best-lap announcement and
// shown on the message line, and a quiet pass still allocates nothing.
#include "app/club_adapters.h"
#include "club/club_store.h"
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "sessions/file_problems.h"
#include "tests/club/club_folder.h"
#include "tests/sessions/allocation_count.h"
#include "tests/sessions/running_race.h"

#include <gtest/gtest.h>

namespace quen {
namespace {

using club::testing::ClubFolder;
using club::testing::Query;
using testing::SessionHarness;

std::string Now() { return "2026-12-20 18:10:40"; }

// A stand-alone race of eight lanes on the program's club feed.
struct ClubRace {
    explicit ClubRace(std::int64_t trackRecord = 0)
    {
        EXPECT_EQ(store.Open(folder.Db(), "x").state, club::OpenState::Created);
        if (trackRecord)
            book.Load({{"", 0, trackRecord, "ANA", "", 1, 2}});
        console = testing::StartLongRace(h, engine);
    }
    SessionPorts Ports()
    {
        return SessionPorts{h.keys,           h.announcer, h.prompts, h.usage, h.results, sessionEnd, h.pcClock,
                            ProcessConsole(), [] {},       &feed,     nullptr, &problems, &feed};
    }
    // Every lane crosses once, lap apart, lane 1 faster by `lead`.
    void Round(SessionTime lap, SessionTime lead = 0)
    {
        h.clock.Advance(lap - lead);
        console->Pass(LaneSensor(1));
        engine.Pass();
        h.clock.Advance(lead);
        for (int l = 2; l <= 8; ++l)
            console->Pass(LaneSensor(l));
        engine.Pass();
    }

    SessionHarness h;
    ClubFolder folder;
    club::ClubStore store;
    club::RecordBook book;
    club::ClubWriter writer{store, IsRegisterDriver, Now};
    FileProblems problems;
    ClubFeed feed{&writer, book, h.announcer, &problems, [] { return std::filesystem::path("laps/race.CSV"); }};
    SessionRecordFanOut sessionEnd{{&h.sessionEnd, &feed}}; // the report, then the club's result
    testing::ScriptedConsole* console = nullptr;
    testing::FakeRaceView view;
    RaceEngine engine{view, Ports()};
};

TEST(ClubFeed, EveryLapOfARaceReachesTheDatabase)
{
    ClubRace race;
    for (int round = 0; round < 4; ++round)
        race.Round(60000);
    // Abandoned with ESC, the race goes through its stop sequence to its report.
    race.h.prompts.confirmAnswer = true;
    race.h.keys.PostKey(key::Escape, 0);
    ASSERT_TRUE(testing::RunUntil(race.h, race.engine, [&] { return !race.h.results.calls.empty(); }));
    race.writer.Sync();
    EXPECT_EQ(Query(race.folder.Db(), "SELECT count(*) FROM laps"), "24"); // 3 laps on each of 8 lanes
    EXPECT_EQ(Query(race.folder.Db(), "SELECT mode || ' ' || outcome || ' ' || lap_log FROM sessions"),
              "race ended race.CSV");
    EXPECT_EQ(Query(race.folder.Db(), "SELECT count(*) FROM results WHERE laps = 3"), "8");
    // Colour names stand in for drivers: no one joins the register.
    EXPECT_EQ(Query(race.folder.Db(), "SELECT count(*) FROM drivers"), "0");
    // Lap 1 is never a best: the track's record is a lap 2 or 3.
    EXPECT_EQ(Query(race.folder.Db(), "SELECT lap > 1 FROM records WHERE driver_id = 0 AND lane = 0"), "1");
}

TEST(ClubFeed, ANewTrackRecordIsSpokenAfterTheBestLapAndShown)
{
    SessionHarness::Set("enable_voice_common", "1");
    ClubRace race(59000);
    race.Round(60000);
    race.Round(50000, 1000); // lap 1: under the record but never a best
    EXPECT_EQ(race.feed.Shown(), "");
    race.h.announcer.calls.clear();
    race.Round(58000, 1000); // lap 2: lane 1 in 5.8 s beats 5.9 s
    const auto& calls = race.h.announcer.calls;
    const auto best = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.starts_with("fast:"); });
    const auto record = std::find(calls.begin(), calls.end(),
                                  "say:" + LanguageText("frase_track_record") + ", " + UpperCase(LaneColorName(1)) +
                                      ".");
    ASSERT_NE(record, calls.end());
    EXPECT_LT(best, record) << "the record follows the lap's own announcement";
    EXPECT_EQ(race.feed.Shown(),
              UpperCase(LanguageText("frase_track_record") + ": " + LaneColorName(1) + " " + FormatLapTime(58000)));
    EXPECT_EQ(race.book.TrackBest(0), 58000);
    // The live state marks the lane that holds it, and the record itself.
    EXPECT_EQ(race.feed.Marks(1), live_mark::kTrackRecord);
    EXPECT_EQ(race.feed.Marks(2), 0);
    EXPECT_EQ(race.feed.TrackRecord(), 58000);

    SessionHarness::Set("enable_voice_track_record", "0");
    race.h.announcer.calls.clear();
    race.Round(56000, 1000);
    EXPECT_EQ(
        race.h.announcer.Count("say:" + LanguageText("frase_track_record") + ", " + UpperCase(LaneColorName(1)) + "."),
        0);
    EXPECT_EQ(race.book.TrackBest(0), 56000);
    // A faster lap on another lane takes the mark.
    race.feed.LapCounted({2, UpperCase(LaneColorName(2)), 9, 55000, 0, false, false, false});
    EXPECT_EQ(race.feed.Marks(1), 0);
    EXPECT_EQ(race.feed.Marks(2), live_mark::kTrackRecord);
}

TEST(ClubFeed, PersonalBestsFollowTheSessionsBestLapRule)
{
    SessionHarness h;
    SessionHarness::Set("enable_voice_common", "1");
    ClubFolder folder;
    club::ClubStore store;
    ASSERT_EQ(store.Open(folder.Db(), "x").state, club::OpenState::Created);
    club::RecordBook book;
    book.Load({{"", 0, 40000, "X", "", 1, 2}, {"Ana", 0, 60000, "Ana", "", 1, 2}, {"Ana", 2, 60000, "Ana", "", 1, 2}});
    club::ClubWriter writer(store, IsRegisterDriver, Now);
    ClubFeed feed(&writer, book, h.announcer, nullptr, {});
    const auto pb = [](const char* name) { return "say:" + LanguageText("frase_personal_best") + ", " + name + "."; };
    struct Step {
        SessionMode mode;
        CountedLap lap;
        bool spoken;
    };
    const Step steps[] = {
        {SessionMode::Race, {2, "ANA", 1, 59000, 0, false, false, true}, false},      // the first lap after the start
        {SessionMode::Race, {2, "ANA", 2, 58000, 0, true, false, false}, false},      // a penalty lap
        {SessionMode::Race, {2, "ANA", 3, 58500, 0, false, false, false}, true},      // a personal best
        {SessionMode::Practice, {2, "ANA", 1, 58000, 0, false, false, true}, false},  // lap 1 again
        {SessionMode::Qualifying, {3, "ana", 1, 58000, 0, false, false, true}, true}, // lap 1 counts in a run
    };
    for (const Step& step : steps) {
        feed.SessionStarted({step.mode, {}, "", 0, ""});
        h.announcer.calls.clear();
        feed.LapCounted(step.lap);
        feed.AfterPass();
        EXPECT_EQ(h.announcer.Count(pb(step.lap.driver.c_str())), step.spoken ? 1 : 0)
            << step.lap.lap << " " << step.lap.lapTime << " " << ::testing::PrintToString(h.announcer.calls);
        EXPECT_EQ(feed.Marks(step.lap.lane), step.spoken ? live_mark::kPersonalBest : 0) << step.lap.lap;
        feed.SessionEnded();
    }
    writer.Sync();
    EXPECT_EQ(book.PersonalBest("Ana", 0), 58000);
    EXPECT_EQ(Query(folder.Db(), "SELECT name FROM drivers"), "ANA");
    EXPECT_EQ(Query(folder.Db(), "SELECT lap_time FROM records r JOIN drivers d ON d.id = r.driver_id WHERE lane = 0"),
              "58000");
}

TEST(ClubFeed, QuietPassesAllocateNothingWithTheDatabaseOn)
{
    ClubRace race;
    for (int round = 0; round < 3; ++round)
        race.Round(6000);
    race.engine.Pass();
    const std::int64_t before = testing::AllocationCount();
    for (int i = 0; i < 5000; ++i) {
        race.h.clock.Advance(10);
        race.engine.Pass();
    }
    EXPECT_EQ(testing::AllocationCount() - before, 0);
}

} // namespace
} // namespace quen
