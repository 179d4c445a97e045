// The standings of a small season as the scoring gives them: two GPs
// counted (the second still running), one left out, two drivers of whom one
// missed a GP, one result dropped.
#pragma once

#include "seasons/season_scoring.h"

namespace quen::testing_support {

inline seasons::SeasonStandings SmallSeason()
{
    using namespace seasons;
    SeasonStandings s;
    s.gps = {{"gp_1.ini", "WINTER ONE", GpState::Finished, ""},
             {"gp_2.ini", "WINTER TWO", GpState::Provisional, ""},
             {"gp_3.ini", "", GpState::Missing, "file not found"}};
    SeasonRow ana;
    ana.key = "ana";
    ana.name = "Ana & Co";
    ana.points = 25;
    ana.droppedPoints = 18;
    ana.resultsCounted = 1;
    ana.resultsDropped = 1;
    ana.wins = 1;
    ana.places = {1, 1};
    ana.best = 51234;
    ana.scores = {{0, 1, 25, false, false, true}, {1, 2, 18, false, false, false}};
    SeasonRow bia;
    bia.key = "bia";
    bia.name = "BIA";
    bia.points = 25;
    bia.resultsCounted = 1;
    bia.wins = 1;
    bia.places = {1};
    bia.scores = {{1, 1, 25, true, false, true}};
    s.rows = {ana, bia};
    return s;
}

} // namespace quen::testing_support
