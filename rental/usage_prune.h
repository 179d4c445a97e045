// Dropping old usage records, once at every start-up before the file is
// opened. The kept records go to temp.dat, which is synced and then renamed
// over rental.dat, so a power cut at any moment leaves one whole file.
#pragma once

#include "foundation/short_date.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quen {

// A record is kept when midnight of its date is not earlier than now minus
// preserveDays days: N keeps today and the N - 1 days before, 0 keeps none.
// A record whose date cannot be read is kept, so no usage is lost to a changed
// date format. False (with *error) leaves rental.dat as it was.
bool PruneUsageFile(const std::filesystem::path& usageFile, int preserveDays, const CivilDateTime& now,
                    std::string* error);

// The whole number of days of usage_preserve_days; none for other text.
std::optional<int> PreserveDays(std::string_view setting);

// The program's prune: rental.dat of the program folder, the parameter
// usage_preserve_days, the local clock. An unusable setting prunes nothing.
bool PruneUsageFile(std::string* error = nullptr);

// Start-up: the usage file opened for the program run, the records of a
// journal left behind, then the prune (none while records wait in the
// journal). Failures go to the event log; the program carries on.
void PrepareUsageFileAtStartup();

} // namespace quen
