// What an operator waits for on a growing championship, along both axes
// (races at 78 drivers, drivers at 8 races): the GP report, the GP listings,
// preparing a race and saving the standings. Every case reports the time per
// lane record held in the file, which should stay about flat as it grows.
//
// QUEN_BENCH_FOLDER names a program folder to work in and keep (to compare
// the files written by two builds); otherwise a temporary one is removed.
#include "bench/gp/championship.h"
#include "foundation/atomic_file.h"
#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "foundation/startup.h"
#include "results/computation/results.h"
#include "results/listings/gp_listings.h"
#include "results/reports/gp_report.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace quen;
namespace fs = std::filesystem;

// The program folder with the built-in configuration, as after a first start.
fs::path ProgramFolder()
{
    static const fs::path folder = [] {
        const char* kept = std::getenv("QUEN_BENCH_FOLDER");
        fs::path f = kept ? fs::path(kept)
                          : fs::temp_directory_path() / ("quen_bench_gp_" + std::to_string(::getpid()));
        fs::create_directories(f);
        Program().folder = f;
        Config().OpenInMemory("[parameters]\nlanguage=language_us\n");
        Config().WriteAllDefaults();
        Config().LoadParameters();
        LoadColors();
        LoadLanes();
        if (!kept)
            std::atexit([] { fs::remove_all(Program().folder); });
        return f;
    }();
    return folder;
}

bench::ChampionshipSize SizeOf(const benchmark::State& state, bool lastRaceUnprepared = false)
{
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), lastRaceUnprepared};
}

fs::path FileFor(const bench::ChampionshipSize& size, const char* what)
{
    return ProgramFolder() /
           ("GP_" + std::string(what) + "_" + std::to_string(size.races) + "x" + std::to_string(size.drivers) + ".INI");
}

// Writes the championship; with results, its result sections are saved as the
// report would save them.
bench::Championship WriteChampionship(const fs::path& file, const bench::ChampionshipSize& size, bool results)
{
    bench::Championship c = bench::GenerateChampionship(size);
    c.store.Save(file, nullptr);
    if (results)
        WriteGpReport(file);
    c.store.Load(file, nullptr);
    return c;
}

void PerRecord(benchmark::State& state, std::int64_t records)
{
    state.counters["lane_records"] = static_cast<double>(records);
    state.counters["per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The page alone, from a file whose results are saved (the report viewer's page).
void GpReportPageOnly(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const bench::Championship c = WriteChampionship(FileFor(size, "page"), size, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(GpReportPage(c.store));
    PerRecord(state, c.laneRecords);
}

// The whole report: every result computed and saved, then the page written.
void GpReportWhole(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const fs::path file = FileFor(size, "report");
    const bench::Championship c = WriteChampionship(file, size, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteGpReport(file).written);
    PerRecord(state, c.laneRecords);
}

void GpListings(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const fs::path file = FileFor(size, "listings");
    const bench::Championship c = WriteChampionship(file, size, true);
    const std::string lastRace = std::to_string(size.races);
    for (auto _ : state) {
        WriteGpResultsListing(file, nullptr);
        WriteRaceResultsListing(file, lastRace, nullptr);
        WriteQualifyingResultsListing(file, nullptr);
    }
    PerRecord(state, c.laneRecords);
}

// The last race's timetable written into a file holding all the others.
void PrepareLastRace(benchmark::State& state)
{
    const auto size = SizeOf(state, true);
    const fs::path file = FileFor(size, "prepare");
    const fs::path unprepared = file.string() + ".unprepared";
    bench::Championship c = WriteChampionship(unprepared, size, false);
    const std::string lastRace = std::to_string(size.races);
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(unprepared, file, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        gp::PrepareRace(file, lastRace, bench::EightLanes());
    }
    PerRecord(state, c.laneRecords * size.races / std::max(size.races - 1, 1));
}

void SaveStandings(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const fs::path file = FileFor(size, "standings");
    const bench::Championship c = WriteChampionship(file, size, true);
    const std::string lastRace = std::to_string(size.races);
    for (auto _ : state) {
        results::ComputeRaceResults(file, lastRace);
        results::SaveRaceResults(file, lastRace);
        results::ComputeGpResults(file);
        results::SaveGpResults(file);
    }
    PerRecord(state, c.laneRecords);
}

// What every GP operation starts and ends with: the file opened into a store and written back.
void OpenAndSave(benchmark::State& state)
{
    const auto size = SizeOf(state);
    const fs::path file = FileFor(size, "open");
    const bench::Championship c = WriteChampionship(file, size, false);
    for (auto _ : state) {
        IniStore gp;
        gp.Load(file, nullptr);
        gp.Save(file, nullptr);
    }
    PerRecord(state, c.laneRecords);
}

// The standings computed and saved on a store already in memory: no file read, no flush.
void StandingsInMemory(benchmark::State& state)
{
    const auto size = SizeOf(state);
    bench::Championship c = bench::GenerateChampionship(size);
    results::ResultTables tables;
    for (auto _ : state) {
        results::ComputeGpFrom(c.store, tables);
        results::SaveGpInto(tables, c.store);
        benchmark::DoNotOptimize(tables.gp.data());
    }
    PerRecord(state, c.laneRecords);
}

// {races, drivers}: the races axis at 78 drivers, the drivers axis at 8 races.
void Sizes(benchmark::internal::Benchmark* b)
{
    for (int races : {2, 8, 32})
        b->Args({races, 78});
    for (int drivers : {20, 312})
        b->Args({8, drivers});
    b->ArgNames({"races", "drivers"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(OpenAndSave)->Apply(Sizes);
BENCHMARK(GpReportPageOnly)->Apply(Sizes);
BENCHMARK(GpReportWhole)->Apply(Sizes);
BENCHMARK(GpListings)->Apply(Sizes);
BENCHMARK(PrepareLastRace)->Apply(Sizes);
BENCHMARK(SaveStandings)->Apply(Sizes);
BENCHMARK(StandingsInMemory)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
