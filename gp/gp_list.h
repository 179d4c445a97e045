// The GP files of the program folder: naming, listing, creating with their
// settings, deleting, and the export / import copies.
#pragma once

#include "foundation/ini_store.h"
#include "gp/gp_clock.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quen::gp {

// The fifteen setting keys of [config], as texts. The one warm-up field is
// written into both warm-up keys.
struct GpSettings {
    std::string name, date;
    std::string warmup, qualifyingTime, raceTime, intervalTime, lapTime, delayTime;
    std::string qualifyingLaps = "0", raceLaps = "0";
    std::string qualifyingPause = "0", qualifyingRestart = "0", racePause = "0", raceRestart = "0";
};

// Preset of a new GP: times from the program parameters, today's date.
GpSettings NewGpSettings(const std::string& today);
// The settings of an existing GP, missing keys shown as for a new one.
GpSettings ReadGpSettings(const IniStore& gp, const std::string& today);
// Writes the fifteen keys in their fixed order.
void WriteGpSettings(IniStore& gp, const GpSettings& settings);
bool SaveGpSettings(const std::filesystem::path& file, const GpSettings& settings, std::string* error = nullptr);

// "GP_" + YYYYMMDDhhmmss of the local time + ".INI".
std::string GpFileName(TimePoint when);
// The name for a file made at 'when'. If a file of that name (in any letter
// case) is already in the folder, the time is stepped on a second at a time,
// so two files made within one second never overwrite each other.
std::string NewGpFileName(const std::filesystem::path& folder, TimePoint when);

// Bare names matching "gp_*.ini" without regard to case, kept as found, in
// the order the folder listing yields them.
std::vector<std::string> ListGpFiles(const std::filesystem::path& folder);

struct GpListEntry {
    std::string file;
    std::string date;
    std::string name;
};
std::vector<GpListEntry> LoadGpList(const std::filesystem::path& folder);

// Creates a GP file with only [config]; returns its bare name, empty on failure.
std::string CreateGp(const std::filesystem::path& folder, const GpSettings& settings, TimePoint now,
                     std::string* error = nullptr);
bool DeleteGp(const std::filesystem::path& folder, const std::string& file, std::string* error = nullptr);

// Byte-for-byte copies: "export/gp.dat" from a GP file; "import/gp.dat" into a new GP file.
bool ExportGp(const std::filesystem::path& folder, const std::string& file, std::string* error = nullptr);
struct ImportResult {
    bool found = false; // import/gp.dat was there
    std::string file;   // the new GP file's name, empty when nothing was made
    std::string error;
};
ImportResult ImportGp(const std::filesystem::path& folder, TimePoint now);

// Message box texts of the export and import.
std::string ExportDoneMessage();
std::string ImportMissingMessage();
std::string ImportDoneMessage();

} // namespace quen::gp
