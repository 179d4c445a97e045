// Recomputing and saving the championship standings over generated
// championships of growing size: R races of 78 drivers on 8 lanes, every
// session held. The cost per lane record should stay about flat as R grows.
#include "gp/gp_race_run.h"
#include "gp/gp_timetable.h"
#include "results/computation/results.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace quen;

constexpr int kDrivers = 78;

// The file written by Generate and the number of lane records in it, which the benchmarks divide
// their time by. Whoever calls Generate removes the file.
struct Championship {
    std::filesystem::path file;
    std::int64_t laneRecords = 0;
};

// Every value comes from the loop counters, so the same number of races gives the same
// championship on every run. The process id in the file name keeps two benchmark processes apart.
Championship Generate(int races)
{
    Championship c;
    c.file = std::filesystem::temp_directory_path() /
             ("quen_bench_gp_" + std::to_string(::getpid()) + "_" + std::to_string(races) + ".ini");
    const gp::TrackLanes lanes = gp::TrackLanes::Ring({1, 2, 3, 4, 5, 6, 7, 8});
    IniStore store;
    for (int d = 1; d <= kDrivers; ++d)
        store.Write("pilots", std::to_string(d), "DRIVER " + std::to_string(d));
    // Drivers 1, 8, 15 and so on up to 78 get a correction, twelve in all.
    for (int d = 1; d <= kDrivers; d += 7)
        store.Write("pilots_corrections", std::to_string(d), "-2");
    std::vector<gp::TimetableDriver> drivers;
    for (int d = 1; d <= kDrivers; ++d)
        drivers.push_back({std::to_string(d), "DRIVER " + std::to_string(d), d});
    // Built once and written for every race, so all races share one timetable and the record count
    // grows in step with the races.
    const auto sessions = gp::BuildTimetable(drivers, lanes);
    for (int r = 1; r <= races; ++r) {
        const std::string race = std::to_string(r);
        store.Write("races", race, "RACE " + race);
        gp::WriteTimetable(store, race, sessions, lanes);
        for (std::size_t s = 0; s < sessions.size(); ++s) {
            // Sections count sessions from 1 while s counts from 0: the first session of race 3 is
            // race_3_1.
            const std::string section = "race_" + race + "_" + std::to_string(s + 1);
            store.Write(section, "run", "1");
            for (const auto& record : sessions[s]) {
                const std::string slot = "slot_" + std::to_string(record.lane);
                // The seed lies between 0 and 96, which gives 20 to 30 laps, a best of 48000 to
                // 51552 and 0 to 2 penalties. Race 1, first session, lane 1: 138 % 97 = 41, so 28
                // laps, a best of 49517 and 2 penalties.
                const auto seed = static_cast<int>((r * 131 + s * 17 + record.lane * 7) % 97);
                store.Write(section, slot + "_laps", std::to_string(20 + seed % 11));
                store.Write(section, slot + "_best", std::to_string(48000 + seed * 37));
                store.Write(section, slot + "_penaltys", std::to_string(seed % 3));
                ++c.laneRecords;
            }
        }
        for (int d = 1; d <= kDrivers; d += 5)
            store.Write("race_" + race + "_zones", std::to_string(d), std::to_string(d % 9));
    }
    store.Save(c.file, nullptr);
    return c;
}

void ComputeAndSaveGp(benchmark::State& state)
{
    const Championship c = Generate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        results::ComputeGpResults(c.file);
        results::SaveGpResults(c.file);
    }
    state.counters["lane_records"] = static_cast<double>(c.laneRecords);
    // The invariant rate multiplies the records by the iterations before dividing by the time, and
    // the inversion turns that into seconds per record. With 1000 records, 10 iterations in 2 s
    // give 0.0002 s.
    state.counters["time_per_record"] = benchmark::Counter(
        static_cast<double>(c.laneRecords), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(c.file);
}

// The same work on a store already in memory: no file reading, no flush to disk.
void ComputeAndSaveGpInMemory(benchmark::State& state)
{
    const Championship c = Generate(static_cast<int>(state.range(0)));
    IniStore store;
    // Loaded once before the timed loop, so reading the file costs the measurement nothing.
    store.Load(c.file, nullptr);
    results::ResultTables tables;
    for (auto _ : state) {
        results::ComputeGpFrom(store, tables);
        results::SaveGpInto(tables, store);
        benchmark::DoNotOptimize(tables.gp.data());
    }
    state.counters["lane_records"] = static_cast<double>(c.laneRecords);
    state.counters["time_per_record"] = benchmark::Counter(
        static_cast<double>(c.laneRecords), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove(c.file);
}

BENCHMARK(ComputeAndSaveGp)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(ComputeAndSaveGpInMemory)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
