// The races of a championship: adding, renaming, and the assistant that makes
// all races with their orders at once.
#pragma once

#include "gp/gp_clock.h"
#include "gp/gp_outcome.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen::gp {

// Adds a race; done with its number, failed when the file could not be written.
Outcome AddRace(const std::filesystem::path& file, std::string_view name);
Outcome RenameRace(const std::filesystem::path& file, std::string_view race, std::string_view name);

// The assistant's proposal: drivers / active lanes, at least 1.
int ProposedRaceCount(int drivers, int activeLanes);
// Group sizes of drivers split over races: each takes the drivers left divided
// by the races left, rounded up (10 over 3: 4, 3, 3).
std::vector<int> SplitSizes(int drivers, int races);
// upper(word_race) + " " + 'A' + index (index 0 = race 1), by character code.
std::string AssistantRaceName(int index);

enum class AssistantSource { Sequence, Random, Qualifying, NoDrivers };
// TooMany: more races than kMostRaces (gp_check.h), which no file may hold.
enum class AssistantResult { Written, RacesExist, NotANumber, BelowOne, TooMany, Failed };
// Writes races 1..R and their orders (slots 1, 2, 3 ... within each race).
AssistantResult RunRaceAssistant(const std::filesystem::path& file, std::string_view raceCount, AssistantSource source,
                                 RandomSource& random = Draws(), std::string* error = nullptr);

} // namespace quen::gp
