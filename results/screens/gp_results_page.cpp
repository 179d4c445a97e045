/*
 * Shows the championship standings of a GP file and switches them between two orders. Load copies
 * the pilots and the value sections out of the file, then Redraw makes the base page call RowCells
 * for the rows in view. DriverAt turns a place into a driver number, normally through the order
 * kept in results::Results(), and the name and values are looked up by that number. That order has
 * to be computed before Load draws.
 */
#include "results/screens/gp_results_page.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/format/gp_names.h"
#include "results/computation/result_tables.h"

namespace quen {
namespace {

// The order matches Columns() and the list RowCells returns, so kLaps (2) and kMean (5) are also
// the screen columns passed to Highlight.
enum Column { kPos, kDriver, kLaps, kGap, kZone, kMean, kSessions };

std::vector<ResultsColumn> Columns()
{
    return {{8, 81, PositionTitle()},
            {95, 354, UpperText("word_pilot")},
            {455, 113, UpperText("word_laps")},
            {574, 122, UpperText("word_gap")},
            {702, 74, UpperText("word_zone")},
            {782, 115, UpperText("word_mean")},
            {903, 113, UpperText("word_sessions")}};
}

const std::string_view kSectionsShown[] = {gp::kResultLaps, gp::kResultZone, gp::kResultGap, gp::kResultSessions,
                                           gp::kResultMeans};

} // namespace

GpResultsPage::GpResultsPage(QWidget* parent)
    : ResultsPage(Columns(), {120, 180, 241, 302, 363, 424, 485, 546, 607, 667}, parent)
{
    setWindowTitle(QStringLiteral("Quenvarith - gp results"));
    SetTitleB(LanguageText("word_result"));
    SetMessages("[ESC] " + LanguageText("word_close") + "  [PGDW] [PGUP] " + LanguageText("word_move") + "  [F10] " +
                LanguageText("word_order"));
    Highlight(kLaps);
}

void GpResultsPage::Load(const std::filesystem::path& gpFile, const std::string& gpName)
{
    SetTop(0);
    meanOrder_ = false;
    IniStore gp;
    gp::OpenGp(gpFile, gp);
    pilots_ = gp.SectionPairs(gp::GpResultSection(gp::kResultPilots));
    // Without this, a driver lacking a value in the new file would still show the one from the GP
    // loaded before.
    sections_.Clear();
    for (std::string_view what : kSectionsShown)
        for (const auto& [pilot, value] : gp.SectionPairs(gp::GpResultSection(what)))
            sections_.Write(what, pilot, value);
    SetTitleA(gpName);
    SetTitleB(LanguageText("word_result"));
    Redraw();
}

void GpResultsPage::Redraw()
{
    Highlight(meanOrder_ ? kMean : kLaps);
    Draw();
}

int GpResultsPage::RowCount() const { return static_cast<int>(pilots_.size()); }

std::string GpResultsPage::DriverAt(int k) const
{
    // With 12 drivers in the order and 13 in the file, all 13 rows follow the file. k has to be
    // below RowCount(), which Draw checks before it asks for a row.
    const auto& order = meanOrder_ ? results::Results().gpMeanOrder : results::Results().gpLapsOrder;
    // A file changed since the last computation may hold drivers the order
    // lacks: its own order stands in for them.
    if (order.size() == pilots_.size() && k < static_cast<int>(order.size()))
        return order[static_cast<std::size_t>(k)].pilot;
    return pilots_[static_cast<std::size_t>(k)].first;
}

std::vector<std::string> GpResultsPage::RowCells(int k) const
{
    const std::string pilot = DriverAt(k);
    std::string name;
    // The name is searched by driver number, because the places in pilots_ follow the file and not
    // the order on show.
    for (const auto& [number, value] : pilots_)
        if (number == pilot)
            name = value;
    return {std::to_string(k + 1),
            name,
            sections_.Read(gp::kResultLaps, pilot),
            "+" + sections_.Read(gp::kResultGap, pilot),
            sections_.Read(gp::kResultZone, pilot),
            sections_.Read(gp::kResultMeans, pilot),
            sections_.Read(gp::kResultSessions, pilot)};
}

bool GpResultsPage::KeyDown(const KeyPress& key)
{
    if (key.key == key::F10) {
        // The top is reset before Redraw, as Draw fills the rows from the current top.
        SetTop(0);
        meanOrder_ = !meanOrder_;
        Redraw();
        return true;
    }
    return ResultsPage::KeyDown(key);
}

} // namespace quen
