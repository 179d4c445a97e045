// A running eight-lane race on the race screen (offscreen), against the
// simulated console program on a pseudo-terminal: passes per second, the
// time from a crossing to the redrawn row, and this process's CPU share;
// without the live-timing server, with it and no spectator, with 50
// WebSocket spectators (in a process of their own), with 50 phones and 2
// scoreboards, and with 50 while 250 half-open connections are held from
// one other address.
// Lanes 1-7 carry simulated cars; lane 8's crossings are sent to the
// simulator by hand so each one's moment is known.
#include "bench/support/race_bench_harness.h"
#include "bench/support/race_on_pty.h"
#include "live/live_page.h"
#include "live/live_server.h"
#include "screens/key_router.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace quen;

using bench::StartChild;

// A process of quen-live-clients: N WebSocket spectators on the live page's
// socket, each from an address of its own, or a flood of N half-open
// connections from one address.
struct LiveClients {
    pid_t pid = -1;
    FILE* input = nullptr;
    FILE* output = nullptr;

    bool Start(int port, int count) { return Run({QUEN_LIVE_CLIENTS, std::to_string(port), std::to_string(count)}); }
    bool StartFlood(int port, int count, const std::string& from)
    {
        return Run({QUEN_LIVE_CLIENTS, "--flood", std::to_string(port), std::to_string(count), from});
    }
    // Ends them; the messages the spectators received (-1 for a flood).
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
    ~LiveClients() { Stop(); }

private:
    bool Run(std::vector<std::string> args)
    {
        if (!StartChild(std::move(args), pid, input, output))
            return false;
        char line[128] = {};
        return fgets(line, sizeof line, output) && std::string(line).starts_with("connected");
    }
};

void BM_RunningRaceOnPty(benchmark::State& state)
{
    bench::UseRaceSettings();
    bench::ConsoleOnPty console;
    if (!console.Open(state))
        return;

    // range(1): -1 no live-timing server, else the number of spectators;
    // range(2): half-open connections held from one other address meanwhile.
    const int spectatorCount = static_cast<int>(state.range(1));
    const int floodCount = static_cast<int>(state.range(2));
    LiveTimingServer live;
    LiveClients flood, spectators;
    std::string error;
    if (spectatorCount >= 0) {
        if (!live.Start("127.0.0.1", 0, LivePage({}), &error)) {
            state.SkipWithError(("live timing: " + error).c_str());
            return;
        }
        // The flood first: the spectators come while it holds its connections.
        if ((floodCount > 0 && !flood.StartFlood(live.Port(), floodCount, "127.0.0.2")) ||
            !spectators.Start(live.Port(), spectatorCount)) {
            state.SkipWithError("live timing: the flood or the spectators did not start");
            return;
        }
    }
    bench::MeasureRunningRace(state, console, nullptr, spectatorCount >= 0 ? &live : nullptr);
    if (spectatorCount >= 0) {
        state.counters["live_clients"] = live.Clients();
        state.counters["live_pushes"] = static_cast<double>(live.Pushes());
        state.counters["client_messages"] = static_cast<double>(spectators.Stop());
        flood.Stop();
    }
}

BENCHMARK(BM_RunningRaceOnPty)
    ->ArgNames({"seconds", "spectators", "flood"})
    ->Args({40, -1, 0})
    ->Args({40, 0, 0})
    ->Args({40, 50, 0})
    ->Args({40, 52, 0}) // 50 phones and 2 scoreboards: the same socket
    ->Args({40, 50, 250})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed. The final 0 keeps
    // a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    quen::InstallKeyRouter(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
