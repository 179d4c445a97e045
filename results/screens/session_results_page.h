// The qualifying and race results pages: a saved classification of the GP
// file shown ten rows at a time, row k of every column being the k-th entry
// of that column's result section. Title line B counts the sessions held:
// word_result + " - " + (run - 1) + "/" + count.
#pragma once

#include "foundation/ini_store.h"
#include "results/screens/results_page.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

class SessionResultsPage : public ResultsPage {
public:
    int RowCount() const override { return static_cast<int>(pilots_.size()); }

protected:
    using ResultsPage::ResultsPage;

    // Reads the pilots section and the column sections, and the counters.
    void LoadSections(const std::filesystem::path& gpFile, const std::string& pilotsSection,
                      const std::vector<std::string>& columnSections, std::string_view countKey,
                      std::string_view runKey, const std::string& titleA);
    // The value at place k of column section c ("" past its end).
    std::string ValueAt(std::size_t column, int k) const;
    std::string PilotAt(int k) const;

private:
    IniStore::Pairs pilots_;
    std::vector<IniStore::Pairs> columns_;
};

class QualifyingResultsPage final : public SessionResultsPage {
public:
    explicit QualifyingResultsPage(QWidget* parent = nullptr);
    void Load(const std::filesystem::path& gpFile, const std::string& gpName);

protected:
    std::vector<std::string> RowCells(int k) const override;
};

class RaceResultsPage final : public SessionResultsPage {
public:
    explicit RaceResultsPage(QWidget* parent = nullptr);
    void Load(const std::filesystem::path& gpFile, const std::string& race, const std::string& gpName,
              const std::string& raceName);

protected:
    std::vector<std::string> RowCells(int k) const override;
};

} // namespace quen
