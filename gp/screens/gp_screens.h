// The championship screens, made once after start-up and kept until exit,
// and the main menu's F4 (behind its password gate):
//
//     GpScreens gp(folder, {announcer, showListing, showReport});
//     PlugGpEntry(*screens.mainMenu, gp);
//
// The GP list opens the GP menu; the GP menu opens the drivers, the
// corrections and the standings, prints the standings and writes the GP
// report. The qualifying menu (F3) and the race list (F4) plug into the GP
// menu with SetOption; the race menu opens the zones screen.
#pragma once

#include "gp/gp_qualifying.h"
#include "gp/screens/gp_race_menu.h"
#include "sessions/screens/results_windows.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quen {

class Announcer;
class GpDriverValuesScreen;
class GpDriversScreen;
class NameRegister;
class GpListScreen;
class GpMenuPage;
class GpOrderScreen;
class GpQualifyingMenu;
class GpRaceListScreen;
class RaceResultsPage;
class QualifyingResultsPage;
class GpResultsPage;
class GpSettingsEditor;
class MenuPage;

struct GpScreenServices {
    Announcer& announcer;
    // Shows printer.txt on the printer page.
    std::function<void()> showListing;
    // Shows an HTML report in the report viewer, the championship's name on its first title line.
    std::function<void(const std::filesystem::path& report, const std::string& gpName)> showReport;
    // The console answers (checked before a qualifying or race is run).
    std::function<bool()> consolePing;
    // Holds one qualifying run in the qualifying engine; true when it ended
    // normally, false when the operator left it.
    std::function<bool(const std::filesystem::path& gpFile, const std::string& gpName, const gp::QualifyingRun&)>
        holdQualifyingRun;
    // Holds the race's next session in the race engine; true when it ended normally.
    std::function<bool(const RaceTitle&)> holdRaceSession;
    // The club's driver register for the drivers screen; none: names typed in full.
    const NameRegister* driverNames = nullptr;
};

class GpScreens {
public:
    GpScreens(const std::filesystem::path& folder, GpScreenServices services);
    ~GpScreens();
    GpScreens(const GpScreens&) = delete;
    GpScreens& operator=(const GpScreens&) = delete;

    // The main menu's F4: the list reloaded and shown.
    void OpenList();

    GpListScreen& List();
    GpSettingsEditor& Settings();
    GpMenuPage& Menu();
    GpDriversScreen& Drivers();
    GpDriverValuesScreen& Corrections();
    GpDriverValuesScreen& Zones();
    GpResultsPage& Standings();
    GpQualifyingMenu& QualifyingMenu();
    GpOrderScreen& QualifyingOrder();
    QualifyingResultsPage& QualifyingResults();
    GpRaceListScreen& RaceList();
    GpRaceMenu& RaceMenu();
    GpOrderScreen& RaceOrder();
    RaceResultsPage& RaceResults();

    // The results pages over a waiting GP session (F5, F8 on its screen).
    ResultsWindows SessionResults();

private:
    void ShowStandings();
    void PrintStandings();
    void WriteReport();
    void PlugOrderTools();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    GpScreenServices services_;
};

void PlugGpEntry(MenuPage& mainMenu, GpScreens& gp);

} // namespace quen
