// The measured race the race-screen benchmarks share: an hour's eight-lane
// race on the race screen (offscreen) against the simulated console program
// on a pseudo-terminal. Lanes 1-7 carry simulated cars; lane 8 is crossed by
// hand every 0.7 s so that each crossing's moment is known. What a benchmark
// adds (a live-timing server, the league) is handed in as the session's
// feeds, with hooks for its own figures of the measured span.
#pragma once

#include "app/session_setups.h"
#include "app/system_pc_clock.h"
#include "bench/support/race_bench_harness.h"
#include "console/console_link.h"
#include "console/serial_transport.h"
#include "foundation/keys.h"
#include "session_fakes.h"
#include "sessions/screens/race_screen.h"
#include "sessions/screens/session_overlays.h"
#include "sessions/screens/session_screens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace quen::bench {

// A temporary folder with the simulated console on a pseudo-terminal in it,
// made the program's console; all undone at the end.
class ConsoleOnPty {
public:
    // False, with the benchmark skipped and told why, when either failed.
    bool Open(benchmark::State& state)
    {
        if (!mkdtemp(folder_)) {
            state.SkipWithError("no temporary folder");
            return false;
        }
        opened_ = true;
        link_ = std::string(folder_) + "/console";
        auto transport = std::make_unique<SerialTransport>();
        std::string error;
        if (!sim_.Start(link_) || !transport->Open(link_, 19200, &error)) {
            state.SkipWithError(("simulator or terminal: " + error).c_str());
            return false;
        }
        SetConsole(std::move(transport));
        return true;
    }
    ~ConsoleOnPty()
    {
        if (!opened_)
            return;
        SetConsole(nullptr);
        unlink(link_.c_str());
        std::filesystem::remove_all(folder_);
    }
    const char* Folder() const { return folder_; }
    Simulator& Sim() { return sim_; }

private:
    char folder_[32] = "/tmp/quen-bench-XXXXXX";
    bool opened_ = false;
    std::string link_;
    Simulator sim_;
};

// What a benchmark adds to the measured span: called when it begins, and
// when it ends with its length in seconds (to set the benchmark's own
// counters).
struct MeasuredSpan {
    std::function<void()> began;
    std::function<void(double wall)> ended;
};

// Runs the race, measuring for state.range(0) seconds once it runs:
// passes_per_s, cpu_share_pct, clock_paints and the crossing-to-row latency
// (latency_median_ms, latency_p99_ms, latency_samples).
inline void MeasureRunningRace(benchmark::State& state, ConsoleOnPty& console, LapFeed* laps, LiveFeed* live,
                               const MeasuredSpan& span = {})
{
    using Clock = std::chrono::steady_clock;
    testing::RecordingAnnouncer announcer;
    testing::FakeUsage usage;
    testing::FakeResults results;
    testing::FakeRecords records;
    SystemPcClock pcClock;
    OverlayWindowsPtr overlays = MakeOverlayWindows();
    SessionScreens sessions(
        SessionServices{announcer, usage, results, records, pcClock, ProcessConsole(), {}, laps, live}, *overlays);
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
                if (span.began)
                    span.began();
                crossedAt = now;
                console.Sim().Cross(8); // the first pass only starts lane 8's timing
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
                console.Sim().Cross(8);
                waitingForRow = lapsBefore >= 0;
            }
            if (now - start >= measureFor) {
                const double wall = std::chrono::duration<double>(now - start).count();
                state.counters["passes_per_s"] = static_cast<double>(passes) / wall;
                state.counters["cpu_share_pct"] = 100.0 * (CpuSeconds() - cpuStart) / wall;
                if (span.ended)
                    span.ended(wall);
                state.counters["clock_paints"] = page.ClockPaints() - paintsBefore;
                page.Mailbox().PostKey(key::F9, 0); // finalise: the race stops and ends
            }
        });
        sessions.RunRace(ConfiguredRaceSetup());
    }
    state.counters["latency_median_ms"] = Percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["latency_samples"] = static_cast<double>(latencies.size());
}

} // namespace quen::bench
