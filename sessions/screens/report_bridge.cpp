/*
 * Copies plain session figures into the report structures and hands them to the report writers.
 * The race, qualifying and practice calls each build one report and pass the writer's outcome to a
 * shared check, so a failed write ends in the event log and not with the caller.
 */
#include "sessions/screens/report_bridge.h"

#include "foundation/event_log.h"
#include "results/reports/session_reports.h"

namespace quen::report_bridge {
namespace {

void LogFailure(const char* what, const ReportOutcome& outcome)
{
    if (!outcome.written && !outcome.error.empty())
        LogEvent(std::string(what) + " report not written : " + outcome.error);
}

} // namespace

void WriteRace(std::int32_t sessionLength, const std::vector<RaceLane>& leaderFirst)
{
    RaceReport report;
    report.sessionLength = sessionLength;
    // The ranking keeps the order of the vector, so the caller must have sorted it.
    for (const RaceLane& l : leaderFirst)
        report.ranking.push_back({l.lane, l.name, l.laps, l.best, l.mean});
    LogFailure("race", WriteRaceReport(report));
}

void WriteQualifying(std::int32_t runLength, const std::string& driver, std::int32_t best, int laps,
                     const std::vector<std::string>& lapTexts)
{
    QualifyingReport report;
    report.runLength = runLength;
    report.driverName = driver;
    report.best = best;
    report.laps = laps;
    report.lapTexts = lapTexts;
    LogFailure("qualifying", WriteQualifyingReport(report));
}

void WritePractice(const std::vector<PracticeLane>& lanes)
{
    PracticeReport report{};
    // Lane 1 fills slot 0 and lane 8 slot 7; other lane numbers are skipped.
    for (const PracticeLane& l : lanes)
        if (l.lane >= 1 && l.lane <= 8)
            report[static_cast<std::size_t>(l.lane - 1)] = {l.laps, l.best, l.last};
    LogFailure("practice", WritePracticeReport(report));
}

} // namespace quen::report_bridge
