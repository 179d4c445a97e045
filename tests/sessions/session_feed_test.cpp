// What the engines hand to the session feed: every counted lap with its
// session, and the live state only when it changed.
#include "foundation/config_lookups.h"
#include "session_fakes.h"
#include "sessions/practice_engine.h"
#include "sessions/race_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace quen::testing {
namespace {

class RecordingFeed final : public LapFeed, public LiveFeed {
public:
    void SessionStarted(const LapSession& s) override
    {
        sessions.push_back(s);
        events.push_back("start");
    }
    void LapCounted(const CountedLap& lap) override
    {
        laps.push_back(lap);
        // A run of laps is condensed into one "lap", so a race of any length reads start, lap,
        // end, and a lap after the end would show as an extra entry. back() needs an entry to look
        // at, so SessionStarted() must have come first.
        if (events.back() != "lap")
            events.push_back("lap");
    }
    void SessionEnded() override { events.push_back("end"); }
    void Changed(const LiveSnapshot& s) override { snapshots.push_back(s); }

    std::vector<LapSession> sessions;
    std::vector<CountedLap> laps;
    std::vector<LiveSnapshot> snapshots;
    std::vector<std::string> events;
};

class SessionFeedTest : public ::testing::Test {
protected:
    SessionPorts Ports()
    {
        SessionPorts ports = h.Ports();
        ports.laps = &feed;
        ports.live = &feed;
        return ports;
    }
    SessionHarness h;
    RecordingFeed feed;
};

TEST_F(SessionFeedTest, RaceHandsOverEveryLapOfTheReport)
{
    SessionHarness::Set("time_session_race", "60");
    SessionHarness::Set("time_lap_minimal", "3000");
    for (int l = 1; l <= 8; ++l)
        h.console.AddCar({.relay = l,
                          .sensor = l,
                          .meanLapUnits = static_cast<std::uint32_t>(40000 + 1000 * l),
                          .spreadUnits = 3000,
                          .shortLapChance = l == 2 ? 0.3 : 0.0});
    FakeRaceView view;
    RaceEngine race(view, Ports());
    race.Load(ConfiguredRaceSetup());
    race.Prepare();
    race.Enter();
    int passes = 0;
    while (race.Pass()) {
        ++passes;
        h.clock.Advance(100);
    }
    race.Exit();

    ASSERT_EQ(feed.sessions.size(), 1u);
    EXPECT_EQ(feed.sessions[0].mode, SessionMode::Race);
    EXPECT_TRUE(feed.sessions[0].gpFile.empty());
    EXPECT_EQ(feed.events, (std::vector<std::string>{"start", "lap", "end"}));
    EXPECT_EQ(h.results.calls.back(), "race-report") << "the feed ends after the report";

    ASSERT_EQ(h.results.raceReport.size(), 8u);
    for (const RaceReportLine& line : h.results.raceReport) {
        std::vector<CountedLap> lane;
        std::copy_if(feed.laps.begin(), feed.laps.end(), std::back_inserter(lane),
                     [&](const CountedLap& l) { return l.lane == line.lane; });
        ASSERT_EQ(static_cast<int>(lane.size()), line.laps) << "lane " << line.lane;
        for (std::size_t i = 0; i < lane.size(); ++i) {
            EXPECT_EQ(lane[i].lap, static_cast<int>(i) + 1);
            EXPECT_EQ(lane[i].driver, line.name);
            if (i > 0) {
                EXPECT_EQ(lane[i].crossing - lane[i - 1].crossing, lane[i].lapTime);
            }
        }
        // The first lap after the start is never the race's best.
        SessionTime best = std::min_element(lane.begin() + 1, lane.end(), [](auto& a, auto& b) {
                               return a.lapTime < b.lapTime;
                           })->lapTime;
        EXPECT_EQ(best, line.best) << "lane " << line.lane;
        // The last lap marked as a new best is the report's best lap.
        auto marked = std::find_if(lane.rbegin(), lane.rend(), [](const CountedLap& l) { return l.best; });
        ASSERT_NE(marked, lane.rend()) << "lane " << line.lane;
        EXPECT_EQ(marked->lapTime, line.best) << "lane " << line.lane;
        EXPECT_FALSE(lane[0].best);
    }
    // Lane 2 cut corners: its penalties are flagged on the laps they fell in.
    const int flagged = static_cast<int>(
        std::count_if(feed.laps.begin(), feed.laps.end(), [](const CountedLap& l) { return l.penalty; }));
    EXPECT_GT(race.Timer(2).Penalties(), 0);
    EXPECT_GT(flagged, 0);
    EXPECT_LE(flagged, race.Timer(2).Penalties());
    EXPECT_TRUE(std::all_of(feed.laps.begin(), feed.laps.end(), [](auto& l) { return !l.penalty || l.lane == 2; }));

    // The live state: handed over only on a change, far fewer times than
    // there were passes, and in the screen's order at the end.
    ASSERT_FALSE(feed.snapshots.empty());
    for (std::size_t i = 1; i < feed.snapshots.size(); ++i)
        EXPECT_FALSE(feed.snapshots[i] == feed.snapshots[i - 1]) << "snapshot " << i;
    EXPECT_LT(feed.snapshots.size() * 5, static_cast<std::size_t>(passes));
    const LiveSnapshot& last = feed.snapshots.back();
    EXPECT_EQ(last.state, SessionState::AfterSession);
    std::vector<int> shown;
    for (const RaceLaneRow& row : view.rows)
        shown.push_back(row.lane);
    std::vector<int> live;
    for (const LiveLane& lane : last.lanes) {
        live.push_back(lane.lane);
        EXPECT_EQ(lane.laps, race.Timer(lane.lane).Laps());
        EXPECT_EQ(lane.color, LaneColorValue(lane.lane));
    }
    EXPECT_EQ(live, shown);
}

// Lap 1 and the lap across a pause are never a best; a lap with a penalty
// pass in it may be, as the race report has it.
TEST_F(SessionFeedTest, RaceLapsMarkTheBestAsTheLapTimerHoldsIt)
{
    SessionHarness::Set("time_lap_minimal", "2000");
    FakeRaceView view;
    RaceEngine race(view, Ports());
    race.Load(ConfiguredRaceSetup());
    race.Enter();
    ASSERT_TRUE(RunUntil(h, race, [&] { return race.State() == SessionState::Running; }));
    SessionTime at = race.Clock().sessionStart;
    auto passAfter = [&](double seconds) {
        at += static_cast<SessionTime>(seconds * 10000);
        RunUntil(h, race, [&] { return race.Now() >= at; });
        h.console.PassSensor(3);
        race.Pass();
        h.clock.Advance(100);
    };
    auto press = [&](std::uint16_t key) {
        h.keys.PostKey(key, 0);
        race.Pass();
        h.clock.Advance(100);
    };
    passAfter(1);   // starts lap 1
    passAfter(2.5); // lap 1, the fastest so far: no best
    passAfter(4);   // lap 2: best
    passAfter(5);   // lap 3
    press(key::Space);
    ASSERT_TRUE(RunUntil(h, race, [&] { return race.State() == SessionState::Paused; }));
    RunUntil(h, race, [&] { return h.Seconds() > 120; });
    press(key::Space);
    ASSERT_EQ(race.State(), SessionState::Running);
    at = race.Now();
    passAfter(2.2); // lap 4, across the pause: no best
    passAfter(4.5); // lap 5
    passAfter(0.8); // a penalty pass inside lap 6
    passAfter(2.7); // lap 6, 3.5 s: best
    std::vector<bool> best, penalty;
    for (const CountedLap& lap : feed.laps) {
        best.push_back(lap.best);
        penalty.push_back(lap.penalty);
    }
    EXPECT_EQ(best, (std::vector<bool>{false, true, false, false, false, true}));
    EXPECT_EQ(penalty, (std::vector<bool>{false, false, false, false, false, true}));
    EXPECT_EQ(feed.laps.back().lapTime, race.Timer(3).BestLap());
}

TEST_F(SessionFeedTest, PracticeLogsLapsOfTheLanesWithTime)
{
    h.console.AddCar({.relay = 3, .sensor = 3, .meanLapUnits = 40000});
    FakePracticeView view;
    PracticeEngine practice(view, Ports());
    practice.Load(ConfiguredPracticeSetup());
    practice.Enter();
    ASSERT_TRUE(practice.Pass());
    h.keys.PostKey(key::Plus, 0);
    ASSERT_TRUE(practice.Pass());
    h.keys.PostKey('3', 0);
    ASSERT_TRUE(RunUntil(h, practice, [&] { return practice.Timer(3).Laps() >= 4; }));
    ASSERT_EQ(feed.sessions.size(), 1u);
    EXPECT_EQ(feed.sessions[0].mode, SessionMode::Practice);
    ASSERT_EQ(feed.laps.size(), 4u);
    EXPECT_EQ(feed.laps.back().lane, 3);
    EXPECT_EQ(feed.laps.back().lapTime, 40000);
    EXPECT_TRUE(feed.snapshots.back().clock.empty()) << "every practice lane has its own time";
    // Only the rented lane has a place and a time left, counting down.
    const LiveSnapshot& last = feed.snapshots.back();
    ASSERT_EQ(last.lanes.size(), 8u);
    for (const LiveLane& lane : last.lanes) {
        EXPECT_EQ(lane.ranked, lane.lane == 3) << lane.lane;
        EXPECT_EQ(lane.remaining.empty(), lane.lane != 3) << lane.lane;
    }
    EXPECT_EQ(last.lanes[2].remaining, ClockText(practice.TimeLimit(3) - practice.Now()));
    EXPECT_EQ(last.lanes[2].laps, 4);
    const auto rented = std::find_if(feed.snapshots.begin(), feed.snapshots.end(),
                                     [](const LiveSnapshot& s) { return !s.lanes[2].remaining.empty(); });
    ASSERT_NE(rented, feed.snapshots.end());
    EXPECT_GT(rented->lanes[2].remaining, last.lanes[2].remaining);
}

// The live texts are built again only when what they show changed: the
// practice's lock changes its title within one state.
TEST_F(SessionFeedTest, PracticeLiveTitleFollowsTheLock)
{
    FakePracticeView view;
    PracticeEngine practice(view, Ports());
    practice.Load(ConfiguredPracticeSetup());
    practice.Enter();
    ASSERT_TRUE(practice.Pass());
    ASSERT_TRUE(practice.Pass());
    EXPECT_EQ(feed.snapshots.back().title, LanguageText("word_practice"));

    h.keys.PostKey('L', shift::Alt);
    ASSERT_TRUE(practice.Pass());
    ASSERT_TRUE(practice.Locked());
    EXPECT_EQ(feed.snapshots.back().title,
              LanguageText("word_practice") + " - " + UpperCase(LanguageText("frase_screen_locked")));
    h.keys.PostKey('L', shift::Alt);
    ASSERT_TRUE(practice.Pass());
    ASSERT_FALSE(practice.Locked());
    EXPECT_EQ(feed.snapshots.back().title, LanguageText("word_practice"));
}

} // namespace
} // namespace quen::testing
