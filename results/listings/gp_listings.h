// The printed listings of a championship: qualifying, race and GP results,
// the drivers, and the qualifying and race orders. Each reads the GP file
// (the results ones compute and save their classification first) and writes
// printer.txt for the printer page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quen {

// True when printer.txt was written. False with an empty *error when there
// is nothing to list (no GP file, no drivers, an empty order); false with a
// reason when the listing could not be written.
bool WriteQualifyingResultsListing(const std::filesystem::path& gpFile, std::string* error = nullptr);
bool WriteRaceResultsListing(const std::filesystem::path& gpFile, std::string_view race, std::string* error = nullptr);
bool WriteGpResultsListing(const std::filesystem::path& gpFile, std::string* error = nullptr);

bool WriteDriversListing(const std::filesystem::path& gpFile, std::string* error = nullptr);
bool WriteQualifyingOrderListing(const std::filesystem::path& gpFile, std::string* error = nullptr);
bool WriteRaceOrderListing(const std::filesystem::path& gpFile, std::string_view race, std::string* error = nullptr);

} // namespace quen
