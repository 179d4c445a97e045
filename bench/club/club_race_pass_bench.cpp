// The race pass with the club database on against off: time per pass and the
// heap allocations of the session loop's thread per pass (the database's
// writer thread counted apart). Off: the program's feed without the club
// (as the race benchmark of the sessions). On: the club feed with its writer
// thread committing to a real club.db and the records checked in memory.
#include "app/club_adapters.h"
#include "bench/club/loop_allocations.h"
#include "club/club_store.h"
#include "club/club_writer.h"
#include "club/record_book.h"
#include "foundation/lanes.h"
#include "tests/sessions/running_race.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace quen;
using namespace quen::testing;
namespace fs = std::filesystem;

// A race like RunningRace's whose feed is the club's.
struct ClubRace {
    SessionHarness h;
    ScriptedConsole* console = nullptr;
    FakeRaceView view;
    fs::path folder = fs::temp_directory_path() / ("quen-club-pass-" + std::to_string(::getpid()));
    club::ClubStore store;
    club::RecordBook book;
    std::unique_ptr<club::ClubWriter> writer;
    std::unique_ptr<ClubFeed> feed;
    std::unique_ptr<RaceEngine> engine;

    ClubRace()
    {
        SessionHarness::Set("time_session_race", "1000000");
        SessionHarness::Set("time_session_interval", "10");
        SessionHarness::Set("enable_voice_common", "0");
        fs::create_directories(folder);
        store.Open(folder / "club.db", "bench");
        writer = std::make_unique<club::ClubWriter>(store, IsRegisterDriver,
                                                    [] { return std::string("2025-03-14 21:00:00"); });
        feed = std::make_unique<ClubFeed>(writer.get(), book, h.announcer, nullptr,
                                          [] { return fs::path("bench.CSV"); });
        auto link = std::make_unique<ScriptedConsole>(h.clock);
        console = link.get();
        SetConsole(std::move(link));
        SessionPorts ports = h.Ports();
        ports.laps = feed.get();
        ports.notices = feed.get();
        engine = std::make_unique<RaceEngine>(view, ports);
        engine->Load(ConfiguredRaceSetup());
        engine->Enter();
        while (engine->State() != SessionState::Running && engine->Pass())
            h.clock.Advance(100);
    }
    ~ClubRace()
    {
        engine.reset();
        writer->Stop();
        store.Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void Report(benchmark::State& state, std::int64_t loopAllocations, std::int64_t allAllocations)
{
    const auto passes = static_cast<double>(state.iterations());
    state.counters["loop_allocs_per_pass"] = static_cast<double>(loopAllocations) / passes;
    state.counters["all_allocs_per_pass"] = static_cast<double>(allAllocations) / passes;
}

template<typename Race>
void NoLap(benchmark::State& state, Race& race, RaceEngine& engine)
{
    const std::int64_t loop = bench::ThreadAllocations(), all = bench::ProcessAllocations();
    for (auto _ : state) {
        race.h.clock.Advance(10);
        engine.Pass();
    }
    Report(state, bench::ThreadAllocations() - loop, bench::ProcessAllocations() - all);
}

// Every pass a lap, the lanes in turn 0.6 s apart (each lap 4.8 s).
template<typename Race>
void Lap(benchmark::State& state, Race& race, RaceEngine& engine)
{
    for (int l = 1; l <= 8; ++l) {
        race.h.clock.Advance(6000);
        race.console->Pass(LaneSensor(l));
        engine.Pass();
    }
    int lane = 0;
    const std::int64_t loop = bench::ThreadAllocations(), all = bench::ProcessAllocations();
    for (auto _ : state) {
        race.h.clock.Advance(6000);
        race.console->Pass(LaneSensor(lane + 1));
        lane = (lane + 1) % 8;
        engine.Pass();
    }
    Report(state, bench::ThreadAllocations() - loop, bench::ProcessAllocations() - all);
}

void NoLapPassDatabaseOff(benchmark::State& state)
{
    RunningRace race;
    NoLap(state, race, race.engine);
}
BENCHMARK(NoLapPassDatabaseOff);

void NoLapPassDatabaseOn(benchmark::State& state)
{
    ClubRace race;
    NoLap(state, race, *race.engine);
}
BENCHMARK(NoLapPassDatabaseOn);

void LapPassDatabaseOff(benchmark::State& state)
{
    RunningRace race;
    Lap(state, race, race.engine);
}
BENCHMARK(LapPassDatabaseOff)->Iterations(200000);

void LapPassDatabaseOn(benchmark::State& state)
{
    ClubRace race;
    Lap(state, race, *race.engine);
    race.writer->Sync();
    state.counters["laps_written"] = static_cast<double>(race.writer->LapsWritten());
}
BENCHMARK(LapPassDatabaseOn)->Iterations(200000);

} // namespace

BENCHMARK_MAIN();
