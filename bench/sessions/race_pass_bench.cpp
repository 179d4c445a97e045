// One pass of a running eight-lane race: time per pass and heap allocations
// per pass (every operator new of the process is counted).
//
// RunningRacePass runs against the in-process simulated console with cars
// on every lane. NoLapPass and LapPass run against a scripted console that
// itself allocates nothing, so what they count is the engine's own work: a
// pass in which no car crosses, and a pass in which one lane counts a lap.
#include "console/commands.h"
#include "foundation/lanes.h"
#include "sessions/race_engine.h"
#include "tests/sessions/session_fakes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocations{0};

} // namespace

// The replaced operators pair malloc with free; the compiler, seeing only the
// standard names, would take them for a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace quen;
using namespace quen::testing;

// Answers every command at once with the manual clock's time; a 'Y' carries
// the sensors passed since the last one.
class ScriptedConsole final : public ConsoleTransport {
public:
    explicit ScriptedConsole(const sim::ManualClock& clock) : clock_(clock) {}
    bool IsOpen() const override { return true; }
    ConsoleReply Exchange(std::uint8_t command) override
    {
        ConsoleReply reply{};
        reply[0] = command == command::kPing ? 0x55 : 0;
        if (command == 'Y') {
            for (int sensor = 1; sensor <= kSensorCount; ++sensor)
                if (pending_ & (1u << sensor))
                    reply[SensorReplyByte(sensor)] |= SensorMask(sensor);
            pending_ = 0;
        }
        const auto now = static_cast<std::uint32_t>(clock_.NowUnits());
        for (int i = 0; i < 4; ++i)
            reply[2 + i] = static_cast<std::uint8_t>(now >> (24 - 8 * i));
        return reply;
    }
    std::uint8_t Exchange3(std::uint8_t, std::uint8_t, std::uint8_t) override { return 0; }
    void Pass(int sensor) { pending_ |= 1u << sensor; }

private:
    const sim::ManualClock& clock_;
    unsigned pending_ = 0;
};

// Takes the lap log and live state as the program's feed does, keeping nothing.
class QuietFeed final : public SessionFeed {
public:
    void SessionStarted(const LapSession&) override {}
    void LapCounted(const CountedLap&) override {}
    void SessionEnded() override {}
    void Changed(const LiveSnapshot&) override { ++changes; }
    long changes = 0;
};

SessionPorts WithFeed(SessionPorts ports, SessionFeed* feed)
{
    ports.feed = feed;
    return ports;
}

// A stand-alone race on eight lanes with the program's feed, run up to its
// running state.
struct RunningRace {
    SessionHarness h;
    ScriptedConsole* console = nullptr;
    FakeRaceView view;
    QuietFeed feed;
    RaceEngine engine{view, WithFeed(h.Ports(), &feed)};

    RunningRace()
    {
        SessionHarness::Set("time_session_race", "1000000");
        SessionHarness::Set("time_session_interval", "10");
        SessionHarness::Set("enable_voice_common", "0");
        auto link = std::make_unique<ScriptedConsole>(h.clock);
        console = link.get();
        SetConsole(std::move(link));
        engine.Load();
        engine.Enter();
        while (engine.State() != SessionState::Running && engine.Pass())
            h.clock.Advance(100);
    }
};

void Report(benchmark::State& state, std::int64_t allocations, std::int64_t laps)
{
    const auto passes = static_cast<double>(state.iterations());
    state.counters["allocs_per_pass"] = static_cast<double>(allocations) / passes;
    state.counters["laps_per_pass"] = static_cast<double>(laps) / passes;
}

int Laps(const RaceEngine& engine)
{
    int laps = 0;
    for (int l = 1; l <= 8; ++l)
        laps += engine.Timer(l).Laps();
    return laps;
}

void NoLapPass(benchmark::State& state)
{
    RunningRace race;
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) {
        race.h.clock.Advance(10); // 1 ms between passes, as the loop sleeps
        race.engine.Pass();
    }
    Report(state, g_allocations.load() - before, Laps(race.engine));
}
BENCHMARK(NoLapPass);

// Every pass one lane crosses, the lanes in turn, 0.6 s apart: each crossing
// is a lap (4.8 s after the lane's last one).
void LapPass(benchmark::State& state)
{
    RunningRace race;
    int lane = 0;
    for (int l = 1; l <= 8; ++l) { // every lane's first crossing only starts its timing
        race.h.clock.Advance(6000);
        race.console->Pass(LaneSensor(l));
        race.engine.Pass();
    }
    const int lapsBefore = Laps(race.engine);
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) {
        race.h.clock.Advance(6000);
        race.console->Pass(LaneSensor(lane + 1));
        lane = (lane + 1) % 8;
        race.engine.Pass();
    }
    Report(state, g_allocations.load() - before, Laps(race.engine) - lapsBefore);
}
// 200000 passes of 0.6 s stay well within the console's signed 32-bit time.
BENCHMARK(LapPass)->Iterations(200000);

void RunningRacePass(benchmark::State& state)
{
    SessionHarness h;
    SessionHarness::Set("time_session_race", "1000000");
    SessionHarness::Set("enable_voice_common", "0");
    for (int l = 1; l <= 8; ++l)
        h.console.AddCar({.relay = l, .sensor = l, .meanLapUnits = static_cast<std::uint32_t>(40000 + 1000 * l),
                          .spreadUnits = 2000});
    FakeRaceView view;
    RaceEngine engine(view, h.Ports());
    engine.Load();
    engine.Enter();
    RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; });
    h.console.TakeCommandLog();

    std::size_t exchanges = 0;
    const int lapsBefore = Laps(engine);
    const std::int64_t before = g_allocations.load();
    for (auto _ : state) {
        h.clock.Advance(10); // 1 ms between passes, as the loop sleeps
        engine.Pass();
        exchanges += h.console.TakeCommandLog().size();
    }
    Report(state, g_allocations.load() - before, Laps(engine) - lapsBefore);
    state.counters["exchanges_per_pass"] = static_cast<double>(exchanges) / static_cast<double>(state.iterations());
}
BENCHMARK(RunningRacePass);

} // namespace

BENCHMARK_MAIN();
