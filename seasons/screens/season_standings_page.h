// The season standings: position, driver, points of the results counted,
// how many results counted and how many were dropped (with their points),
// and wins, ten rows at a time on the results-page base. Title line B says
// when a GP still runs (provisional) and names the GPs left out.
#pragma once

#include "results/screens/results_page.h"
#include "seasons/season_scoring.h"

#include <functional>
#include <string>

namespace quen {

class SeasonStandingsPage final : public ResultsPage {
public:
    explicit SeasonStandingsPage(QWidget* parent = nullptr);

    // F6 prints the standings, F7 writes the season report; named on the
    // message line once set.
    void SetDocuments(std::function<void()> print, std::function<void()> report);

    // Starts at the top.
    void Load(const std::string& seasonName, const seasons::SeasonStandings& standings);
    const seasons::SeasonStandings& Standings() const { return standings_; }

protected:
    bool KeyDown(const KeyPress& key) override;
    int RowCount() const override;
    std::vector<std::string> RowCells(int k) const override;

private:
    seasons::SeasonStandings standings_;
    std::function<void()> print_, report_;
};

// Title line B of the standings: word_season - word_result, then
// word_provisional when a GP still runs, then the GPs left out by file name.
std::string SeasonStandingsTitle(const seasons::SeasonStandings& standings);

} // namespace quen
