// The printed season standings: position, driver, points counted, results
// counted, results dropped (with their points), wins and best lap, then the
// season's GPs in order, each finished, provisional or left out with why.
#pragma once

#include "seasons/season_scoring.h"

#include <string>

namespace quen {

// Writes printer.txt; false with a reason when it could not be written.
bool WriteSeasonListing(const std::string& seasonName, const seasons::SeasonStandings& standings,
                        std::string* error = nullptr);

} // namespace quen
