// How long the first use of a part waits for its module: each iteration is a
// fresh process (a module is loaded once per process) that times loading the
// module and looking up its table, as the first password check, print,
// publication or league start does. The page cache is warm after the first
// iteration, as on a club's PC once the program has run before.
#include "foundation/password_digest.h"
#include "league/league_publisher.h"
#include "results/printing/print_spooler.h"
#include "results/publishing/ftp_publisher.h"

#include "bench/support/fresh_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

template<quen::ModuleCheck (*Load)()>
void FirstUse(benchmark::State& state)
{
    double slowest = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = quen::bench::InFreshProcess([] {
            const auto began = std::chrono::steady_clock::now();
            const quen::ModuleCheck module = Load();
            const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            return module.reason.empty() ? taken : -1;
        });
        if (!seconds || *seconds < 0) {
            state.SkipWithError("the module did not load (see quenvarith --modules)");
            return;
        }
        state.SetIterationTime(*seconds);
        slowest = std::max(slowest, *seconds);
    }
    // The first run's files may have come from the disk: the wait to hold to 0.2 s.
    state.counters["slowest_ms"] = slowest * 1000;
}

void Runs(benchmark::internal::Benchmark* b) { b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20); }

BENCHMARK(FirstUse<quen::PasswordCryptoModule>)->Name("FirstUse/password_crypto")->Apply(Runs);
BENCHMARK(FirstUse<quen::PrintSpoolerModule>)->Name("FirstUse/print_spooler")->Apply(Runs);
BENCHMARK(FirstUse<quen::FtpClientModule>)->Name("FirstUse/ftp_client")->Apply(Runs);
BENCHMARK(FirstUse<quen::LeagueClientModule>)->Name("FirstUse/league_client")->Apply(Runs);

} // namespace

#include "bench/support/module_bench_main.h"
