// A lane switched off on the lanes page is taken out of every session: its
// relay is never switched on, at the start, at a continue, when the console
// comes back from a silence, or when practice time is sold.
#include "foundation/configuration.h"
#include "foundation/keys.h"
#include "foundation/lanes.h"
#include "session_fakes.h"
#include "sessions/practice_engine.h"
#include "sessions/qualifying_engine.h"
#include "sessions/race_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace quen::testing {
namespace {

class InactiveLane : public ::testing::Test {
protected:
    void SetUp() override { SwitchOff(2); }
    static void SwitchOff(int lane)
    {
        Config().Store().Write("slots", "active_" + std::to_string(lane), "0");
        LoadLanes();
    }
    // The lanes whose relay is on now.
    std::vector<int> Powered() const
    {
        std::vector<int> lanes;
        for (int l = 1; l <= 8; ++l)
            if (h.console.RelayIsOn(LaneRelay(l)))
                lanes.push_back(l);
        return lanes;
    }
    template<class Engine>
    void Key(Engine& engine, std::uint16_t key)
    {
        h.keys.PostKey(key, 0);
        engine.Pass();
        h.clock.Advance(100);
    }
    template<class Engine>
    bool RunTo(Engine& engine, SessionState state)
    {
        return RunUntil(h, engine, [&] { return engine.State() == state; });
    }

    SessionHarness h;
};

TEST_F(InactiveLane, AStandAloneRaceNeverPowersIt)
{
    const std::vector<int> counted = {1, 3, 4, 5, 6, 7, 8};
    FakeRaceView view;
    RaceEngine engine{view, h.Ports()};
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    ASSERT_TRUE(RunTo(engine, SessionState::Running));
    EXPECT_EQ(Powered(), counted) << "every other lane has its colour name and is powered";

    Key(engine, key::Space);
    ASSERT_TRUE(RunTo(engine, SessionState::Paused));
    EXPECT_EQ(Powered(), std::vector<int>{});
    Key(engine, key::Space);
    ASSERT_TRUE(RunTo(engine, SessionState::Running));
    EXPECT_EQ(Powered(), counted) << "continued";

    // A console that lost its power and comes back: the lanes are set again.
    h.console.Command('V');
    h.console.SilenceFor(3 * 10000);
    RunUntil(h, engine, [&] { return view.alert; });
    RunUntil(h, engine, [&] { return !view.alert; });
    EXPECT_EQ(Powered(), counted) << "after the console's silence";
}

TEST_F(InactiveLane, AQualifyingRunOnItPowersNothing)
{
    SessionHarness::Set("slot_qualifying", "2");
    FakeQualifyingView view;
    QualifyingEngine engine{view, h.Ports()};
    engine.Load(ConfiguredQualifyingSetup());
    engine.Enter();
    ASSERT_TRUE(RunTo(engine, SessionState::Running));
    EXPECT_EQ(Powered(), std::vector<int>{});
}

TEST_F(InactiveLane, PracticeTimeIsNeverSoldOnIt)
{
    FakePracticeView view;
    PracticeEngine engine{view, h.Ports()};
    engine.Load(ConfiguredPracticeSetup());
    engine.Enter();
    ASSERT_TRUE(RunTo(engine, SessionState::Running));
    Key(engine, key::Plus);
    Key(engine, '2');
    EXPECT_EQ(Powered(), std::vector<int>{});
    Key(engine, key::Plus);
    Key(engine, 'X'); // every lane
    EXPECT_EQ(Powered(), (std::vector<int>{1, 3, 4, 5, 6, 7, 8}));
}

} // namespace
} // namespace quen::testing
