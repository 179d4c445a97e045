/*
 * Runs the qualifying engine both on its own and as a run of a GP file, and checks laps,
 * penalties, announcements, usage records and what is written back to the file. A stand-alone test
 * loads the configured setup, enters and waits for Running; a GP test writes the file to a
 * temporary directory first and loads one run from it. Crossings are placed relative to the
 * session start, so they make sense only once the run has started. Results of a GP run reach the
 * file through the record sink that the fixture attaches to the harness, and the tests load the
 * file again to see them.
 */
#include "announce/time_to_speech.h"
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/gp_session_files.h"
#include "session_fakes.h"
#include "sessions/qualifying_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace quen::testing {
namespace {

using ::testing::ElementsAre;

constexpr SessionTime kSec = 10000;

class QualifyingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.records.forward = &gpRecords; // a GP session's record into its file
        dir = std::filesystem::temp_directory_path() /
              ("quen_qualifying_" + std::to_string(::getpid()) + "_" + // other checkouts test at once
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        gpFile = dir / "GP_20261220180000.INI";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Two drivers, a 60 s run, runs 1 and 2 on lane 4.
    void WriteGp()
    {
        // Builds the file from nothing, so calling it again resets both runs to not held, with
        // "run" and "best" at 0. A failed save ends this function only, not the calling test.
        IniStore gp;
        gp.Write("config", "name", "WINTER CUP");
        gp.Write("config", "time_qualifying_session", "60");
        gp.Write("config", "time_interval", "20");
        gp.Write("config", "qualifying_session_count", "2");
        gp.Write("pilots", "1", "ANA");
        gp.Write("pilots", "2", "BRUNO");
        for (int n = 1; n <= 2; ++n) {
            const std::string s = "qualifying_" + std::to_string(n);
            gp.Write(s, "slot_number", "4");
            gp.Write(s, "pilot_number", std::to_string(n));
            gp.Write(s, "pilot_name", n == 1 ? "ANA" : "BRUNO");
            gp.Write(s, "best", "0");
            gp.Write(s, "zone", "5");
            gp.Write(s, "run", "0");
        }
        ASSERT_TRUE(gp.Save(gpFile, nullptr));
    }
    IniStore ReadGp()
    {
        // Loads from disk each time, so a check sees what was really saved and not a copy kept in
        // memory.
        IniStore gp;
        gp.Load(gpFile, nullptr);
        return gp;
    }
    void Start(int run)
    {
        // The GP file must have been written before this. Run and driver come from the file, on
        // top of the configured qualifying setup.
        engine.Load(gp::LoadQualifyingRun(gpFile, {run, run + 1, 1}, "GP", ConfiguredQualifyingSetup()).setup);
        engine.Prepare();
        engine.Enter();
        engine.Pass(); // preparation, then waiting for the start
        h.clock.Advance(100);
    }
    void Key(std::uint16_t key)
    {
        h.keys.PostKey(key, 0);
        engine.Pass();
        h.clock.Advance(100);
    }
    // Crosses lane 4, the qualifying lane, at the first pass that is `sinceStart` or more after
    // the start. Within a run the times have to rise, since the clock does not go back.
    void PassAt(SessionTime sinceStart)
    {
        RunUntil(h, engine, [&] { return engine.Now() >= engine.Clock().sessionStart + sinceStart; });
        h.console.PassSensor(4);
        engine.Pass();
        h.clock.Advance(100);
    }
    bool RunToState(SessionState state)
    {
        // Hands on whether the state was reached, so that a test can stop there instead of
        // checking a run that never got that far.
        return RunUntil(h, engine, [&] { return engine.State() == state; });
    }

    std::filesystem::path dir, gpFile;
    SessionHarness h;
    gp::GpSessionRecords gpRecords;
    FakeQualifyingView view;
    LastLiveFeed live;
    // The engine is built from the view, the harness ports and the live feed, so it has to be the
    // last member.
    QualifyingEngine engine{view, WithLive(h.Ports(), &live)};
};

TEST_F(QualifyingTest, StandAloneRunFirstLapMayBeBest)
{
    SessionHarness::Set("enable_lap_minimal_qualifying", "1"); // 1.5 s
    engine.Load(ConfiguredQualifyingSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    EXPECT_EQ(engine.Lane(), 4);
    // The first crossing only starts the timing; a lap needs a second one.
    PassAt(1 * kSec);
    PassAt(5 * kSec);        // lap 1: 4 s, the best at once
    PassAt(5 * kSec + 7000); // 0.7 s: penalty
    // The rejected crossing does not restart the lap: it is timed from 5 s to 10 s and comes to 5
    // s, where counting from 5.7 s would give 4.3 s.
    PassAt(10 * kSec);       // lap 2: 5 s
    EXPECT_EQ(engine.Timer().BestLap(), 4 * kSec);
    EXPECT_EQ(engine.Timer().Penalties(), 1);
    EXPECT_EQ(view.run.laps, "2");
    EXPECT_EQ(view.run.best, FormatLapTime(4 * kSec));
    EXPECT_THAT(view.lapColumn.size(), 2u);
    EXPECT_EQ(view.lapColumn[1].time, FormatLapTime(5 * kSec));
    // Spoken once: lap 2 with 5 s does not beat the 4 s of lap 1.
    EXPECT_EQ(h.announcer.Count("fast:" + GetParameter("voice_text_best_time") + " " +
                                TimeToSpeech(FormatLapTime(4 * kSec), false)),
              1);
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_lap_minimal") + ". " + LaneColorName(4) + "."), 1);
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    ASSERT_EQ(h.usage.records.size(), 1u);
    EXPECT_EQ(h.usage.records[0], (UsageEntry{"20/12/2026", 1, 60, 4}));
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_result_qualifying") + " " +
                                TimeToSpeech(FormatLapTime(4 * kSec), true)),
              1);
    EXPECT_THAT(h.results.calls, ElementsAre("qualifying-report"));
    // The report lists the two counted laps; the 0.7 s that cost a penalty is not among them.
    EXPECT_EQ(h.results.qualifyingReport.lapTexts, (std::vector<std::string>{"04.0000", "05.0000"}));
    EXPECT_TRUE(h.results.qualifyingReport.subject.gp.empty() && h.results.qualifyingReport.subject.session == 0);
}

TEST_F(QualifyingTest, WithoutTheMinimalLapSwitchOnlyBouncesAreRejected)
{
    SessionHarness::Set("time_lap_minimal", "3000"); // ignored: the switch is "0"
    engine.Load(ConfiguredQualifyingSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    PassAt(1 * kSec);
    PassAt(1 * kSec + 7000);
    // The same 0.7 s that is a penalty in the test above counts as a lap here.
    EXPECT_EQ(engine.Timer().Laps(), 1);
    EXPECT_EQ(engine.Timer().Penalties(), 0);
}

TEST_F(QualifyingTest, AQualifyingLaneOutsideTheTrackRunsWithoutUsageRecords)
{
    // A mistyped lane setting: the run goes through, nothing is timed and no
    // record names a lane the track does not have.
    for (const char* lane : {"0", "9"}) {
        // The setting has to change before the setup is read from it, and each value gets a new
        // engine on the same harness. The usage list is not cleared between the two, so it must
        // stay empty through both.
        SessionHarness::Set("slot_qualifying", lane);
        QualifyingEngine run{view, h.Ports()};
        run.Load(ConfiguredQualifyingSetup());
        run.Enter();
        ASSERT_TRUE(RunUntil(h, run, [&] { return run.State() == SessionState::AfterSession; })) << lane;
        EXPECT_EQ(run.Timer().Laps(), 0) << lane;
        EXPECT_TRUE(h.usage.records.empty()) << lane;
    }
}

TEST_F(QualifyingTest, LapColumnKeepsTheLastEightLaps)
{
    engine.Load(ConfiguredQualifyingSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    // Thirteen crossings from 1 s to 37 s, 3 s apart, make 12 laps within the run. With eight
    // kept, the column goes from lap 5 to lap 12.
    for (int pass = 0; pass <= 12; ++pass)
        PassAt((1 + 3 * pass) * kSec);
    ASSERT_EQ(view.lapColumn.size(), 8u);
    EXPECT_EQ(view.lapColumn.front().number, "5");
    EXPECT_EQ(view.lapColumn.back().number, "12");
}

TEST_F(QualifyingTest, GpByeThenByeRunKeepsTheEarlierBest)
{
    SessionHarness::Set("time_qualifying_by", "20");
    WriteGp();
    Start(1);
    EXPECT_EQ(engine.DriverName(), "ANA");
    // Waits far beyond the 20 s interval of the file, to show that no countdown starts run 1 by
    // itself.
    RunUntil(h, engine, [&] { return h.Seconds() > 300; });
    EXPECT_EQ(engine.State(), SessionState::WaitingForStart) << "run 1 waits for F2";
    Key(key::F2);
    EXPECT_EQ(engine.State(), SessionState::Running);
    PassAt(1 * kSec);
    PassAt(5 * kSec);
    EXPECT_EQ(h.results.qualifyingBest["1"], 4 * kSec);
    // The live state: the run n of m, the ranking so far with the run on
    // track marked, and the runs to come.
    engine.Pass();
    EXPECT_EQ(live.last.subject.gp, "WINTER CUP");
    EXPECT_EQ(live.last.subject.session, 1);
    EXPECT_EQ(live.last.subject.sessions, 2);
    ASSERT_TRUE(live.last.standings);
    // Only ANA is ranked: BRUNO has no time yet and appears among the runs to come.
    ASSERT_EQ(live.last.standings->size(), 1u);
    EXPECT_TRUE(live.last.standings->front().current);
    EXPECT_EQ(live.last.standings->front().value, std::to_string(4 * kSec));
    ASSERT_TRUE(live.last.nexts);
    EXPECT_EQ(live.last.nexts->front().driver, "BRUNO");
    ASSERT_EQ(live.last.lanes.size(), 1u);
    EXPECT_EQ(live.last.lanes[0].laps, 1);
    RunUntil(h, engine, [&] { return engine.Now() >= engine.Clock().sessionStart + 10 * kSec; });
    Key(key::F4);
    EXPECT_TRUE(engine.ByeRequested());
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    IniStore gp = ReadGp();
    EXPECT_EQ(gp.Read("config", "qualifying_session_run", ""), "2");
    EXPECT_EQ(gp.Read("qualifying_1", "run", ""), "1");
    EXPECT_EQ(gp.Read("qualifying_1", "best", ""), "40000");
    EXPECT_EQ(gp.Read("qualifying_1", "laps", ""), "1");
    EXPECT_EQ(gp.Read("qualifying_1", "zone", ""), "0");
    EXPECT_EQ(gp.Read("qualifying_1", "ask_by", ""), "1");
    // 60 s run, stopped after about 10 s plus the 0.75 s sensor delay: about 29 s are owed.
    const SessionTime owed = WholeSetting(gp.Read("qualifying_1", "time_by", "0"));
    // After F4 at 10 s and the 0.75 s delay, 60 - 10.75 = 49.25 s are left, and the 20 s of
    // time_qualifying_by come off that: 29.25 s. The tolerance of 0.05 s leaves room for a few
    // passes of 10 ms.
    EXPECT_NEAR(static_cast<double>(owed), 29.25 * kSec, 0.05 * kSec);
    EXPECT_THAT(h.results.calls,
                ElementsAre("compute-qualifying", "compute-qualifying", "save-qualifying", "qualifying-report"));
    EXPECT_EQ(h.results.qualifyingReport.subject.gp, "WINTER CUP"); // and the run as its session
    EXPECT_EQ(h.results.qualifyingReport.subject.session, 1);

    // The bye run, after run 2 was held: as long as what was owed, no F4,
    // the earlier best kept, and the next run to hold stays 3.
    engine.Exit();
    // Changes the store just read, so run 1 keeps its best, its request and the time owed; only
    // run 2 and the run counter are set as if run 2 had been held.
    gp.Write("qualifying_2", "run", "1");
    gp.Write("config", "qualifying_session_run", "3");
    ASSERT_TRUE(gp.Save(gpFile, nullptr));
    Start(1);
    EXPECT_TRUE(engine.ByeRun());
    Key(key::F2);
    EXPECT_EQ(engine.Clock().sessionEnd - engine.Clock().sessionStart, owed);
    PassAt(1 * kSec);
    PassAt(6 * kSec); // 5 s: slower than the 4 s of the first part
    Key(key::F4);
    EXPECT_EQ(engine.State(), SessionState::Running);
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    gp = ReadGp();
    EXPECT_EQ(gp.Read("qualifying_1", "best", ""), "40000");
    // The one lap of the bye run is not added to the earlier one, which would make 2.
    EXPECT_EQ(gp.Read("qualifying_1", "laps", ""), "1");
    EXPECT_EQ(gp.Read("qualifying_1", "run_by", ""), "1");
    EXPECT_EQ(gp.Read("config", "qualifying_session_run", ""), "3");
}

TEST_F(QualifyingTest, ByeRefusedAndARunWithoutLapsStoresTheRunLength)
{
    WriteGp();
    struct Case {
        const char* byeSeconds;
        SessionTime pressAtRemaining;
    };
    // Two grounds for refusal: a setting of 0 turns the bye off even with 50 s left, and with a
    // setting of 20 the 15 s left are too few.
    for (Case c : {Case{"0", 50 * kSec}, Case{"20", 15 * kSec}}) {
        SCOPED_TRACE(c.byeSeconds);
        SessionHarness::Set("time_qualifying_by", c.byeSeconds);
        Start(2); // not the first run: starts when the countdown ends
        ASSERT_TRUE(RunToState(SessionState::Running));
        RunUntil(h, engine, [&] { return engine.Clock().sessionEnd - engine.Now() <= c.pressAtRemaining; });
        Key(key::F4);
        EXPECT_EQ(engine.State(), SessionState::Running);
        EXPECT_FALSE(engine.ByeRequested());
        ASSERT_TRUE(RunToState(SessionState::AfterSession));
        // Without a lap the best becomes the length of the run, 60 s * 10000 = 600000, and not 0,
        // which is what the file holds before the run.
        EXPECT_EQ(ReadGp().Read("qualifying_2", "best", ""), "600000");
        EXPECT_EQ(ReadGp().Read("qualifying_2", "ask_by", "0"), "0");
        engine.Exit();
        // Puts run 2 back to not held, so the second case starts from the same file as the first.
        WriteGp();
    }
}

TEST_F(QualifyingTest, AbandonedRunIsNotSaved)
{
    WriteGp();
    Start(2);
    ASSERT_TRUE(RunToState(SessionState::Running));
    Key(key::Escape);
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    // The run still reads as not held in the file, yet the lane use is recorded and the report is
    // still made.
    EXPECT_EQ(ReadGp().Read("qualifying_2", "run", ""), "0");
    EXPECT_EQ(h.usage.records.size(), 1u);
    EXPECT_EQ(h.results.calls.back(), "qualifying-report");
}

} // namespace
} // namespace quen::testing
