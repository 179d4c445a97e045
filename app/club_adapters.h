// The club database fed by every session: its start, every counted lap and
// its result rows go to the database's writer thread; each lap is checked
// against the records in memory, and a new track record or personal best is
// spoken after the pass's own announcements and shown on the message line.
#pragma once

#include "club/club_writer.h"
#include "club/record_book.h"
#include "sessions/session_outputs.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quen {

class Announcer;
class FileProblems;

// Whether a lane's name is a driver of the register rather than the lane's
// colour name standing in for one.
bool IsRegisterDriver(int lane, const std::string& name);

class ClubFeed final : public LapFeed, public LapNotices {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kShownFor{5};

    // writer null: no database tonight, records still told from memory.
    // lapLogFile: the lap log of the session just started.
    ClubFeed(club::ClubWriter* writer, club::RecordBook& book, Announcer& announcer, FileProblems* problems,
             std::function<std::filesystem::path()> lapLogFile);

    void SessionStarted(const LapSession& session) override;
    void LapCounted(const CountedLap& lap) override;
    void SessionEnded() override;

    void AfterPass() override;
    const std::string& Shown() const override;
    std::uint8_t Marks(int lane) const override;
    SessionTime TrackRecord() const override { return book_.TrackBest(0); }

    // The session's result as its report took it (leader first).
    void Result(std::vector<club::ResultRow> rows, SessionTime duration);
    // Who else takes the result (the league), with the lanes filled in.
    using ResultListener = std::function<void(const std::vector<club::ResultRow>&, SessionTime)>;
    void AlsoTellResult(ResultListener listener) { resultListener_ = std::move(listener); }

private:
    club::ClubWriter* writer_;
    club::RecordBook& book_;
    Announcer& announcer_;
    FileProblems* problems_;
    std::function<std::filesystem::path()> lapLogFile_;
    ResultListener resultListener_;

    SessionMode mode_ = SessionMode::Race;
    bool running_ = false;
    int lastLane_ = 0;
    std::vector<club::ResultRow> rows_;
    SessionTime duration_ = 0;
    club::Lap lap_;              // reused: a lap handed over builds nothing
    // Per lane, this session: the lap time of the track record it set (0:
    // none) and whether its driver set a personal best.
    std::array<std::int64_t, 8> recordLap_{};
    std::array<bool, 8> personalBest_{};
    std::string spoken_, shown_; // the pass's news, told at its end
    Clock::time_point shownUntil_{};
    std::string problem_;
};

// The result sink the sessions see: every call goes on to the program's own,
// and the report's rows also to the club feed (the reports are written after
// every session, whatever the save_data_ switches say).
class ClubResultsSink final : public SessionResultsSink {
public:
    ClubResultsSink(SessionResultsSink& inner, ClubFeed& club) : inner_(inner), club_(club) {}

    void ComputeRaceResults(const std::filesystem::path& f, const std::string& r) override { inner_.ComputeRaceResults(f, r); }
    void UpdateRaceLaps(const std::string& p, const std::string& n, int laps, SessionTime e) override
    {
        inner_.UpdateRaceLaps(p, n, laps, e);
    }
    void SaveRaceResults(const std::filesystem::path& f, const std::string& r) override { inner_.SaveRaceResults(f, r); }
    std::vector<StandingPanelRow> RaceStandings() const override { return inner_.RaceStandings(); }
    void ComputeQualifyingResults(const std::filesystem::path& f) override { inner_.ComputeQualifyingResults(f); }
    void UpdateQualifyingBest(const std::string& p, const std::string& n, SessionTime b) override
    {
        inner_.UpdateQualifyingBest(p, n, b);
    }
    void SaveQualifyingResults(const std::filesystem::path& f) override { inner_.SaveQualifyingResults(f); }
    std::vector<StandingPanelRow> QualifyingStandings(const std::string& p) const override
    {
        return inner_.QualifyingStandings(p);
    }
    void ComputeAndSaveGpResults(const std::filesystem::path& f) override { inner_.ComputeAndSaveGpResults(f); }

    void WriteRaceReport(SessionTime duration, const std::vector<RaceReportLine>& lines,
                         const SessionSubject& subject) override;
    void WriteQualifyingReport(const QualifyingRunReport& report) override;
    void WritePracticeReport(const std::vector<PracticeReportLine>& lines) override;

private:
    SessionResultsSink& inner_;
    ClubFeed& club_;
};

} // namespace quen
