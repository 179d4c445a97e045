// One pass of a running eight-lane race: time per pass and heap allocations
// per pass (every operator new of the process is counted).
//
// RunningRacePass runs against the in-process simulated console with cars
// on every lane. NoLapPass and LapPass run against a scripted console that
// itself allocates nothing, so what they count is the engine's own work: a
// pass in which no car crosses, and a pass in which one lane counts a lap.
#include "foundation/lanes.h"
#include "sessions/race_engine.h"
#include "tests/sessions/allocation_count.h"
#include "tests/sessions/running_race.h"
#include "tests/sessions/session_fakes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quen;
using namespace quen::testing;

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
    const std::int64_t before = AllocationCount();
    for (auto _ : state)
        race.Pass();
    Report(state, AllocationCount() - before, Laps(race.engine));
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
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        race.h.clock.Advance(6000);
        race.console->Pass(LaneSensor(lane + 1));
        lane = (lane + 1) % 8;
        race.engine.Pass();
    }
    Report(state, AllocationCount() - before, Laps(race.engine) - lapsBefore);
}
// 200000 passes of 0.6 s stay well within the console's signed 32-bit time.
BENCHMARK(LapPass)->Iterations(200000);

void RunningRacePass(benchmark::State& state)
{
    SessionHarness h;
    SessionHarness::Set("time_session_race", "1000000");
    SessionHarness::Set("enable_voice_common", "0");
    for (int l = 1; l <= 8; ++l)
        h.console.AddCar({.relay = l,
                          .sensor = l,
                          .meanLapUnits = static_cast<std::uint32_t>(40000 + 1000 * l),
                          .spreadUnits = 2000});
    FakeRaceView view;
    RaceEngine engine(view, h.Ports());
    engine.Load(ConfiguredRaceSetup());
    engine.Enter();
    RunUntil(h, engine, [&] { return engine.State() == SessionState::Running; });
    h.console.TakeCommandLog();

    std::size_t exchanges = 0;
    const int lapsBefore = Laps(engine);
    const std::int64_t before = AllocationCount();
    for (auto _ : state) {
        h.clock.Advance(10); // 1 ms between passes, as the loop sleeps
        engine.Pass();
        exchanges += h.console.TakeCommandLog().size();
    }
    Report(state, AllocationCount() - before, Laps(engine) - lapsBefore);
    state.counters["exchanges_per_pass"] = static_cast<double>(exchanges) / static_cast<double>(state.iterations());
}
BENCHMARK(RunningRacePass);

} // namespace

BENCHMARK_MAIN();
