// Cars lapping on lanes that are live before the start (left powered by a
// program that was killed), on a console that keeps every crossing latched
// until it is read: the start times only the crossings after it.
#include "console/commands.h"
#include "foundation/ini_store.h"
#include "foundation/keys.h"
#include "gp/gp_session_files.h"
#include "session_fakes.h"
#include "sessions/qualifying_engine.h"
#include "sessions/race_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace quen::testing {
namespace {

constexpr SessionTime kSec = 10000;

struct Car {
    int lane;
    SessionTime lap;   // the car's own lap, on the 10 ms grid of the passes
    SessionTime first; // its first crossing, console time
};

// Latches every crossing whatever was sent before ('X', 'S', 'W' change
// nothing) and forgets the latched passes only when they are read with 'Y'.
// The cars cross on their own: their lanes are live all the time.
class LatchingConsole final : public ConsoleTransport {
public:
    LatchingConsole(const sim::ManualClock& clock, std::vector<Car> cars) : clock_(clock), cars_(std::move(cars))
    {
        crossings_.resize(cars_.size());
    }
    bool IsOpen() const override { return true; }
    ConsoleReply Exchange(std::uint8_t command) override
    {
        const auto now = static_cast<SessionTime>(clock_.NowUnits());
        for (std::size_t i = 0; i < cars_.size(); ++i) {
            const Car& car = cars_[i];
            auto& times = crossings_[i];
            for (SessionTime t = times.empty() ? car.first : times.back() + car.lap; t <= now; t += car.lap) {
                times.push_back(t);
                latched_[SensorReplyByte(car.lane)] |= SensorMask(car.lane);
            }
        }
        ConsoleReply reply{};
        reply[0] = command == command::kPing ? 0x55 : 0;
        if (command == command::kReadPasses) {
            reply[0] = latched_[0];
            reply[1] = latched_[1];
            latched_[0] = latched_[1] = 0;
            lastRead_ = now;
        }
        for (int i = 0; i < 4; ++i)
            reply[2 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(now) >> (24 - 8 * i));
        return reply;
    }
    std::uint8_t Exchange3(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }

    // Crossings of the car of `lane` after `start` that a 'Y' has read.
    int CrossingsReadAfter(int lane, SessionTime start) const
    {
        for (std::size_t i = 0; i < cars_.size(); ++i)
            if (cars_[i].lane == lane)
                return static_cast<int>(std::count_if(crossings_[i].begin(), crossings_[i].end(),
                                                      [&](SessionTime t) { return t > start && t <= lastRead_; }));
        return 0;
    }

private:
    const sim::ManualClock& clock_;
    std::vector<Car> cars_;
    std::vector<std::vector<SessionTime>> crossings_;
    std::uint8_t latched_[2] = {0, 0};
    SessionTime lastRead_ = 0;
};

// Cars of 1.8 to 3 s whose crossings fall anywhere against the start.
const std::vector<Car> kCars = {
    {1, 18000, 1'000'300}, {2, 21000, 1'004'100}, {3, 25000, 1'011'700}, {4, 30000, 1'012'900}};

class PassesBeforeStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("quen_before_start_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()); // other checkouts test at once
        std::filesystem::create_directories(dir);
        SessionHarness::Set("time_session_race", "20");
        SessionHarness::Set("time_session_qualifying", "20");
        SessionHarness::Set("time_session_interval", "20");
        SessionHarness::Set("enable_ask_zone", "0");
        auto link = std::make_unique<LatchingConsole>(h.clock, kCars);
        console = link.get();
        SetConsole(std::move(link));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Race 1 of two sessions, drivers on lanes 1 to 4, each with `carried`
    // units of the lap it was on when session 1 ended.
    std::filesystem::path WriteGp(int session, SessionTime carried)
    {
        const std::filesystem::path file = dir / "GP_20261220180000.INI";
        IniStore gp;
        gp.Write("config", "name", "WINTER CUP");
        gp.Write("config", "time_race_session", "20");
        gp.Write("config", "time_interval", "20");
        gp.Write("config", "time_lap", "500");
        gp.Write("config", "race_1_session_count", "2");
        gp.Write("config", "race_1_session_run", std::to_string(session));
        for (int s = 1; s <= 2; ++s)
            for (int l = 1; l <= 4; ++l) {
                const std::string sec = "race_1_" + std::to_string(s);
                gp.Write(sec, "slot_" + std::to_string(l) + "_pilot_number", std::to_string(10 + l));
                gp.Write(sec, "slot_" + std::to_string(l) + "_pilot_name", "DRIVER " + std::to_string(l));
                gp.Write(sec, "slot_" + std::to_string(l) + "_next", "1");
            }
        for (int l = 1; l <= 4; ++l)
            gp.Write("race_1_times", std::to_string(10 + l), std::to_string(carried + 1000 * l));
        EXPECT_TRUE(gp.Save(file, nullptr));
        return file;
    }

    // Lets the cars lap 10 s before the start (F2 for a session that waits
    // for it), then runs the session to its end.
    template<class Engine>
    void RunSession(Engine& engine)
    {
        engine.Enter();
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::WaitingForStart; }));
        const SessionTime until = engine.Now() + 10 * kSec;
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.Now() >= until; }));
        if (engine.State() == SessionState::WaitingForStart && !engine.Clock().countdownActive) {
            h.keys.PostKey(key::F2, 0);
            engine.Pass();
        }
        ASSERT_TRUE(RunUntil(h, engine, [&] { return engine.State() == SessionState::AfterSession; }));
        engine.Exit();
    }

    // Every crossing after the start is a lap, but the first one when no
    // time was carried (it starts the lap); no lap is shorter than the car's.
    void ExpectLaps(const LaneLapTimer& timer, const Car& car, SessionTime start, bool carried)
    {
        const int crossings = console->CrossingsReadAfter(car.lane, start);
        ASSERT_GE(crossings, 5) << "lane " << car.lane;
        EXPECT_EQ(timer.Laps(), crossings - (carried ? 0 : 1))
            << "lane " << car.lane << ": " << crossings << " crossings after the start";
        EXPECT_GE(timer.BestLap(), car.lap) << "lane " << car.lane << ": best " << LapText(timer.BestLap())
                                            << " of a car lapping in " << LapText(car.lap);
        EXPECT_EQ(timer.Penalties(), 0) << "lane " << car.lane;
    }

    std::filesystem::path dir;
    SessionHarness h;
    LatchingConsole* console = nullptr;
};

struct RaceCase {
    const char* name;
    int session;         // 0: stand-alone
    SessionTime carried; // lane 1's; lane n carries n-1 s more
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceAfterLiveLanes : public PassesBeforeStart, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(RaceAfterLiveLanes, LapsAreTheCrossingsAfterTheStart)
{
    const RaceCase& c = GetParam();
    FakeRaceView view;
    RaceEngine engine{view, h.Ports()};
    if (c.session > 0)
        engine.Load(
            gp::LoadRaceSession(WriteGp(c.session, c.carried), "1", "GP", "RACE 1", ConfiguredRaceSetup()).setup);
    else
        engine.Load(ConfiguredRaceSetup());
    engine.Prepare();
    RunSession(engine);
    for (const Car& car : kCars)
        ExpectLaps(engine.Timer(car.lane), car, engine.Clock().sessionStart, c.session >= 2);
}

INSTANTIATE_TEST_SUITE_P(Sessions, RaceAfterLiveLanes,
                         ::testing::Values(RaceCase{"StandAlone", 0, 0}, RaceCase{"GpFirstSession", 1, 0},
                                           RaceCase{"GpResumedWithCarriedTime", 2, 15000}),
                         [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

TEST_F(PassesBeforeStart, QualifyingRunTimesOnlyTheCrossingsAfterTheStart)
{
    FakeQualifyingView view;
    QualifyingEngine engine{view, h.Ports()};
    engine.Load(ConfiguredQualifyingSetup());
    engine.Prepare();
    RunSession(engine);
    ExpectLaps(engine.Timer(), kCars[3], engine.Clock().sessionStart, false); // lane 4, the qualifying lane
}

} // namespace
} // namespace quen::testing
