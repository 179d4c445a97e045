/*
 * Manages the championship files of a folder: listing, creating, deleting, exporting and importing
 * them, and moving their settings between [config] and GpSettings. New and imported files get
 * their name from NewGpFileName, which builds it from the time and avoids names already there.
 * Settings are edited through a store, whereas export and import copy the bytes as they are.
 * Import first opens the source with OpenGp, so a file that breaks the limits is not taken in.
 */
#include "gp/gp_list.h"

#include "foundation/atomic_file.h"
#include "foundation/config_lookups.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"

#include <set>
#include <system_error>

namespace quen::gp {
namespace {

namespace fs = std::filesystem;

// Both paths are relative to the championship folder, and the messages at the end show them as
// well.
const char* const kExportName = "export/gp.dat";
const char* const kImportName = "import/gp.dat";

bool MatchesGpPattern(const std::string& name)
{
    std::string lower = LowerCase(name);
    // Seven is "gp_" plus ".ini", so the two parts cannot overlap in a short name; "gp_.ini" is
    // the shortest match.
    return lower.size() >= 7 && lower.compare(0, 3, "gp_") == 0 && lower.compare(lower.size() - 4, 4, ".ini") == 0;
}

std::set<std::string> LowerNamesIn(const fs::path& folder)
{
    // Folders and other entries count as well, since they also occupy a name. A folder that cannot
    // be read gives an empty set.
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(LowerCase(it->path().filename().string()));
    return names;
}

bool CopyFile(const fs::path& from, const fs::path& to, std::string* error)
{
    std::string bytes;
    if (!ReadWholeFile(from, bytes)) {
        if (error)
            *error = from.string() + ": " + MessageText("frase_file_cannot_be_read");
        return false;
    }
    // The source is read completely before the target is touched, so a failed read leaves an
    // earlier target as it was.
    return WriteFileAtomically(to, bytes, error);
}

} // namespace

GpSettings NewGpSettings(const std::string& today)
{
    GpSettings s;
    s.date = today;
    s.warmup = GetParameter("time_session_warmup");
    s.qualifyingTime = GetParameter("time_session_qualifying");
    s.raceTime = GetParameter("time_session_race");
    s.intervalTime = GetParameter("time_session_interval");
    s.lapTime = GetParameter("time_lap_minimal");
    s.delayTime = GetParameter("time_sensor_delay");
    return s;
}

GpSettings ReadGpSettings(const IniStore& gp, const std::string& today)
{
    // Presets stand in for keys the file lacks. A key that is present but empty stays empty.
    GpSettings preset = NewGpSettings(today);
    auto read = [&gp](std::string_view key, const std::string& fallback) { return gp.Read(kConfig, key, fallback); };
    GpSettings s;
    s.name = read(kName, "");
    s.date = read(kDate, preset.date);
    // One warm-up time serves both phases: it is read from the qualifying key, and WriteGpSettings
    // stores it under the race key too.
    s.warmup = read(kTimeQualifyingWarmup, preset.warmup);
    s.qualifyingTime = read(kTimeQualifyingSession, preset.qualifyingTime);
    s.raceTime = read(kTimeRaceSession, preset.raceTime);
    s.intervalTime = read(kTimeInterval, preset.intervalTime);
    s.lapTime = read(kTimeLap, preset.lapTime);
    s.delayTime = read(kTimeDelay, preset.delayTime);
    s.qualifyingLaps = read(kQualifyingLaps, "0");
    s.raceLaps = read(kRaceLaps, "0");
    s.qualifyingPause = read(kQualifyingPause, "0");
    s.qualifyingRestart = read(kQualifyingRestart, "0");
    s.racePause = read(kRacePause, "0");
    s.raceRestart = read(kRaceRestart, "0");
    return s;
}

void WriteGpSettings(IniStore& gp, const GpSettings& s)
{
    gp.Write(kConfig, kName, s.name);
    gp.Write(kConfig, kDate, s.date);
    gp.Write(kConfig, kTimeQualifyingWarmup, s.warmup);
    gp.Write(kConfig, kTimeQualifyingSession, s.qualifyingTime);
    gp.Write(kConfig, kTimeRaceWarmup, s.warmup);
    gp.Write(kConfig, kTimeRaceSession, s.raceTime);
    gp.Write(kConfig, kTimeInterval, s.intervalTime);
    gp.Write(kConfig, kTimeLap, s.lapTime);
    gp.Write(kConfig, kTimeDelay, s.delayTime);
    gp.Write(kConfig, kQualifyingLaps, s.qualifyingLaps);
    gp.Write(kConfig, kRaceLaps, s.raceLaps);
    gp.Write(kConfig, kQualifyingPause, s.qualifyingPause);
    gp.Write(kConfig, kQualifyingRestart, s.qualifyingRestart);
    gp.Write(kConfig, kRacePause, s.racePause);
    gp.Write(kConfig, kRaceRestart, s.raceRestart);
}

bool SaveGpSettings(const fs::path& file, const GpSettings& settings, std::string* error)
{
    IniStore gp;
    // The present file is loaded first, so that drivers, orders and results survive when the
    // settings are written back.
    if (!OpenGp(file, gp, error))
        return false;
    WriteGpSettings(gp, settings);
    return SaveGp(file, gp, error);
}

std::string GpFileName(TimePoint when)
{
    std::tm t = LocalTime(when);
    char stamp[32];
    // Fourteen digits of local time: 31 January 2024, 09:30:05 gives "GP_20240131093005.INI".
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &t);
    return std::string("GP_") + stamp + ".INI";
}

std::string NewGpFileName(const fs::path& folder, TimePoint when)
{
    const auto taken = LowerNamesIn(folder);
    std::string name = GpFileName(when);
    // Steps on a second at a time until the name is free: if 09:30:59 is taken, 09:31:00 is tried
    // next. Lower case on both sides makes "gp_....ini" block "GP_....INI".
    while (taken.count(LowerCase(name))) {
        when += std::chrono::seconds(1);
        name = GpFileName(when);
    }
    return name;
}

std::vector<std::string> ListGpFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The type test has its own error code, so one entry that cannot be examined is skipped
        // without ending the loop through ec.
        std::error_code typeError;
        if (MatchesGpPattern(name) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    return names;
}

std::vector<GpListEntry> LoadGpList(const fs::path& folder)
{
    std::vector<GpListEntry> list;
    for (auto& file : ListGpFiles(folder)) {
        IniStore gp;
        // The result is ignored on purpose of the list: a refused file still appears, with empty
        // date and name, and can be picked for deletion.
        OpenGp(folder / file, gp);
        list.push_back({file, gp.Read(kConfig, kDate), gp.Read(kConfig, kName)});
    }
    return list;
}

std::string CreateGp(const fs::path& folder, const GpSettings& settings, TimePoint now, std::string* error)
{
    std::string name = NewGpFileName(folder, now);
    IniStore gp;
    WriteGpSettings(gp, settings);
    // The name is returned only after a successful save; an empty text means failure, with the
    // reason in *error.
    return SaveGp(folder / name, gp, error) ? name : std::string();
}

bool DeleteGp(const fs::path& folder, const std::string& file, std::string* error)
{
    std::error_code ec;
    // remove also returns false when the file did not exist, and then ec is clear; the message
    // below tells the two cases apart.
    if (fs::remove(folder / file, ec))
        return true;
    if (error)
        *error = (folder / file).string() + ": " +
                 (ec ? ErrnoText(ec.value()) : ReasonText(SystemReason::kNoSuchFile, "no such file"));
    return false;
}

bool ExportGp(const fs::path& folder, const std::string& file, std::string* error)
{
    return CopyFile(folder / file, folder / kExportName, error);
}

ImportResult ImportGp(const fs::path& folder, TimePoint now)
{
    ImportResult result;
    std::error_code ec;
    const fs::path source = folder / kImportName;
    // No import file is not an error: found stays false and error is not filled. Once found is
    // true, a failure leaves its reason in error and file unset.
    if (!fs::is_regular_file(source, ec))
        return result;
    result.found = true;
    // A damaged or hostile copy never becomes one of the club's championships.
    IniStore check;
    // The store serves just for the check; the copy below takes the source's bytes, not a
    // rewritten store.
    if (!OpenGp(source, check, &result.error))
        return result;
    std::string name = NewGpFileName(folder, now);
    if (CopyFile(source, folder / name, &result.error))
        result.file = name;
    return result;
}

std::string ExportDoneMessage()
{
    // Upper-casing covers the whole line, so the path is shown as "EXPORT/GP.DAT".
    return "\r" + UpperCase(LanguageText("frase_process_done") + " \"" + kExportName + "\"  [ENTER]");
}

std::string ImportMissingMessage()
{
    return "\r" + UpperCase(LanguageText("frase_file_not_found") + " \"" + kImportName + "\" [ENTER]");
}

std::string ImportDoneMessage() { return "\r" + UpperCase(LanguageText("frase_process_done") + " [ENTER]"); }

} // namespace quen::gp
