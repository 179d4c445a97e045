// Practice: free running on any lane for bought blocks of time. Every lane
// is off until time is added to it; a lane is powered exactly while it has
// time. Keys add or remove blocks per lane (or for all lanes), clear a lane's
// data, end its time, pick the lane whose lap times are spoken, program a
// common end time and lock the screen.
#pragma once

#include "sessions/lane_lap_timer.h"
#include "sessions/session_core.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace quen {

class PracticeEngine final : public SessionCore {
public:
    PracticeEngine(PracticeView& view, SessionPorts ports);

    void Load(const PracticeSetup& setup);
    void Prepare();

    const LaneLapTimer& Timer(int lane) const { return timers_[lane - 1]; }
    // Console time at which the lane's time ends; 0 = no time.
    SessionTime TimeLimit(int lane) const { return lanes_[lane - 1].timeLimit; }
    // 0 none, 3 [+], 4 [A], 5 [B], 6 [C].
    int TimeKind(int lane) const { return lanes_[lane - 1].timeKind; }
    int SpeechLane() const { return speechLane_; }
    bool Locked() const { return locked_; }
    const OverallBest& Best() const { return best_; }
    // The operation waiting for its lane key (0 = none).
    char PendingOperation() const { return pending_; }

protected:
    void HandleKey(const KeyPress& key) override;
    void PreparationBlock(SessionState) override;
    void StartBlock(SessionState) override;
    void LapCountingBlock(SessionState) override;
    void EndBlock(SessionState) override;
    // Powered exactly while they have time; the records are per lane
    // (RunningStints), not at the session's end.
    SessionFacts Facts() const override;
    void RunningStints(std::vector<UsageStint>& stints) const override;
    void StartTimers(SessionTime start) override;
    void ShiftTimers(SessionTime d) override;
    void FeedLanes(const ConsoleReply& reply) override;
    std::string MessageLine(SessionState state) const override;
    std::string RentalKeys() const;
    int TextVariant() const override { return (running_ ? 1 : 0) | (locked_ ? 2 : 0); }
    std::string TitleB(SessionState) const override;
    void LiveLanesInto(std::vector<LiveLane>& lanes) const override;

private:
    struct Lane {
        SessionTime timeLimit = 0; // 1: end requested
        int timeKind = 0;
    };

    LaneList LanesWithTime() const;
    void EndTimes();
    void Refresh();
    bool OperationKey(const KeyPress& key);
    void ApplyOperation(char op, const std::vector<int>& lanes);
    void AddBlock(int lane, int kind);
    void EndStint(int lane);
    void ProgrammedEnd();
    void ApplyProgrammedEnd(const std::string& answer);
    void ToggleLock();
    SessionRecord Record() const;

    PracticeView& view_;
    std::array<SessionTime, 4> blocks_{}; // [+], [A], [B], [C]
    std::array<Lane, 8> lanes_;
    std::array<LaneLapTimer, 8> timers_;
    OverallBest best_;
    int speechLane_ = 0;
    std::optional<SessionTime> spokenLap_;
    bool locked_ = false;
    char pending_ = 0;
    // A selection made while the practice was not running; applied at the
    // next running pass.
    std::optional<std::vector<int>> waitingSelection_;
    bool running_ = false;
};

} // namespace quen
