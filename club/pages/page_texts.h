// The words of the records pages and exports, taken from the language table
// on the program's thread before a page is written elsewhere (Windows-1252).
#pragma once

#include <string>

namespace quen::club {

struct PageTexts {
    std::string trackRecords = "Track records";
    std::string topTen = "Top ten laps";
    std::string drivers = "Drivers";
    std::string sessions = "Sessions";
    std::string bests = "Personal bests";
    std::string progression = "Personal best progression";
    std::string lane = "Lane";
    std::string all = "All";
    std::string time = "Time";
    std::string driver = "Driver";
    std::string date = "Date";
    std::string session = "Session";
    std::string position = "Position";
    std::string laps = "Laps";
    std::string best = "Best";
    std::string race = "Race";
    std::string qualifying = "Qualifying";
    std::string practice = "Practice";
    std::string none = "-";
};

} // namespace quen::club
