// The GP results page: the championship standings from the gp_result_*
// sections, in the laps order of the GP table or, after F10, in its mean
// order (positions renumbered; the gap stays laps behind the laps leader).
// Its openers compute the GP table just before loading the page.
#pragma once

#include "foundation/ini_store.h"
#include "results/screens/results_page.h"

#include <filesystem>
#include <string>

namespace quen {

class GpResultsPage final : public ResultsPage {
public:
    explicit GpResultsPage(QWidget* parent = nullptr);

    // Reads the sections, sets the titles, starts at the top in laps order.
    void Load(const std::filesystem::path& gpFile, const std::string& gpName);
    bool MeanOrder() const { return meanOrder_; }

protected:
    bool KeyDown(const KeyPress& key) override;
    int RowCount() const override;
    std::vector<std::string> RowCells(int k) const override;

private:
    void Redraw();
    // The driver number at place k of the current order.
    std::string DriverAt(int k) const;

    IniStore::Pairs pilots_;
    IniStore sections_; // the six sections read, as found in the file
    bool meanOrder_ = false;
};

} // namespace quen
