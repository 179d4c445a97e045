// The league's cost to a race night: a running eight-lane race on the race
// screen (offscreen) against the simulated console program on a
// pseudo-terminal, with the league off, and on with its publisher connected
// to a real mosquitto on the loopback carrying one spectator or a thousand
// (in a process of their own). Passes per second, this process's CPU share
// (the league's client thread included) and the time from a crossing to the
// redrawn row; the broker's CPU is reported beside.
// Lanes 1-7 carry simulated cars; lane 8's crossings are sent to the
// simulator by hand so each one's moment is known.
#include "app/system_pc_clock.h"
#include "bench/support/race_bench_harness.h"
#include "console/console_link.h"
#include "console/serial_transport.h"
#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "league/league_publisher.h"
#include "screens/key_router.h"
#include "session_fakes.h"
#include "sessions/screens/race_screen.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_screens.h"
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
using Clock = std::chrono::steady_clock;

using bench::CpuSeconds;
using bench::Percentile;
using bench::Simulator;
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
    // range(1): -1 the league off, else its publisher on with that many spectators.
    const int spectatorCount = static_cast<int>(state.range(1));
    std::unique_ptr<test::TestBroker> broker;
    LeaguePublisher league;
    Spectators spectators;
    if (spectatorCount >= 0) {
        broker = std::make_unique<test::TestBroker>();
        if (!league.Start(CheckLeagueSettings({"1", "mqtt://127.0.0.1:" + std::to_string(broker->PlainPort()), "bench",
                                               "", "", "", "", ""}),
                          folder, &error)) {
            state.SkipWithError(("league: " + error).c_str());
            return;
        }
        if (spectatorCount > 0 && !spectators.Start(broker->PlainPort(), spectatorCount, "quenvarith/#")) {
            state.SkipWithError("league: the spectators did not start");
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
                                            spectatorCount >= 0 ? &league : nullptr,
                                            spectatorCount >= 0 ? &league : nullptr},
                            *overlays);
    RaceScreen& page = sessions.RacePage();
    RaceEngine& race = sessions.Race();

    const auto measureFor = std::chrono::seconds(state.range(0));
    long long passes = 0;
    std::vector<double> latencies;
    Clock::time_point start{}, crossedAt{};
    double cpuStart = 0, brokerCpuStart = 0;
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
                brokerCpuStart = broker ? ProcessCpuSeconds(broker->Pid()) : 0;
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
                if (broker)
                    state.counters["broker_cpu_pct"] = 100.0 * (ProcessCpuSeconds(broker->Pid()) - brokerCpuStart) /
                                                       wall;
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
        state.counters["snapshots_sent"] = static_cast<double>(league.SnapshotsSent());
        state.counters["laps_acknowledged"] = static_cast<double>(league.Acknowledged());
        state.counters["league_pending"] = static_cast<double>(league.Pending());
        state.counters["spectator_messages"] = static_cast<double>(spectators.Stop());
        league.Stop();
    }
    SetConsole(nullptr);
    unlink(link.c_str());
    std::filesystem::remove_all(folder);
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
