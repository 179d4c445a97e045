// The menu of one race of a championship: F2 its order, F3 runs it (the
// timetable written the first time, then each session still due through the
// race engine, the race results saved after each; leaving a session stops
// there and the next F3 resumes with it), F5 the results page, F6 prints the
// results, F9 the zones of its drivers, F10 cancels the race.
#pragma once

#include "gp/screens/gp_run_menu.h"

#include <filesystem>
#include <functional>
#include <string>

namespace quen {

class GpDriverValuesScreen;
class GpOrderScreen;
class RaceResultsPage;

struct RaceTitle {
    std::string race; // its number
    std::filesystem::path gpFile;
    std::string gpName;
    std::string raceName;
};

struct RaceMenuServices {
    std::function<bool()> consolePing;
    // Holds the race's session race_{r}_session_run in the race engine; true
    // when it ended normally.
    std::function<bool(const RaceTitle&)> holdSession;
    std::function<void()> showListing;
    // After the race was cancelled from the menu: the race list reloads.
    std::function<void()> cancelled;
};

class GpRaceMenu final : public GpRunMenu {
public:
    GpRaceMenu(GpOrderScreen& order, RaceResultsPage& results, GpDriverValuesScreen& zones, RaceMenuServices services,
               QWidget* parent = nullptr);

    void Open(const RaceTitle& race);
    void RunRace();
    void ShowResults();

private:
    void OpenResultsPage();
    void PrintResults();
    void Cancel();

    GpOrderScreen& order_;
    RaceResultsPage& results_;
    GpDriverValuesScreen& zones_;
    RaceMenuServices services_;
    RaceTitle race_;
};

} // namespace quen
