/*
 * Prints the listings of a GP: results, drivers and starting orders. Each Write function opens the
 * GP file into a store, opens the listing, puts a heading and one line per entry at fixed columns,
 * and ends in Finish, which closes it. The results functions compute and save before they open the
 * store, because the lines are printed from what the store reads back. The listing calls share one
 * current listing, so one must be finished before the next is opened.
 */
#include "results/listings/gp_listings.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/ini_store.h"
#include "foundation/lanes.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/results.h"
#include "results/listings/listing_writer.h"

#include <functional>
#include <limits>

namespace quen {
namespace {

using gp::WholeNumber;

std::string Word(std::string_view key) { return LanguageText(key); }

// The form with an error code does not throw: a path that cannot be examined counts as absent.
bool Exists(const std::filesystem::path& file)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// The error is cleared first, so a missing file gives false with an empty text and a reason
// appears only when opening a file that exists goes wrong.
bool Open(const std::filesystem::path& gpFile, IniStore& store, std::string* error)
{
    if (error)
        error->clear();
    return Exists(gpFile) && gp::OpenGp(gpFile, store, error);
}

// The range is tested before the cast to 32 bits, which would otherwise turn a too large value
// into some other time; such a value is shown as time zero.
std::string LapText(std::string_view stored)
{
    std::int64_t t = WholeNumber(stored);
    if (t > std::numeric_limits<std::int32_t>::max() || t < std::numeric_limits<std::int32_t>::min())
        t = 0;
    return FormatLapTime(static_cast<std::int32_t>(t));
}

// Lanes 1 to 8 have a colour name; a stored 0 or 9 leaves the column empty.
std::string LaneName(std::string_view storedLane)
{
    std::int64_t lane = WholeNumber(storedLane);
    return lane >= 1 && lane <= 8 ? LaneColorName(static_cast<int>(lane)) : std::string();
}

// The write state is asked for before the listing is closed, and the closing happens on failure
// too, so each path that got past ListingOpen should end here.
bool Finish(std::string* error)
{
    bool ok = !Listing().WriteFailed();
    ListingClose();
    if (!ok && error)
        *error = ListingFilePath().string() + ": " + MessageText("frase_file_cannot_write");
    return ok;
}

// The race and GP results share their columns; section(what) names the
// result section to read.
bool StandingListing(const IniStore& gp, const std::string& title,
                     const std::function<std::string(std::string_view)>& section, std::string* error)
{
    if (!ListingOpen(error))
        return false;
    ListingHead(title);
    // Each entry is the start column, the width and the key of the title's word. The start columns
    // are repeated in the ListingPut calls below, so both have to be moved together.
    ListingColumnTitles({{1, 3, "word_position"},
                         {5, 20, "word_pilot"},
                         {26, 6, "word_laps"},
                         {33, 9, "word_gap"},
                         {43, 4, "word_zone"},
                         {48, 5, "word_mean"},
                         {54, 7, "word_sessions"},
                         {62, 7, "word_best"},
                         {70, 10, "word_slot"}});
    int position = 0;
    // The position is not stored: it is the place of the driver in the pilots section, counted
    // from 1, and nothing is sorted here. The driver's number is the key into all the other
    // sections.
    for (const auto& [number, name] : gp.SectionPairs(section(gp::kResultPilots))) {
        ListingPut(1, std::to_string(++position), 7);
        ListingPut(5, UpperCase(number + "-" + name), 20);
        ListingPut(26, gp.Read(section(gp::kResultLaps), number), 6);
        // The gap is printed as stored, unlike in the qualifying listing, where it is turned into
        // a lap time.
        ListingPut(33, "+" + gp.Read(section(gp::kResultGap), number), 9);
        ListingPut(43, gp.Read(section(gp::kResultZone), number), 4);
        ListingPut(48, gp.Read(section(gp::kResultMeans), number), 5);
        ListingPut(54, gp.Read(section(gp::kResultSessions), number), 7);
        ListingPut(62, LapText(gp.Read(section(gp::kResultBestTimes), number)), 7);
        ListingPut(70, LaneName(gp.Read(section(gp::kResultBestSlots), number)), 10);
        Listing().EndDataLine();
    }
    return Finish(error);
}

// The qualifying and race orders: position, driver, and the lane when set,
// with its colour when colourOf says the lane has one.
bool OrderListing(const IniStore& gp, const std::string& title, std::string_view orderSection,
                  std::string_view slotSection, const std::function<bool(std::int64_t)>& colourOf, std::string* error)
{
    // An order with no entries returns false before ListingOpen, so no listing is begun for it.
    IniStore::Pairs order = gp.SectionPairs(orderSection);
    if (order.empty())
        return false;
    if (!ListingOpen(error))
        return false;
    ListingHead(title);
    ListingPut(1, UpperCase(Word("word_order")));
    ListingPut(10, UpperCase(Word("word_pilot")));
    ListingPut(40, UpperCase(Word("word_slot")));
    ListingNewLine();
    ListingPut(1, std::string(80, '-'));
    ListingNewLine();
    ListingNewLine();
    for (const auto& [position, driver] : order) {
        ListingPut(1, position);
        ListingPut(10, driver + "-" + gp.Read(gp::kPilots, driver));
        // The lane is looked up by position, while the name above is looked up by driver number;
        // the two keys must not be swapped.
        std::string lane = gp.Read(slotSection, position);
        if (!lane.empty()) {
            // The number test comes first, so colourOf is asked only about whole numbers. A lane
            // "3" that it accepts prints as "3-" and the colour name; anything else prints as
            // stored.
            bool named = gp::IsWholeNumber(lane) && colourOf(WholeNumber(lane));
            ListingPut(40, named ? lane + "-" + LaneColorName(static_cast<int>(WholeNumber(lane))) : lane);
        }
        Listing().EndDataLine();
    }
    return Finish(error);
}

std::string GpName(const IniStore& gp) { return gp.Read(gp::kConfig, gp::kName); }

} // namespace

bool WriteQualifyingResultsListing(const std::filesystem::path& gpFile, std::string* error)
{
    if (!Exists(gpFile))
        return false;
    // Computing and saving come before the store is opened; a store opened earlier would not have
    // been read after the save.
    results::ComputeQualifyingResults(gpFile);
    results::SaveQualifyingResults(gpFile);
    IniStore gp;
    if (!Open(gpFile, gp, error) || !ListingOpen(error))
        return false;
    auto section = [](std::string_view what) { return gp::QualifyingResultSection(what); };
    ListingHead(GpName(gp) + " - " + Word("word_result") + " " + Word("word_qualifying"));
    ListingColumnTitles({{1, 3, "word_position"},
                         {6, 20, "word_pilot"},
                         {28, 7, "word_time"},
                         {37, 9, "word_gap"},
                         {48, 6, "word_laps"},
                         {56, 4, "word_zone"}});
    int position = 0;
    for (const auto& [number, name] : gp.SectionPairs(section(gp::kResultPilots))) {
        ListingPut(1, std::to_string(++position), 7);
        ListingPut(6, UpperCase(number + "-" + name), 20);
        ListingPut(28, LapText(gp.Read(section(gp::kResultTime), number)), 7);
        // Time and gap are both stored as numbers and shown as lap times; the "+" is put before
        // the first driver's gap too.
        ListingPut(37, "+" + LapText(gp.Read(section(gp::kResultGap), number)), 9);
        ListingPut(48, gp.Read(section(gp::kResultLaps), number), 6);
        ListingPut(56, gp.Read(section(gp::kResultZone), number), 4);
        Listing().EndDataLine();
    }
    return Finish(error);
}

bool WriteRaceResultsListing(const std::filesystem::path& gpFile, std::string_view race, std::string* error)
{
    if (!Exists(gpFile))
        return false;
    results::ComputeRaceResults(gpFile, race);
    results::SaveRaceResults(gpFile, race);
    IniStore gp;
    if (!Open(gpFile, gp, error))
        return false;
    // The lambda below refers to this copy; that holds because StandingListing calls it only
    // before returning.
    std::string r(race);
    return StandingListing(
        gp, GpName(gp) + " - " + gp.Read(gp::kRaces, r) + " - " + Word("word_result") + " " + Word("word_race"),
        [&r](std::string_view what) { return gp::RaceResultSection(r, what); }, error);
}

bool WriteGpResultsListing(const std::filesystem::path& gpFile, std::string* error)
{
    if (!Exists(gpFile))
        return false;
    // Same order as for a race: compute, save, then read the sections back through a new store.
    results::ComputeGpResults(gpFile);
    results::SaveGpResults(gpFile);
    IniStore gp;
    if (!Open(gpFile, gp, error))
        return false;
    return StandingListing(
        gp, GpName(gp) + " - " + Word("word_result") + " " + Word("word_gp"),
        [](std::string_view what) { return gp::GpResultSection(what); }, error);
}

bool WriteDriversListing(const std::filesystem::path& gpFile, std::string* error)
{
    IniStore gp;
    if (!Open(gpFile, gp, error))
        return false;
    IniStore::Pairs drivers = gp.SectionPairs(gp::kPilots);
    // A GP without drivers returns false before a listing is opened.
    if (drivers.empty() || !ListingOpen(error))
        return false;
    ListingHead(GpName(gp) + " - " + Word("word_pilots"));
    ListingPut(1, UpperCase(Word("word_pilot")));
    ListingNewLine();
    ListingPut(1, std::string(80, '-'));
    ListingNewLine();
    ListingNewLine();
    for (const auto& [number, name] : drivers) {
        ListingPut(1, Trim(number + "-" + name));
        Listing().EndDataLine();
    }
    return Finish(error);
}

bool WriteQualifyingOrderListing(const std::filesystem::path& gpFile, std::string* error)
{
    IniStore gp;
    if (!Open(gpFile, gp, error))
        return false;
    return OrderListing(
        gp, GpName(gp) + " - " + Word("word_order") + " " + Word("word_qualifying"), gp::kQualifyingOrder,
        gp::kQualifyingSlots,
        [](std::int64_t lane) { return lane >= 1 && lane <= 8 && LaneActive(static_cast<int>(lane)); }, error);
}

bool WriteRaceOrderListing(const std::filesystem::path& gpFile, std::string_view race, std::string* error)
{
    IniStore gp;
    if (!Open(gpFile, gp, error))
        return false;
    std::string r(race);
    // A slot above the active lanes is a waiting place, not a lane.
    return OrderListing(
        gp, GpName(gp) + " - " + gp.Read(gp::kRaces, r) + " - " + Word("word_order") + " " + Word("word_race"),
        gp::RaceSection(r, gp::kOrder), gp::RaceSection(r, gp::kSlots),
        [](std::int64_t lane) {
            // With six active lanes, a slot of 7 fails the last test and prints as a bare 7.
            return lane >= 1 && lane <= 8 && LaneActive(static_cast<int>(lane)) && lane <= ActiveLaneCount();
        },
        error);
}

} // namespace quen
