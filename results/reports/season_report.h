// The season report: the season standings in one table with one column per
// GP holding the points each driver scored there (a dropped result in
// parentheses), the GPs still running marked provisional and those left out
// named below. Written beside the GP reports, in html/gp/.
#pragma once

#include "results/reports/report_files.h"
#include "seasons/season_scoring.h"

#include <string>

namespace quen {

// word_season + " - " + name + ".HTM", "/" and "\" turned into "-".
std::string SeasonReportName(const std::string& seasonName);
std::string SeasonReportPage(const std::string& seasonName, const seasons::SeasonStandings& standings);
ReportOutcome WriteSeasonReport(const std::string& seasonName, const seasons::SeasonStandings& standings);

} // namespace quen
