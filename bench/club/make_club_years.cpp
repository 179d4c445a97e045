// Makes a club.db of ten club years (5 million laps, 50,000 sessions, 2,000
// drivers) for the benchmarks: make_club_years <file> [laps sessions drivers].
#include "bench/club/club_years.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <club.db> [laps sessions drivers]\n", argv[0]);
        return 2;
    }
    quen::bench::ClubYears shape;
    // The three numbers count only together; with fewer the defaults stay. Sessions and drivers
    // must be above zero, as MakeClubYears divides by both.
    if (argc >= 5) {
        shape.laps = std::atoll(argv[2]);
        shape.sessions = std::atoi(argv[3]);
        shape.drivers = std::atoi(argv[4]);
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!quen::bench::MakeClubYears(argv[1], shape, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The laps printed are those asked for. The number written can differ, as each session gets
    // equal whole laps and at least 8: 10 laps in 3 sessions write 24.
    std::printf("%s: %lld laps, %d sessions, %d drivers in %.1f s\n", argv[1], static_cast<long long>(shape.laps),
                shape.sessions, shape.drivers, seconds);
    return 0;
}
