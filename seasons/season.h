// A season: several championships (GP files) scored with one points table
// into one standings. What a season holds, and its settings as the operator
// types them (a points table such as "25,18,15,12,10,8,6,4,2,1").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quen::seasons {

// A season's points can never sum past what its standings show and sort.
inline constexpr std::int64_t kMostPoints = 999999;
// Places a points table may give points to.
inline constexpr std::size_t kMostPlaces = 200;

struct SeasonRules {
    std::vector<std::int64_t> points{25, 18, 15, 12, 10, 8, 6, 4, 2, 1}; // place 1, 2, 3, ...
    std::int64_t qualifyingBonus = 0;                                    // to the best qualifier of each GP
    std::int64_t fastestLapBonus = 0;                                    // to the fastest lap of each GP
    std::int64_t resultsCounted = 0;                                     // best N results of each driver; 0 = all
    friend bool operator==(const SeasonRules&, const SeasonRules&) = default;
};

struct Season {
    std::int64_t id = 0; // the club database's
    std::string name;
    std::vector<std::string> gpFiles; // bare names in the program folder, in season order
    SeasonRules rules;
};

// "25,18,15": the table as it is stored and shown.
std::string PointsTableText(const std::vector<std::int64_t>& points);
// The table typed: whole numbers from 0 to kMostPoints separated by commas,
// semicolons or blanks, at least one and at most kMostPlaces. Nothing for
// any other text.
std::optional<std::vector<std::int64_t>> ParsePointsTable(std::string_view text);
// A bonus or a number of results typed: a whole number from 0 to kMostPoints.
std::optional<std::int64_t> ParseSeasonNumber(std::string_view text);

// Language keys of the refusals of typed settings.
inline constexpr const char* kPointsRefused = "frase_season_points_refused";
inline constexpr const char* kNumberRefused = "frase_season_number_refused";

} // namespace quen::seasons
