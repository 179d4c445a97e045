// The start-up prune of rental.dat with a million records over three years
// of dates, pruned to the last seven days, from a fresh copy each time.
#include "foundation/atomic_file.h"
#include "rental/usage_file.h"
#include "rental/usage_prune.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace quen;
namespace fs = std::filesystem;

void PruneMillionRecords(benchmark::State& state)
{
    // Set before the first record is encoded, because ShortDateText supplies the date text stored
    // in each one.
    SetSystemShortDateFormat(ShortDateFormat{});
    const auto records = static_cast<int>(state.range(0));
    const fs::path folder = fs::temp_directory_path() / ("quen_bench_usage_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path original = folder / "original.dat", file = folder / "rental.dat";
    const CivilDate today{2024, 3, 15};
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(records) * kUsageRecordSize);
    for (int i = 0; i < records; ++i) {
        // Spreads the records evenly, oldest first, over 1096 days: the first falls 1095 days
        // before today and, with a million records, the last on today, about 912 a day. The
        // product is taken in 64 bits, as a 32-bit int would overflow from about two million
        // records.
        const std::int64_t day = DayNumber(today) - 1095 + static_cast<std::int64_t>(i) * 1096 / records;
        bytes += EncodeUsageRecord({ShortDateText(DateOfDayNumber(day)), 1 + i % 14, 60, 1 + i % 8});
    }
    WriteFileAtomically(original, bytes, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new copy, every iteration after the first would prune a file that is already
        // short.
        fs::copy_file(original, file, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        std::string error;
        if (!PruneUsageFile(file, 7, {today, 10, 0, 0}, &error))
            state.SkipWithError(error.c_str());
    }
    // Taken from the file the last iteration left behind, so it must be read before the folder
    // goes.
    state.counters["kept"] = static_cast<double>(fs::file_size(file) / kUsageRecordSize);
    fs::remove_all(folder);
}
BENCHMARK(PruneMillionRecords)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
