// The report of a whole championship: settings, qualifying, GP standings,
// the best lap, and every race with the table of each of its sessions.
#pragma once

#include "foundation/ini_store.h"
#include "results/reports/report_files.h"

#include <filesystem>
#include <string>

namespace quen {

struct GpReportOutcome : ReportOutcome {
    std::string gpName; // the championship's name, for the viewer's title
};

// Computes and saves the qualifying, GP and race results into the GP file,
// then writes html/gp/<date> - <name>.HTM. Nothing when the file is absent.
GpReportOutcome WriteGpReport(const std::filesystem::path& gpFile);

// The page of a GP file whose result sections are already saved.
std::string GpReportPage(const IniStore& gp);

} // namespace quen
