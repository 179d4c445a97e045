/*
 * Edits and lists the values a championship file keeps by driver number: names, lap corrections
 * and race zones. Each change runs inside ChangeGp, which opens the file, edits the store and
 * saves it, so no store is kept between calls. The row lists and LocateDriver instead work on data
 * the caller has already loaded.
 */
#include "gp/gp_drivers.h"

#include "foundation/text_codec.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "gp/gp_change.h"

namespace quen::gp {
namespace {

// The rows follow the section given, not [pilots], so a driver without a correction or zone gets
// no row.
std::vector<DriverValueRow> RowsOf(const IniStore& gp, std::string_view section)
{
    std::vector<DriverValueRow> rows;
    for (auto& [pilot, value] : gp.SectionPairs(section))
        rows.push_back({pilot, gp.Read(kPilots, pilot), value});
    return rows;
}

Outcome WriteValue(const std::filesystem::path& file, const std::string& section, std::string_view pilot,
                   std::string_view value)
{
    return ChangeGp(file, [&](IniStore& gp) {
        // A typed number that would not read back (empty, "#1") is said, not lost.
        if (!gp.Write(section, pilot, value))
            return Outcome::Fail("\"" + std::string(pilot) + "\": not a driver number");
        return Outcome::Ok();
    });
}

Outcome EraseValue(const std::filesystem::path& file, const std::string& section, std::string_view pilot)
{
    return ChangeGp(file, [&](IniStore& gp) {
        // The result of the erase is not looked at: deleting a value that is not there also ends
        // as Ok.
        gp.EraseKey(section, pilot);
        return Outcome::Ok();
    });
}

} // namespace

Outcome AddDriver(const std::filesystem::path& file, std::string_view name) { return AddNumbered(file, kPilots, name); }

Outcome RenameDriver(const std::filesystem::path& file, std::string_view number, std::string_view name)
{
    // The number is not looked up in [pilots] first; the name is written under whatever number is
    // passed.
    return WriteValue(file, std::string(kPilots), number, name);
}

bool DriversFrozen(const IniStore& gp) { return !gp.Keys(kQualifyingOrder).empty() || !gp.Keys(kRaces).empty(); }

Outcome DeleteDriver(const std::filesystem::path& file, std::string_view number)
{
    return ChangeGp(file, [&](IniStore& gp) {
        // Tested inside the change, on the file as just read, so an order made since the caller
        // last loaded it still counts. A refusal returns before the save and leaves the file
        // untouched.
        if (DriversFrozen(gp))
            return Outcome::Refuse("frase_delete_deny");
        gp.EraseKey(kPilots, number);
        return Outcome::Ok();
    });
}

std::vector<DriverValueRow> CorrectionRows(const IniStore& gp) { return RowsOf(gp, kCorrections); }

std::vector<DriverValueRow> ZoneRows(const IniStore& gp, std::string_view race)
{
    return RowsOf(gp, RaceSection(race, kZones));
}

Outcome SetCorrection(const std::filesystem::path& file, std::string_view pilot, std::string_view value)
{
    return WriteValue(file, std::string(kCorrections), pilot, value);
}

Outcome DeleteCorrection(const std::filesystem::path& file, std::string_view pilot)
{
    return EraseValue(file, std::string(kCorrections), pilot);
}

Outcome SetZone(const std::filesystem::path& file, std::string_view race, std::string_view pilot,
                std::string_view value)
{
    return WriteValue(file, RaceSection(race, kZones), pilot, value);
}

Outcome DeleteZone(const std::filesystem::path& file, std::string_view race, std::string_view pilot)
{
    return EraseValue(file, RaceSection(race, kZones), pilot);
}

int LocateDriver(const IniStore::Pairs& drivers, std::string_view typed)
{
    // Just the typed side is upper-cased: " anna" finds a stored "ANNA " but not "Anna". The
    // result is a position in the list, not a driver number.
    const std::string wanted = Trim(UpperCase(typed));
    for (std::size_t i = 0; i < drivers.size(); ++i)
        if (Trim(drivers[i].second) == wanted)
            return static_cast<int>(i);
    return -1;
}

} // namespace quen::gp
