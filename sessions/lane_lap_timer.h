// One lane's lap arithmetic: sensor passes in, laps, best and mean out.
// The same timer serves the race, the qualifying and the practice, with the
// differences of each kept in its TimerKind.
#pragma once

#include "sessions/session_time.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace quen {

enum class TimerKind { Race, Qualifying, Practice };

// When a pass is seen: while the lanes are powered, or after a pause or stop
// cut them and the sensor delay still runs (the pass counts as well, and sets
// the pass flag).
enum class PassPhase { Running, SensorDelay };

struct PassResult {
    bool lapCounted = false;
    bool bestChanged = false;
    bool penalty = false; // under the minimal lap (and not a bounce)
};

class LaneLapTimer {
public:
    explicit LaneLapTimer(TimerKind kind = TimerKind::Race) : kind_(kind) {}

    TimerKind Kind() const { return kind_; }
    void SetMinimalLap(SessionTime minimalLap) { minimalLap_ = minimalLap; }

    // Load-time values: a race lane with carried time starts with its lap
    // reference already set; a qualifying bye run keeps its earlier best; a GP
    // race shows the pass flag of the previous session until the start.
    void SetReferenceSet(bool set) { referenceSet_ = set; }
    void SetBestLap(SessionTime best) { best_ = best; }
    void SetPassFlag(bool set) { passFlag_ = set; }

    // At the session start. The lap start reference becomes start - carried.
    void Reset(SessionTime start, SessionTime carried);
    // One sensor pass seen at console time now.
    PassResult Pass(SessionTime now, PassPhase phase = PassPhase::Running);
    // At a continue: the pause length d is taken out of the running lap.
    void ShiftForPause(SessionTime d);
    // Practice: laps, best, last lap and the four last laps to 0.
    void ClearData();
    // Practice: the best lap only (the caller clears the overall best).
    void ClearBest() { best_ = 0; }

    int Laps() const { return laps_; }
    SessionTime LapStart() const { return lapStart_; }
    SessionTime LastPass() const { return lastPass_; }
    SessionTime LastLap() const { return lastLap_; }
    SessionTime BestLap() const { return best_; }
    SessionTime Total() const { return total_; }
    SessionTime Mean() const { return mean_; }
    int Penalties() const { return penalties_; }
    SessionTime Elapsed() const { return elapsed_; }
    bool PassFlag() const { return passFlag_; }
    // The lap counted last is the first after a start or a continue.
    bool CurrentLapIsFirst() const { return currentIsFirst_; }
    // Qualifying: every counted lap as FormatLapTime text, oldest first.
    const std::vector<std::string>& LapTexts() const { return lapTexts_; }
    // Practice: the last four counted laps, newest first (0 = none).
    const std::array<SessionTime, 4>& LastFour() const { return lastFour_; }

private:
    void CountLap(SessionTime now, SessionTime lap);
    bool UpdateBest();

    TimerKind kind_;
    SessionTime minimalLap_ = kBounceTime;
    SessionTime sessionStart_ = 0;
    int laps_ = 0;
    SessionTime lapStart_ = 0;
    bool referenceSet_ = false;
    SessionTime lastPass_ = 0;
    SessionTime lastLap_ = 0;
    SessionTime best_ = 0;
    SessionTime total_ = 0;
    SessionTime mean_ = 0;
    int penalties_ = 0;
    SessionTime elapsed_ = 0;
    bool firstPending_ = true;
    bool currentIsFirst_ = true;
    bool passFlag_ = false;
    std::vector<std::string> lapTexts_;
    std::array<SessionTime, 4> lastFour_{};
};

// The best lap over every lane and the lane holding it (0 = none).
struct OverallBest {
    SessionTime best = 0;
    int lane = 0;

    void Clear() { best = 0, lane = 0; }
    // Visits lanes 1..8 (timers[0] is lane 1); a strictly smaller best takes
    // over, so on a tie the earlier holder or the lower lane keeps it.
    // Returns whether the holder or the time changed.
    bool Update(std::span<const LaneLapTimer> timers);
};

} // namespace quen
