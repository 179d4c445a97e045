// The order of the blocks in one pass, per engine: the race and the
// qualifying run the standard order; the practice the same without the
// warm-up and the two countdowns.
#include "session_fakes.h"
#include "sessions/practice_engine.h"
#include "sessions/qualifying_engine.h"
#include "sessions/race_engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quen::testing {
namespace {

// "lap counting 13 15 19" for each step, in order.
std::vector<std::string> Steps(const SessionCore& engine)
{
    // The state numbers come out rising because the inner loop counts up, whatever order the step
    // holds them in; a step without states would give its bare name.
    std::vector<std::string> steps;
    for (const SessionCore::PassStep& step : engine.Order()) {
        std::string text = step.name;
        for (int n = 0; n < kSessionStateCount; ++n)
            if (step.states.Has(static_cast<SessionState>(n)))
                text += " " + std::to_string(n);
        steps.push_back(text);
    }
    return steps;
}

// Vectors are compared element by element, so the sequence of the 22 rows is itself under test.
// The numbers are SessionState values: renumbering that enum changes these texts too. States 15
// and 19 stand in two rows each, and lap counting comes before both delay blocks, so a pass in one
// of those states reaches lap counting ahead of the delay.
const std::vector<std::string> kStandard = {
    "preparation 10",
    "countdown 11",
    "start 12",
    "lap counting 13 15 19",
    "pause request 14",
    "pause delay 15",
    "paused 16",
    "continue 17",
    "stop request 18",
    "stop delay 19",
    "end 20",
    "after the session 21",
    "warm-up ready 0",
    "warm-up start 1",
    "warm-up display 2 4 8",
    "warm-up pause request 3",
    "warm-up pause delay 4",
    "warm-up paused 5",
    "warm-up continue 6",
    "warm-up stop request 7",
    "warm-up stop delay 8",
    "warm-up end 9",
};

struct OrderCase {
    const char* name;
    // Each case builds its own engine type behind one signature and returns plain strings, which
    // stay valid after the engine and its view are gone.
    std::function<std::vector<std::string>(SessionHarness&)> order;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure message
// instead of the struct's bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class PassOrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PassOrderTable, BlocksRunInTheirOrder)
{
    // The engine is only constructed, neither loaded nor entered, so its order has to be complete
    // after the constructor.
    SessionHarness h;
    EXPECT_EQ(GetParam().order(h), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, PassOrderTable,
                         ::testing::Values(OrderCase{"race",
                                                     [](SessionHarness& h) {
                                                         FakeRaceView view;
                                                         return Steps(RaceEngine(view, h.Ports()));
                                                     },
                                                     kStandard},
                                           OrderCase{"qualifying",
                                                     [](SessionHarness& h) {
                                                         FakeQualifyingView view;
                                                         return Steps(QualifyingEngine(view, h.Ports()));
                                                     },
                                                     kStandard},
                                           OrderCase{"practice",
                                                     [](SessionHarness& h) {
                                                         // Ten rows against the 22 of the standard: besides
                                                         // the ten warm-up rows, "countdown 11" and "after
                                                         // the session 21" are absent.
                                                         FakePracticeView view;
                                                         return Steps(PracticeEngine(view, h.Ports()));
                                                     },
                                                     {"preparation 10", "start 12", "lap counting 13 15 19",
                                                      "pause request 14", "pause delay 15", "paused 16", "continue 17",
                                                      "stop request 18", "stop delay 19", "end 20"}}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quen::testing
