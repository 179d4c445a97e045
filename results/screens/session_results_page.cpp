/*
 * Fills the qualifying and race pages from the result sections of a GP file. Each page's Load
 * names its sections and counter keys and passes them to LoadSections, which keeps the entries,
 * sets the titles and draws. Drawing comes back through the page's RowCells, which picks values
 * with PilotAt and ValueAt. Columns are joined by place and not by driver number, so the sections
 * of one classification have to list the drivers in the same order.
 */
#include "results/screens/session_results_page.h"

#include "foundation/config_lookups.h"
#include "foundation/formats.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"

#include <algorithm>
#include <climits>

namespace quen {
namespace {

std::string CloseAndMove()
{
    return "[ESC] " + LanguageText("word_close") + "  [PGDW] [PGUP] " + LanguageText("word_move");
}

// A text that does not parse as a whole number counts as 0, so a damaged counter or time does not
// stop the page from loading.
long long Number(const std::string& text) { return ParseWholeNumber(text).value_or(0); }

// A stored time in tenths of milliseconds, as the lap time format shows it.
std::string LapTime(const std::string& stored)
{
    // A missing time stays blank instead of being shown as a time of zero.
    if (stored.empty())
        return {};
    const long long t = Number(stored);
    // The clamp keeps the narrowing cast from wrapping: anything above 2147483647 is shown as that
    // limit, not as a negative time.
    return FormatLapTime(static_cast<std::int32_t>(std::clamp<long long>(t, INT32_MIN, INT32_MAX)));
}

} // namespace

void SessionResultsPage::LoadSections(const std::filesystem::path& gpFile, const std::string& pilotsSection,
                                      const std::vector<std::string>& columnSections, std::string_view countKey,
                                      std::string_view runKey, const std::string& titleA)
{
    SetTop(0);
    IniStore gp;
    gp::OpenGp(gpFile, gp);
    pilots_ = gp.SectionPairs(pilotsSection);
    // Filled in the order of columnSections, so a column's index here is its place in that list.
    // The entries of the file loaded before have to go first, or the new ones would land behind
    // them.
    columns_.clear();
    for (const std::string& section : columnSections)
        columns_.push_back(gp.SectionPairs(section));
    const long long count = Number(gp.Read(gp::kConfig, countKey, "0"));
    const long long run = Number(gp.Read(gp::kConfig, runKey, "0"));
    SetTitleA(titleA);
    // A race or qualifying not prepared yet has no counters: none held, not -1.
    const long long held = std::max(0LL, run - 1);
    // The run counter stands one ahead of the sessions held: with run 4 and count 6 the title ends
    // in "3/6".
    SetTitleB(LanguageText("word_result") + " - " + std::to_string(held) + "/" + std::to_string(count));
    Draw();
}

std::string SessionResultsPage::ValueAt(std::size_t column, int k) const
{
    // The column index is not checked. Before the first load RowCount() is 0, so Draw asks for no
    // row and this is not reached with columns_ empty.
    const IniStore::Pairs& pairs = columns_[column];
    return k < static_cast<int>(pairs.size()) ? pairs[static_cast<std::size_t>(k)].second : std::string();
}

// Needs k below RowCount(), which Draw makes sure of before it calls RowCells.
std::string SessionResultsPage::PilotAt(int k) const { return pilots_[static_cast<std::size_t>(k)].second; }

// --- qualifying ---

namespace {
// Indexes into the loaded sections, in the order Load lists them; change both together. They are
// not screen columns: kQTime is 0 here, while the time stands in screen column 2, after position
// and driver.
enum QualifyingColumn { kQTime, kQGap, kQLaps, kQZone };
}

QualifyingResultsPage::QualifyingResultsPage(QWidget* parent)
    : SessionResultsPage({{8, 81, PositionTitle()},
                          {95, 371, UpperText("word_pilot")},
                          {472, 169, UpperText("word_time")},
                          {647, 170, UpperText("word_gap")},
                          {823, 107, UpperText("word_laps")},
                          {936, 80, UpperText("word_zone")}},
                         {120, 181, 242, 303, 364, 425, 486, 547, 607, 667}, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - qualifying results"));
    SetMessages(CloseAndMove());
    // Screen column 2 is the time, which qualifying is headed by; on the race page the same number
    // is the laps.
    Highlight(2);
}

void QualifyingResultsPage::Load(const std::filesystem::path& gpFile, const std::string& gpName)
{
    std::vector<std::string> sections;
    for (std::string_view what : {gp::kResultTime, gp::kResultGap, gp::kResultLaps, gp::kResultZone})
        sections.push_back(gp::QualifyingResultSection(what));
    LoadSections(gpFile, gp::QualifyingResultSection(gp::kResultPilots), sections, gp::kQualifyingCount,
                 gp::kQualifyingRun, gpName + " - " + LanguageText("word_qualifying"));
}

std::vector<std::string> QualifyingResultsPage::RowCells(int k) const
{
    // Times and gaps are stored as numbers and go through LapTime, while laps and zone are shown
    // as stored. The texts must follow the column order given to the constructor.
    return {std::to_string(k + 1), PilotAt(k),        LapTime(ValueAt(kQTime, k)), "+" + LapTime(ValueAt(kQGap, k)),
            ValueAt(kQLaps, k),    ValueAt(kQZone, k)};
}

// --- race ---

namespace {
// The same rule as for qualifying: these follow the section list in RaceResultsPage::Load, so
// kRLaps is 0 and kRSessions is 4.
enum RaceColumn { kRLaps, kRGap, kRZone, kRMeans, kRSessions };
}

RaceResultsPage::RaceResultsPage(QWidget* parent)
    : SessionResultsPage({{8, 81, PositionTitle()},
                          {95, 354, UpperText("word_pilot")},
                          {455, 113, UpperText("word_laps")},
                          {574, 122, UpperText("word_gap")},
                          {702, 74, UpperText("word_zone")},
                          {782, 115, UpperText("word_mean")},
                          {903, 113, UpperText("word_sessions")}},
                         {120, 180, 241, 302, 363, 424, 485, 546, 607, 667}, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - race results"));
    SetMessages(CloseAndMove());
    Highlight(2);
}

void RaceResultsPage::Load(const std::filesystem::path& gpFile, const std::string& race, const std::string& gpName,
                           const std::string& raceName)
{
    std::vector<std::string> sections;
    for (std::string_view what :
         {gp::kResultLaps, gp::kResultGap, gp::kResultZone, gp::kResultMeans, gp::kResultSessions})
        sections.push_back(gp::RaceResultSection(race, what));
    LoadSections(gpFile, gp::RaceResultSection(race, gp::kResultPilots), sections, gp::RaceCountKey(race),
                 gp::RaceRunKey(race), gpName + " - " + raceName);
}

std::vector<std::string> RaceResultsPage::RowCells(int k) const
{
    // The gap is shown as stored behind its plus sign, without LapTime, unlike the gap in
    // qualifying.
    return {std::to_string(k + 1), PilotAt(k),          ValueAt(kRLaps, k),    "+" + ValueAt(kRGap, k),
            ValueAt(kRZone, k),    ValueAt(kRMeans, k), ValueAt(kRSessions, k)};
}

} // namespace quen
