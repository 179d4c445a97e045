// The session outputs wired to the program's modules: the lane-usage file,
// the process-wide result tables (computed from and saved to the GP file),
// the lap log with its chart, and the hand-out of a session's record. They
// live with the program's entry so that the engines know none of those
// modules.
#pragma once

#include "foundation/short_date.h"
#include "rental/usage_spool.h"
#include "results/laps/lap_log.h"
#include "results/laps/lap_log_writer.h"
#include "results/reports/report_files.h"
#include "results/reports/session_report_writer.h"
#include "sessions/session_outputs.h"
#include "sessions/session_record.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

namespace quen {

class FileProblems;

// Records and the journal through the usage spool (the program's unless
// told). Failures are logged and, with a FileProblems, told to the
// operator: records the disk refuses are kept and written later.
class UsageFileRecorder final : public UsageRecorder {
public:
    explicit UsageFileRecorder(FileProblems* problems = nullptr, UsageSpool* spool = nullptr);
    void AppendUsageRecord(const std::string& date, int kind, int amount, int lane) override;
    void JournalStints(const std::string& date, const std::vector<UsageStint>& stints) override;

private:
    void Outcome(bool ok, const std::string& error);

    UsageSpool& spool_;
    FileProblems* problems_;
    std::vector<RunningStint> stints_;
    std::size_t kept_ = 0;       // records kept after the last call
    bool journalFailed_ = false; // logged once until a write works again
};

// The process-wide result tables and the failures of their saves.
class ResultsModuleSink final : public SessionResultsSink {
public:
    explicit ResultsModuleSink(FileProblems* problems = nullptr) : problems_(problems) {}
    void ComputeRaceResults(const std::filesystem::path& gpFile, const std::string& race) override;
    void UpdateRaceLaps(const std::string& pilot, const std::string& name, int laps, SessionTime elapsed) override;
    void SaveRaceResults(const std::filesystem::path& gpFile, const std::string& race) override;
    std::vector<StandingPanelRow> RaceStandings() const override;

    void ComputeQualifyingResults(const std::filesystem::path& gpFile) override;
    void UpdateQualifyingBest(const std::string& pilot, const std::string& name, SessionTime best) override;
    void SaveQualifyingResults(const std::filesystem::path& gpFile) override;
    std::vector<StandingPanelRow> QualifyingStandings(const std::string& pilot) const override;

    void ComputeAndSaveGpResults(const std::filesystem::path& gpFile) override;

private:
    void Failed(std::string_view whatKey, const std::string& error);
    FileProblems* problems_;
};

// A championship's race session or qualifying run that ran to its end: the
// result tables recomputed from the GP file its record has just gone into,
// and saved back to it.
class GpResultTables final : public SessionRecordSink {
public:
    explicit GpResultTables(SessionResultsSink& results) : results_(results) {}
    void Keep(const SessionRecord& record) override;

private:
    SessionResultsSink& results_;
};

// Hands the record of a session's end to each in turn.
class SessionRecordFanOut final : public SessionRecordSink {
public:
    explicit SessionRecordFanOut(std::vector<SessionRecordSink*> sinks) : sinks_(std::move(sinks)) {}
    void Keep(const SessionRecord& record) override
    {
        for (auto* s : sinks_)
            s->Keep(record);
    }

private:
    std::vector<SessionRecordSink*> sinks_;
};

// Every counted lap into laps/ of the program folder, one file per session
// named like its report, written by a thread of its own; the lap chart that
// the report writer writes beside the report at the end is drawn from the
// laps as counted. Laps the disk refuses are kept and written when there is
// room again; meanwhile the operator is told on the session's message line
// (and in the box at its end), and the log says it once.
class LapLogFeed final : public LapFeed {
public:
    explicit LapLogFeed(FileProblems* problems = nullptr, std::chrono::milliseconds retry = std::chrono::seconds(1));

    void SessionStarted(const LapSession& session) override;
    void LapCounted(const CountedLap& lap) override;
    void SessionEnded() override;

    // The chart of the session under way, the one the record ends; nothing
    // when none is.
    ReportOutcome WriteChart(const SessionRecord& record, const CivilDateTime& now) const;
    // The same for the report writer, which writes it beside the report.
    SessionReportWriter::ChartWriter Charts() const
    {
        return [this](const SessionRecord& record, const CivilDateTime& now) { return WriteChart(record, now); };
    }

    // Everything handed over is in its file, within 'timeout' (tests).
    bool WaitWritten(std::chrono::milliseconds timeout) { return writer_.WaitWritten(timeout); }
    std::filesystem::path File() const { return writer_.NewestFile(); }

private:
    void Refused(const std::string& error);
    void WrittenAgain();

    FileProblems* problems_;
    std::mutex keptTextMutex_;
    std::string keptText_; // the operator's words for it, taken on the session's thread
    std::atomic<bool> refused_{false};
    LapLogSession session_;
    LapLogContents laps_; // the session's, for its chart
    bool open_ = false;
    LapLogWriter writer_; // last: its thread ends before the rest goes
};

// Hands every lap to each feed in turn.
class LapFeedFanOut final : public LapFeed {
public:
    explicit LapFeedFanOut(std::vector<LapFeed*> feeds) : feeds_(std::move(feeds)) {}
    void SessionStarted(const LapSession& s) override
    {
        for (auto* f : feeds_)
            f->SessionStarted(s);
    }
    void LapCounted(const CountedLap& l) override
    {
        for (auto* f : feeds_)
            f->LapCounted(l);
    }
    void SessionEnded() override
    {
        for (auto* f : feeds_)
            f->SessionEnded();
    }

private:
    std::vector<LapFeed*> feeds_;
};

// Hands every live state to each feed in turn.
class LiveFeedFanOut final : public LiveFeed {
public:
    explicit LiveFeedFanOut(std::vector<LiveFeed*> feeds) : feeds_(std::move(feeds)) {}
    void Changed(const LiveSnapshot& s) override
    {
        for (auto* f : feeds_)
            f->Changed(s);
    }

private:
    std::vector<LiveFeed*> feeds_;
};

} // namespace quen
