// What the session loop needs to know of the session an engine runs, in one
// small value: the lanes it powers, cuts at a pause and at a stop, the lanes
// and kind of its usage records, the length of its run, whether its start
// waits for F2 and whether R runs it again. The loop asks for it where it
// needs one of them (the usage lanes on every pass): it is built in place,
// without a heap allocation.
#pragma once

#include "sessions/lane_list.h"
#include "sessions/session_time.h"

namespace quen {

struct SessionFacts {
    LaneList powerLanes; // powered at a start or a continue
    LaneList pauseLanes; // cut at a pause
    LaneList stopLanes;  // cut at a stop
    LaneList usageLanes; // their usage records are written at the end of a warm-up or session
    int usageKind = 0;
    SessionTime runDuration = 0; // the session's length at its start
    bool waitsForF2 = false;     // the first session of a GP race or qualifying
    bool canRestart = false;     // R in AfterSession runs it again (stand-alone)
};

} // namespace quen
