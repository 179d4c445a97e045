/*
 * Builds the season screens, wires them together and carries a chosen season from the list to its
 * standings, printout and report. Choosing a season calls ShowStandings, which scores it from the
 * GP files, remembers it in shown and loads the result into the page. The print and report actions
 * then work from shown and from the page's own copy of the standings, without reading the GP files
 * again.
 */
#include "seasons/screens/season_screens.h"

#include "club/club_store.h"
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/screens/list_screen.h"
#include "results/listings/season_listing.h"
#include "results/reports/season_report.h"
#include "screens/message_box.h"
#include "seasons/screens/gp_picker_screen.h"
#include "seasons/screens/season_gps_screen.h"
#include "seasons/screens/season_list_screen.h"
#include "seasons/screens/season_standings_page.h"
#include "seasons/season_scoring.h"
#include "seasons/season_store.h"

namespace quen {

struct SeasonScreens::Parts {
    // The first lambda names list before it is constructed. That holds only because it runs on a
    // later change, never while gps is being constructed.
    Parts(const std::filesystem::path& folder, SeasonScreens& owner)
        : store(folder / club::kDatabaseName), gps(folder, store, picker, [this] { list.Reload(); }),
          list(store, gps, [&owner](const seasons::Season& season) { owner.ShowStandings(season); })
    {}
    ~Parts()
    {
        // Pages leave the frame's list of shown pages only once hidden.
        for (QWidget* page : std::initializer_list<QWidget*>{&standings, &picker, &gps, &list})
            page->hide();
    }

    // Members are constructed in this order: gps needs store and picker, and list needs store and
    // gps. Moving one above what it refers to would hand out a reference to an object not yet
    // constructed.
    seasons::SeasonStore store;
    GpPickerScreen picker;
    SeasonGpsScreen gps;
    SeasonListScreen list;
    SeasonStandingsPage standings;
    seasons::Season shown; // the season of the standings page
};

SeasonScreens::SeasonScreens(const std::filesystem::path& folder, SeasonScreenServices services)
    : folder_(folder), services_(std::move(services))
{
    parts_ = std::make_unique<Parts>(folder, *this);
    parts_->standings.SetDocuments([this] { PrintStandings(); }, [this] { WriteReport(); });
}

// Defined here, where Parts is complete, as unique_ptr needs in order to delete it.
SeasonScreens::~SeasonScreens() = default;

void SeasonScreens::Open() { parts_->list.Open(); }

void SeasonScreens::ShowStandings(const seasons::Season& season)
{
    const seasons::SeasonStandings standings = seasons::ScoreSeason(season, folder_);
    // Kept together with the page's standings, so that a document carries the name of the season
    // on the page.
    parts_->shown = season;
    parts_->standings.Load(season.name, standings);
    parts_->standings.ShowPage();
    // A GP left out is never taken silently for one where nobody scored.
    const std::vector<std::string> leftOut = standings.LeftOut();
    if (!leftOut.empty()) {
        std::string text = "\r" + UpperCase(LanguageText("frase_season_left_out"));
        for (const std::string& gp : leftOut)
            text += "\r" + UpperCase(gp);
        ShowMessageBox(text + "\r[ENTER]");
    }
}

// The documents are made from the standings shown, so the sheet and the
// report say what the page says.
void SeasonScreens::PrintStandings()
{
    std::string error;
    // A failed write ends here, so an older listing is not shown as if it were this one.
    if (!WriteSeasonListing(parts_->shown.name, parts_->standings.Standings(), &error)) {
        ReportFileFailure(error);
        return;
    }
    if (services_.showListing)
        services_.showListing();
}

void SeasonScreens::WriteReport()
{
    const ReportOutcome outcome = WriteSeasonReport(parts_->shown.name, parts_->standings.Standings());
    if (!outcome.written) {
        ReportFileFailure(outcome.error);
        return;
    }
    if (services_.showReport)
        services_.showReport(outcome.file, parts_->shown.name);
}

SeasonListScreen& SeasonScreens::List() { return parts_->list; }
SeasonGpsScreen& SeasonScreens::Gps() { return parts_->gps; }
GpPickerScreen& SeasonScreens::Picker() { return parts_->picker; }
SeasonStandingsPage& SeasonScreens::Standings() { return parts_->standings; }

} // namespace quen
