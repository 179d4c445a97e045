// A race night's troubles in virtual time: replies cut short, boxes left
// open while cars run, a console that stops answering, a stop asked from
// outside the loop.
#include "foundation/lanes.h"
#include "sessions/practice_engine.h"
#include "sessions/race_engine.h"
#include "session_fakes.h"

#include <gtest/gtest.h>

namespace quen::testing {
namespace {

class RaceNightTest : public ::testing::Test {
protected:
    void StartRace()
    {
        engine.Load();
        engine.Enter();
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == 13; }));
    }
    void Step()
    {
        engine.Pass();
        h.clock.Advance(100);
    }
    void Wait(double seconds)
    {
        const SessionTime until = engine.Now() + static_cast<SessionTime>(seconds * 10000);
        RunUntil(h, engine, [&] { return engine.Now() >= until; });
    }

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
        EXPECT_GE(engine.Timer(lane).LastLap(), 8 * 10000 - 200) << bytes;
        Wait(4);
    }
}

} // namespace
} // namespace quen::testing
