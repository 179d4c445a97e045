// The club database fed by every session: its start, every counted lap and
// the result rows of its record go to the database's writer thread; each lap
// is checked against the records in memory, and a new track record or
// personal best is spoken after the pass's own announcements and shown on
// the message line.
#pragma once

#include "club/club_writer.h"
#include "club/record_book.h"
#include "sessions/session_outputs.h"
#include "sessions/session_record.h"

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

class ClubFeed final : public LapFeed, public LapNotices, public SessionRecordSink {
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

    // The session's result from its record, as its report shows it (leader
    // first), whatever the save_data_ switches say: kept for the session's
    // end and told to the listener.
    void Keep(const SessionRecord& record) override;
    // Who else takes the result (the league), with the lanes filled in.
    using ResultListener = std::function<void(const std::vector<club::ResultRow>&, SessionTime)>;
    void AlsoTellResult(ResultListener listener) { resultListener_ = std::move(listener); }

private:
    void Result(std::vector<club::ResultRow> rows, SessionTime duration);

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
    club::Lap lap_; // reused: a lap handed over builds nothing
    // Per lane, this session: the lap time of the track record it set (0:
    // none) and whether its driver set a personal best.
    std::array<std::int64_t, 8> recordLap_{};
    std::array<bool, 8> personalBest_{};
    std::string spoken_, shown_; // the pass's news, told at its end
    Clock::time_point shownUntil_{};
    std::string problem_;
};

} // namespace quen
