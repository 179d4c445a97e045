// The club database over ten club years (5 million laps, 50,000 sessions,
// 2,000 drivers, made once by the generator): start-up against an empty
// database, the records pages, a driver page, and the register's completion
// per key typed. The page cache is warm after the first round: the figures
// are those of a second start, as on a race night.
#include "bench/club/club_years.h"
#include "club/club_store.h"
#include "club/driver_index.h"
#include "club/pages/record_pages.h"
#include "club/record_book.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace quen;
namespace fs = std::filesystem;

// This run's scratch folders, removed at exit.
struct ScratchRoot {
    fs::path path = fs::temp_directory_path() / ("quen-club-bench-" + std::to_string(::getpid()));
    ~ScratchRoot()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path Scratch(const std::string& name)
{
    static ScratchRoot root;
    const fs::path folder = root.path / name;
    fs::create_directories(folder);
    return folder;
}

const fs::path& BigDatabase()
{
    static const fs::path file = bench::ClubYearsDatabase({});
    return file;
}

// What the program does with club.db before the main menu shows: open
// (checked, migrated), the laps only the lap logs hold, the records and the
// register into memory.
void StartUp(benchmark::State& state, const fs::path& file, bool afterKill = false)
{
    const fs::path laps = Scratch("laps");
    for (auto _ : state) {
        if (afterKill) {
            // No stamp of a clean close: every page is read.
            state.PauseTiming();
            fs::remove(fs::path(file.string() + "-clean"));
            state.ResumeTiming();
        }
        club::ClubStore store;
        const club::OpenOutcome opened = store.Open(file, "bench");
        if (!store.IsOpen()) {
            state.SkipWithError(opened.error.c_str());
            return;
        }
        std::string error;
        store.ImportLapLogs(laps, {}, &error);
        club::RecordBook book;
        book.Load(store.Records());
        club::DriverIndex index;
        index.Load(store.Register());
        benchmark::DoNotOptimize(index.Size());
        state.PauseTiming();
        store.Close();
        state.ResumeTiming();
    }
}

void StartUpEmpty(benchmark::State& state)
{
    const fs::path file = Scratch("empty") / "club.db";
    {
        club::ClubStore store;
        store.Open(file, "bench");
    }
    StartUp(state, file);
}
BENCHMARK(StartUpEmpty)->Unit(benchmark::kMillisecond);

void StartUpTenYears(benchmark::State& state)
{
    // The first start of a database the generator made has no stamp yet.
    {
        club::ClubStore warm;
        warm.Open(BigDatabase(), "bench");
    }
    StartUp(state, BigDatabase());
}
BENCHMARK(StartUpTenYears)->Unit(benchmark::kMillisecond);

void StartUpTenYearsAfterKill(benchmark::State& state) { StartUp(state, BigDatabase(), true); }
BENCHMARK(StartUpTenYearsAfterKill)->Unit(benchmark::kMillisecond);

// What the start-up's check of the file reads, alone.
void QuickCheckTenYears(benchmark::State& state)
{
    for (auto _ : state) {
        club::Connection db;
        db.Open(BigDatabase(), true, nullptr);
        club::Statement check(db, "PRAGMA quick_check");
        check.Step();
        benchmark::DoNotOptimize(check.Text(0));
    }
}
BENCHMARK(QuickCheckTenYears)->Unit(benchmark::kMillisecond);

club::RecordPages Pages()
{
    const fs::path out = Scratch("pages");
    return club::RecordPages(BigDatabase(), out / "html" / "records", out / "export", club::PageTexts{});
}

void RecordsPages(benchmark::State& state)
{
    club::RecordPages pages = Pages();
    std::string error;
    for (auto _ : state)
        if (!pages.WriteRecords(&error))
            state.SkipWithError(error.c_str());
}
BENCHMARK(RecordsPages)->Unit(benchmark::kMillisecond);

// The driver with the most sessions: the longest page.
void DriverPage(benchmark::State& state)
{
    club::Connection db;
    db.Open(BigDatabase(), true, nullptr);
    std::int64_t busiest = 1;
    db.QueryNumber("SELECT driver_id FROM results GROUP BY driver_id ORDER BY count(*) DESC LIMIT 1", &busiest,
                   nullptr);
    club::RecordPages pages = Pages();
    std::string error;
    for (auto _ : state)
        if (!pages.WriteDriver(busiest, &error))
            state.SkipWithError(error.c_str());
    state.counters["driver"] = static_cast<double>(busiest);
}
BENCHMARK(DriverPage)->Unit(benchmark::kMillisecond);

// One key typed: the completion of the name so far, a letter at a time.
void CompletionPerKey(benchmark::State& state)
{
    club::DriverIndex index;
    {
        club::ClubStore store;
        store.Open(BigDatabase(), "bench");
        index.Load(store.Register());
    }
    const std::string typed[] = {"C", "C\xE9", "C\xE9s", "C\xE9sa", "C\xE9sar", "C\xE9sar ", "C\xE9sar R", "Z", "ZZ"};
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Completion(typed[k]));
        k = (k + 1) % std::size(typed);
    }
    state.counters["drivers"] = static_cast<double>(index.Size());
}
BENCHMARK(CompletionPerKey)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
