/*
 * Takes a race from its starting order to its held sessions and can remove it again. PrepareRace
 * passes the drivers from RaceDrivers to BuildTimetable and stores the outcome through
 * WriteTimetable as numbered session sections plus two counters, the number of sessions and the
 * next one to run. RunRaceSessions works out from these counters how many sessions are due. The
 * hold callback is not told which session to run, so the counter in the file has to move on
 * between calls.
 */
#include "gp/gp_race_run.h"

#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/results.h"

namespace quen::gp {

bool RaceOrderValid(const IniStore& gp, std::string_view race, const TrackLanes& lanes)
{
    if (gp.Keys(kPilots).empty())
        return false;
    const auto slots = gp.SectionPairs(RaceSection(race, kSlots));
    if (slots.empty())
        return false;
    const auto entries = static_cast<std::int64_t>(gp.Keys(RaceSection(race, kOrder)).size());
    for (const auto& [position, slot] : slots) {
        if (slot.empty() || slot == "0" || !IsWholeNumber(slot))
            return false;
        // "00" or "-2" would pass as a waiting place yet leave the driver out
        // of every session: a starting slot is 1 or more.
        const std::int64_t n = WholeNumber(slot);
        // A slot passes as an active lane or as a place within the order. With lanes 1 to 6 active
        // and 10 entries, 7 passes as a waiting place and 11 fails; with 3 entries, 5 still passes
        // as a lane. The test against 8 comes before the narrowing to int.
        if (n < 1 || (!(n <= 8 && lanes.Active(static_cast<int>(n))) && n > entries))
            return false;
    }
    return true;
}

std::vector<TimetableDriver> RaceDrivers(const IniStore& gp, std::string_view race)
{
    const auto order = gp.SectionPairs(RaceSection(race, kOrder));
    const auto slots = gp.SectionPairs(RaceSection(race, kSlots));
    std::vector<TimetableDriver> drivers;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& pilot = order[i].second;
        // Slots are matched to drivers by place; a driver beyond the last slot entry gets 0.
        const std::int64_t slot = i < slots.size() ? WholeNumber(slots[i].second) : 0;
        // The range test comes before the cast, so a huge number becomes 0 instead of wrapping
        // round to some valid slot.
        drivers.push_back({pilot, gp.Read(kPilots, pilot), slot >= 0 && slot <= 1000000 ? static_cast<int>(slot) : 0});
    }
    return drivers;
}

void WriteTimetable(IniStore& gp, std::string_view race, const std::vector<TimetableSession>& sessions,
                    const TrackLanes&)
{
    gp.Write(kConfig, RaceCountKey(race), std::to_string(sessions.size()));
    gp.Write(kConfig, RaceRunKey(race), "1");
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const std::string section = RaceSessionSection(race, static_cast<int>(s + 1));
        gp.Write(section, kRun, "0");
        for (const auto& record : sessions[s]) {
            const int lane = record.lane;
            gp.Write(section, SlotKey(lane, kPilotNumber), record.pilot);
            gp.Write(section, SlotKey(lane, kPilotName), record.name);
            for (auto suffix : {kLaps, kPenaltys, kBest, kMean, kZone})
                gp.Write(section, SlotKey(lane, suffix), "0");
            gp.Write(section, SlotKey(lane, kNext), std::to_string(record.next));
        }
    }
}

bool PrepareRace(const std::filesystem::path& file, std::string_view race, const TrackLanes& lanes, std::string* error)
{
    IniStore gp;
    if (!OpenGp(file, gp, error))
        return false;
    // A started race keeps its timetable, since writing it again would reset the sessions already
    // held.
    if (RaceStarted(gp, race))
        return true;
    WriteTimetable(gp, race, BuildTimetable(RaceDrivers(gp, race), lanes), lanes);
    return SaveGp(file, gp, error);
}

RaceRunResult RunRaceSessions(const std::filesystem::path& file, std::string_view race, const HoldRaceSession& hold)
{
    IniStore gp;
    if (!OpenGp(file, gp))
        return RaceRunResult::Left; // refused: nothing is run (the log says why)
    const std::int64_t count = WholeNumber(gp.Read(kConfig, RaceCountKey(race), "0"));
    const std::int64_t next = WholeNumber(gp.Read(kConfig, RaceRunKey(race), "0"));
    // With 6 sessions the counter stands at 7 after the last one, so 6 < 7 means finished.
    if (count < next)
        return RaceRunResult::AlreadyFinished;
    // With 6 sessions and the counter at 3, four are due: 3, 4, 5 and 6. Without counters both
    // numbers are 0 and the formula would give one round; the test of count prevents that.
    for (std::int64_t i = 0; i < count - next + 1 && count > 0; ++i) {
        bool ended = hold();
        // The results are saved before the outcome is looked at, so a session the operator left is
        // covered too.
        results::ComputeRaceResults(file, race);
        results::SaveRaceResults(file, race);
        if (!ended)
            return RaceRunResult::Left;
    }
    return RaceRunResult::Completed;
}

bool CancelRace(const std::filesystem::path& file, std::string_view race, std::string* error)
{
    IniStore gp;
    if (!OpenGp(file, gp, error))
        return false;
    // Read before the key goes, since the loop below needs it to find the session sections.
    const std::int64_t count = WholeNumber(gp.Read(kConfig, RaceCountKey(race), "0"));
    gp.EraseKey(kConfig, RaceCountKey(race));
    gp.EraseKey(kConfig, RaceRunKey(race));
    gp.EraseKey(kRaces, race);
    for (auto suffix : {kOrder, kSlots, kTimes, kPass, kZones})
        gp.EraseSection(RaceSection(race, suffix));
    for (std::int64_t s = 1; s <= count; ++s)
        gp.EraseSection(RaceSessionSection(race, static_cast<int>(s)));
    // The same suffixes name the results of this race and the standings of the whole GP, so both
    // go together. Other races keep their own result sections.
    for (auto what : kStandingResultSuffixes) {
        gp.EraseSection(RaceResultSection(race, what));
        gp.EraseSection(GpResultSection(what));
    }
    return SaveGp(file, gp, error);
}

} // namespace quen::gp
