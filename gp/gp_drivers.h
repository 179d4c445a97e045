// Drivers ([pilots]), lap corrections ([pilots_corrections]) and the zones of
// a race ([race_{r}_zones]).
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_outcome.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen::gp {

// Adds the driver; done with his number, failed when the file could not be written.
Outcome AddDriver(const std::filesystem::path& file, std::string_view name);
Outcome RenameDriver(const std::filesystem::path& file, std::string_view number, std::string_view name);
// Refused with "frase_delete_deny" once the qualifying order or the races
// have any entry (for every driver).
Outcome DeleteDriver(const std::filesystem::path& file, std::string_view number);
bool DriversFrozen(const IniStore& gp);

// A row of the corrections or zones list: driver number, his name from
// [pilots] (empty if none), the stored value.
struct DriverValueRow {
    std::string pilot;
    std::string name;
    std::string value;
};
std::vector<DriverValueRow> CorrectionRows(const IniStore& gp);
std::vector<DriverValueRow> ZoneRows(const IniStore& gp, std::string_view race);

// Values are stored as typed; writing an existing driver replaces his value.
Outcome SetCorrection(const std::filesystem::path& file, std::string_view pilot, std::string_view value);
Outcome DeleteCorrection(const std::filesystem::path& file, std::string_view pilot);
Outcome SetZone(const std::filesystem::path& file, std::string_view race, std::string_view pilot,
                std::string_view value);
Outcome DeleteZone(const std::filesystem::path& file, std::string_view race, std::string_view pilot);

// The first entry whose name, trimmed, equals the typed text upper-cased and
// trimmed; -1 when none does.
int LocateDriver(const IniStore::Pairs& drivers, std::string_view typed);

} // namespace quen::gp
