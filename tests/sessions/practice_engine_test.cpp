/*
 * Drives a practice engine with posted keys, sensor crossings and a hand-moved clock, and checks
 * lane time limits, relays, usage records, journals and the texts given to the view. The fixture
 * leaves the engine in Running with the command log taken, so a test starts with lanes that have
 * no time. A key acts within one pass, while longer stretches are made of repeated passes until
 * the engine's own time has moved far enough. Usage records pile up in the harness until a test
 * takes them, so where they are taken decides what the next check sees.
 */
#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "session_fakes.h"
#include "sessions/file_problems.h"
#include "sessions/practice_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quen::testing {
namespace {

using ::testing::ElementsAre;

std::string Commands(std::vector<std::uint8_t> log) { return std::string(log.begin(), log.end()); }

// Session times count 10000 units to the second, so the 100 units added after a key are 10 ms.
constexpr SessionTime kSec = 10000;

class PracticeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One pass after Enter is enough to reach Running: the practice has no countdown to wait
        // for. The two command strings are compared whole, so an added, missing or reordered
        // console command fails every test of this fixture.
        engine.Load(ConfiguredPracticeSetup());
        engine.Enter();
        EXPECT_EQ(Commands(h.console.TakeCommandLog()), "XSVVWb");
        engine.Pass();
        EXPECT_EQ(engine.State(), SessionState::Running);
        EXPECT_EQ(Commands(h.console.TakeCommandLog()), "TYTWY")
            << "no relay is on at the start, passes held from before it are dropped";
        h.clock.Advance(100);
    }
    // One key, one pass, then 10 ms: what the key does can be checked as soon as this returns, and
    // the next pass has a later time.
    void Key(std::uint16_t key, std::uint8_t shiftState = 0)
    {
        h.keys.PostKey(key, shiftState);
        engine.Pass();
        h.clock.Advance(100);
    }
    // An operation key, then the lane digit, or 'X' for all lanes it applies to. The comma
    // operator keeps the order, and each key gets a pass of its own.
    void Keys(std::uint16_t a, std::uint16_t b) { Key(a), Key(b); }
    void RunFor(SessionTime units)
    {
        const SessionTime until = engine.Now() + units;
        RunUntil(h, engine, [&] { return engine.Now() >= until; });
    }
    // Empties the list as it hands it over, so each check sees just the records made since the
    // last call.
    std::vector<UsageEntry> TakeUsage()
    {
        auto records = h.usage.records;
        h.usage.records.clear();
        return records;
    }

    // The engine is built from the view and the harness, so it is declared after them and
    // destroyed before them.
    SessionHarness h;
    FakePracticeView view;
    PracticeEngine engine{view, h.Ports()};
};

TEST_F(PracticeTest, AddingBlocksPowersExtendsAndRecords)
{
    Key(key::Plus);
    const SessionTime now = engine.Now(); // the time a key acts on: the last reading
    Key('3');
    EXPECT_EQ(engine.TimeLimit(3), now + 1800 * kSec);
    EXPECT_EQ(engine.TimeKind(3), 3);
    EXPECT_NE(Commands(h.console.TakeCommandLog()).find('C'), std::string::npos);
    EXPECT_TRUE(h.console.RelayIsOn(3));
    // The second block is added to the limit, not to the present time: 1800 s + 1800 s = 3600 s
    // from the first sale.
    Keys(key::NumPlus, '3');
    EXPECT_EQ(engine.TimeLimit(3), now + 3600 * kSec);
    Keys('A', '3'); // a [+] lane takes no [A] block
    EXPECT_EQ(engine.TimeLimit(3), now + 3600 * kSec);
    // One sale record for each block sold; the refused [A] block leaves none.
    EXPECT_THAT(TakeUsage(), ElementsAre(UsageEntry{"20/12/2026", 7, 1, 3}, UsageEntry{"20/12/2026", 7, 1, 3}));

    Keys('B', 'X'); // every active lane without time becomes a [B] lane
    for (int l = 1; l <= 8; ++l)
        EXPECT_EQ(engine.TimeKind(l), l == 3 ? 3 : 5) << l;
    // Eight lanes less lane 3, which keeps its [+] time and is sold nothing.
    EXPECT_EQ(TakeUsage().size(), 7u);
    const PracticeRow* row = view.Row(1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->hasTime);
    EXPECT_EQ(row->remaining, FormatClockTime(600 * kSec));
}

TEST_F(PracticeTest, EachBlockKindRecordsItsSaleSecondsAndEnd)
{
    struct Kind {
        std::uint16_t key;
        int timeKind;
    };
    // A stint leaves three records whose kinds derive from the time kind: kind + 4 for the sale,
    // the kind itself with the seconds used, kind + 8 for the end. For 'A' these are 8, 4 and 12.
    // The lane is ended in each round because a lane that still has time of one kind may refuse a
    // block of another.
    for (Kind k : {Kind{key::Plus, 3}, Kind{'A', 4}, Kind{'B', 5}, Kind{'C', 6}}) {
        Keys(k.key, '1');
        EXPECT_EQ(engine.TimeKind(1), k.timeKind);
        RunFor(7 * kSec);
        Keys('F', '1');
        EXPECT_EQ(engine.TimeKind(1), 0);
        EXPECT_THAT(TakeUsage(), ElementsAre(UsageEntry{"20/12/2026", k.timeKind + 4, 1, 1},
                                             UsageEntry{"20/12/2026", k.timeKind, 7, 1},
                                             UsageEntry{"20/12/2026", k.timeKind + 8, 1, 1}))
            << k.timeKind;
    }
}

TEST_F(PracticeTest, MinusEndsLanesWhoseTimeIsShorterThanTheBlock)
{
    Keys('A', 'X'); // 300 s each
    Keys('F', '1');
    EXPECT_EQ(engine.TimeLimit(1), 0) << "F ends the lane in the same pass";
    // Drops the eight sales and the end of lane 1, so that the count below covers the minus key
    // alone.
    TakeUsage();
    RunFor(10 * kSec);
    Keys(key::Minus, 'X'); // 1800 s is more than what is left
    for (int l = 1; l <= 8; ++l)
        EXPECT_EQ(engine.TimeLimit(l), 0) << l;
    std::vector<UsageEntry> records = TakeUsage();
    // Seven lanes with two records each, seconds and end. They come lane by lane, so the first
    // pair belongs to lane 2, as lane 1 had already ended.
    ASSERT_EQ(records.size(), 14u);
    EXPECT_EQ(records[0], (UsageEntry{"20/12/2026", 4, 10, 2}));
    EXPECT_EQ(records[1], (UsageEntry{"20/12/2026", 12, 1, 2}));
    for (int l = 1; l <= 8; ++l)
        EXPECT_FALSE(h.console.RelayIsOn(l));
    EXPECT_EQ(view.Row(2)->remaining, FormatClockTime(0));
    EXPECT_FALSE(view.Row(2)->hasTime);
    Keys('F', 'X'); // nothing has time: nothing to end
    EXPECT_TRUE(TakeUsage().empty());
}

TEST_F(PracticeTest, LapsBestAndSpeechLane)
{
    Keys(key::Plus, '2');
    Keys('T', '2');
    EXPECT_EQ(engine.SpeechLane(), 2);
    // The crossing is put on the sensor first, then a single pass reads it and times the lap.
    auto passAfter = [&](SessionTime units) {
        RunFor(units);
        h.console.PassSensor(2);
        engine.Pass();
        h.clock.Advance(100);
    };
    passAfter(kSec);     // first pass
    passAfter(6 * kSec); // lap 1: never the best
    passAfter(5 * kSec); // lap 2: best
    EXPECT_EQ(engine.Timer(2).Laps(), 2);
    EXPECT_EQ(engine.Best().lane, 2);
    EXPECT_TRUE(view.Row(2)->holdsBest);
    EXPECT_TRUE(view.Row(2)->speechLane);
    int spoken = 0;
    for (const auto& c : h.announcer.calls)
        spoken += c.starts_with("fast:");
    EXPECT_EQ(spoken, 3) << "two lap times of the speech lane and one new best";
    // The same key a second time switches the speech lane off again.
    Keys('T', '2');
    EXPECT_EQ(engine.SpeechLane(), 0);
    // Lane 2 held the overall best, so clearing its own best also leaves no best lane.
    Keys('M', '2');
    EXPECT_EQ(engine.Timer(2).BestLap(), 0);
    EXPECT_EQ(engine.Best().lane, 0);
    Keys('Z', '2');
    EXPECT_EQ(engine.Timer(2).Laps(), 0);
    // A pass on a lane without time counts nothing.
    RunFor(5 * kSec);
    h.console.PassSensor(5);
    engine.Pass();
    EXPECT_EQ(engine.Timer(5).Laps(), 0);
}

TEST_F(PracticeTest, AnEarlierOperationKeyReplacesAPendingOneALaterOneDropsIt)
{
    Key('T');
    Key(key::Plus); // '+' stands before 'T': it replaces it
    EXPECT_EQ(engine.PendingOperation(), '+');
    Key('Z'); // 'Z' stands after '+': the pending '+' is dropped
    EXPECT_EQ(engine.PendingOperation(), 0);
    // With no operation pending, a digit sells nothing: the lane keeps limit 0 and there is no
    // record.
    Key('4');
    EXPECT_EQ(engine.TimeLimit(4), 0);
    EXPECT_TRUE(h.usage.records.empty());
}

TEST_F(PracticeTest, ProgrammedEndAtHalfPastSix)
{
    // The blanks around the answer are accepted. The answer has no seconds, so the distance is
    // counted in whole minutes: 18:10 to 18:30 gives 20 * 60 s, which ends at 18:30:40.
    h.prompts.inputAnswer = " 18:30 ";
    const SessionTime now = engine.Now();
    Key('P', shift::Alt); // PC clock 18:10:40
    EXPECT_EQ(h.prompts.inputPrompts.back(), UpperCase(LanguageText("word_hour")) + " (HH:MM)");
    for (int l = 1; l <= 8; ++l) {
        EXPECT_EQ(engine.TimeLimit(l), now + 20 * 60 * kSec) << l; // 18:30:40 by the PC
        EXPECT_EQ(engine.TimeKind(l), 3);
    }
    EXPECT_EQ(TakeUsage().size(), 8u);
    // No colon, a letter among the digits, and an hour of one digit: each is refused and the
    // limits set before stay.
    for (const char* bad : {"1830", "18:3A", "6:30"}) {
        h.prompts.inputAnswer = bad;
        Key('P', shift::Alt);
        EXPECT_EQ(engine.TimeLimit(1), now + 20 * 60 * kSec) << bad;
    }
}

TEST_F(PracticeTest, AProgrammedEndAlreadyPastEndsTheLanesInTheSamePass)
{
    // PC clock 18:10:40 and the console on for 100 s: an hour further back
    // than the console has been on must still end the lanes, not leave them
    // powered with no end.
    for (const char* answer : {"18:10", "18:05", "00:00"}) {
        h.prompts.inputAnswer = answer;
        Key('P', shift::Alt);
        std::vector<UsageEntry> records = TakeUsage();
        for (int l = 1; l <= 8; ++l) {
            EXPECT_EQ(engine.TimeLimit(l), 0) << answer << " lane " << l;
            EXPECT_FALSE(h.console.RelayIsOn(l)) << answer << " lane " << l;
        }
        // Eight sales come first, at 0 to 7, then a pair of seconds and end for each lane, from 8
        // on: 8 + 8 * 2 = 24. The seconds are 0 because the lane ends in the pass that sold its
        // time.
        ASSERT_EQ(records.size(), 24u) << answer;
        EXPECT_EQ(records[0], (UsageEntry{"20/12/2026", 7, 1, 1})) << answer;
        EXPECT_EQ(records[8], (UsageEntry{"20/12/2026", 3, 0, 1})) << answer;
        EXPECT_EQ(records[9], (UsageEntry{"20/12/2026", 11, 1, 1})) << answer;
    }
}

TEST_F(PracticeTest, LockLetsOnlyAltLAndF1Through)
{
    Key('L', shift::Alt);
    EXPECT_TRUE(engine.Locked());
    EXPECT_EQ(view.titleB, LanguageText("word_practice") + " - " + UpperCase(LanguageText("frase_screen_locked")));
    Keys(key::Plus, '1');
    Key(key::Space);
    Key(key::Escape);
    EXPECT_EQ(engine.TimeLimit(1), 0);
    EXPECT_EQ(engine.State(), SessionState::Running);
    EXPECT_TRUE(h.prompts.confirmTexts.empty());
    Key(key::F1);
    EXPECT_EQ(h.prompts.helpShown, 1);
    h.prompts.passwordAnswer = false;
    Key('L', shift::Alt);
    EXPECT_TRUE(engine.Locked());
    h.prompts.passwordAnswer = true;
    Key('L', shift::Alt);
    EXPECT_FALSE(engine.Locked());
    EXPECT_EQ(view.titleB, LanguageText("word_practice"));
    // Alt+L was pressed three times but only the two attempts to unlock asked for the password;
    // locking does not.
    EXPECT_EQ(h.prompts.passwordAsked, 2);
}

TEST_F(PracticeTest, PauseFreezesRemainingTimeAndFinishRecordsRunningLanes)
{
    Keys('C', '1'); // 900 s
    Keys(key::Plus, '2');
    TakeUsage();
    const SessionTime limit = engine.TimeLimit(1);
    Key(key::Space);
    EXPECT_FALSE(h.console.RelayIsOn(1));
    RunUntil(h, engine, [&] { return engine.State() == SessionState::Paused; });
    RunFor(100 * kSec);
    Key(key::Space);
    EXPECT_EQ(engine.State(), SessionState::Running);
    EXPECT_TRUE(h.console.RelayIsOn(1));
    const SessionClock& c = engine.Clock();
    // The limit moves by the exact length of the pause, so the time left on the lane is the same
    // as before it.
    EXPECT_EQ(engine.TimeLimit(1) - limit, c.continueTime - c.pauseStart);

    Key(key::Escape); // confirmed by the fake
    EXPECT_EQ(engine.State(), SessionState::StopDelay);
    for (int l = 1; l <= 8; ++l)
        EXPECT_FALSE(h.console.RelayIsOn(l));
    RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; });
    std::vector<UsageEntry> records = TakeUsage();
    // Seconds and end for lane 1 (6 and 14), then for lane 2 (3 and 11). The seconds records are
    // checked by kind alone.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, 6);
    EXPECT_EQ(records[1], (UsageEntry{"20/12/2026", 14, 1, 1}));
    EXPECT_EQ(records[2].kind, 3);
    EXPECT_EQ(records[3], (UsageEntry{"20/12/2026", 11, 1, 2}));
    EXPECT_THAT(h.results.calls, ElementsAre("practice-report"));
    EXPECT_EQ(view.messages, "[ESC] " + LanguageText("word_close"));
    h.keys.PostKey(key::Escape, 0);
    EXPECT_FALSE(engine.Pass());
    EXPECT_FALSE(engine.Result());
}

TEST(PracticeFileProblems, AFileNotWrittenTakesTheMessageLineInRed)
{
    SessionHarness h;
    FakePracticeView view;
    FileProblems problems;
    // The port has to be set before the engine is constructed from it, hence a local engine
    // instead of the fixture's.
    SessionPorts ports = h.Ports();
    ports.fileProblems = &problems;
    PracticeEngine engine{view, ports};
    engine.Load(ConfiguredPracticeSetup());
    engine.Enter();
    engine.Pass();
    const std::string hints = view.messages;
    EXPECT_FALSE(view.alert);
    problems.Add("usage not saved: rental.dat: cannot write: No space left on device");
    engine.Pass();
    EXPECT_EQ(view.messages, "USAGE NOT SAVED: RENTAL.DAT: CANNOT WRITE: NO SPACE LEFT ON DEVICE");
    EXPECT_TRUE(view.alert);
    // Once the list is empty, the next pass puts the key hints back and clears the alert.
    problems.TakeAll();
    engine.Pass();
    EXPECT_EQ(view.messages, hints);
    EXPECT_FALSE(view.alert);
}

TEST_F(PracticeTest, RunningStintsAreJournaledAtEveryChangeAndEveryTenSeconds)
{
    Keys('A', '3');
    ASSERT_FALSE(h.usage.journals.empty());
    const UsageStint stint = h.usage.journals.back().at(0);
    EXPECT_EQ(stint.lane, 3);
    EXPECT_EQ(stint.kind, 4);
    EXPECT_EQ(stint.seconds, 0);
    const std::size_t atSale = h.usage.journals.size();
    RunFor(35 * kSec);
    // 10 s, 20 s and 30 s of lane use: three more journals, seconds so far in each.
    ASSERT_EQ(h.usage.journals.size(), atSale + 3);
    // The journal holds the seconds at its last writing, 30, although 35 s have passed; the start
    // stays that of the sale.
    EXPECT_EQ(h.usage.journals.back().at(0).seconds, 30);
    EXPECT_EQ(h.usage.journals.back().at(0).start, stint.start);

    Keys('C', '5'); // a second stint is a change: journaled at once with both
    ASSERT_EQ(h.usage.journals.back().size(), 2u);
    Keys('F', '3'); // lane 3 ends: its records are written and it leaves the journal
    ASSERT_EQ(h.usage.journals.back().size(), 1u);
    EXPECT_EQ(h.usage.journals.back()[0].lane, 5);
    // Nothing was taken earlier in this test: the sales of lanes 3 and 5 are at 0 and 1, so the
    // seconds of lane 3 are at 2. They are the full 35, not the 30 last journaled.
    EXPECT_EQ(TakeUsage().at(2), (UsageEntry{"20/12/2026", 4, 35, 3}));
    Keys('F', '5');
    EXPECT_TRUE(h.usage.journals.back().empty()) << "nothing running: no journal";
}

} // namespace
} // namespace quen::testing
