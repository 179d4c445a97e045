/*
 * Runs whole stand-alone races through RaceEngine on fakes and checks what it shows, speaks, sends
 * to the track console and records. A test loads a setup, enters the engine and then drives it
 * step by step: it queues keys or sensor passes in the harness, calls Pass to let the engine
 * react, and moves the fake clock on, so minutes of racing need no real waiting. The order Load,
 * Enter, Pass matters, and Exit closes a finished run. Session times count 10000 units to the
 * second.
 */
#include "announce/time_to_speech.h"
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "session_fakes.h"
#include "sessions/race_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace quen::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Turns the logged bytes into text in the order sent, so that a test can search for a run of
// commands and compare the positions of two of them.
std::string Commands(std::vector<std::uint8_t> log) { return std::string(log.begin(), log.end()); }

class RaceTest : public ::testing::Test {
protected:
    // The means differ by 0.1 s a lane: lane 1 gets 41000 units (4.1 s) and lane 8 gets 48000 (4.8
    // s). The expected ranking, best lap and mean of the full race rest on these numbers.
    void AddCars()
    {
        // Lane 1 is the fastest car, lane 8 the slowest; laps on the 10 ms grid.
        for (int l = 1; l <= 8; ++l)
            h.console.AddCar({.relay = l, .sensor = l, .meanLapUnits = static_cast<std::uint32_t>(40000 + 1000 * l)});
    }
    // Handles one key in exactly one pass, then moves the clock by 10 ms. The pass has to return
    // true, so a key that closes the engine cannot go through here; such a test posts the key and
    // calls Pass itself.
    void Press(std::uint16_t key, std::uint8_t shiftState = 0)
    {
        h.keys.PostKey(key, shiftState);
        ASSERT_TRUE(engine.Pass());
        h.clock.Advance(100);
    }
    // The result tells whether the state was reached; callers assert it, as the checks after it
    // mean nothing in another state.
    bool RunToState(SessionState state)
    {
        return RunUntil(h, engine, [&] { return engine.State() == state; });
    }

    // Members are built in the order written, and the engine's initializer uses both the view and
    // the harness ports, so the engine must stay last.
    SessionHarness h;
    FakeRaceView view;
    RaceEngine engine{view, h.Ports()};
};

TEST_F(RaceTest, StandAloneRaceWithEightCars)
{
    AddCars();
    engine.Load(ConfiguredRaceSetup());
    // Prepare fills the rows before the engine is entered, which is what the two row checks look
    // at. The other tests in this fixture go from Load straight to Enter.
    engine.Prepare();
    EXPECT_EQ(view.rows.size(), 8u);
    EXPECT_EQ(view.rows[0].driver, UpperCase(LaneColorName(1)));

    engine.Enter();
    // Taking the log also empties it, so the commands gathered in the loop below start after those
    // of Enter.
    EXPECT_EQ(Commands(h.console.TakeCommandLog()), "XSVVWXb");
    EXPECT_FALSE(view.wallClock);

    std::vector<SessionState> states;
    std::string commands;
    // No key is posted: the countdown, the race and the stop follow from the clock alone, until
    // Pass returns false. A state is noted when it differs from the last one noted, and the false
    // pass is left out.
    for (bool more = true; more;) {
        more = engine.Pass();
        if (more && (states.empty() || states.back() != engine.State()))
            states.push_back(engine.State());
        commands += Commands(h.console.TakeCommandLog());
        h.clock.Advance(100);
    }
    engine.Exit();
    // 10 -> 11, 12 -> 13, 18 -> 19 and 20 -> 21 each happen within one pass.
    EXPECT_THAT(states, ElementsAre(SessionState::WaitingForStart, SessionState::Running, SessionState::StopDelay,
                                    SessionState::AfterSession));
    EXPECT_EQ(Commands(h.console.TakeCommandLog()), "a");
    EXPECT_TRUE(engine.Result());
    // The first W must be the one directly followed by A to H, so no other W may come before the
    // relays go on.
    EXPECT_EQ(commands.find("WABCDEFGH"), commands.find('W')) << "W, then every relay on at the start";
    EXPECT_NE(commands.find("JKLMNOPQ"), std::string::npos);
    // The last X is compared, because the sensors are still read for a while after the J to Q run
    // and X has to follow that delay.
    EXPECT_LT(commands.find("JKLMNOPQ"), commands.rfind('X'));

    // Every pass of a car while counting is a lap, except the first one.
    for (int l = 1; l <= 8; ++l)
        EXPECT_EQ(engine.Timer(l).Laps(), h.console.PassCount(l) - 1) << "lane " << l;
    // The mean laps rise with the lane number, so the finishing order is the lane order.
    EXPECT_THAT(engine.Ranking(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    EXPECT_EQ(engine.Timer(1).BestLap(), 41000);
    EXPECT_EQ(engine.Timer(8).Mean(), 48000);
    ASSERT_EQ(view.rows.size(), 8u);
    EXPECT_EQ(view.rows[0].lane, 1);
    EXPECT_TRUE(view.rows[0].holdsBest);
    EXPECT_FALSE(view.rows[1].holdsBest);

    // One new overall best, spoken fast.
    std::vector<std::string> fast;
    // Slow and waiting announcements are skipped here. The exact match that follows also fails if
    // a second best lap is spoken.
    for (const auto& c : h.announcer.calls)
        if (c.starts_with("fast:"))
            fast.push_back(c);
    EXPECT_THAT(fast, ElementsAre("fast:" + GetParameter("voice_text_best_time") + " " +
                                  TimeToSpeech(FormatLapTime(41000), false) + ", " + LaneColorName(1)));
    // Start alerts 60, 30 and 15 s before the start, then the start text waited for.
    const std::string alert = GetParameter("voice_text_alert_start");
    auto& calls = h.announcer.calls;
    // Gives the place of the first matching call, or the size of the list when there is none. The
    // chain a1 < a3 < start < size therefore proves both the order and that all three were spoken.
    auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
    auto a1 = at("say:" + alert + " 60 " + LanguageText("word_seconds"));
    auto a3 = at("say:" + alert + " 15 " + LanguageText("word_seconds"));
    auto start = at("say-wait:" + GetParameter("voice_text_start_race"));
    EXPECT_LT(a1, a3);
    EXPECT_LT(a3, start);
    EXPECT_LT(start, static_cast<long>(calls.size()));
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_alert_stop") + " 30 " + LanguageText("word_seconds")),
              1);
    EXPECT_EQ(h.announcer.Count("stop-signal"), 1);

    // A usage record of kind 2 per lane with the seconds of power (180 s session
    // and the 0.75 s sensor delay, whole seconds).
    ASSERT_EQ(h.usage.records.size(), 8u);
    for (int l = 1; l <= 8; ++l)
        EXPECT_EQ(h.usage.records[l - 1], (UsageEntry{"20/12/2026", 2, 180, l}));
    EXPECT_THAT(h.results.calls, ElementsAre("race-report"));
    // A stand-alone race belongs to no championship, so the report subject has an empty GP name
    // and session 0.
    EXPECT_TRUE(h.results.raceReportSubject.gp.empty() && h.results.raceReportSubject.session == 0);
    EXPECT_EQ(h.results.raceReport.front().lane, 1);
    // The last report row is the slowest car, lane 8, and its gap is counted in laps behind the
    // winner, lane 1.
    EXPECT_EQ(h.results.raceReport.back().lapsBehind, engine.Timer(1).Laps() - engine.Timer(8).Laps());
}

TEST_F(RaceTest, EscapeWithConfirmationGoesThroughTheStopSequence)
{
    AddCars();
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    RunUntil(h, engine, [&] { return h.Seconds() > 120; });
    // Empties the log so that the letters checked below can only come from after the ESC.
    h.console.TakeCommandLog();

    // ESC is tried twice: a refused question must leave the race running, an accepted one must
    // start the normal stop delay instead of closing at once.
    h.prompts.confirmAnswer = false;
    Press(key::Escape);
    EXPECT_EQ(engine.State(), SessionState::Running) << "a no keeps the race running";
    h.prompts.confirmAnswer = true;
    Press(key::Escape);
    EXPECT_EQ(h.prompts.confirmTexts.back(), "\r" + UpperCase(LanguageText("frase_abandon")));
    EXPECT_EQ(engine.State(), SessionState::StopDelay);
    // An abandoned race gives a false result, yet the lanes did have power, so the eight usage
    // records are still expected further down.
    EXPECT_FALSE(engine.Result());
    std::string commands = Commands(h.console.TakeCommandLog());
    EXPECT_NE(commands.find("JKLMNOPQ"), std::string::npos);
    EXPECT_EQ(commands.find('X'), std::string::npos) << "'X' waits for the sensor delay";

    // Press has already moved the clock 10 ms past the ESC, so a delay of 0.75 s can measure as
    // 0.74 s here. The 0.02 s allowance covers such steps.
    const double cut = h.Seconds();
    ASSERT_TRUE(RunToState(SessionState::AfterSession));
    commands = Commands(h.console.TakeCommandLog());
    EXPECT_NE(commands.find('X'), std::string::npos);
    EXPECT_GE(h.Seconds() - cut, 0.75 - 0.02);
    EXPECT_EQ(h.usage.records.size(), 8u);
    EXPECT_THAT(h.results.calls, ElementsAre("race-report")); // nothing saved
}

// No cars are added; lane 3 is passed by hand so that the lap across the pause has known parts on
// both sides.
TEST_F(RaceTest, PauseShiftsEveryTimeByThePauseLength)
{
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    const SessionTime start = engine.Clock().sessionStart;
    // Waits until the given second after the start, then queues one sensor pass and lets the
    // engine read it in the next pass.
    auto passAt = [&](double seconds) {
        RunUntil(h, engine, [&] { return engine.Now() >= start + static_cast<SessionTime>(seconds * 10000); });
        h.console.PassSensor(3);
        engine.Pass();
        h.clock.Advance(100);
    };
    passAt(1);
    passAt(5); // lap 1: 4 s
    RunUntil(h, engine, [&] { return engine.Now() >= start + 7 * 10000; });
    // Clock and lap start are copied before the pause, because the engine moves its own values
    // when the race goes on.
    const SessionClock before = engine.Clock();
    const SessionTime lapStart = engine.Timer(3).LapStart();
    Press(key::Space);
    EXPECT_EQ(engine.State(), SessionState::PauseDelay);
    EXPECT_EQ(h.announcer.Count("pause-beep"), 1);
    ASSERT_TRUE(RunToState(SessionState::Paused));
    RunUntil(h, engine, [&] { return h.Seconds() > 200; });
    Press(key::Space);
    EXPECT_EQ(engine.State(), SessionState::Running);
    const SessionClock after = engine.Clock();
    // The shift is measured from the start of the pause to the restart. Session end, stop alert
    // and the running lap must all move by this same amount, or the race would lose time to the
    // pause.
    const SessionTime d = after.continueTime - after.pauseStart;
    EXPECT_GT(d, 60 * 10000);
    EXPECT_EQ(after.sessionEnd - before.sessionEnd, d);
    EXPECT_EQ(after.stopAlertTime - before.stopAlertTime, d);
    EXPECT_EQ(engine.Timer(3).LapStart() - lapStart, d);

    // The lap across the pause is timed without it and is not the best.
    const SessionTime resumed = engine.Now();
    RunUntil(h, engine, [&] { return engine.Now() >= resumed + 3 * 10000; });
    h.console.PassSensor(3);
    engine.Pass();
    EXPECT_EQ(engine.Timer(3).Laps(), 2);
    // The lap began at about 5 s, the pause at about 7 s, and the car passes about 3 s after the
    // restart, so roughly 2 s + 3 s = 5 s are timed and the long pause is left out.
    EXPECT_EQ(engine.Timer(3).LastLap(), (after.pauseStart - lapStart) + (engine.Now() - after.continueTime));
    EXPECT_EQ(engine.Timer(3).BestLap(), 0);

    // SPACE with less than the pause minimum (2 s) left does nothing.
    RunUntil(h, engine, [&] { return engine.Clock().sessionEnd - engine.Now() < 15000; });
    Press(key::Space);
    EXPECT_EQ(engine.State(), SessionState::Running);
}

TEST_F(RaceTest, WarmUpCountsNoLapsAndWritesUsage)
{
    AddCars();
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    engine.Pass();
    EXPECT_EQ(engine.State(), SessionState::WaitingForStart);
    // F11 switches from the countdown to the warm-up, whose clock stands at its full 120 s until
    // F2 starts it.
    Press(key::F11);
    EXPECT_EQ(engine.State(), SessionState::WarmupReady);
    EXPECT_EQ(view.clock, FormatClockTime(120 * 10000));
    Press(key::F2);
    EXPECT_EQ(engine.State(), SessionState::WarmupRunning);
    EXPECT_EQ(view.color, ClockColor::Red) << "colour is set before the blocks of the pass";
    // The colour turns green one pass after the start, so this extra pass is needed before the
    // second check.
    engine.Pass();
    EXPECT_EQ(view.color, ClockColor::Green);
    ASSERT_TRUE(RunToState(SessionState::WarmupReady));
    for (int l = 1; l <= 8; ++l)
        EXPECT_EQ(engine.Timer(l).Laps(), 0);
    ASSERT_EQ(h.usage.records.size(), 8u);
    EXPECT_EQ(h.usage.records[0].amount, 120);
    EXPECT_EQ(h.announcer.Count("say-wait:" + GetParameter("voice_text_stop_warmup")), 1);
    // ESC in the ready state closes at once.
    h.keys.PostKey(key::Escape, 0);
    EXPECT_FALSE(engine.Pass());
    EXPECT_FALSE(engine.Result());
}

TEST_F(RaceTest, StartAlertsWhoseMomentHasPassedAreNeverGiven)
{
    // The interval has to be written before the setup is built from the configuration.
    SessionHarness::Set("time_session_interval", "40"); // 30 s countdown: the 60 s alert is already past
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    const std::string alert = "say:" + GetParameter("voice_text_alert_start") + " ";
    const std::string seconds = " " + LanguageText("word_seconds");
    EXPECT_EQ(h.announcer.Count(alert + "60" + seconds), 0);
    EXPECT_EQ(h.announcer.Count(alert + "30" + seconds), 0) << "due exactly at the countdown start";
    EXPECT_EQ(h.announcer.Count(alert + "15" + seconds), 1);
    // One alert sound in all, matching the single spoken alert at 15 s.
    EXPECT_EQ(h.announcer.Count("alert"), 1);
}

// Lanes 2 and 5 both end with one lap. Lane 2 crosses first at 1 s, but lane 5 completes its lap
// at 6 s and lane 2 at 7 s, so lane 5 leads.
TEST_F(RaceTest, EqualLapsRankTheEarlierArrivalFirst)
{
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunToState(SessionState::Running));
    const SessionTime start = engine.Clock().sessionStart;
    auto passAt = [&](int sensor, SessionTime since) {
        RunUntil(h, engine, [&] { return engine.Now() >= start + since; });
        h.console.PassSensor(sensor);
        engine.Pass();
        h.clock.Advance(100);
    };
    passAt(2, 10000);
    passAt(5, 20000);
    passAt(5, 60000); // lane 5 completes lap 1 first
    passAt(2, 70000);
    std::vector<int> ranking = engine.Ranking();
    EXPECT_THAT(ranking, ElementsAre(5, 2, 8, 7, 6, 4, 3, 1))
        << "equal laps: earlier arrival first; no pass yet: higher lane first";
    ASSERT_EQ(view.rows.size(), 8u);
    EXPECT_EQ(view.rows[0].lane, 5);
}

TEST_F(RaceTest, NamesWindowRenamesAndTakesLanesOut)
{
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    engine.Pass();
    ASSERT_EQ(engine.State(), SessionState::WaitingForStart);
    // Stands in for the user typing in the window. Entries are counted from 0, so index 1 is lane
    // 2 and index 2 is lane 3; an empty name takes the lane out.
    h.prompts.editNames = [](std::vector<NameEntry>& entries) {
        entries[1].name = "ana";
        entries[2].name = "";
    };
    Press('N', shift::Alt);
    ASSERT_EQ(h.prompts.namesShown.size(), 1u);
    EXPECT_EQ(h.prompts.namesShown[0].size(), 8u);
    // The typed name is stored in capitals, for both the engine and the rows.
    EXPECT_EQ(engine.DriverName(2), "ANA");
    EXPECT_EQ(view.rows[1].driver, "ANA");
    EXPECT_EQ(view.rows[0].lane, 1) << "rows in lane order after a rename";
    Press(key::F10);
    EXPECT_EQ(h.announcer.Count("say:ANA. " + LaneColorName(2) + "."), 1);
    EXPECT_EQ(h.announcer.Count("say:" + GetParameter("voice_text_call_pilots") + "."), 1);
    h.console.TakeCommandLog();
    Press(key::F2);
    std::string commands = Commands(h.console.TakeCommandLog());
    EXPECT_NE(commands.find("WABDEFGH"), std::string::npos) << "no relay for the emptied lane: " << commands;
    // The pass is queued first and the race then runs to 2 s, so the engine has had many passes to
    // read it. A last pass of 0 shows that it was ignored.
    h.console.PassSensor(3);
    RunUntil(h, engine, [&] { return engine.Now() > engine.Clock().sessionStart + 20000; });
    EXPECT_EQ(engine.Timer(3).LastPass(), 0);
}

TEST_F(RaceTest, RRunsTheSameRaceAgainWithTheTypedNames)
{
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    engine.Pass();
    h.prompts.editNames = [](std::vector<NameEntry>& entries) {
        entries[1].name = "ana";
        entries[2].name = "";
    };
    Press('N', shift::Alt);
    Press(key::F2);
    // F9 ends the race early, so the rerun is reached without waiting for the full session.
    Press(key::F9);
    ASSERT_TRUE(RunToState(SessionState::AfterSession));

    Press('R');
    ASSERT_TRUE(RunToState(SessionState::WaitingForStart)) << "counting down to the same race";
    EXPECT_EQ(engine.DriverName(1), UpperCase(LaneColorName(1)));
    EXPECT_EQ(engine.DriverName(2), "ANA");
    EXPECT_EQ(engine.DriverName(3), "") << "a lane taken out stays out";
    ASSERT_EQ(view.rows.size(), 8u);
    EXPECT_EQ(view.rows[1].driver, "ANA");
    EXPECT_EQ(engine.Timer(1).Laps(), 0);

    // A race from the menu starts from the colour names.
    engine.Load(ConfiguredRaceSetup());
    EXPECT_EQ(engine.DriverName(2), UpperCase(LaneColorName(2)));
    EXPECT_EQ(engine.DriverName(3), UpperCase(LaneColorName(3)));
}

TEST_F(RaceTest, HotKeysAndGraphicBars)
{
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    engine.Pass();
    Press('A', shift::Alt);
    Press('D', shift::Alt);
    EXPECT_THAT(h.prompts.overlays, ElementsAre(Overlay::ImageTop, Overlay::VideoBottom));
    // The same key shows and hides the bars. While waiting there are no laps to draw, so the bars
    // appear without lap values.
    Press('E', shift::Alt);
    EXPECT_TRUE(h.prompts.BarsVisible(GraphicBars::Vertical));
    EXPECT_FALSE(h.prompts.barsLaps.has_value()) << "reset while waiting";
    Press('E', shift::Alt);
    EXPECT_FALSE(h.prompts.BarsVisible(GraphicBars::Vertical));
    Press(key::F5); // stand-alone: no results window
    EXPECT_TRUE(h.prompts.resultsShown.empty());
    Press(key::F1);
    EXPECT_EQ(h.prompts.helpShown, 1);
    Press(key::F2);
    ASSERT_EQ(engine.State(), SessionState::Running);
    Press('F', shift::Alt);
    ASSERT_TRUE(h.prompts.barsLaps.has_value());
    // 1800000 / 15000 gives a full scale of 120 laps.
    EXPECT_EQ(h.prompts.barsScale, 180 * 10000 / 15000); // session over minimal lap
}

TEST_F(RaceTest, BarScaleRoundsHalvesToEven)
{
    // The setting is in milliseconds: 1600 is 16000 units, and 1800000 / 16000 = 112.5. The tie
    // goes to the even 112, where rounding halves up would give 113.
    SessionHarness::Set("time_lap_minimal", "1600"); // 180 s / 1.6 s = 112.5
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    engine.Pass();
    Press(key::F2);
    ASSERT_EQ(engine.State(), SessionState::Running);
    Press('E', shift::Alt);
    EXPECT_EQ(h.prompts.barsScale, 112);
}

} // namespace
} // namespace quen::testing
