/*
 * Drives the lap timer with hand-picked console times and checks the laps, penalties, last lap and
 * best it derives from them. Each test builds its own timer for a race, practice or qualifying,
 * starts it with Reset and then feeds passes in rising time order, since a lap is the difference
 * between two passes. A table covers the rules in which the three kinds differ; the single tests
 * cover limits, carried time, pauses, clearing and a best loaded beforehand. The last test
 * compares the bests of eight timers to find the holder across the lanes.
 */
#include "sessions/lane_lap_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quen {
namespace {

// Session times count in steps of 0.1 ms, so 3000 is 0.3 s and adding 1 is the smallest difference
// a test can make.
constexpr SessionTime kSec = 10000;

// Laps and penalties are running totals after the pass, not what this pass added; a best of 0
// means none yet.
struct Step {
    SessionTime at; // console time of the pass
    int laps, penalties;
    SessionTime lastLap, best;
};

// The name also becomes part of the test's name, so it must be unique and hold only letters,
// digits, underscores and spaces.
struct TimerCase {
    const char* name;
    TimerKind kind;
    SessionTime minimalLap;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TimerCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

// Session starts at 100 s; each step is one pass and what the lane shows after it.
class LapTimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(LapTimerTable, PassesGiveLapsPenaltiesAndBest)
{
    const TimerCase& c = GetParam();
    LaneLapTimer timer(c.kind);
    timer.SetMinimalLap(c.minimalLap);
    // The start is not zero, so a timer that ignored it would be caught: a first pass at 103 s
    // must show 3 s.
    timer.Reset(100 * kSec, 0);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        timer.Pass(s.at);
        // One timer runs through all steps, so an early error can spread to later ones; the trace
        // tells which pass failed first.
        SCOPED_TRACE(testing::Message() << c.name << " pass " << i + 1);
        EXPECT_EQ(timer.Laps(), s.laps);
        EXPECT_EQ(timer.Penalties(), s.penalties);
        EXPECT_EQ(timer.LastLap(), s.lastLap);
        EXPECT_EQ(timer.BestLap(), s.best);
    }
}

// In the bounce case the penalty at 106.7 s does not restart the lap: the pass at 111 s is timed
// from 106 s and gives 5 s, not 4.3 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, LapTimerTable,
    ::testing::Values(
        // First pass starts lap 1; lap 1 is never the best in a race.
        TimerCase{"race first laps",
                  TimerKind::Race,
                  2 * kSec,
                  {{103 * kSec, 0, 0, 3 * kSec, 0},
                   {108 * kSec, 1, 0, 5 * kSec, 0},
                   {114 * kSec, 2, 0, 6 * kSec, 6 * kSec},
                   {118 * kSec, 3, 0, 4 * kSec, 4 * kSec},
                   {125 * kSec, 4, 0, 7 * kSec, 4 * kSec}}},
        // 0.3 s after a lap: bounce, nothing; 0.7 s with a 2 s minimum: penalty, lap keeps running.
        TimerCase{"race bounce and penalty",
                  TimerKind::Race,
                  2 * kSec,
                  {{101 * kSec, 0, 0, 1 * kSec, 0},
                   {106 * kSec, 1, 0, 5 * kSec, 0},
                   {106 * kSec + 3000, 1, 0, 5 * kSec, 0},
                   {106 * kSec + 7000, 1, 1, 5 * kSec, 0},
                   {111 * kSec, 2, 1, 5 * kSec, 5 * kSec}}},
        // The qualifying counts penalties too and lets lap 1 be the best.
        TimerCase{"qualifying first lap best",
                  TimerKind::Qualifying,
                  2 * kSec,
                  {{101 * kSec, 0, 0, 1 * kSec, 0},
                   {105 * kSec, 1, 0, 4 * kSec, 4 * kSec},
                   {105 * kSec + 7000, 1, 1, 4 * kSec, 4 * kSec},
                   {110 * kSec, 2, 1, 5 * kSec, 4 * kSec}}},
        // The practice gives the sign of a penalty but does not count it.
        TimerCase{"practice no penalty count",
                  TimerKind::Practice,
                  2 * kSec,
                  {{101 * kSec, 0, 0, 1 * kSec, 0},
                   {105 * kSec, 1, 0, 4 * kSec, 0},
                   {105 * kSec + 7000, 1, 0, 4 * kSec, 0},
                   {110 * kSec, 2, 0, 5 * kSec, 5 * kSec}}}),
    [](const auto& info) {
        // GoogleTest refuses spaces in parameter names, so "race first laps" becomes
        // "race_first_laps".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(LapTimer, PenaltyAndBounceAreReportedDifferently)
{
    LaneLapTimer timer(TimerKind::Race);
    timer.SetMinimalLap(2 * kSec);
    timer.Reset(0, 0);
    timer.Pass(kSec);
    // The bounce limit is 0.5 s after the last valid pass: 4999 is dropped silently, 5000 is
    // already a penalty.
    EXPECT_FALSE(timer.Pass(kSec + 4999).penalty);
    PassResult r = timer.Pass(kSec + 5000);
    EXPECT_TRUE(r.penalty);
    EXPECT_FALSE(r.lapCounted);
    // Exactly 2 s after the first pass, so a lap equal to the minimum counts, and the penalty in
    // between has not moved its start.
    r = timer.Pass(3 * kSec);
    EXPECT_TRUE(r.lapCounted);
    EXPECT_FALSE(r.bestChanged); // lap 1
}

TEST(LapTimer, RaceTotalsMeanAndElapsed)
{
    LaneLapTimer timer(TimerKind::Race);
    timer.SetMinimalLap(kBounceTime);
    timer.Reset(50 * kSec, 0);
    timer.Pass(52 * kSec);
    timer.Pass(57 * kSec);
    timer.Pass(63 * kSec + 1);
    // The total holds only counted laps, 5 s and 6.0001 s; the 2 s before the first pass are left
    // out. Elapsed runs from the reset and includes them.
    EXPECT_EQ(timer.Total(), 11 * kSec + 1);
    EXPECT_EQ(timer.Mean(), (11 * kSec + 1) / 2);
    EXPECT_EQ(timer.Elapsed(), 13 * kSec + 1);
}

TEST(LapTimer, CarriedTimeCountsIntoTheFirstPass)
{
    LaneLapTimer timer(TimerKind::Race);
    timer.SetMinimalLap(2 * kSec);
    // With the reference set, the first pass closes a lap instead of starting one: 12 s carried
    // plus 3 s since the reset make 15 s.
    timer.SetReferenceSet(true);
    timer.Reset(10 * kSec, 12 * kSec);
    PassResult r = timer.Pass(13 * kSec);
    EXPECT_TRUE(r.lapCounted);
    EXPECT_EQ(timer.Laps(), 1);
    EXPECT_EQ(timer.LastLap(), 15 * kSec);
    EXPECT_EQ(timer.BestLap(), 0); // still the first counted lap
}

TEST(LapTimer, PauseShiftTimesALapWithoutThePauseAndExcludesItFromBest)
{
    for (TimerKind kind : {TimerKind::Race, TimerKind::Practice, TimerKind::Qualifying}) {
        LaneLapTimer timer(kind);
        timer.SetMinimalLap(2 * kSec);
        timer.Reset(0, 0);
        timer.Pass(1 * kSec);
        timer.Pass(6 * kSec);
        timer.Pass(12 * kSec); // best 6 s (qualifying: 5 s)
        // A 60 s pause starting at 14 s.
        timer.ShiftForPause(60 * kSec);
        // 76 s less the 60 s pause is 16 s, and the last pass was at 12 s.
        timer.Pass(76 * kSec); // 4 s of running
        EXPECT_EQ(timer.LastLap(), 4 * kSec);
        if (kind == TimerKind::Qualifying)
            EXPECT_EQ(timer.BestLap(), 4 * kSec);
        else
            EXPECT_EQ(timer.BestLap(), 6 * kSec) << "first lap after a continue is not best";
    }
}

TEST(LapTimer, PassFlagDuringPauseOrStopDelayAndHistories)
{
    LaneLapTimer race(TimerKind::Race);
    race.Reset(0, 0);
    race.Pass(kSec);
    EXPECT_FALSE(race.PassFlag());
    // A pass in the sensor delay still counts its lap but also raises the flag, which the ordinary
    // pass before it did not; the pause shift clears it, even with a length of 0.
    PassResult r = race.Pass(4 * kSec, PassPhase::SensorDelay);
    EXPECT_TRUE(r.lapCounted);
    EXPECT_TRUE(race.PassFlag());
    race.ShiftForPause(0);
    EXPECT_FALSE(race.PassFlag());

    LaneLapTimer qual(TimerKind::Qualifying);
    qual.Reset(0, 0);
    // The 1234 is added to every pass and cancels out of the laps. Four passes give three texts,
    // as the first only starts lap 1.
    for (SessionTime t : {1, 6, 11, 17})
        qual.Pass(t * kSec + 1234, PassPhase::SensorDelay);
    EXPECT_EQ(qual.LapTexts(), (std::vector<std::string>{"05.0000", "05.0000", "06.0000"}));
    EXPECT_TRUE(qual.PassFlag());

    LaneLapTimer practice(TimerKind::Practice);
    practice.Reset(0, 0);
    for (SessionTime t : {1, 3, 6, 10, 15, 21})
        practice.Pass(t * kSec);
    // Newest first: the laps were 2, 3, 4, 5 and 6 s, and the oldest has dropped out.
    EXPECT_EQ(practice.LastFour(), (std::array<SessionTime, 4>{6 * kSec, 5 * kSec, 4 * kSec, 3 * kSec}));
    practice.ClearData();
    EXPECT_EQ(practice.Laps(), 0);
    EXPECT_EQ(practice.BestLap(), 0);
    EXPECT_EQ(practice.LastFour(), (std::array<SessionTime, 4>{}));
    // The lap keeps running from the last pass.
    practice.Pass(24 * kSec);
    // Timed from the pass at 21 s, before the clearing; it counts as lap 1 again.
    EXPECT_EQ(practice.Laps(), 1);
    EXPECT_EQ(practice.LastLap(), 3 * kSec);
}

TEST(LapTimer, QualifyingResetKeepsTheLoadedBest)
{
    LaneLapTimer timer(TimerKind::Qualifying);
    // Set before Reset on purpose, as the reset must not wipe it. The 6 s lap then leaves it alone
    // and the 4 s lap replaces it.
    timer.SetBestLap(5 * kSec);
    timer.Reset(0, 0);
    timer.Pass(kSec);
    EXPECT_FALSE(timer.Pass(7 * kSec).bestChanged);
    EXPECT_EQ(timer.BestLap(), 5 * kSec);
    EXPECT_TRUE(timer.Pass(11 * kSec).bestChanged);
    EXPECT_EQ(timer.BestLap(), 4 * kSec);
}

TEST(OverallBestTest, StrictlySmallerTakesOverAndTiesKeepTheHolder)
{
    // Lanes count from 1 and the vector from 0, so timers[2] is lane 3. Timers without a best must
    // not take part, or one of them would win with its zero.
    std::vector<LaneLapTimer> timers(8, LaneLapTimer(TimerKind::Race));
    OverallBest overall;
    timers[5].SetBestLap(5 * kSec);
    timers[2].SetBestLap(5 * kSec);
    EXPECT_TRUE(overall.Update(timers));
    EXPECT_EQ(overall.lane, 3); // same best in one pass: lower lane
    timers[0].SetBestLap(5 * kSec);
    EXPECT_FALSE(overall.Update(timers)); // a tie leaves the holder
    EXPECT_EQ(overall.lane, 3);
    // A single step of 0.1 ms is enough to take over, even for the highest lane.
    timers[7].SetBestLap(5 * kSec - 1);
    EXPECT_TRUE(overall.Update(timers));
    EXPECT_EQ(overall.lane, 8);
    EXPECT_EQ(overall.best, 5 * kSec - 1);
}

} // namespace
} // namespace quen
