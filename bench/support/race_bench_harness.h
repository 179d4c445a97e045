// What the benchmarks that race against the simulated console share: the
// settings of their race, the process's CPU time, a child program on pipes,
// the simulated console as a child with its control line, and percentiles. QUEN_CONSOLE_SIM names the simulator's
// executable (the benchmark's target defines it).
#pragma once

#include "foundation/lanes.h"
#include "tests/support/test_configuration.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quen::bench {

// An hour's race that starts a second after the screen opens, silent, with a
// minimal lap below the 0.7 s at which lane 8 is crossed by hand.
inline void UseRaceSettings()
{
    OpenDefaultConfiguration();
    LoadColors();
    LoadLanes();
    auto set = [](const char* key, const char* value) { StoreParameter(key, value); };
    set("time_session_interval", "1");
    set("time_session_race", "3600");
    set("enable_sound_common", "0");
    set("enable_voice_common", "0");
    set("time_lap_minimal", "600");
}

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A child program with its standard input and output on pipes to us.
inline bool StartChild(std::vector<std::string> args, pid_t& pid, FILE*& input, FILE*& output)
{
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return false;
    pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input = fdopen(in[1], "w");
    output = fdopen(out[0], "r");
    return input && output;
}

// The simulator as a child: its terminal path, its control line.
struct Simulator {
    pid_t pid = -1;
    FILE* control = nullptr;
    std::string terminal;

    bool Start(const std::string& link)
    {
        FILE* reply = nullptr;
        if (!StartChild(
                {QUEN_CONSOLE_SIM, "--link", link, "--auto-laps", "3,3.1,3.2,3.3,3.4,3.5,3.6,0", "--speed", "1"}, pid,
                control, reply))
            return false;
        char line[512] = {};
        if (!fgets(line, sizeof line, reply))
            return false;
        terminal = link;
        return true;
    }
    void Cross(int sensor)
    {
        std::fprintf(control, "pass %d\n", sensor);
        std::fflush(control);
    }
    ~Simulator()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace quen::bench
