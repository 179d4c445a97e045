// What a session hands out when it ends: which session it was, whether it
// ran to its end, and per lane its driver and what he did. The GP file
// (gp/gp_session_files.h) keeps the record of a championship's session that
// ran to its end; a stand-alone session's record is handed out all the same.
#pragma once

#include "sessions/session_outputs.h"
#include "sessions/session_time.h"

#include <string>
#include <vector>

namespace quen {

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
    bool zoneTyped = false; // the zone window was confirmed for him
    bool passFlag = false;  // crossed during the stop delay
};

struct SessionRecord {
    LapSession identity;    // the session (its GP file empty stand-alone)
    bool completed = false; // ran to its end (time, lap limit or F9), not abandoned
    std::vector<LaneRecord> lanes;
    // A qualifying run: the driver passed and owes a bye run of this length,
    // or this was that bye run.
    bool byeRequested = false;
    SessionTime byeTimeLeft = 0;
    bool byeRun = false;
};

// Where the records go: called once at the end of every session, before its
// results are computed and its report is written. On the session loop's
// thread.
class SessionRecordSink {
public:
    virtual ~SessionRecordSink() = default;
    virtual void Keep(const SessionRecord& record) = 0;
};

} // namespace quen
