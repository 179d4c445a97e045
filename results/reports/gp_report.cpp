/*
 * Computes the results of a GP file, stores them in that file and builds an HTML report from the
 * stored values. WriteGpReport leads: it opens the file, computes and saves qualifying, the GP and
 * each race in one IniStore, writes the file, reads it again and hands it to GpReportPage. The
 * page functions only read, so the result sections must be filled before they run. In the
 * standings a pilot's number is the key that joins the sections: the pilots section gives number
 * and name, and the other columns are looked up by that number.
 */
#include "results/reports/gp_report.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "gp/format/gp_values.h"
#include "results/computation/results.h"
#include "results/reports/html_page.h"

#include <limits>
#include <vector>

namespace quen {
namespace {

using gp::WholeNumber;

std::string Word(std::string_view key) { return LanguageText(key); }

// Takes the time as stored text. A value outside the 32-bit range is shown as time 0, because
// narrowing it would give an unrelated time: 4294967297 would turn into 1.
std::string LapText(std::string_view stored)
{
    std::int64_t t = WholeNumber(stored);
    if (t > std::numeric_limits<std::int32_t>::max() || t < std::numeric_limits<std::int32_t>::min())
        t = 0;
    return FormatLapTime(static_cast<std::int32_t>(t));
}

// A stored lane outside 1..8 gives an empty cell, so LaneColorName is asked only for lanes in that
// range.
std::string LaneColorCell(std::string_view storedLane)
{
    std::int64_t lane = WholeNumber(storedLane);
    return lane >= 1 && lane <= 8 ? UpperCase(LaneColorName(static_cast<int>(lane))) : std::string();
}

// The keys are language keys, not finished words. Their number and order must match the cells of
// the DataRow calls that follow, as nothing here checks that the columns agree.
void TitleRow(HtmlPage& page, std::initializer_list<const char*> keys)
{
    page.BeginRow();
    for (const char* key : keys)
        page.Cell(UpperCase(Word(key)));
    page.EndRow();
}

// A data row: every cell starts with a hard space.
void DataRow(HtmlPage& page, const std::vector<std::string>& cells)
{
    page.BeginRow();
    for (const auto& c : cells)
        page.CellMarkup("&nbsp;" + EscapeHtml(c));
    page.EndRow();
}

// The value is printed just as the GP's config section holds it; unitKey only adds a word after it
// and converts nothing.
void SettingLine(HtmlPage& page, const IniStore& gp, std::string firstWords, std::string_view key,
                 std::string_view unitKey)
{
    page.Element("h5", UpperCase(firstWords) + " = " + gp.Read(gp::kConfig, key) + " " + UpperCase(Word(unitKey)));
}

void QualifyingTable(HtmlPage& page, const IniStore& gp)
{
    auto section = [](std::string_view what) { return gp::QualifyingResultSection(what); };
    page.Element("h3", UpperCase(Word("word_result") + " " + Word("word_qualifying")));
    page.BeginTable();
    TitleRow(page, {"word_position", "word_number", "word_name", "word_time", "word_gap", "word_laps", "word_zone",
                    "word_penaltys"});
    // The position is not stored but counted, so the order in which SectionPairs gives the pilots
    // is the ranking shown: the third entry gets position 3.
    int position = 0;
    for (const auto& [number, name] : gp.SectionPairs(section(gp::kResultPilots)))
        DataRow(page,
                {std::to_string(++position), number, name, LapText(gp.Read(section(gp::kResultTime), number)),
                 "+" + LapText(gp.Read(section(gp::kResultGap), number)), gp.Read(section(gp::kResultLaps), number),
                 gp.Read(section(gp::kResultZone), number), gp.Read(section(gp::kResultPenaltys), number)});
    page.EndTable();
    page.Rule();
}

// The GP table and every race table share their columns; section(what)
// names the result section.
template<typename SectionName>
void StandingTable(HtmlPage& page, const IniStore& gp, SectionName section)
{
    page.BeginTable();
    TitleRow(page, {"word_position", "word_number", "word_name", "word_laps", "word_gap", "word_mean", "word_zone",
                    "word_sessions", "word_best", "word_slot", "word_penaltys"});
    int position = 0;
    // Unlike in the qualifying table, the gap is printed as stored and not as a lap time; of these
    // columns only the best time goes through LapText.
    for (const auto& [number, name] : gp.SectionPairs(section(gp::kResultPilots)))
        DataRow(page, {std::to_string(++position), number, name, gp.Read(section(gp::kResultLaps), number),
                       "+" + gp.Read(section(gp::kResultGap), number), gp.Read(section(gp::kResultMeans), number),
                       gp.Read(section(gp::kResultZone), number), gp.Read(section(gp::kResultSessions), number),
                       LapText(gp.Read(section(gp::kResultBestTimes), number)),
                       LaneColorCell(gp.Read(section(gp::kResultBestSlots), number)),
                       gp.Read(section(gp::kResultPenaltys), number)});
    page.EndTable();
}

// Looks through the best times of the GP's pilots for the smallest one and shows that pilot alone,
// with the lane on which the time was driven.
void BestLapBlock(HtmlPage& page, const IniStore& gp)
{
    std::string bestNumber, bestName;
    std::int64_t best = 0;
    for (const auto& [number, name] : gp.SectionPairs(gp::GpResultSection(gp::kResultPilots))) {
        std::int64_t t = WholeNumber(gp.Read(gp::GpResultSection(gp::kResultBestTimes), number));
        // Here 0 means no time, both for a pilot and for best before the first hit. With 0, 9200,
        // 8900 and 8900 the result is the first 8900: the strict comparison leaves a tie with the
        // pilot listed earlier.
        if (t > 0 && (best == 0 || t < best)) {
            best = t;
            bestNumber = number;
            bestName = name;
        }
    }
    // When no pilot has a time above 0, the whole block is left out, heading and closing rule
    // included.
    if (best == 0)
        return;
    page.Element("h3", UpperCase(Word("word_best") + " - " + Word("word_lap")));
    page.BeginTable();
    TitleRow(page, {"word_number", "word_name", "word_best", "word_slot"});
    DataRow(page, {bestNumber, bestName, LapText(std::to_string(best)),
                   LaneColorCell(gp.Read(gp::GpResultSection(gp::kResultBestSlots), bestNumber))});
    page.EndTable();
    page.Rule();
}

void SessionTable(HtmlPage& page, const IniStore& gp, const std::string& race, const std::string& raceName, int s)
{
    std::string section = gp::RaceSessionSection(race, s);
    page.Element("h5", UpperCase(raceName + " - " + Word("word_session") + " " + std::to_string(s)));
    page.BeginTable();
    TitleRow(page, {"word_slot", "word_color", "word_number", "word_name", "word_laps", "word_zone", "word_best",
                    "word_mean", "word_penaltys"});
    // Lanes without a pilot number key get no row, so a session driven on lanes 1 and 3 shows two
    // rows, still numbered 1 and 3.
    for (int lane = 1; lane <= 8; ++lane) {
        auto key = [lane](std::string_view suffix) { return gp::SlotKey(lane, suffix); };
        if (!gp.HasKey(section, key(gp::kPilotNumber)))
            continue;
        DataRow(page, {std::to_string(lane), UpperCase(LaneColorName(lane)), gp.Read(section, key(gp::kPilotNumber)),
                       gp.Read(section, key(gp::kPilotName)), gp.Read(section, key(gp::kLaps)),
                       gp.Read(section, key(gp::kZone)), LapText(gp.Read(section, key(gp::kBest), "0")),
                       LapText(gp.Read(section, key(gp::kMean), "0")), gp.Read(section, key(gp::kPenaltys), "0")});
    }
    page.EndTable();
}

void RaceBlock(HtmlPage& page, const IniStore& gp, const std::string& race, const std::string& raceName)
{
    page.Element("h3", UpperCase(Word("word_result") + " " + raceName));
    StandingTable(page, gp, [&race](std::string_view what) { return gp::RaceResultSection(race, what); });
    // A race without a stored count has 0 sessions and shows its standings only. Sessions are
    // numbered from 1, both in the section name and in the heading.
    std::int64_t sessions = WholeNumber(gp.Read(gp::kConfig, gp::RaceCountKey(race), "0"));
    for (int s = 1; s <= sessions; ++s)
        SessionTable(page, gp, race, raceName, s);
    page.Rule();
}

} // namespace

std::string GpReportPage(const IniStore& gp)
{
    HtmlPage page;
    page.Element("h2", GetParameter("text_owner"));
    page.Element("h2", gp.Read(gp::kConfig, gp::kDate) + " - " + UpperCase(gp.Read(gp::kConfig, gp::kName)));
    page.Rule();
    SettingLine(page, gp, Word("word_qualifying") + " " + Word("word_time"), "time_qualifying_session", "word_seconds");
    SettingLine(page, gp, Word("word_race") + " " + Word("word_time"), "time_race_session", "word_seconds");
    SettingLine(page, gp, Word("word_interval") + " " + Word("word_time"), "time_interval", "word_seconds");
    SettingLine(page, gp, Word("word_lap") + " " + Word("word_time"), "time_lap", "word_miliseconds");
    page.Rule();

    QualifyingTable(page, gp);
    page.Element("h3", UpperCase(Word("word_result") + " " + Word("word_gp")));
    StandingTable(page, gp, [](std::string_view what) { return gp::GpResultSection(what); });
    page.Rule();
    BestLapBlock(page, gp);
    // The races appear in the order of their section. The key, race, builds the names of the
    // sections to read; raceName is used only in headings.
    for (const auto& [race, raceName] : gp.SectionPairs(gp::kRaces))
        RaceBlock(page, gp, race, raceName);
    return page.Finish();
}

GpReportOutcome WriteGpReport(const std::filesystem::path& gpFile)
{
    GpReportOutcome outcome;
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined ends here just like a
    // missing file, before anything is computed or written.
    if (!std::filesystem::is_regular_file(gpFile, ec))
        return outcome;

    // Every result is computed and saved in one opening of the file: opening
    // it once per race made the report grow with the square of the championship.
    IniStore gp;
    if (!gp::OpenGp(gpFile, gp, &outcome.error))
        return outcome;
    auto& tables = results::Results();
    results::ComputeQualifyingFrom(gp, tables);
    results::SaveQualifyingInto(tables, gp);
    results::ComputeGpFrom(gp, tables);
    results::SaveGpInto(tables, gp);
    // Each race goes into the store right after it is computed, and the file itself is written
    // once, after the last race.
    for (const auto& [race, name] : gp.SectionPairs(gp::kRaces)) {
        results::ComputeRaceFrom(gp, race, tables);
        results::SaveRaceInto(tables, race, gp);
    }
    // Kept apart from outcome.error because a failed save does not stop the report, and the
    // assignment of the written outcome further down would otherwise replace it.
    std::string saveError;
    gp::SaveGp(gpFile, gp, &saveError);
    // The page shows the file as saved (or as it stayed when the save failed).
    if (!gp::OpenGp(gpFile, gp, &outcome.error))
        return outcome;

    // Taken from the reopened store, so the report's file name and its page rest on the same data.
    outcome.gpName = gp.Read(gp::kConfig, gp::kName);
    ReportOutcome written = WriteReportFile("gp", GpReportName(gp.Read(gp::kConfig, gp::kDate), outcome.gpName),
                                            GpReportPage(gp));
    // Assigns only the ReportOutcome part; whatever GpReportOutcome adds to it keeps its value.
    static_cast<ReportOutcome&>(outcome) = written;
    // An error from writing the report comes first; the save's error is passed on only when there
    // is none.
    if (outcome.error.empty())
        outcome.error = saveError;
    return outcome;
}

} // namespace quen
