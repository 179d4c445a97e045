/*
 * Drives the qualifying of one championship from its menu keys. Open stores the file and name, and
 * every action reads them when its key is pressed, so Open has to come first. Running passes
 * through the checks of ReadyToRun and then holds the runs one by one through the holdRun service.
 * A completed qualifying and the view option both end in OpenResultsPage.
 */
#include "gp/screens/gp_qualifying_menu.h"

#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/gp_order.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/list_screen.h"
#include "results/computation/results.h"
#include "results/listings/gp_listings.h"
#include "results/screens/session_results_page.h"

namespace quen {
namespace {

std::string Word(const char* key) { return LanguageText(key); }

} // namespace

GpQualifyingMenu::GpQualifyingMenu(GpOrderScreen& order, QualifyingResultsPage& results,
                                   QualifyingMenuServices services, QWidget* parent)
    : GpRunMenu("word_qualifying", parent), order_(order), results_(results), services_(std::move(services))
{
    setWindowTitle(QStringLiteral("Quenvarith - gp qualifying"));
    // The actions capture this and not the values, so one table built here serves whichever
    // championship was opened last.
    SetOptions(304,
               {{key::F2, "F2", Word("word_order"), [this] { order_.Open(file_, name_, Word("word_qualifying")); }},
                {key::F3, "F3", Word("word_run"), [this] { RunQualifying(); }},
                {key::F5, "F5", Word("word_view") + " " + Word("word_results"), [this] { ShowResults(); }},
                {key::F6, "F6", Word("word_print") + " " + Word("word_results"), [this] { PrintResults(); }},
                {key::F10, "F10", Word("word_cancel"), [this] { Cancel(); }}});
}

void GpQualifyingMenu::Open(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    name_ = gpName;
    SetTitleA(gpName);
    ShowPage();
}

void GpQualifyingMenu::RunQualifying()
{
    // The order check and the preparation are handed over as functions, because ReadyToRun calls
    // them only after the console and the file have passed.
    if (!ReadyToRun({services_.consolePing, "gp qualifying", file_,
                     [](const IniStore& gp) { return gp::QualifyingOrderValid(gp); },
                     [this](std::string* error) { return gp::PrepareQualifying(file_, error); }}))
        return;
    // The result of holdRun goes back to the pass loop. When the loop does not complete, the
    // results page stays closed and the menu remains.
    const bool completed = gp::RunQualifyingPasses(
        file_, [this](const gp::QualifyingRun& run) { return services_.holdRun(file_, name_, run); });
    if (completed)
        OpenResultsPage();
}

void GpQualifyingMenu::OpenResultsPage()
{
    results_.Load(file_, name_);
    // The same page is also shown over a session, which holds its clock for a countdown; that hold
    // is released here.
    results_.HoldClock(false);
    results_.ShowPage();
}

void GpQualifyingMenu::ShowResults()
{
    results::ComputeQualifyingResults(file_);
    std::string error;
    // A failed save is reported, but the results page opens all the same.
    if (!results::SaveQualifyingResults(file_, &error))
        ReportFileFailure(error);
    OpenResultsPage();
}

void GpQualifyingMenu::PrintResults()
{
    std::string error;
    ShowListingOrTell(WriteQualifyingResultsListing(file_, &error), file_, error, services_.showListing);
}

void GpQualifyingMenu::Cancel()
{
    if (!ConfirmCancel())
        return;
    std::string error;
    if (!gp::CancelQualifying(file_, &error)) {
        ReportFileFailure(error);
        // After a failure the menu stays open on the same championship, so the operator can try
        // again.
        return;
    }
    hide();
}

} // namespace quen
