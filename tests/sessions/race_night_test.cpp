// A race night's troubles in virtual time: replies cut short, boxes left
// open while cars run, a console that stops answering, a stop asked from
// outside the loop.
#include "foundation/config_lookups.h"
#include "foundation/keys.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "session_fakes.h"
#include "sessions/practice_engine.h"
#include "sessions/race_engine.h"

#include <gtest/gtest.h>

namespace quen::testing {
namespace {

// Drives the race engine, and in the last test the practice engine, through troubles on a
// simulated console whose clock moves only when a test advances it. A test posts a key, passes a
// sensor or silences the console, then calls Pass() so that the engine sees it, and checks state,
// lap timers, view and prompts. The harness, the fake view and the engine share that one clock, at
// 10000 units a second. Logged console commands are turned into text, so a test can search for an
// order of commands as a substring.
std::string Commands(std::vector<std::uint8_t> log) { return std::string(log.begin(), log.end()); }

class RaceNightTest : public ::testing::Test {
protected:
    void StartRace()
    {
        engine.Load(ConfiguredRaceSetup());
        engine.Enter();
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; }));
    }
    // The pass comes before the advance, so what a test posted just before is handled at the
    // present clock time; 100 units are 10 ms.
    void Step()
    {
        engine.Pass();
        h.clock.Advance(100);
    }
    // Waits in the engine's session time, not the harness clock, so it needs a console that
    // answers: Wait(4) runs until Now() has grown by 40000 units.
    void Wait(double seconds)
    {
        const SessionTime until = engine.Now() + static_cast<SessionTime>(seconds * 10000);
        RunUntil(h, engine, [&] { return engine.Now() >= until; });
    }

    // Declared before the engine because its ports go into the engine's initializer; members are
    // destroyed in reverse order, so the engine also goes first.
    SessionHarness h;
    FakeRaceView view;
    RaceEngine engine{view, h.Ports()};
};

TEST_F(RaceNightTest, AReplyCutShortIsNoReply)
{
    StartRace();
    const int lane = 3;
    h.console.PassSensor(LaneSensor(lane)); // the first pass starts the lane's timing
    Step();
    Wait(4);
    // A whole reply has six bytes, the last four of them the timestamp, so 1 to 5 covers each way
    // of cutting it short.
    for (int bytes = 1; bytes <= 5; ++bytes) {
        const int laps = engine.Timer(lane).Laps();
        const SessionTime now = engine.Now();
        h.console.PassSensor(LaneSensor(lane));
        h.console.CutReplies(bytes);
        Step();
        EXPECT_EQ(engine.Now(), now) << bytes << " bytes: now keeps its value";
        EXPECT_EQ(engine.Timer(lane).Laps(), laps) << bytes << " bytes: no lap";
        // The next whole reply times the next crossing against the last lap.
        Wait(4);
        h.console.PassSensor(LaneSensor(lane));
        Step();
        EXPECT_EQ(engine.Timer(lane).Laps(), laps + 1) << bytes;
        // The crossing under the cut reply counts for nothing, so this lap spans 4 s before it and
        // 4 s after it: 80000 units, less 200 for two steps of 10 ms.
        EXPECT_GE(engine.Timer(lane).LastLap(), 8 * 10000 - 200) << bytes;
        // Puts the next round's cut 4 s after the last counted crossing, as the wait before the
        // loop did for the first round.
        Wait(4);
    }
}

TEST_F(RaceNightTest, LapsCountWhileTheAbandonBoxIsOpenAndNoWaitsForIt)
{
    for (int l = 1; l <= 8; ++l)
        h.console.AddCar({.relay = l, .sensor = l, .meanLapUnits = static_cast<std::uint32_t>(50000 + 2000 * l)});
    StartRace();
    Wait(20);
    // Must be set before the key is handled, since the fake reads it when the box opens;
    // confirmAnswer is read only when the box is answered.
    h.prompts.holdBoxes = true;
    h.prompts.confirmAnswer = false;
    h.keys.PostKey(key::Escape, 0);
    Step();
    ASSERT_TRUE(h.prompts.BoxShown());
    Wait(15); // the box stays open 15 s while the cars lap
    h.keys.PostKey(key::Space, 0);
    Step();
    EXPECT_EQ(engine.State(), SessionState::Running) << "a key waits for the box's answer";
    h.prompts.AnswerOpenBox();
    // The answer takes this pass and the waiting Space the next one, which is why the state is
    // checked after each.
    Step();
    EXPECT_EQ(engine.State(), SessionState::Running) << "no keeps the race running";
    Step();
    EXPECT_EQ(engine.State(), SessionState::PauseDelay) << "the key that waited acts after the answer";
    for (int l = 1; l <= 8; ++l) {
        // The first crossing only starts the timing, so a lane has one lap fewer than the console
        // has passes.
        EXPECT_EQ(engine.Timer(l).Laps(), h.console.PassCount(l) - 1) << "lane " << l;
        // A pass stamped late would make the following lap too short; lane 1, with a mean of 52000
        // units, may not go below 51800.
        EXPECT_GE(engine.Timer(l).BestLap(), 50000 + 2000 * l - 200) << "lane " << l;
    }
}

TEST_F(RaceNightTest, TheSessionEndsByTimeUnderAnOpenBoxAndTheBoxCloses)
{
    StartRace();
    h.prompts.holdBoxes = true;
    h.keys.PostKey(key::Escape, 0);
    Step();
    ASSERT_TRUE(h.prompts.BoxShown());
    // Nobody answers the box, so the state can get here only by the session running out of time.
    ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; }));
    EXPECT_TRUE(engine.Result());
    EXPECT_FALSE(h.prompts.open.has_value());
    EXPECT_EQ(h.prompts.closedUnanswered, 1);
    EXPECT_EQ(h.usage.records.size(), 8u);
}

TEST_F(RaceNightTest, TheCountdownRunsOnUnderTheNamesWindow)
{
    // Stored before the setup is built from the configuration. StartRace() is not used here
    // because it would run on past WaitingForStart.
    h.Set("time_session_interval", "20");
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::WaitingForStart; }));
    h.prompts.holdBoxes = true;
    // Having an editor also makes the fake accept the names box; entry 0 is read back below as the
    // driver of lane 1.
    h.prompts.editNames = [](std::vector<NameEntry>& names) { names[0].name = "ANA"; };
    h.keys.PostKey('N', shift::Alt);
    Step();
    ASSERT_TRUE(h.prompts.BoxShown());
    const std::string shownAtOpen = view.clock;
    Wait(3);
    EXPECT_NE(view.clock, shownAtOpen) << "the countdown follows the real one";
    EXPECT_EQ(view.clock, ClockText(engine.Clock().countdownTarget - engine.Now()));
    h.prompts.AnswerOpenBox();
    Step();
    EXPECT_EQ(engine.DriverName(1), "ANA");

    // Still open when the countdown starts the session: it closes, names kept.
    h.keys.PostKey('N', shift::Alt);
    Step();
    ASSERT_TRUE(h.prompts.BoxShown());
    ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; }));
    EXPECT_FALSE(h.prompts.open.has_value());
    // The second box was never answered, so the editor did not run again: ANA is still the name
    // from the first answer.
    EXPECT_EQ(engine.DriverName(1), "ANA");
}

TEST_F(RaceNightTest, ASilentConsoleIsShownUntilItAnswersAndTheLanesAreSetAgain)
{
    StartRace();
    const std::string normal = view.messages;
    const std::string lost = UpperCase(LanguageText("word_console") + " " + LanguageText("word_inactive"));
    h.console.SilenceFor(12 * 10000);
    Step();
    EXPECT_EQ(view.messages, normal) << "one missing reply is no silence yet";
    // Taken from the harness clock, which runs on through the silence; the 0.05 s tolerances below
    // are worth five steps.
    const double silentAt = h.Seconds();
    h.console.PassSensor(LaneSensor(6)); // latched while silent: its time is unknown
    RunUntil(h, engine, [&] { return view.alert; });
    EXPECT_EQ(view.messages, lost);
    EXPECT_NEAR(h.Seconds() - silentAt, 1.0, 0.05);
    // Empties the log, so the commands searched below were sent after the alert came up.
    h.console.TakeCommandLog();
    RunUntil(h, engine, [&] { return !view.alert; });
    EXPECT_EQ(view.messages, normal);
    EXPECT_NEAR(h.Seconds() - silentAt, 12.0, 0.05);
    const std::string commands = Commands(h.console.TakeCommandLog());
    // The nine commands must follow one another with nothing in between for the substring to be
    // found.
    EXPECT_NE(commands.find("WABCDEFGH"), std::string::npos) << commands;
    EXPECT_EQ(engine.Timer(6).LastPass(), 0) << "the pass latched during the silence is not timed at the return";

    // Laps after the return are timed from console times.
    h.console.PassSensor(LaneSensor(5));
    Step();
    Wait(5);
    h.console.PassSensor(LaneSensor(5));
    Step();
    EXPECT_EQ(engine.Timer(5).Laps(), 1);
    EXPECT_NEAR(static_cast<double>(engine.Timer(5).LastLap()), 50000, 200);
}

TEST_F(RaceNightTest, AbandonWhileTheConsoleIsGoneEndsOnThePcClock)
{
    StartRace();
    h.console.SilenceFor(1'000'000'000); // nothing moves the session time any more
    Step();
    const double goneAt = h.Seconds();
    h.keys.PostKey(key::Escape, 0); // answered yes at once
    Step();
    EXPECT_EQ(engine.State(), SessionState::StopDelay);
    // The limit of 1000 steps is 10 s of virtual time, far less than the silence of 100000 s, so
    // the console cannot come back to help.
    ASSERT_TRUE(RunUntil(
        h, engine, [&] { return engine.State() == SessionState::AfterSession; }, 1000));
    EXPECT_NEAR(h.Seconds() - goneAt, 0.75, 0.05) << "the sensor delay timed by the PC";
    EXPECT_EQ(h.usage.records.size(), 8u);
    h.keys.PostKey(key::Escape, 0);
    EXPECT_FALSE(engine.Pass()) << "ESC leaves the session";
}

TEST_F(RaceNightTest, AConsoleWhoseClockStartedAgainTakesTheSessionOn)
{
    StartRace();
    Wait(10);
    const SessionTime before = engine.Now();
    // Longer than the second or so before the alert, so the old console is still silent when the
    // new one takes its place.
    h.console.SilenceFor(5 * 10000);
    RunUntil(h, engine, [&] { return view.alert; });
    // A new console on the link: its clock from 0, relays off, sensors disarmed.
    sim::SimulatedConsole fresh{h.clock, {.startTimestamp = static_cast<std::uint32_t>(0u - h.clock.NowUnits())}};
    SetConsole(std::make_unique<sim::SimulatedConsoleLink>(fresh));
    RunUntil(h, engine, [&] { return !view.alert; });
    // The silence lasted a second before the new console answered.
    EXPECT_GE(engine.Now(), before + 10000) << "the session time goes on, by the time of the silence";
    EXPECT_LT(engine.Now(), before + 12000);
    EXPECT_TRUE(fresh.RelayIsOn(1)) << "the lanes powered again";
    EXPECT_TRUE(fresh.Armed());
    const SessionTime end = engine.Clock().sessionEnd;
    ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; }));
    EXPECT_TRUE(engine.Result()) << "the race ended by itself";
    EXPECT_GE(engine.Now(), end);
    // The link refers to the local console, so the harness's own is linked again before the local
    // one goes out of scope.
    SetConsole(std::make_unique<sim::SimulatedConsoleLink>(h.console));
}

TEST_F(RaceNightTest, WhileTheStartIsAnnouncedTheClockShowsTheSessionLength)
{
    std::string shown;
    int paintedBefore = -1;
    // Set before the race starts, because the fake announcer calls it from inside a waited-for
    // text; paintedBefore stays -1 if that never happens.
    h.announcer.whileWaiting = [&] {
        shown = view.clock;
        paintedBefore = h.prompts.processed;
    };
    StartRace();
    EXPECT_EQ(shown, ClockText(engine.Settings().duration));
    EXPECT_GT(paintedBefore, 0) << "painted before the announcement holds the loop";
}

TEST_F(RaceNightTest, AStopFromOutsideRunsTheStopSequence)
{
    struct Case {
        const char* name;
        int stateBefore;
        bool boxOpen;
    };
    for (const Case& c : {Case{"running", 13, false}, Case{"box open", 13, true}, Case{"paused", 16, false}}) {
        SCOPED_TRACE(c.name);
        // A harness for each case gives fresh fakes and a fresh console; its constructor takes
        // over the process's console link and its destructor clears it.
        SessionHarness harness;
        FakeRaceView v;
        RaceEngine race{v, harness.Ports()};
        race.Load(ConfiguredRaceSetup());
        race.Enter();
        ASSERT_TRUE(RunUntil(harness, race, [&] { return race.State() == SessionState::Running; }));
        RunUntil(harness, race, [&] { return harness.Seconds() > 120; });
        if (c.stateBefore == 16) {
            harness.keys.PostKey(key::Space, 0);
            ASSERT_TRUE(RunUntil(harness, race, [&] { return race.State() == SessionState::Paused; }));
        }
        if (c.boxOpen) {
            harness.prompts.holdBoxes = true;
            harness.keys.PostKey(key::Escape, 0);
            race.Pass();
            ASSERT_TRUE(harness.prompts.BoxShown());
        }
        // Leaves only the commands of the stop itself for the checks below.
        harness.console.TakeCommandLog();
        race.RequestStop();
        int passes = 0;
        // RequestStop() only asks; the passes carry the sequence out until Pass() returns false.
        // The bound keeps a stop that never ends from hanging the test.
        while (race.Pass() && passes < 100000) {
            harness.clock.Advance(100);
            ++passes;
        }
        race.Exit();
        EXPECT_EQ(harness.prompts.closedUnanswered, c.boxOpen ? 1 : 0);
        const std::string commands = Commands(harness.console.TakeCommandLog());
        EXPECT_NE(commands.find("JKLMNOPQ"), std::string::npos) << commands;
        EXPECT_LT(commands.find("JKLMNOPQ"), commands.rfind('X'));
        EXPECT_EQ(commands.back(), 'a');
        EXPECT_EQ(harness.usage.records.size(), 8u);
        EXPECT_FALSE(race.Result());
        // 200 passes of 10 ms are 2 s.
        EXPECT_LT(passes, 200) << "the loop ends after the sensor delay";
    }
}

TEST(RaceNightPractice, LapsCountWhileTheTimePromptIsOpen)
{
    SessionHarness h;
    FakePracticeView view;
    PracticeEngine engine{view, h.Ports()};
    h.console.AddCar({.relay = 3, .sensor = 3, .meanLapUnits = 45000});
    engine.Load(ConfiguredPracticeSetup());
    engine.Enter();
    // In key::Plus the name before :: is looked up among namespaces and types only, so the
    // namespace is still found although this lambda has the same name.
    auto key = [&](std::uint16_t k, std::uint8_t s = 0) {
        h.keys.PostKey(k, s);
        engine.Pass();
        h.clock.Advance(100);
    };
    auto runFor = [&](double seconds) {
        const SessionTime until = engine.Now() + static_cast<SessionTime>(seconds * 10000);
        RunUntil(h, engine, [&] { return engine.Now() >= until; });
    };
    engine.Pass();
    key(key::Plus);
    key('3');
    runFor(10);
    h.prompts.holdBoxes = true;
    h.prompts.inputAnswer = "23:59";
    key('P', shift::Alt);
    ASSERT_TRUE(h.prompts.BoxShown());
    const int lapsAtOpen = engine.Timer(3).Laps();
    runFor(5);
    EXPECT_GT(engine.Timer(3).Laps(), lapsAtOpen);
    h.prompts.AnswerOpenBox();
    engine.Pass();
    EXPECT_EQ(engine.Timer(3).Laps(), h.console.PassCount(3) - 1);
    EXPECT_GE(engine.Timer(3).BestLap(), 45000 - 200);
    // The keys above gave time to lane 3, not lane 1, so a limit over a minute ahead on lane 1
    // shows that the typed time was applied.
    EXPECT_GT(engine.TimeLimit(1), engine.Now() + 60 * 10000) << "the answer acts once given";
}

} // namespace
} // namespace quen::testing
