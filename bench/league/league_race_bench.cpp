// The league's cost to a race night: a running eight-lane race on the race
// screen (offscreen) against the simulated console program on a
// pseudo-terminal, with the league off, and on with its publisher connected
// to a real mosquitto on the loopback carrying one spectator or a thousand
// (in a process of their own). Passes per second, this process's CPU share
// (the league's client thread included) and the time from a crossing to the
// redrawn row; the broker's CPU is reported beside.
// Lanes 1-7 carry simulated cars; lane 8's crossings are sent to the
// simulator by hand so each one's moment is known.
#include "bench/support/race_bench_harness.h"
#include "bench/support/race_on_pty.h"
#include "league/league_publisher.h"
#include "screens/key_router.h"
#include "test_broker.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace quen;

using bench::StartChild;

// A process of quen-league-spectators: N MQTT subscribers on the broker.
struct Spectators {
    pid_t pid = -1;
    FILE* input = nullptr;
    FILE* output = nullptr;

    bool Start(int port, int count, const std::string& filter)
    {
        if (!StartChild({QUEN_LEAGUE_SPECTATORS, std::to_string(port), std::to_string(count), filter}, pid, input,
                        output))
            return false;
        char line[128] = {};
        return fgets(line, sizeof line, output) && std::string(line).starts_with("connected");
    }
    // Ends them; the messages they received.
    long long Stop()
    {
        long long figure = -1;
        if (input) {
            fclose(input);
            input = nullptr;
            char line[128] = {};
            if (fgets(line, sizeof line, output))
                std::sscanf(line, "%*s %lld", &figure);
        }
        if (pid > 0) {
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        return figure;
    }
    ~Spectators() { Stop(); }
};

// The CPU seconds a process has used so far (utime + stime of /proc/PID/stat).
double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    if (fields.size() < 13)
        return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void BM_LeagueRaceOnPty(benchmark::State& state)
{
    bench::UseRaceSettings();
    bench::ConsoleOnPty console;
    if (!console.Open(state))
        return;

    // range(1): -1 the league off, else its publisher on with that many spectators.
    const int spectatorCount = static_cast<int>(state.range(1));
    std::unique_ptr<test::TestBroker> broker;
    LeaguePublisher league;
    Spectators spectators;
    std::string error;
    if (spectatorCount >= 0) {
        broker = std::make_unique<test::TestBroker>();
        if (!league.Start(CheckLeagueSettings({"1", "mqtt://127.0.0.1:" + std::to_string(broker->PlainPort()), "bench",
                                               "", "", "", "", ""}),
                          console.Folder(), &error)) {
            state.SkipWithError(("league: " + error).c_str());
            return;
        }
        if (spectatorCount > 0 && !spectators.Start(broker->PlainPort(), spectatorCount, "quenvarith/#")) {
            state.SkipWithError("league: the spectators did not start");
            return;
        }
    }
    double brokerCpuStart = 0;
    bench::MeasureRunningRace(
        state, console, spectatorCount >= 0 ? &league : nullptr, spectatorCount >= 0 ? &league : nullptr,
        {[&] { brokerCpuStart = broker ? ProcessCpuSeconds(broker->Pid()) : 0; },
         [&](double wall) {
             if (broker)
                 state.counters["broker_cpu_pct"] = 100.0 * (ProcessCpuSeconds(broker->Pid()) - brokerCpuStart) / wall;
         }});
    if (spectatorCount >= 0) {
        state.counters["snapshots_sent"] = static_cast<double>(league.SnapshotsSent());
        state.counters["laps_acknowledged"] = static_cast<double>(league.Acknowledged());
        state.counters["league_pending"] = static_cast<double>(league.Pending());
        state.counters["spectator_messages"] = static_cast<double>(spectators.Stop());
        league.Stop();
    }
}

BENCHMARK(BM_LeagueRaceOnPty)
    ->ArgNames({"seconds", "spectators"})
    ->Args({30, -1})
    ->Args({30, 1})
    ->Args({30, 1000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUEN_MODULE_DIR", QUEN_MODULE_DIR, 0); // the league's MQTT client in the build
    QApplication app(argc, argv);
    quen::InstallKeyRouter(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
