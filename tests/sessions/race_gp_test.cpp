/*
 * Runs races that belong to a championship and checks that the engine reads its drivers, carried
 * times and zones from the GP file and writes the outcome back. WriteGp makes the file, Start
 * loads one session of it into the engine, keys and sensor passes drive the race, and ReadGp loads
 * the file again to see what was saved. The save comes at the end of the session, so the file
 * checks are made after AfterSession is reached. The fixture also keeps the last live state sent
 * out, for comparison with the screen.
 */
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/gp_session_files.h"
#include "session_fakes.h"
#include "sessions/race_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <unistd.h>

namespace quen::testing {
namespace {

using ::testing::ElementsAre;

// One second in session time units.
constexpr SessionTime kSec = 10000;

// The unnamed namespace keeps this helper apart from the one of the same name in the stand-alone
// race tests.
std::string Commands(std::vector<std::uint8_t> log) { return std::string(log.begin(), log.end()); }

class GpRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Passes the records on to the real GP record code, so the tests can check the file itself
        // and not just the fake's call list.
        h.records.forward = &gpRecords; // a GP session's record into its file
        dir = std::filesystem::temp_directory_path() /
              ("quen_gp_race_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()); // other checkouts test at once
        std::filesystem::create_directories(dir);
        gpFile = dir / "GP_20261220180000.INI";
    }
    // Removes the whole directory, including a file that a test has saved again.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Race 1 in two sessions; lane 1 ANA (last session, zone 3, 12 s
    // carried), lane 2 BRUNO (next lane 3, crossed during the last stop
    // delay), lane 3 active without a driver.
    void WriteGp(int session, const std::map<std::string, std::string>& config = {})
    {
        // The parameter session is the one to be run next, while both sessions are written in
        // full. Results are kept by pilot number (7 and 8), not by lane, since a driver can change
        // lanes between sessions.
        IniStore gp;
        gp.Write("config", "name", "WINTER CUP");
        gp.Write("config", "time_race_session", "60");
        gp.Write("config", "time_interval", "20");
        gp.Write("config", "race_1_session_count", "2");
        gp.Write("config", "race_1_session_run", std::to_string(session));
        // Written after the defaults, so a test can replace one of them as well as add keys such
        // as a lap limit.
        for (const auto& [k, v] : config)
            gp.Write("config", k, v);
        for (int s = 1; s <= 2; ++s) {
            const std::string sec = "race_1_" + std::to_string(s);
            gp.Write(sec, "slot_1_pilot_number", "7");
            gp.Write(sec, "slot_1_pilot_name", "ANA");
            // A next lane of 0 marks the driver's last session; here that is ANA in session 2.
            // BRUNO goes on to lane 3 in both.
            gp.Write(sec, "slot_1_next", s == 2 ? "0" : "1");
            gp.Write(sec, "slot_2_pilot_number", "8");
            gp.Write(sec, "slot_2_pilot_name", "BRUNO");
            gp.Write(sec, "slot_2_next", "3");
        }
        gp.Write("race_1_times", "7", "120000");
        gp.Write("race_1_pass", "8", "1");
        gp.Write("race_1_zones", "7", "3");
        ASSERT_TRUE(gp.Save(gpFile, nullptr));
    }
    // Loads from disk on each call, so the result shows what was really saved up to then. A copy
    // taken earlier does not follow later saves.
    IniStore ReadGp()
    {
        IniStore gp;
        gp.Load(gpFile, nullptr);
        return gp;
    }
    // Brings the engine to its first pass with the file's current session. WriteGp must have run
    // before, and settings or lanes that a test changes must be in place too.
    void Start()
    {
        engine.Load(gp::LoadRaceSession(gpFile, "1", "GP", "RACE 1", ConfiguredRaceSetup()).setup);
        engine.Prepare();
        engine.Enter();
        engine.Pass();
        h.clock.Advance(100);
    }
    // Posts one key and lets the engine handle it in a single pass. The result of the pass is not
    // checked.
    void Key(std::uint16_t key)
    {
        h.keys.PostKey(key, 0);
        engine.Pass();
        h.clock.Advance(100);
    }
    void PassAt(int sensor, SessionTime sinceStart)
    {
        // The time counts from the session start, so the engine must already be running when this
        // is called.
        RunUntil(h, engine, [&] { return engine.Now() >= engine.Clock().sessionStart + sinceStart; });
        h.console.PassSensor(sensor);
        engine.Pass();
        h.clock.Advance(100);
    }
    bool RunToState(SessionState state)
    {
        return RunUntil(h, engine, [&] { return engine.State() == state; });
    }

    std::filesystem::path dir, gpFile;
    SessionHarness h;
    gp::GpSessionRecords gpRecords;
    FakeRaceView view;
    LastLiveFeed live;
    // The engine uses the view, the harness and the live feed, so it is built after them and
    // destroyed before them.
    RaceEngine engine{view, WithLive(h.Ports(), &live)};
};

TEST_F(GpRaceTest, LastSessionCarriedTimeZonesAndSave)
{
    for (int l = 4; l <= 8; ++l)
        ConfigurationStore().Write("slots", "active_" + std::to_string(l), "0");
    // The lanes must be loaded again after the settings change; this leaves lanes 1 to 3 active,
    // hence the three rows below.
    LoadLanes();
    WriteGp(2);
    // Prepared before the race, since the window opens and is answered within the passes that end
    // the session.
    h.prompts.zonesAnswer = std::vector<int>{4};
    Start();
    EXPECT_EQ(view.titleA, "WINTER CUP");
    ASSERT_EQ(view.rows.size(), 3u);
    // The zone from race_1_zones is shown after the name and is also spoken. BRUNO has no zone
    // there, so his announcement ends with the lane.
    EXPECT_EQ(view.rows[0].driver, "ANA/3");
    EXPECT_TRUE(view.rows[1].passFlag) << "the pass flag of the last session shows until the start";
    EXPECT_TRUE(view.nexts.empty()) << "the last session has no next drivers";
    EXPECT_EQ(h.announcer.Count("say:ANA. " + LaneColorName(1) + ". " + LanguageText("word_zone") + ". 3."), 1);
    EXPECT_EQ(h.announcer.Count("say:BRUNO. " + LaneColorName(2) + "."), 1);

    // Drops the commands of the entry, so that the relay run found next belongs to the start.
    h.console.TakeCommandLog();
    ASSERT_TRUE(RunToState(SessionState::Running)) << "a later session starts when the countdown ends";
    EXPECT_NE(Commands(h.console.TakeCommandLog()).find("WAB"), std::string::npos) << "relays of the drivers' lanes";
    EXPECT_FALSE(h.console.RelayIsOn(3));
    // The flag from the last session is cleared at the start, so the flag seen after the stop must
    // come from the new crossing.
    EXPECT_FALSE(engine.Timer(2).PassFlag());

    PassAt(1, 3 * kSec); // 12 s carried + 3 s
    PassAt(3, 4 * kSec); // no driver: not counted
    EXPECT_EQ(engine.Timer(1).Laps(), 1);
    // The 120000 units in the file are added to the time since the start, so this first crossing
    // already completes a lap of about 15 s.
    EXPECT_EQ(engine.Timer(1).LastLap(), 12 * kSec + engine.Timer(1).LastPass() - engine.Clock().sessionStart);
    EXPECT_EQ(engine.Timer(3).Laps(), 0);
    // Laps of the race are counted under the pilot number.
    EXPECT_EQ(h.results.raceLaps["7"], 1);
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.rows[0].lane, 1);
    // Equal laps and times: the higher lane first; the lane without a driver still shows.
    EXPECT_EQ(view.rows[1].lane, 3);
    EXPECT_EQ(view.rows[2].lane, 2);

    RunUntil(h, engine, [&] { return engine.Now() >= engine.Clock().sessionStart + 10 * kSec; });
    Key(key::F9);
    EXPECT_EQ(engine.State(), SessionState::StopDelay);
    // The power is already cut but the sensors are still read, so this crossing sets the pass flag
    // that is saved for pilot 8.
    h.console.PassSensor(2); // during the sensor delay
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    EXPECT_TRUE(engine.Timer(2).PassFlag());
    ASSERT_EQ(h.prompts.zonesAsked.size(), 1u);
    ASSERT_EQ(h.prompts.zonesAsked[0].size(), 1u) << "only the driver without a next lane";
    // BRUNO still has lane 3 ahead of him, so he is not asked for a zone.
    EXPECT_EQ(h.prompts.zonesAsked[0][0].lane, 1);
    EXPECT_EQ(h.prompts.zonesAsked[0][0].name, "ANA");

    IniStore gp = ReadGp();
    // The counter moves from 2 to 3, one past the two sessions of the race, which marks the race
    // as finished.
    EXPECT_EQ(gp.Read("config", "race_1_session_run", ""), "3");
    EXPECT_EQ(gp.Read("race_1_2", "run", ""), "1");
    EXPECT_EQ(gp.Read("race_1_2", "slot_1_laps", ""), "1");
    EXPECT_EQ(gp.Read("race_1_2", "slot_1_zone", ""), "4");
    EXPECT_EQ(gp.Read("race_1_zones", "7", ""), "4");
    EXPECT_EQ(gp.Read("race_1_pass", "8", ""), "1");
    EXPECT_EQ(gp.Read("race_1_pass", "7", ""), "0");
    const SessionTime carried = WholeSetting(gp.Read("race_1_times", "7", "0"));
    // The time since ANA's last crossing replaces the 12 s she brought into this session.
    EXPECT_EQ(carried, engine.Now() - engine.Timer(1).LapStart());
    // Lane 3 was active and was crossed, but it has no driver, so nothing is written for it.
    EXPECT_FALSE(gp.HasKey("race_1_2", "slot_3_laps"));
    // The exact list also fixes the order: the race is computed and saved before the report is
    // made.
    EXPECT_THAT(h.results.calls, ElementsAre("compute-race 1", "compute-race 1", "save-race 1", "race-report"));
    // The report names the GP, the race and the session just run.
    EXPECT_EQ(h.results.raceReportSubject.gp, "WINTER CUP");
    EXPECT_EQ(h.results.raceReportSubject.race, "RACE 1");
    EXPECT_EQ(h.results.raceReportSubject.session, 2);
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_last_race")), 1);
}

// Every driver who ends his race in the session is asked in one window.
TEST_F(GpRaceTest, OneZoneWindowForAllDriversEndingTheirRace)
{
    const struct {
        const char* what;
        // No value stands for a window closed with ESC.
        std::optional<std::vector<int>> answer;
        const char *zoneAna, *zoneBruno;   // slot_{L}_zone of the session
        const char *racedAna, *racedBruno; // race_1_zones
    } cases[] = {
        {"confirmed", std::vector<int>{4, 9}, "4", "9", "4", "9"},
        {"ESC", std::nullopt, "0", "0", "3", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGp(2);
        IniStore gp = ReadGp();
        gp.Write("race_1_2", "slot_2_next", "0"); // BRUNO ends his race too
        ASSERT_TRUE(gp.Save(gpFile, nullptr));
        // The harness lives through both cases, so the questions of the first must be cleared
        // before those of the second are counted.
        h.prompts.zonesAsked.clear();
        h.prompts.zonesAnswer = c.answer;
        Start();
        ASSERT_TRUE(RunToState(SessionState::Running));
        Key(key::F9);
        ASSERT_TRUE(RunToState(SessionState::AfterSession));

        ASSERT_EQ(h.prompts.zonesAsked.size(), 1u);
        // One window with two rows in lane order; the answers 4 and 9 go to the rows in that same
        // order.
        const std::vector<NameEntry>& rows = h.prompts.zonesAsked[0];
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].lane, 1);
        EXPECT_EQ(rows[0].name, "ANA");
        EXPECT_EQ(rows[1].lane, 2);
        EXPECT_EQ(rows[1].name, "BRUNO");
        gp = ReadGp();
        EXPECT_EQ(gp.Read("config", "race_1_session_run", ""), "3") << "saved once the window closed";
        EXPECT_EQ(gp.Read("race_1_2", "slot_1_zone", ""), c.zoneAna);
        EXPECT_EQ(gp.Read("race_1_2", "slot_2_zone", ""), c.zoneBruno);
        EXPECT_EQ(gp.Read("race_1_zones", "7", "none"), c.racedAna);
        EXPECT_EQ(gp.Read("race_1_zones", "8", "none"), c.racedBruno);
        engine.Exit();
        // Each case writes its own file, so no zone saved by the first can reach the second.
        std::filesystem::remove(gpFile);
    }
}

TEST_F(GpRaceTest, FirstSessionWaitsForF2AndLapLimitEndsIt)
{
    SessionHarness::Set("enable_ask_zone", "0");
    WriteGp(1, {{"race_laps", "5"}});
    h.console.AddCar({.relay = 1, .sensor = 1, .meanLapUnits = 40000});
    Start();
    EXPECT_FALSE(view.nexts.empty()) << "session 1 of 2 shows the next drivers";
    // Long past any countdown the engine still waits, because the first session is started by F2
    // and not by the clock.
    RunUntil(h, engine, [&] { return h.Seconds() > 300; });
    // The live state names the event and carries the screen's next drivers.
    const LiveSubject& subject = live.last.subject;
    EXPECT_EQ(std::tie(subject.gp, subject.race, subject.session, subject.sessions),
              std::make_tuple(std::string("WINTER CUP"), std::string("RACE 1"), 1, 2));
    ASSERT_TRUE(live.last.nexts);
    EXPECT_EQ((*live.last.nexts)[1].driver, "BRUNO");
    EXPECT_EQ((*live.last.nexts)[0].colorName, view.nexts[0].colorName);
    EXPECT_EQ(live.last.lanes.size(), view.rows.size());
    EXPECT_EQ(engine.State(), SessionState::WaitingForStart);
    EXPECT_EQ(view.clock, FormatClockTime(60 * kSec));
    Key(key::F5);
    Key(key::F8);
    ASSERT_EQ(h.prompts.resultsShown.size(), 2u);
    EXPECT_EQ(h.prompts.resultsShown[0].kind, ResultsWindowRequest::Kind::Race);
    EXPECT_EQ(h.prompts.resultsShown[1].kind, ResultsWindowRequest::Kind::Gp);
    EXPECT_EQ(h.results.calls.back(), "gp-results");
    // Gives the engine one more pass with key code 0, so that the open window receives the clock.
    Key(0);
    EXPECT_EQ(h.prompts.resultsClock, FormatClockTime(60 * kSec)) << "the clock goes to the results window";
    Key(key::F2);
    EXPECT_FALSE(h.prompts.resultsVisible) << "the start hides the results window";
    ASSERT_EQ(engine.State(), SessionState::Running);
    const std::string lapsAlert = "say:" + GetParameter("voice_text_alert_stop") + " 10 " + LanguageText("word_laps");
    // With laps of about 4 s the 60 s session has room for about 15, so it is the limit of 5 that
    // ends it.
    RunUntil(h, engine, [&] { return engine.State() != SessionState::Running; });
    EXPECT_EQ(engine.Timer(1).Laps(), 5);
    EXPECT_EQ(engine.State(), SessionState::StopDelay);
    // The race total as the classification panel shows it, lap by lap.
    ASSERT_TRUE(live.last.standings);
    ASSERT_EQ(live.last.standings->size(), 1u);
    EXPECT_EQ(live.last.standings->front().value, "5");
    EXPECT_EQ(live.last.standings->front().driver, "7");
    // Reaching the lap limit is a normal end, so the result is true.
    EXPECT_TRUE(engine.Result());
    EXPECT_EQ(h.announcer.Count(lapsAlert), 1) << "10 laps before a limit of 5: at once";
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    EXPECT_TRUE(h.prompts.zonesAsked.empty());
    EXPECT_EQ(ReadGp().Read("race_1_zones", "7", ""), "3") << "zones left alone";
    EXPECT_EQ(ReadGp().Read("config", "race_1_session_run", ""), "2");
}

TEST_F(GpRaceTest, ChampionshipFileRemovedDuringTheSessionIsNotMadeAnew)
{
    SessionHarness::Set("enable_ask_zone", "0");
    WriteGp(2);
    h.console.AddCar({.relay = 1, .sensor = 1, .meanLapUnits = 40000});
    Start();
    // Removed after loading, so the engine runs from memory and finds no file when it comes to
    // save.
    std::filesystem::remove(gpFile);
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    EXPECT_FALSE(std::filesystem::exists(gpFile)) << "one session's keys are no championship";
}

// The 200 units of tolerance are 20 ms, two steps of the clock, since a due time is noticed at the
// next pass.
TEST_F(GpRaceTest, AutoPauseAndAutoRestartOnSchedule)
{
    WriteGp(2, {{"race_pause", "20"}, {"race_restart", "5"}});
    Start();
    ASSERT_TRUE(RunToState(SessionState::Running));
    const SessionTime start = engine.Clock().sessionStart;
    EXPECT_EQ(engine.Clock().autoPauseTime, start + 20 * kSec);
    ASSERT_TRUE(RunToState(SessionState::PauseDelay));
    EXPECT_GE(engine.Now(), start + 20 * kSec);
    EXPECT_LT(engine.Now(), start + 20 * kSec + 200);
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_autopause")), 1);
    ASSERT_TRUE(RunToState(SessionState::Paused));
    // Copied now, because c below is a reference and shows the engine's clock as it is at the time
    // of reading.
    const SessionTime pausedAt = engine.Clock().pauseStart;
    ASSERT_TRUE(RunToState(SessionState::Running));
    const SessionClock& c = engine.Clock();
    EXPECT_GE(c.continueTime - pausedAt, 5 * kSec);
    EXPECT_LT(c.continueTime - pausedAt, 5 * kSec + 200);
    // The due time moves by the length of the pause and then one more interval: about 20 s + 5 s +
    // 20 s, so the next auto pause comes about 45 s after the start.
    EXPECT_EQ(c.autoPauseTime, start + 20 * kSec + (c.continueTime - c.pauseStart) + 20 * kSec);

    // A SPACE pause also ends by itself after the restart delay.
    Key(key::Space);
    ASSERT_TRUE(RunToState(SessionState::Paused));
    ASSERT_TRUE(RunToState(SessionState::Running));
    // The automatic pause has its own text, so the one call counted here comes from the SPACE
    // pause.
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_pause")), 1);
}

} // namespace
} // namespace quen::testing
