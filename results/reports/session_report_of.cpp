/*
 * Copies the values of a session record into the plain structures the report pages take, leaving
 * the record as it is. Times become 32-bit numbers on the way. A missing GP or an empty lane list
 * gives default values, not an error.
 */
#include "results/reports/session_report_of.h"

namespace quen {
namespace {

std::int32_t Units(SessionTime t) { return static_cast<std::int32_t>(t); }

} // namespace

ReportSubject ReportSubjectOf(const SessionRecord& record)
{
    // The GP file decides, not the name; the empty subject makes the page leave out its GP
    // heading.
    if (record.identity.gpFile.empty())
        return {};
    return {record.identity.gpName, record.title, record.identity.session};
}

RaceReport RaceReportOf(const SessionRecord& record)
{
    RaceReport report;
    report.subject = ReportSubjectOf(record);
    report.sessionLength = Units(record.duration);
    // The order is kept, as the race page takes the first entry for the leader.
    for (const LaneRecord& lane : record.classification)
        report.ranking.push_back({lane.lane, lane.driver, lane.laps, Units(lane.best), Units(lane.mean)});
    return report;
}

QualifyingReport QualifyingReportOf(const SessionRecord& record)
{
    QualifyingReport report;
    report.runLength = Units(record.duration);
    report.subject = ReportSubjectOf(record);
    // Without a lane the report still carries its length and subject, with no laps.
    if (record.lanes.empty())
        return report;
    const LaneRecord& lane = record.lanes.front();
    report.driverName = lane.driver;
    report.best = Units(lane.best);
    report.laps = lane.laps;
    report.lapTexts = lane.lapTexts;
    return report;
}

PracticeReport PracticeReportOf(const SessionRecord& record)
{
    PracticeReport report{};
    for (const LaneRecord& lane : record.lanes) {
        // Lane 1 goes to index 0 and lane 8 to index 7; any other number would fall outside the
        // array.
        if (lane.lane < 1 || lane.lane > 8)
            continue;
        PracticeReportLane& line = report[static_cast<std::size_t>(lane.lane - 1)];
        line.laps = lane.laps;
        line.best = Units(lane.best);
        for (std::size_t i = 0; i < 4; ++i)
            line.last[i] = Units(lane.lastFour[i]);
    }
    return report;
}

} // namespace quen
