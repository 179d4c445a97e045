// Where a session's results go besides the screen and its record: the
// lane-usage file, the GP result tables, and every lap and the live state for
// the lap log and the live-timing page. The program wires these to the
// rental, results and live modules; tests record the calls.
#pragma once

#include "foundation/usage_kinds.h"
#include "sessions/session_prompts.h"
#include "sessions/session_state.h"
#include "sessions/session_time.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quen {

// A lane powered now whose usage record is written when it ends.
struct UsageStint {
    int lane = 0;
    int kind = 0;          // the usage kind its record will carry
    SessionTime start = 0; // session time of its start
    int seconds = 0;       // powered so far
    friend bool operator==(const UsageStint&, const UsageStint&) = default;
};

class UsageRecorder {
public:
    virtual ~UsageRecorder() = default;
    virtual void AppendUsageRecord(const std::string& date, int kind, int amount, int lane) = 0;
    // The stints running now, kept where a kill or a power cut cannot lose
    // them; none: nothing is running.
    virtual void JournalStints(const std::string& date, const std::vector<UsageStint>& stints)
    {
        (void)date;
        (void)stints;
    }
};

// The GP result tables: recomputed from the GP file (at a session's load,
// and from the GP file a session's record just went into), updated live and
// shown on the panels while the session runs.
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
};

// Which session the laps of a lap log belong to.
struct LapSession {
    SessionMode mode = SessionMode::Race;
    std::filesystem::path gpFile; // empty: stand-alone
    std::string race;             // GP race number text
    int session = 0;              // GP race session or qualifying run number
    std::string gpName;           // the GP's name; empty: stand-alone
};

// One counted lap, as the lap timer counted it.
struct CountedLap {
    int lane = 0;
    std::string driver;
    int lap = 0; // 1, 2, ...
    SessionTime lapTime = 0;
    SessionTime crossing = 0; // console time of the pass that ended the lap
    bool penalty = false;     // a pass under the minimal lap was seen during it
    // The lap became the lane's best lap, by the timer's rule (the first lap
    // after a start or a continue is no best in a race or a practice).
    bool best = false;
    bool first = false; // the first counted lap after a start or a continue
};

// What the laps of a pass meant beyond the session (a track record, a
// personal best): spoken after the pass's own announcements and shown for a
// few seconds on the message line. Called on the session loop's thread.
class LapNotices {
public:
    virtual ~LapNotices() = default;
    // At the end of every pass; a pass that counted nothing costs nothing.
    virtual void AfterPass() = 0;
    // The notice to show now; empty: none.
    virtual const std::string& Shown() const = 0;
    // For the live state: the live_mark bits of the lane's laps this
    // session, and the track record over every lane (0: none).
    virtual std::uint8_t Marks(int lane) const
    {
        (void)lane;
        return 0;
    }
    virtual SessionTime TrackRecord() const { return 0; }
};

// Marks of the club's records on a lane's best lap (bits of LiveLane::marks).
namespace live_mark {
constexpr std::uint8_t kTrackRecord = 1;  // the track record, set tonight and standing
constexpr std::uint8_t kPersonalBest = 2; // the driver's best ever, set tonight
} // namespace live_mark

// One lane of the live state, in the order of the session screen.
struct LiveLane {
    int lane = 0;
    std::int32_t color = 0; // the lane's colour value (0x00BBGGRR)
    std::string driver;
    int laps = 0;
    SessionTime lastLap = 0, best = 0;
    int penalties = 0;      // passes under the minimal lap
    bool ranked = true;     // a practice lane without rented time has no place
    std::string remaining;  // practice: the rented time left (hh:mm:ss); empty: none rented
    std::uint8_t marks = 0; // live_mark bits
    friend bool operator==(const LiveLane&, const LiveLane&) = default;
};

// What the session is of, set when it is loaded.
struct LiveSubject {
    std::string club;                         // the parameter text_owner
    std::string gp, race;                     // the GP's name and the race's title; empty: stand-alone
    int session = 0, sessions = 0;            // race session or qualifying run n of m; 0: stand-alone
    std::array<std::int32_t, 8> laneColors{}; // every lane's colour value, for the panels
    friend bool operator==(const LiveSubject&, const LiveSubject&) = default;
};

// What a spectator sees of a running session.
struct LiveSnapshot {
    SessionMode mode = SessionMode::Race;
    SessionState state = SessionState::WarmupReady;
    std::string title;  // the screen's second title line
    std::string status; // the state in the language's words
    std::string clock;  // the session clock
    std::vector<LiveLane> lanes;
    LiveSubject subject;
    // The panels beside the lanes, as the screen last showed them: the race
    // total (GP race) or the qualifying ranking with the run on track marked
    // current; the next session's drivers by lane (GP race) or the runs to
    // come (GP qualifying). Shared, so that a pass hands them on by pointer;
    // null: none.
    std::shared_ptr<const std::vector<StandingPanelRow>> standings;
    std::shared_ptr<const std::vector<NextPanelRow>> nexts;
    SessionTime trackRecord = 0; // the club's record over every lane; 0: none known
    friend bool operator==(const LiveSnapshot&, const LiveSnapshot&) = default;
};

// Whether two live states differ only in their clocks (the session clock,
// the rented time left), which spectators may see a little later.
bool OnlyClocksDiffer(const LiveSnapshot& a, const LiveSnapshot& b);

// Every lap as it is counted (the lap log, the club database). Called on
// the session loop's thread; an implementation must return quickly.
class LapFeed {
public:
    virtual ~LapFeed() = default;
    // At the start of a session that counts laps (a new lap log).
    virtual void SessionStarted(const LapSession& session) = 0;
    virtual void LapCounted(const CountedLap& lap) = 0;
    // After the session's record was handed out (its report written).
    virtual void SessionEnded() = 0;
};

// Every change of the live state (the live-timing page), only when the
// snapshot differs from the one handed over before. Called on the session
// loop's thread; an implementation must return quickly.
class LiveFeed {
public:
    virtual ~LiveFeed() = default;
    virtual void Changed(const LiveSnapshot& snapshot) = 0;
};

} // namespace quen
