#include "gp/screens/gp_qualifying_menu.h"

#include "foundation/configuration.h"
#include "foundation/event_log.h"
#include "foundation/text_codec.h"
#include "gp/format/gp_file.h"
#include "gp/gp_order.h"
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

GpQualifyingMenu::GpQualifyingMenu(GpOrderScreen& order, QualifyingResultsPage& results,
                                   QualifyingMenuServices services, QWidget* parent)
    : FramePage(parent), order_(order), results_(results), services_(std::move(services))
{
    setWindowTitle(QStringLiteral("Quenvarith - gp qualifying"));
    SetTitleA(GetParameter("text_owner"));
    SetTitleB(Word("word_options") + " " + Word("word_qualifying"));
    SetMessages("[ESC] " + Word("word_close"));
    BuildKeyedOptionBox(this, 304,
                        {{"F2", Word("word_order")},
                         {"F3", Word("word_run")},
                         {"F5", Word("word_view") + " " + Word("word_results")},
                         {"F6", Word("word_print") + " " + Word("word_results")},
                         {"F10", Word("word_cancel")}});
}

void GpQualifyingMenu::Open(const std::filesystem::path& gpFile, const std::string& gpName)
{
    file_ = gpFile;
    name_ = gpName;
    SetTitleA(gpName);
    ShowPage();
}

bool GpQualifyingMenu::KeyDown(const KeyPress& key)
{
    switch (key.key) {
    case key::Escape:
        hide();
        return true;
    case key::F2:
        order_.Open(file_, name_, Word("word_qualifying"));
        return true;
    case key::F3:
        RunQualifying();
        return true;
    case key::F5:
        ShowResults();
        return true;
    case key::F6:
        PrintResults();
        return true;
    case key::F10:
        Cancel();
        return true;
    default:
        return false;
    }
}

void GpQualifyingMenu::RunQualifying()
{
    if (!services_.consolePing || !services_.consolePing()) {
        RefuseInactiveConsole("gp qualifying");
        return;
    }
    IniStore gp;
    std::string error;
    if (!gp::OpenGp(file_, gp, &error)) {
        ReportFileFailure(error);
        return;
    }
    if (!gp::QualifyingOrderValid(gp)) {
        ShowMessageBox(InvalidOrderMessage());
        return;
    }
    if (!gp::PrepareQualifying(file_, &error)) {
        ReportFileFailure(error);
        return;
    }
    const bool completed = gp::RunQualifyingPasses(
        file_, [this](const gp::QualifyingRun& run) { return services_.holdRun(file_, name_, run); });
    if (completed)
        OpenResultsPage();
}

void GpQualifyingMenu::OpenResultsPage()
{
    results_.Load(file_, name_);
    results_.HoldClock(false);
    results_.ShowPage();
}

void GpQualifyingMenu::ShowResults()
{
    results::ComputeQualifyingResults(file_);
    std::string error;
    if (!results::SaveQualifyingResults(file_, &error))
        ReportFileFailure(error);
    OpenResultsPage();
}

void GpQualifyingMenu::PrintResults()
{
    std::string error;
    if (!WriteQualifyingResultsListing(file_, &error)) {
        ReportNotWritten(file_, error);
        return;
    }
    if (services_.showListing)
        services_.showListing();
}

void GpQualifyingMenu::Cancel()
{
    if (!Confirm("frase_cancel") || !Confirm("frase_shure"))
        return;
    std::string error;
    if (!gp::CancelQualifying(file_, &error)) {
        ReportFileFailure(error);
        return;
    }
    hide();
}

} // namespace quen
