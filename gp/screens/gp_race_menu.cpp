#include "gp/screens/gp_race_menu.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/gp_race_run.h"
#include "gp/screens/gp_driver_values_screen.h"
#include "gp/screens/gp_option_box.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/list_screen.h"
#include "results/computation/results.h"
#include "results/listings/gp_listings.h"
#include "results/screens/session_results_page.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpRaceMenu::GpRaceMenu(GpOrderScreen& order, RaceResultsPage& results, GpDriverValuesScreen& zones,
                       RaceMenuServices services, QWidget* parent)
    : FramePage(parent), order_(order), results_(results), zones_(zones), services_(std::move(services))
{
    setWindowTitle(QStringLiteral("Quenvarith - gp race"));
    SetTitleA(GetParameter("text_owner"));
    SetTitleB(Word("word_options") + " " + Word("word_race"));
    SetMessages("[ESC] " + Word("word_close"));
    BuildKeyedOptionBox(this, 280,
                        {{"F2", Word("word_order")},
                         {"F3", Word("word_run")},
                         {"F5", Word("word_view") + " " + Word("word_results")},
                         {"F6", Word("word_print") + " " + Word("word_results")},
                         {"F9", Word("word_corrections") + " " + Word("word_zones")},
                         {"F10", Word("word_cancel")}});
}

void GpRaceMenu::Open(const RaceTitle& race)
{
    race_ = race;
    SetTitleA(race.gpName + " - " + race.raceName);
    ShowPage();
}

bool GpRaceMenu::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape:
        hide();
        return true;
    case key::F2:
        order_.Open(race_.gpFile, race_.gpName + " - " + race_.raceName, Word("word_race"), race_.race);
        return true;
    case key::F3:
        RunRace();
        return true;
    case key::F5:
        ShowResults();
        return true;
    case key::F6:
        PrintResults();
        return true;
    case key::F9:
        zones_.OpenZones(race_.race, race_.gpFile, race_.gpName, race_.raceName);
        return true;
    case key::F10:
        Cancel();
        return true;
    default:
        return false;
    }
}

void GpRaceMenu::RunRace()
{
    if (!services_.consolePing || !services_.consolePing()) {
        RefuseInactiveConsole("gp race");
        return;
    }
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(race_.gpFile, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    const gp::TrackLanes lanes = gp::TrackLanes::From(Lanes());
    if (!gp::RaceOrderValid(gp, race_.race, lanes)) {
        ShowMessageBox(InvalidOrderMessage());
        return;
    }
    if (!gp::PrepareRace(race_.gpFile, race_.race, lanes, &error)) {
        ReportFileFailure(error);
        return;
    }
    const gp::RaceRunResult result =
        gp::RunRaceSessions(race_.gpFile, race_.race, [this] { return services_.holdSession(race_); });
    if (result == gp::RaceRunResult::AlreadyFinished)
        ShowMessageBox("\r" + UpperCase(Word("frase_race_finished") + " ! [ENTER]"));
    if (result != gp::RaceRunResult::Left)
        OpenResultsPage();
}

void GpRaceMenu::OpenResultsPage()
{
    results_.Load(race_.gpFile, race_.race, race_.gpName, race_.raceName);
    results_.HoldClock(false);
    results_.ShowPage();
}

void GpRaceMenu::ShowResults()
{
    results::ComputeRaceResults(race_.gpFile, race_.race);
    std::string error;
    if (!results::SaveRaceResults(race_.gpFile, race_.race, &error))
        ReportFileFailure(error);
    OpenResultsPage();
}

void GpRaceMenu::PrintResults()
{
    std::string error;
    if (!WriteRaceResultsListing(race_.gpFile, race_.race, &error)) {
        ReportNotWritten(race_.gpFile, error);
        return;
    }
    if (services_.showListing)
        services_.showListing();
}

void GpRaceMenu::Cancel()
{
    if (!Confirm("frase_cancel") || !Confirm("frase_shure"))
        return;
    std::string error;
    if (!gp::CancelRace(race_.gpFile, race_.race, &error)) {
        ReportFileFailure(error);
        return;
    }
    hide();
    if (services_.cancelled)
        services_.cancelled();
}

} // namespace quen
