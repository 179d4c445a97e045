/*
 * Takes the record of an ended session, converts it to the report of its mode and writes that
 * report after its chart. Keep reads the clock once and passes the same moment to both, so a
 * second ticking over between the two writes cannot part their names. Both outcomes go through
 * Done, which tells failures and hands on written files, so a chart is published before its
 * report.
 */
#include "results/reports/session_report_writer.h"

#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "results/reports/session_report_of.h"
#include "sessions/file_problems.h"

namespace quen {

void SessionReportWriter::Keep(const SessionRecord& record)
{
    // The chart first, so that the race report links to it only when it is there.
    switch (record.identity.mode) {
    case SessionMode::Race: {
        RaceReport report = RaceReportOf(record);
        const CivilDateTime now = LocalNow();
        const ReportOutcome chart = Chart(record, now);
        // Only the name without its folder, because the page links to it relative to its own
        // place.
        if (chart.written)
            report.chartFile = chart.file.filename().string();
        Done(WriteRaceReport(report, now), "frase_report_not_written");
        break;
    }
    case SessionMode::Qualifying: {
        const QualifyingReport report = QualifyingReportOf(record);
        const CivilDateTime now = LocalNow();
        Chart(record, now);
        Done(WriteQualifyingReport(report, now), "frase_report_not_written");
        break;
    }
    case SessionMode::Practice: {
        const PracticeReport report = PracticeReportOf(record);
        const CivilDateTime now = LocalNow();
        Chart(record, now);
        Done(WritePracticeReport(report, now), "frase_report_not_written");
        break;
    }
    }
}

ReportOutcome SessionReportWriter::Chart(const SessionRecord& record, const CivilDateTime& now)
{
    // The empty outcome has neither file nor error, so having no chart writer does not count as a
    // failure.
    if (!chart_)
        return {};
    ReportOutcome chart = chart_(record, now);
    Done(chart, "frase_lap_chart_not_written");
    return chart;
}

void SessionReportWriter::Done(const ReportOutcome& outcome, std::string_view whatKey)
{
    // A report that is switched off has no error and is not written, so it passes both tests below
    // without a word.
    if (!outcome.error.empty()) {
        const std::string what = MessageText(whatKey);
        LogEvent(what + ": " + outcome.error);
        if (problems_)
            problems_->Add(what + ": " + outcome.error);
    }
    if (outcome.written && publish_)
        publish_(outcome.file);
}

} // namespace quen
