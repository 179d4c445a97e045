/*
 * Adds and renames races, and lets an assistant write a full set of races with starting orders in
 * one go. The assistant checks its input first, picks a driver list by source, takes the group
 * sizes from SplitSizes and deals the list out in consecutive blocks. It works on a store in
 * memory and saves at the end, so a refused input leaves the file untouched.
 */
#include "gp/gp_races.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_check.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "gp/gp_change.h"

namespace quen::gp {

Outcome AddRace(const std::filesystem::path& file, std::string_view name) { return AddNumbered(file, kRaces, name); }

Outcome RenameRace(const std::filesystem::path& file, std::string_view race, std::string_view name)
{
    return ChangeGp(file, [&](IniStore& gp) {
        gp.Write(kRaces, race, name);
        return Outcome::Ok();
    });
}

int ProposedRaceCount(int drivers, int activeLanes)
{
    if (activeLanes <= 0)
        return 1;
    // Rounds down: 20 drivers on 6 lanes give 3 races. 4 drivers on 6 lanes give 0, which is
    // raised to 1.
    int races = drivers / activeLanes;
    return races > 0 ? races : 1;
}

std::vector<int> SplitSizes(int drivers, int races)
{
    std::vector<int> sizes;
    for (int left = races; left > 0; --left) {
        // Adding left - 1 rounds up. 10 over 3 goes 12 / 3 = 4, 7 / 2 = 3, 3 / 1 = 3; 2 over 3
        // gives 1, 1, 0. The last race takes whatever is left, so the sizes add up to the drivers.
        int take = (drivers + left - 1) / left;
        sizes.push_back(take);
        drivers -= take;
    }
    return sizes;
}

std::string AssistantRaceName(int index)
{
    return UpperCase(LanguageText("word_race")) + " " + static_cast<char>('A' + index);
}

AssistantResult RunRaceAssistant(const std::filesystem::path& file, std::string_view raceCount, AssistantSource source,
                                 RandomSource& random, std::string* error)
{
    IniStore gp;
    if (!OpenGp(file, gp, error))
        return AssistantResult::Failed;
    if (!gp.Keys(kRaces).empty())
        return AssistantResult::RacesExist;
    if (!IsWholeNumber(raceCount))
        return AssistantResult::NotANumber;
    const std::int64_t races = WholeNumber(raceCount);
    if (races < 1)
        return AssistantResult::BelowOne;
    // Also keeps the later cast to int in range.
    if (races > kMostRaces)
        return AssistantResult::TooMany;

    std::vector<std::string> drivers;
    switch (source) {
    case AssistantSource::Sequence: drivers = gp.Keys(kPilots); break;
    case AssistantSource::Random: drivers = DrawOrder(gp.Keys(kPilots), random); break;
    case AssistantSource::Qualifying: drivers = gp.Keys(QualifyingResultSection(kResultPilots)); break;
    case AssistantSource::NoDrivers: break;
    }

    for (int r = 1; r <= races; ++r)
        gp.Write(kRaces, std::to_string(r), AssistantRaceName(r - 1));
    // Runs on across the races: with sizes 4, 3, 3 the second race takes drivers[4] to drivers[6].
    // Without drivers the sizes are 0 and the races get names but no order.
    std::size_t next = 0;
    const auto sizes = SplitSizes(static_cast<int>(drivers.size()), static_cast<int>(races));
    for (int r = 1; r <= races; ++r) {
        const std::string order = RaceSection(r, kOrder), slots = RaceSection(r, kSlots);
        for (int k = 1; k <= sizes[r - 1]; ++k, ++next) {
            gp.Write(order, std::to_string(k), drivers[next]);
            gp.Write(slots, std::to_string(k), std::to_string(k));
        }
    }
    return SaveGp(file, gp, error) ? AssistantResult::Written : AssistantResult::Failed;
}

} // namespace quen::gp
