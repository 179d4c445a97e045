// The reports written at the end of a qualifying run, a race session and a
// practice, each only when its save_data_ setting is "1".
#pragma once

#include "results/reports/report_files.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quen {

// What a report is of, named in its heading: the GP, its race and the
// session (the run of a qualifying); all empty for a stand-alone session.
struct ReportSubject {
    std::string gp, race;
    int session = 0;
};

// Times are in console units (1/10000 s).
struct QualifyingReport {
    std::int32_t runLength = 0;
    std::string driverName;
    std::int32_t best = 0;
    int laps = 0;                      // timed laps
    std::vector<std::string> lapTexts; // the lap time texts, in lap order
    ReportSubject subject;
};

struct RaceReportLane {
    int lane = 0;
    std::string driverName;
    std::int64_t laps = 0;
    std::int32_t best = 0;
    std::int32_t mean = 0;
};

struct RaceReport {
    ReportSubject subject;
    std::int32_t sessionLength = 0;
    std::vector<RaceReportLane> ranking; // leader first
    std::string chartFile;               // the session's lap chart beside the report (UTF-8); empty: none
};

struct PracticeReportLane {
    std::int64_t laps = 0;
    std::int32_t best = 0;
    std::array<std::int32_t, 4> last{}; // most recent first
};

// Index lane - 1; only active lanes are written.
using PracticeReport = std::array<PracticeReportLane, 8>;

ReportOutcome WriteQualifyingReport(const QualifyingReport& report);
ReportOutcome WriteRaceReport(const RaceReport& report);
ReportOutcome WritePracticeReport(const PracticeReport& report);
// Named and dated for the given moment, that of the session's lap chart.
ReportOutcome WriteQualifyingReport(const QualifyingReport& report, const CivilDateTime& now);
ReportOutcome WriteRaceReport(const RaceReport& report, const CivilDateTime& now);
ReportOutcome WritePracticeReport(const PracticeReport& report, const CivilDateTime& now);

// The pages themselves, for a given moment.
std::string QualifyingReportPage(const QualifyingReport& report, const CivilDateTime& now);
std::string RaceReportPage(const RaceReport& report, const CivilDateTime& now);
std::string PracticeReportPage(const PracticeReport& report, const CivilDateTime& now);

} // namespace quen
