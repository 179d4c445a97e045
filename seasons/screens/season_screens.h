// The season screens, made once after start-up and kept until exit, reached
// from the GP list:
//
//     SeasonScreens seasons(folder, {showListing, showReport});
//     gpScreens.List().SetSeasonsEntry([&] { seasons.Open(); });
//
// The season list opens the season's scoring, its GPs (added from the GP
// list) and its standings, from which the standings are printed and the
// season report is written and shown in the viewer.
#pragma once

#include "seasons/season.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quen {

class GpPickerScreen;
class SeasonGpsScreen;
class SeasonListScreen;
class SeasonStandingsPage;

struct SeasonScreenServices {
    // Shows printer.txt on the printer page.
    std::function<void()> showListing;
    // Shows an HTML report in the viewer, the name on its first title line.
    std::function<void(const std::filesystem::path& report, const std::string& name)> showReport;
};

class SeasonScreens {
public:
    SeasonScreens(const std::filesystem::path& folder, SeasonScreenServices services);
    ~SeasonScreens();
    SeasonScreens(const SeasonScreens&) = delete;
    SeasonScreens& operator=(const SeasonScreens&) = delete;

    // The season list reloaded and shown.
    void Open();

    SeasonListScreen& List();
    SeasonGpsScreen& Gps();
    GpPickerScreen& Picker();
    SeasonStandingsPage& Standings();

private:
    void ShowStandings(const seasons::Season& season);
    void PrintStandings();
    void WriteReport();

    struct Parts;
    std::unique_ptr<Parts> parts_;
    std::filesystem::path folder_;
    SeasonScreenServices services_;
};

} // namespace quen
