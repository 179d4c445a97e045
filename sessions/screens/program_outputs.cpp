/*
 * Connects the session interfaces for usage records and results to the functions that hold the
 * tables, write the files and produce the reports. The classes keep no state of their own: the
 * compute and update calls go to the results module, and the two standings methods turn its
 * current tables into display text. The order of compute, update and save for race and qualifying
 * therefore rests with the caller. Failed saves end up in the event log and are not reported back.
 */
#include "sessions/screens/program_outputs.h"

#include "foundation/event_log.h"
#include "rental/usage_file.h"
#include "results/computation/result_tables.h"
#include "results/computation/results.h"
#include "sessions/screens/report_bridge.h"
#include "sessions/session_core.h"

namespace quen {
namespace {

// Explicit because the braced lane entries below would reject an implicit narrowing conversion.
std::int32_t Units(SessionTime t) { return static_cast<std::int32_t>(t); }

// Takes error by reference on purpose: the callers run the save within the same argument list, and
// the text is read only after that save has filled it. A copy could be made before the save and
// miss the message.
void LogSaveFailure(bool saved, const std::string& what, const std::string& error)
{
    if (!saved)
        LogEvent(what + " results not saved : " + error);
}

} // namespace

void ProgramUsageRecorder::AppendUsageRecord(const std::string& date, int kind, int amount, int lane)
{
    // The quen:: is needed; without it the name would find this method and call itself without
    // end.
    quen::AppendUsageRecord(date, kind, amount, lane);
}

void ProgramResultsSink::ComputeRaceResults(const std::filesystem::path& gpFile, const std::string& race)
{
    results::ComputeRaceResults(gpFile, race);
}

void ProgramResultsSink::UpdateRaceLaps(const std::string& pilot, const std::string& name, int laps,
                                        SessionTime elapsed)
{
    results::UpdateRaceLaps(pilot, name, laps, elapsed);
}

void ProgramResultsSink::SaveRaceResults(const std::filesystem::path& gpFile, const std::string& race)
{
    std::string error;
    LogSaveFailure(results::SaveRaceResults(gpFile, race, &error), "race", error);
}

std::vector<StandingPanelRow> ProgramResultsSink::RaceStandings() const
{
    std::vector<StandingPanelRow> rows;
    const auto& race = results::Results().race;
    // Keeps the table's order and stops at the eight rows the panel has. A third entry with gap 2
    // becomes "3", name, laps, "+2"; no race row is marked as current.
    for (std::size_t k = 0; k < race.size() && k < 8; ++k)
        rows.push_back({std::to_string(k + 1), race[k].name, std::to_string(race[k].laps),
                        "+" + std::to_string(race[k].gap), false});
    return rows;
}

void ProgramResultsSink::ComputeQualifyingResults(const std::filesystem::path& gpFile)
{
    results::ComputeQualifyingResults(gpFile);
}

void ProgramResultsSink::UpdateQualifyingBest(const std::string& pilot, const std::string& name, SessionTime best)
{
    results::UpdateQualifyingBest(pilot, name, best);
}

void ProgramResultsSink::SaveQualifyingResults(const std::filesystem::path& gpFile)
{
    std::string error;
    LogSaveFailure(results::SaveQualifyingResults(gpFile, &error), "qualifying", error);
}

std::vector<StandingPanelRow> ProgramResultsSink::QualifyingStandings(const std::string& pilot) const
{
    std::vector<StandingPanelRow> rows;
    const auto& table = results::Results().qualifying;
    // Rows are marked by comparing pilot, not name. A pilot placed below eighth gets no row, and
    // then nothing is marked.
    for (std::size_t k = 0; k < table.size() && k < 8; ++k)
        rows.push_back({std::to_string(k + 1), table[k].name, LapText(table[k].best), "+" + LapText(table[k].gap),
                        table[k].pilot == pilot});
    return rows;
}

void ProgramResultsSink::ComputeAndSaveGpResults(const std::filesystem::path& gpFile)
{
    // Compute and save are one step here, unlike race and qualifying, so no update can come
    // between them.
    results::ComputeGpResults(gpFile);
    std::string error;
    LogSaveFailure(results::SaveGpResults(gpFile, &error), "gp", error);
}

void ProgramResultsSink::WriteRaceReport(SessionTime duration, const std::vector<RaceReportLine>& lines)
{
    std::vector<report_bridge::RaceLane> lanes;
    for (const RaceReportLine& l : lines)
        lanes.push_back({l.lane, l.name, l.laps, Units(l.best), Units(l.mean)});
    report_bridge::WriteRace(Units(duration), lanes);
}

void ProgramResultsSink::WriteQualifyingReport(const QualifyingRunReport& report)
{
    report_bridge::WriteQualifying(Units(report.duration), report.driver, Units(report.best), report.laps,
                                   report.lapTexts);
}

void ProgramResultsSink::WritePracticeReport(const std::vector<PracticeReportLine>& lines)
{
    std::vector<report_bridge::PracticeLane> lanes;
    // Reads entries 0 to 3 of lastFour and passes them on in the same order.
    for (const PracticeReportLine& l : lines)
        lanes.push_back({l.lane, l.laps, Units(l.best),
                         {Units(l.lastFour[0]), Units(l.lastFour[1]), Units(l.lastFour[2]), Units(l.lastFour[3])}});
    report_bridge::WritePractice(lanes);
}

} // namespace quen
