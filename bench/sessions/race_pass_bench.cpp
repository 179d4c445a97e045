// One pass of a running eight-lane race against the in-process simulated
// console: time per pass and console exchanges per pass.
#include "sessions/race_engine.h"
#include "tests/sessions/session_fakes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quen;
using namespace quen::testing;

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
    RunUntil(h, engine, [&] { return engine.State() == 13; });
    h.console.TakeCommandLog();

    std::size_t exchanges = 0;
    std::int64_t passes = 0;
    for (auto _ : state) {
        h.clock.Advance(10); // 1 ms between passes, as the loop sleeps
        engine.Pass();
        exchanges += h.console.TakeCommandLog().size();
        ++passes;
    }
    state.counters["exchanges_per_pass"] = static_cast<double>(exchanges) / static_cast<double>(passes);
    int laps = 0;
    for (int l = 1; l <= 8; ++l)
        laps += engine.Timer(l).Laps();
    state.counters["laps"] = laps;
}
BENCHMARK(RunningRacePass);

} // namespace

BENCHMARK_MAIN();
