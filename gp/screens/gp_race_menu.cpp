/*
 * Drives one race of a championship from its menu keys. Open copies the race's number, file and
 * names into race_, and each action works on that copy, so Open has to come first. Running passes
 * the shared checks and then holds the sessions still due through the holdSession service, with
 * the result deciding whether the results page follows. Cancelling closes the menu and tells the
 * owner through the cancelled service.
 */
#include "gp/screens/gp_race_menu.h"

#include "foundation/config_lookups.h"
#include "foundation/lanes.h"
#include "foundation/text_codec.h"
#include "gp/gp_race_run.h"
#include "gp/screens/gp_driver_values_screen.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/list_screen.h"
#include "results/computation/results.h"
#include "results/listings/gp_listings.h"
#include "results/screens/session_results_page.h"
#include "screens/message_box.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpRaceMenu::GpRaceMenu(GpOrderScreen& order, RaceResultsPage& results, GpDriverValuesScreen& zones,
                       RaceMenuServices services, QWidget* parent)
    : GpRunMenu("word_race", parent), order_(order), results_(results), zones_(zones), services_(std::move(services))
{
    setWindowTitle(QStringLiteral("Quenvarith - gp race"));
    // The actions read race_ when a key is pressed, so this one table serves each race that is
    // opened. The order and zones screens are shared objects and are told the race on every
    // opening.
    SetOptions(
        280,
        {{key::F2, "F2", Word("word_order"),
          [this] { order_.Open(race_.gpFile, race_.gpName + " - " + race_.raceName, Word("word_race"), race_.race); }},
         {key::F3, "F3", Word("word_run"), [this] { RunRace(); }},
         {key::F5, "F5", Word("word_view") + " " + Word("word_results"), [this] { ShowResults(); }},
         {key::F6, "F6", Word("word_print") + " " + Word("word_results"), [this] { PrintResults(); }},
         {key::F9, "F9", Word("word_corrections") + " " + Word("word_zones"),
          [this] { zones_.OpenZones(race_.race, race_.gpFile, race_.gpName, race_.raceName); }},
         {key::F10, "F10", Word("word_cancel"), [this] { Cancel(); }}});
}

void GpRaceMenu::Open(const RaceTitle& race)
{
    // A copy is kept because the caller may pass a temporary, as the race list does.
    race_ = race;
    SetTitleA(race.gpName + " - " + race.raceName);
    ShowPage();
}

void GpRaceMenu::RunRace()
{
    // The lanes are read once, so that the order is checked and the race prepared for the same
    // track. Capturing them by reference works because ReadyToRun calls both functions before it
    // returns.
    const gp::TrackLanes lanes = gp::TrackLanes::From(Lanes());
    if (!ReadyToRun({services_.consolePing, "gp race", race_.gpFile,
                     [&](const IniStore& gp) { return gp::RaceOrderValid(gp, race_.race, lanes); },
                     [&](std::string* error) { return gp::PrepareRace(race_.gpFile, race_.race, lanes, error); }}))
        return;
    // The callback takes no session number; it passes race_ to the service each time a session is
    // to be held.
    const gp::RaceRunResult result = gp::RunRaceSessions(race_.gpFile, race_.race,
                                                         [this] { return services_.holdSession(race_); });
    // A race already finished is announced and its results are still shown, since only Left keeps
    // the page closed. After Left the operator is back at this menu.
    if (result == gp::RaceRunResult::AlreadyFinished)
        ShowMessageBox("\r" + UpperCase(Word("frase_race_finished") + " ! [ENTER]"));
    if (result != gp::RaceRunResult::Left)
        OpenResultsPage();
}

void GpRaceMenu::OpenResultsPage()
{
    results_.Load(race_.gpFile, race_.race, race_.gpName, race_.raceName);
    // The page may have been used over a session, which holds its clock; viewed from the menu it
    // must not wait for a countdown.
    results_.HoldClock(false);
    results_.ShowPage();
}

void GpRaceMenu::ShowResults()
{
    results::ComputeRaceResults(race_.gpFile, race_.race);
    std::string error;
    // Results are computed before they are saved. If saving fails, the operator is told and the
    // page opens nevertheless.
    if (!results::SaveRaceResults(race_.gpFile, race_.race, &error))
        ReportFileFailure(error);
    OpenResultsPage();
}

void GpRaceMenu::PrintResults()
{
    std::string error;
    ShowListingOrTell(WriteRaceResultsListing(race_.gpFile, race_.race, &error), race_.gpFile, error,
                      services_.showListing);
}

void GpRaceMenu::Cancel()
{
    if (!ConfirmCancel())
        return;
    std::string error;
    if (!gp::CancelRace(race_.gpFile, race_.race, &error)) {
        ReportFileFailure(error);
        // The menu stays open and the owner is not notified, because the race was not cancelled.
        return;
    }
    // The menu is hidden first, as its race no longer exists; the owner then refreshes what it
    // shows of it. The service is optional.
    hide();
    if (services_.cancelled)
        services_.cancelled();
}

} // namespace quen
