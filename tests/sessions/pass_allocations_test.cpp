// A running race pass in which no car crosses makes no heap allocation: the
// loop runs about a thousand of them a second for the whole race, and each
// allocation there is work the pass does not need. Counted, not timed.
#include "foundation/lanes.h"
#include "tests/sessions/allocation_count.h"
#include "tests/sessions/running_race.h"

#include <gtest/gtest.h>

namespace quen::testing {
namespace {

// 5 s of passes: under the usage journal's 10 s, whose copy the fake
// recorder keeps on the heap.
constexpr int kPasses = 5000;

std::int64_t AllocationsOverQuietPasses(RunningRace& race)
{
    const std::int64_t before = AllocationCount();
    for (int i = 0; i < kPasses; ++i)
        race.Pass();
    return AllocationCount() - before;
}

TEST(PassAllocations, RunningPassesWithNoCrossingAllocateNothing)
{
    RunningRace race;
    ASSERT_EQ(race.engine.State(), SessionState::Running);
    race.Pass(); // the first running pass orders the lanes by laps
    EXPECT_EQ(AllocationsOverQuietPasses(race), 0);
}

// With laps, bests and a classification behind it, a quiet pass between two
// crossings still allocates nothing: what a lap builds is built at the lap.
TEST(PassAllocations, QuietPassesBetweenLapsAllocateNothing)
{
    RunningRace race;
    for (int round = 0; round < 3; ++round)
        for (int l = 1; l <= 8; ++l) {
            race.h.clock.Advance(6000);
            race.console->Pass(LaneSensor(l));
            race.engine.Pass();
        }
    race.Pass(); // the pass after the last crossing
    ASSERT_EQ(race.engine.Timer(8).Laps(), 2);
    EXPECT_EQ(AllocationsOverQuietPasses(race), 0);
}

} // namespace
} // namespace quen::testing
