// Computing the classifications from a GP file and saving them back.
// Each function over a path opens the file, works and (for Save*) writes it
// back whole; an absent file makes it do nothing and leaves the tables as
// they were. The *From / *Into forms work on a store already opened.
#pragma once

#include "foundation/ini_store.h"
#include "results/computation/result_tables.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quen::results {

// Over the process-wide tables (Results()).
void ComputeQualifyingResults(const std::filesystem::path& gpFile);
void UpdateQualifyingBest(std::string_view pilot, std::string_view name, std::int64_t best);
bool SaveQualifyingResults(const std::filesystem::path& gpFile, std::string* error = nullptr);

void ComputeRaceResults(const std::filesystem::path& gpFile, std::string_view race);
void UpdateRaceLaps(std::string_view pilot, std::string_view name, std::int64_t lapsToAdd, std::int64_t elapsed);
bool SaveRaceResults(const std::filesystem::path& gpFile, std::string_view race, std::string* error = nullptr);

void ComputeGpResults(const std::filesystem::path& gpFile);
bool SaveGpResults(const std::filesystem::path& gpFile, std::string* error = nullptr);

// The same over given tables and an opened store.
void ComputeQualifyingFrom(const IniStore& gp, ResultTables& tables);
void UpdateQualifyingBest(ResultTables& tables, std::string_view pilot, std::string_view name, std::int64_t best);
void SaveQualifyingInto(const ResultTables& tables, IniStore& gp);

void ComputeRaceFrom(const IniStore& gp, std::string_view race, ResultTables& tables);
void UpdateRaceLaps(ResultTables& tables, std::string_view pilot, std::string_view name, std::int64_t lapsToAdd,
                    std::int64_t elapsed);
void SaveRaceInto(const ResultTables& tables, std::string_view race, IniStore& gp);

void ComputeGpFrom(const IniStore& gp, ResultTables& tables);
void SaveGpInto(const ResultTables& tables, IniStore& gp);

} // namespace quen::results
