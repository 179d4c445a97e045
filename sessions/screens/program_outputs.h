// The program's lane-usage file and result tables and reports, as the
// session engines write to them.
#pragma once

#include "sessions/session_outputs.h"

namespace quen {

// Appends to the open rental.dat (failures go to the log).
class ProgramUsageRecorder final : public UsageRecorder {
public:
    void AppendUsageRecord(const std::string& date, int kind, int amount, int lane) override;
};

class ProgramResultsSink final : public SessionResultsSink {
public:
    void ComputeRaceResults(const std::filesystem::path& gpFile, const std::string& race) override;
    void UpdateRaceLaps(const std::string& pilot, const std::string& name, int laps, SessionTime elapsed) override;
    void SaveRaceResults(const std::filesystem::path& gpFile, const std::string& race) override;
    std::vector<StandingPanelRow> RaceStandings() const override;

    void ComputeQualifyingResults(const std::filesystem::path& gpFile) override;
    void UpdateQualifyingBest(const std::string& pilot, const std::string& name, SessionTime best) override;
    void SaveQualifyingResults(const std::filesystem::path& gpFile) override;
    std::vector<StandingPanelRow> QualifyingStandings(const std::string& pilot) const override;

    void ComputeAndSaveGpResults(const std::filesystem::path& gpFile) override;

    void WriteRaceReport(SessionTime duration, const std::vector<RaceReportLine>& lines) override;
    void WriteQualifyingReport(const QualifyingRunReport& report) override;
    void WritePracticeReport(const std::vector<PracticeReportLine>& lines) override;
};

} // namespace quen
