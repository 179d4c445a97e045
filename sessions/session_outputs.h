// Where a session's results go besides the screen: the lane-usage file, the
// GP result tables and the HTML reports. The program wires these to the
// rental and results modules; tests record the calls.
#pragma once

#include "sessions/session_prompts.h"
#include "sessions/session_time.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quen {

// Usage kinds of the lane-usage file.
namespace usage_kind {
inline constexpr int Qualifying = 1, Race = 2;
inline constexpr int PracticeSeconds = 3; // + time kind offset 0..3: [+], [A], [B], [C]
inline constexpr int PracticeAdded = 7;
inline constexpr int PracticeEnded = 11;
} // namespace usage_kind

class UsageRecorder {
public:
    virtual ~UsageRecorder() = default;
    virtual void AppendUsageRecord(const std::string& date, int kind, int amount, int lane) = 0;
};

// One lane of a race report, in classification order (leader first).
struct RaceReportLine {
    int lane = 0;
    std::string name, colorName;
    int laps = 0, lapsBehind = 0;
    SessionTime best = 0, mean = 0;
};

struct QualifyingRunReport {
    SessionTime duration = 0;
    std::string driver;
    SessionTime best = 0;
    int laps = 0;
    std::vector<std::string> lapTexts;
};

struct PracticeReportLine {
    int lane = 0;
    int laps = 0;
    SessionTime best = 0;
    std::array<SessionTime, 4> lastFour{};
};

// The GP result tables (recomputed from the GP file, updated live) and the
// session reports (each writer checks its own save_data_ switch).
class SessionResultsSink {
public:
    virtual ~SessionResultsSink() = default;

    virtual void ComputeRaceResults(const std::filesystem::path& gpFile, const std::string& race) = 0;
    virtual void UpdateRaceLaps(const std::string& pilot, const std::string& name, int laps, SessionTime elapsed) = 0;
    virtual void SaveRaceResults(const std::filesystem::path& gpFile, const std::string& race) = 0;
    // The live race table as the classification panel shows it.
    virtual std::vector<StandingPanelRow> RaceStandings() const = 0;

    virtual void ComputeQualifyingResults(const std::filesystem::path& gpFile) = 0;
    virtual void UpdateQualifyingBest(const std::string& pilot, const std::string& name, SessionTime best) = 0;
    virtual void SaveQualifyingResults(const std::filesystem::path& gpFile) = 0;
    // The qualifying table; the row of pilot is marked current.
    virtual std::vector<StandingPanelRow> QualifyingStandings(const std::string& pilot) const = 0;

    virtual void ComputeAndSaveGpResults(const std::filesystem::path& gpFile) = 0;

    virtual void WriteRaceReport(SessionTime duration, const std::vector<RaceReportLine>& lines) = 0;
    virtual void WriteQualifyingReport(const QualifyingRunReport& report) = 0;
    virtual void WritePracticeReport(const std::vector<PracticeReportLine>& lines) = 0;
};

} // namespace quen
