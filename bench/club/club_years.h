// A club.db of many club years for the benchmarks, made by a generator (never
// committed): drivers coming and going over the years, club nights of
// several sessions, every lap of every lane, results, and the records as
// the program would have kept them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quen::bench {

struct ClubYears {
    int years = 10;
    int drivers = 2000;
    int sessions = 50000;
    std::int64_t laps = 5000000;
};

// Writes a new club.db at file (an old one is replaced); false with why.
bool MakeClubYears(const std::filesystem::path& file, const ClubYears& shape, std::string* error);

// The database of the shape, made once under the system's temporary folder
// and kept there for the next run (QUEN_CLUB_YEARS names another file).
std::filesystem::path ClubYearsDatabase(const ClubYears& shape);

} // namespace quen::bench
