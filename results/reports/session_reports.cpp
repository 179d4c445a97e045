/*
 * Lays out the qualifying, race and practice pages and saves each in its own folder. A Write
 * function called without a moment takes the local time and calls its counterpart, which checks
 * the setting and then builds name and page from that one moment. The page functions share
 * SessionHead for the opening and UpperRow for the table rows, and they write no file. A report
 * that is switched off gives an empty outcome, neither written nor failed.
 */
#include "results/reports/session_reports.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "results/reports/html_page.h"

namespace quen {
namespace {

std::string Word(std::string_view key) { return LanguageText(key); }

// Owner, date and time with the session's word, what the session was part
// of (GP, race, session) when it was, then a rule.
void SessionHead(HtmlPage& page, std::string_view wordKey, const CivilDateTime& now, const ReportSubject& subject = {})
{
    page.Element("h2", GetParameter("text_owner"));
    page.Element("h2", StampText(now) + " - " + Word(wordKey));
    // The GP opens this line, so without one the race and session are not looked at. GP "Cup" with
    // race "Final" and session 2 gives "Cup - Final - ", then the session word and "2"; session 0
    // adds nothing.
    if (!subject.gp.empty()) {
        std::string part = subject.gp;
        if (!subject.race.empty())
            part += " - " + subject.race;
        if (subject.session > 0)
            part += " - " + Word("word_session") + " " + std::to_string(subject.session);
        page.Element("h2", part);
    }
    page.Rule();
}

// Session reports show every cell, titles included, in capitals.
void UpperRow(HtmlPage& page, std::initializer_list<std::string> cells)
{
    page.BeginRow();
    // Capitals are made first and Cell escapes afterwards; the other way round, the letters inside
    // an entity would be turned into capitals too.
    for (const auto& c : cells)
        page.Cell(UpperCase(c));
    page.EndRow();
}

} // namespace

std::string QualifyingReportPage(const QualifyingReport& report, const CivilDateTime& now)
{
    HtmlPage page;
    SessionHead(page, "word_qualifying", now, report.subject);
    page.Element("h4", UpperCase(Word("word_time") + " = " + FormatClockTime(report.runLength)));
    page.Element("h4", UpperCase(Word("word_pilot") + " = " + report.driverName));
    // The run length above uses the clock format and the best lap the lap format, though both
    // numbers are in the same console units.
    page.Element("h4", UpperCase(Word("word_best") + " = " + FormatLapTime(report.best)));
    page.BeginTable();
    UpperRow(page, {Word("word_lap"), Word("word_time")});
    // Stops at the smaller of the two counts: 10 laps with 8 texts give 8 rows, and nothing is
    // read past the end.
    for (int lap = 1; lap <= report.laps && lap <= static_cast<int>(report.lapTexts.size()); ++lap)
        UpperRow(page, {std::to_string(lap), report.lapTexts[lap - 1]});
    page.EndTable();
    page.Rule();
    return page.Finish();
}

std::string RaceReportPage(const RaceReport& report, const CivilDateTime& now)
{
    HtmlPage page;
    SessionHead(page, "word_race", now, report.subject);
    page.Element("h4", UpperCase(Word("word_time") + " = " + FormatClockTime(report.sessionLength)));
    page.BeginTable();
    // The values of each row below follow these seven titles by position. The slot column shows
    // the lane's colour name here, while the practice page puts the number there and gives the
    // colour a column of its own.
    UpperRow(page, {Word("word_position"), Word("word_name"), Word("word_laps"), Word("word_gap"), Word("word_best"),
                    Word("word_mean"), Word("word_slot")});
    // Gaps are laps behind the first in the ranking: with 50 laps for the leader, a driver on 47
    // shows "+3" and the leader "+0". front() needs at least one entry, hence the test.
    std::int64_t leaderLaps = report.ranking.empty() ? 0 : report.ranking.front().laps;
    int position = 0;
    for (const auto& lane : report.ranking)
        UpperRow(page, {std::to_string(++position), lane.driverName, std::to_string(lane.laps),
                        "+" + std::to_string(leaderLaps - lane.laps), FormatLapTime(lane.best),
                        FormatLapTime(lane.mean), LaneColorName(lane.lane)});
    page.EndTable();
    page.Rule();
    // Without a chart the link and the rule after it are both left out, so the page ends with a
    // single rule. The file name is percent-escaped as an address, the visible word is escaped as
    // text.
    if (!report.chartFile.empty()) {
        page.Markup("<h4>");
        page.Markup(R"(<a href=")" + RelativeHref(report.chartFile) + R"(">)" +
                    EscapeHtml(UpperCase(Word("word_graphic"))) + "</a>");
        page.Markup("</h4>");
        page.Rule();
    }
    return page.Finish();
}

std::string PracticeReportPage(const PracticeReport& report, const CivilDateTime& now)
{
    HtmlPage page;
    // No subject is passed, so the default empty one keeps the GP heading out.
    SessionHead(page, "word_practice", now);
    page.BeginTable();
    std::string last = Word("word_last");
    UpperRow(page, {Word("word_slot"), Word("word_color"), Word("word_laps"), Word("word_best"), last + " 1",
                    last + " 2", last + " 3", last + " 4"});
    for (int lane = 1; lane <= 8; ++lane) {
        // Asked while the page is built and not read from the report: an active lane that recorded
        // nothing still gets its row, and an inactive one is left out even if it holds laps.
        if (!LaneActive(lane))
            continue;
        const PracticeReportLane& r = report[lane - 1];
        UpperRow(page, {std::to_string(lane), LaneColorName(lane), std::to_string(r.laps), FormatLapTime(r.best),
                        FormatLapTime(r.last[0]), FormatLapTime(r.last[1]), FormatLapTime(r.last[2]),
                        FormatLapTime(r.last[3])});
    }
    page.EndTable();
    page.Rule();
    return page.Finish();
}

ReportOutcome WriteQualifyingReport(const QualifyingReport& report)
{
    return WriteQualifyingReport(report, LocalNow());
}

ReportOutcome WriteQualifyingReport(const QualifyingReport& report, const CivilDateTime& now)
{
    // Tested first, so a report that is switched off builds no page and makes no folder.
    if (!FlagOn("save_data_qualifying"))
        return {};
    // The folder is fixed while the word in the file name comes from the language texts, so a
    // change of language changes the names but not the place.
    return WriteReportFile("qualifying", SessionReportName(now, Word("word_qualifying")),
                           QualifyingReportPage(report, now));
}

ReportOutcome WriteRaceReport(const RaceReport& report) { return WriteRaceReport(report, LocalNow()); }

// The moment goes into both the file name and the heading; a caller that also writes a chart
// passes the one it used there.
ReportOutcome WriteRaceReport(const RaceReport& report, const CivilDateTime& now)
{
    if (!FlagOn("save_data_race"))
        return {};
    return WriteReportFile("race", SessionReportName(now, Word("word_race")), RaceReportPage(report, now));
}

ReportOutcome WritePracticeReport(const PracticeReport& report) { return WritePracticeReport(report, LocalNow()); }

ReportOutcome WritePracticeReport(const PracticeReport& report, const CivilDateTime& now)
{
    if (!FlagOn("save_data_practice"))
        return {};
    return WriteReportFile("practice", SessionReportName(now, Word("word_practice")), PracticeReportPage(report, now));
}

} // namespace quen
