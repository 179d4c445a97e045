// What a session hands out when it ends: which session it was, whether it
// ran to its end, and per lane its driver and what he did. The one record is
// what everything after the session is made of: the GP file
// (gp/gp_session_files.h) keeps the record of a championship's session that
// ran to its end, the session reports (results/reports/session_report_of.h)
// and the club database are drawn from every record.
#pragma once

#include "sessions/session_outputs.h"
#include "sessions/session_time.h"

#include <array>
#include <string>
#include <vector>

namespace quen {

class LaneLapTimer;

// One lane that had a driver.
struct LaneRecord {
    int lane = 0;
    std::string number; // driver number text ("0" or the lane number stand-alone)
    std::string driver;
    int laps = 0;
    SessionTime best = 0, mean = 0;
    SessionTime sinceCrossing = 0; // from his last crossing to the end
    int penalties = 0;
    int zone = 0;
    bool zoneTyped = false;                // the zone window was confirmed for him
    bool passFlag = false;                 // crossed during the stop delay
    std::string colorName;                 // the lane's colour name
    std::array<SessionTime, 4> lastFour{}; // the last four laps, most recent first
    std::vector<std::string> lapTexts;     // a qualifying run's lap time texts, in lap order
};

struct SessionRecord {
    LapSession identity;      // the session (its GP file empty stand-alone)
    bool completed = false;   // ran to its end (time, lap limit or F9), not abandoned
    SessionTime duration = 0; // the length of the run at its start
    std::string title;        // a GP race session: the race's title; empty otherwise
    std::vector<LaneRecord> lanes;
    // A race's classification, leader first: every lane on the track, a GP
    // session's lane without a driver too. Empty for the other sessions.
    std::vector<LaneRecord> classification;
    // A qualifying run: the driver passed and owes a bye run of this length,
    // or this was that bye run.
    bool byeRequested = false;
    SessionTime byeTimeLeft = 0;
    bool byeRun = false;
};

// A lane's record with what its lap timer counted up to 'now' (laps, best,
// mean, time since the last crossing, penalties, pass flag); who drove it
// is the engine's to fill in.
LaneRecord TimedLaneRecord(int lane, const LaneLapTimer& timer, SessionTime now);

// Where the records go: called once at the end of every session, after its
// last lap and before the lap feed hears that it ended. On the session
// loop's thread.
class SessionRecordSink {
public:
    virtual ~SessionRecordSink() = default;
    virtual void Keep(const SessionRecord& record) = 0;
};

} // namespace quen
