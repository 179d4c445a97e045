/*
 * Owns the championship screens and connects them with each other and with the services of the
 * program. Parts builds the pages in an order that lets later ones refer to earlier ones; the
 * constructor then plugs actions into the GP menu and tools into the order screens. The GP menu
 * holds the current name and file, and the actions read them from there when a key is pressed.
 * SessionResults lends the same results pages to a running session, which is why their clock hold
 * has to be set or released on each showing.
 */
#include "gp/screens/gp_screens.h"

#include "announce/announcer.h"
#include "foundation/config_lookups.h"
#include "foundation/text_codec.h"
#include "gp/screens/gp_driver_values_screen.h"
#include "gp/screens/gp_drivers_screen.h"
#include "gp/screens/gp_list_screen.h"
#include "gp/screens/gp_menu_page.h"
#include "gp/screens/gp_order_screen.h"
#include "gp/screens/gp_qualifying_menu.h"
#include "gp/screens/gp_race_list_screen.h"
#include "gp/screens/gp_settings_editor.h"
#include "results/computation/results.h"
#include "results/listings/gp_listings.h"
#include "results/reports/gp_report.h"
#include "results/screens/gp_results_page.h"
#include "results/screens/session_results_page.h"
#include "screens/menu_pages.h"
#include "screens/message_box.h"

#include <functional>

namespace quen {
namespace {

bool Exists(const std::filesystem::path& file)
{
    // The error_code overload keeps a file that cannot be queried from throwing; it then counts as
    // not present.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace

// Members are built in the order of their declaration below, whatever the initialiser list says. A
// page that uses another during its construction must therefore be declared after it.
struct GpScreens::Parts {
    // The race order starts with race "1" only because a non-empty race makes it a race screen;
    // Open puts in the real number. The callback given to raceMenu names raceList, which is built
    // later; this works because it runs only after a race has been cancelled.
    Parts(const std::filesystem::path& folder, GpScreenServices& services)
        : list(folder, settings, menu), drivers(
                                            services.announcer,
                                            [&services] {
                                                // Tested at the time of the call, through a
                                                // reference to the services, so a program without a
                                                // listing page simply shows nothing.
                                                if (services.showListing)
                                                    services.showListing();
                                            },
                                            services.driverNames),
          corrections(GpDriverValuesScreen::Kind::Corrections), zones(GpDriverValuesScreen::Kind::Zones),
          qualifyingOrder(gp::OrderId::Qualifying(), services.showListing),
          qualifyingMenu(qualifyingOrder, qualifyingResults,
                         {services.consolePing, services.holdQualifyingRun, services.showListing}),
          raceOrder(gp::OrderId::Race("1"), services.showListing),
          raceMenu(
              raceOrder, raceResults, zones,
              {services.consolePing, services.holdRaceSession, services.showListing, [this] { raceList.Reload(); }}),
          raceList(raceMenu)
    {}
    ~Parts()
    {
        // Pages leave the frame's list of shown pages only once hidden.
        for (QWidget* page : std::initializer_list<QWidget*>{&raceResults, &raceOrder, &raceMenu, &raceList,
                                                             &qualifyingResults, &qualifyingOrder, &qualifyingMenu,
                                                             &standings, &zones, &corrections, &drivers, &menu, &list})
            page->hide();
    }

    GpSettingsEditor settings;
    GpMenuPage menu;
    GpListScreen list;
    GpDriversScreen drivers;
    GpDriverValuesScreen corrections;
    GpDriverValuesScreen zones;
    GpResultsPage standings;
    QualifyingResultsPage qualifyingResults;
    // Declared before qualifyingMenu, which keeps references to this screen and to
    // qualifyingResults.
    GpOrderScreen qualifyingOrder;
    GpQualifyingMenu qualifyingMenu;
    RaceResultsPage raceResults;
    GpOrderScreen raceOrder;
    // Takes references to raceOrder, raceResults and zones, and is itself needed by raceList, so
    // it stands between them.
    GpRaceMenu raceMenu;
    GpRaceListScreen raceList;
    // Points to one of the results pages above and owns nothing. It stays null until a session
    // first asks for a window, so its users test it.
    FramePage* sessionResults = nullptr; // the page shown over a session
};

GpScreens::GpScreens(const std::filesystem::path& folder, GpScreenServices services) : services_(std::move(services))
{
    // Parts is given the member services_, not the parameter: its callbacks keep a reference, and
    // the parameter has been moved from and ends with the constructor.
    parts_ = std::make_unique<Parts>(folder, services_);
    GpMenuPage& menu = parts_->menu;
    // The drivers, orders and corrections of a GP file that is gone would make
    // a new file of their one section: the operator is told instead.
    auto ifPresent = [this](std::function<void(const std::filesystem::path&, const std::string&)> open) {
        // The returned action owns its copy of open and looks up the file at each key press, so it
        // follows the championship chosen last and notices a file removed since the menu was
        // opened.
        return [this, open = std::move(open)] {
            if (Exists(parts_->menu.GpFile()))
                open(parts_->menu.GpFile(), parts_->menu.GpName());
            else
                TellFileMissing(parts_->menu.GpFile());
        };
    };
    menu.SetOption(key::F2,
                   ifPresent([this](const auto& file, const auto& name) { parts_->drivers.Open(file, name); }));
    menu.SetOption(key::F3,
                   ifPresent([this](const auto& file, const auto& name) { parts_->qualifyingMenu.Open(file, name); }));
    menu.SetOption(key::F4,
                   ifPresent([this](const auto& file, const auto& name) { parts_->raceList.Open(file, name); }));
    // Adds the qualifying and race tools to the two order screens, which until then have only
    // their common keys.
    PlugOrderTools();
    // F5, F6 and F7 go without ifPresent, as these methods deal with a missing file or a failed
    // write themselves.
    menu.SetOption(key::F5, [this] { ShowStandings(); });
    menu.SetOption(key::F6, [this] { PrintStandings(); });
    menu.SetOption(key::F7, [this] { WriteReport(); });
    menu.SetOption(key::F8, ifPresent([this](const auto& file, const auto& name) {
                       parts_->corrections.OpenCorrections(file, name);
                   }));
}

GpScreens::~GpScreens() = default;

void GpScreens::PlugOrderTools()
{
    // The stored keys refer to the screen itself, not to this local name, so they remain valid
    // while the screen exists. The inner function is run at once by RunTool and asks for the file
    // at that moment, so it uses the one last opened.
    GpOrderScreen& q = parts_->qualifyingOrder;
    q.AddKeys({{key::F2, Needs::Nothing, [&q] { q.RunTool([&] { return gp::SequenceQualifyingOrder(q.File()); }); }},
               {key::F3, Needs::Nothing, [&q] { q.RunTool([&] { return gp::DrawQualifyingOrder(q.File()); }); }}},
              {{"F2", UpperText("word_sequence")}, {"F3", UpperText("word_random")}});
    // These tools need a row, so they do nothing for an empty order and are left out of its
    // message. Each reads the race number from the screen when it runs, since the number changes
    // with every Open. F10 changes no data: it speaks the configured text, the name from column 2
    // and a full stop, and only when both voice flags are on.
    GpOrderScreen& r = parts_->raceOrder;
    r.AddKeys(
        {{key::F7, Needs::Row, [&r] { r.RunTool([&] { return gp::DrawRaceSlots(r.File(), r.Order().race); }); }},
         {key::F8, Needs::Row, [&r] { r.RunTool([&] { return gp::ClearRaceSlots(r.File(), r.Order().race); }); }},
         {key::F9, Needs::Row, [&r] { r.RunTool([&] { return gp::SetRaceSlotsInOrder(r.File(), r.Order().race); }); }},
         {key::F10, Needs::Row,
          [this, &r] {
              // The driver is called to choose his lane; the operator types it with Enter.
              if (FlagOn("enable_voice_common") && FlagOn("enable_voice_call_choice"))
                  services_.announcer.SpeakNormal(
                      GetParameter("voice_text_call_choice") + r.Grid().Text(r.Grid().Selected(), 2) + ".", false);
          }}},
        {{"F7", UpperText("word_random") + " " + UpperText("word_slots")},
         {"F8", UpperText("word_clear") + " " + UpperText("word_slots")},
         {"F9", UpperText("word_set") + " " + UpperText("word_slots")},
         {"F10", UpperText("word_call")}});
}

// Gives a session four functions to show, hide, query and time a results window without knowing
// the pages. They all capture this, so the returned object must not be used after GpScreens is
// gone.
ResultsWindows GpScreens::SessionResults()
{
    ResultsWindows windows;
    windows.show = [this](const ResultsWindowRequest& request) {
        Parts& p = *parts_;
        const std::filesystem::path file = request.gpFile;
        // Each kind loads its own page and records it as the session's window, so that the later
        // clock, hide and visible calls reach the page shown last.
        switch (request.kind) {
        case ResultsWindowRequest::Kind::Qualifying:
            p.qualifyingResults.Load(file, request.gpTitle);
            p.sessionResults = &p.qualifyingResults;
            break;
        case ResultsWindowRequest::Kind::Race:
            p.raceResults.Load(file, request.race, request.gpTitle, request.raceTitle);
            p.sessionResults = &p.raceResults;
            break;
        case ResultsWindowRequest::Kind::Gp:
            p.standings.Load(file, request.gpTitle);
            p.sessionResults = &p.standings;
            break;
        }
        // The session writes its countdown there.
        p.sessionResults->HoldClock(true);
        p.sessionResults->ShowPage();
    };
    // Before the first request there is no page, and the answer is false.
    windows.visible = [this] { return parts_->sessionResults && parts_->sessionResults->isVisible(); };
    // The page is hidden but stays recorded, so a later clock text still goes to it.
    windows.hide = [this] {
        if (parts_->sessionResults)
            parts_->sessionResults->hide();
    };
    windows.setClock = [this](const std::string& text) {
        if (parts_->sessionResults)
            parts_->sessionResults->SetClockText(text);
    };
    return windows;
}

void GpScreens::OpenList() { parts_->list.Open(); }

void GpScreens::ShowStandings()
{
    const std::filesystem::path& file = parts_->menu.GpFile();
    // Without the file nothing is computed or saved, because saving would create a new file
    // holding only results. The page is still loaded and shown.
    if (Exists(file)) {
        results::ComputeGpResults(file);
        std::string error;
        // A failed save is told, and the standings page opens afterwards all the same.
        if (!results::SaveGpResults(file, &error))
            ReportFileFailure(error);
    }
    parts_->standings.Load(file, parts_->menu.GpName());
    // Shown over a waiting session before, the page held its clock for the countdown.
    parts_->standings.HoldClock(false);
    parts_->standings.ShowPage();
}

void GpScreens::PrintStandings()
{
    const std::filesystem::path& file = parts_->menu.GpFile();
    std::string error;
    // The listing is shown only after it was written; on failure the operator gets the reason and
    // the listing page stays closed.
    if (!WriteGpResultsListing(file, &error)) {
        ReportNotWritten(file, error);
        return;
    }
    if (services_.showListing)
        services_.showListing();
}

void GpScreens::WriteReport()
{
    const std::filesystem::path& file = parts_->menu.GpFile();
    // The outcome carries the written file and the GP name for the viewer, or the error text when
    // nothing was written.
    const GpReportOutcome outcome = WriteGpReport(file);
    if (!outcome.written) {
        ReportNotWritten(file, outcome.error);
        return;
    }
    // Showing the report is optional; without a viewer the file is just written.
    if (services_.showReport)
        services_.showReport(outcome.file, outcome.gpName);
}

// These accessors hand out references to pages owned by parts_, valid only as long as this object
// lives.
GpListScreen& GpScreens::List() { return parts_->list; }
GpSettingsEditor& GpScreens::Settings() { return parts_->settings; }
GpMenuPage& GpScreens::Menu() { return parts_->menu; }
GpDriversScreen& GpScreens::Drivers() { return parts_->drivers; }
GpDriverValuesScreen& GpScreens::Corrections() { return parts_->corrections; }
GpDriverValuesScreen& GpScreens::Zones() { return parts_->zones; }
GpResultsPage& GpScreens::Standings() { return parts_->standings; }
GpQualifyingMenu& GpScreens::QualifyingMenu() { return parts_->qualifyingMenu; }
GpOrderScreen& GpScreens::QualifyingOrder() { return parts_->qualifyingOrder; }
QualifyingResultsPage& GpScreens::QualifyingResults() { return parts_->qualifyingResults; }
GpRaceListScreen& GpScreens::RaceList() { return parts_->raceList; }
GpRaceMenu& GpScreens::RaceMenu() { return parts_->raceMenu; }
GpOrderScreen& GpScreens::RaceOrder() { return parts_->raceOrder; }
RaceResultsPage& GpScreens::RaceResults() { return parts_->raceResults; }

void PlugGpEntry(MenuPage& mainMenu, GpScreens& gp)
{
    // The opener keeps a reference to gp, which therefore has to outlive every use of F4 in the
    // main menu.
    mainMenu.SetOpener(key::F4, [&gp] { gp.OpenList(); });
}

} // namespace quen
