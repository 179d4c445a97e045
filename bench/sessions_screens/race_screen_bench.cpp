// A running eight-lane race on the race screen (offscreen), against the
// simulated console program on a pseudo-terminal: passes per second, the
// time from a crossing to the redrawn row, and this process's CPU share;
// without the live-timing server, with it and no spectator, with 50
// WebSocket spectators (in a process of their own), with 50 phones and 2
// scoreboards, and with 50 while 250 half-open connections are held from
// one other address.
// Lanes 1-7 carry simulated cars; lane 8's crossings are sent to the
// simulator by hand so each one's moment is known.
#include "app/system_pc_clock.h"
#include "bench/support/race_bench_harness.h"
#include "console/console_link.h"
#include "console/serial_transport.h"
#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "live/live_page.h"
#include "live/live_server.h"
#include "screens/key_router.h"
#include "session_fakes.h"
#include "sessions/screens/race_screen.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_screens.h"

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
using Clock = std::chrono::steady_clock;

using bench::CpuSeconds;
using bench::Percentile;
using bench::Simulator;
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

    char folder[] = "/tmp/quen-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string link = std::string(folder) + "/console";
    Simulator sim;
    auto transport = std::make_unique<SerialTransport>();
    std::string error;
    if (!sim.Start(link) || !transport->Open(link, 19200, &error)) {
        state.SkipWithError(("simulator or terminal: " + error).c_str());
        return;
    }
    SetConsole(std::move(transport));

    testing::RecordingAnnouncer announcer;
    testing::FakeUsage usage;
    testing::FakeResults results;
    testing::FakeRecords records;
    SystemPcClock pcClock;
    // range(1): -1 no live-timing server, else the number of spectators;
    // range(2): half-open connections held from one other address meanwhile.
    const int spectatorCount = static_cast<int>(state.range(1));
    const int floodCount = static_cast<int>(state.range(2));
    LiveTimingServer live;
    LiveClients flood, spectators;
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
    OverlayWindowsPtr overlays = MakeOverlayWindows();
    SessionScreens sessions(SessionServices{announcer,
                                            usage,
                                            results,
                                            records,
                                            pcClock,
                                            ProcessConsole(),
                                            {},
                                            nullptr,
                                            spectatorCount >= 0 ? &live : nullptr},
                            *overlays);
    RaceScreen& page = sessions.RacePage();
    RaceEngine& race = sessions.Race();

    const auto measureFor = std::chrono::seconds(state.range(0));
    long long passes = 0;
    std::vector<double> latencies;
    Clock::time_point start{}, crossedAt{};
    double cpuStart = 0;
    bool measuring = false, waitingForRow = false;
    int lapsBefore = -1, paintsBefore = 0;
    auto lane8Laps = [&]() -> int {
        for (int k = 0; k < page.RowsShown(); ++k)
            if (page.LaneOfRow(k) == 8)
                return std::atoi(page.Row(k).laps.Text().c_str());
        return -1;
    };

    for (auto _ : state) {
        sessions.SetAfterPass([&] {
            const auto now = Clock::now();
            if (race.State() != SessionState::Running)
                return;
            if (!measuring) {
                measuring = true;
                paintsBefore = page.ClockPaints();
                start = now;
                cpuStart = CpuSeconds();
                crossedAt = now;
                sim.Cross(8); // the first pass only starts lane 8's timing
                return;
            }
            ++passes;
            if (waitingForRow && lane8Laps() > lapsBefore) {
                latencies.push_back(std::chrono::duration<double, std::milli>(now - crossedAt).count());
                waitingForRow = false;
            }
            if (!waitingForRow && now - crossedAt > std::chrono::milliseconds(700)) {
                lapsBefore = lane8Laps();
                crossedAt = Clock::now();
                sim.Cross(8);
                waitingForRow = lapsBefore >= 0;
            }
            if (now - start >= measureFor) {
                const double wall = std::chrono::duration<double>(now - start).count();
                state.counters["passes_per_s"] = static_cast<double>(passes) / wall;
                state.counters["cpu_share_pct"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
                state.counters["clock_paints"] = page.ClockPaints() - paintsBefore;
                page.Mailbox().PostKey(key::F9, 0); // finalise: the race stops and ends
            }
        });
        sessions.RunRace(ConfiguredRaceSetup());
    }
    state.counters["latency_median_ms"] = Percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["latency_samples"] = static_cast<double>(latencies.size());
    if (spectatorCount >= 0) {
        state.counters["live_clients"] = live.Clients();
        state.counters["live_pushes"] = static_cast<double>(live.Pushes());
        state.counters["client_messages"] = static_cast<double>(spectators.Stop());
        flood.Stop();
    }
    SetConsole(nullptr);
    unlink(link.c_str());
    rmdir(folder);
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
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    quen::InstallKeyRouter(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
