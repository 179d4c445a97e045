// Everything outside the engine that a session loop talks to, apart from
// its own view.
#pragma once

#include "announce/announcer.h"
#include "console/console_link.h"
#include "foundation/keys.h"
#include "sessions/pc_clock.h"
#include "sessions/session_outputs.h"
#include "sessions/session_prompts.h"
#include "sessions/session_record.h"

#include <functional>

namespace quen {

class FileProblems;

struct SessionPorts {
    KeyMailbox& keys;            // the session screen's key mailbox
    Announcer& announcer;        // voice and sound effects
    SessionPrompts& prompts;     // boxes and extra windows
    UsageRecorder& usage;        // lane-usage file
    SessionResultsSink& results; // GP result tables
    SessionRecordSink& records;  // the GP file, reports, club: whoever keeps sessions
    const PcClock& clock;        // dates and time of day
    ConsoleTransport& console;   // the lap-counting console
    // Called at the top of every pass; empty: the console link monitor.
    std::function<void()> linkTick;
    LapFeed* laps = nullptr;              // lap log and club database; none: no lap handed over
    LiveFeed* live = nullptr;             // live timing; none: no live state built
    FileProblems* fileProblems = nullptr; // files not written, told on the message line
    LapNotices* notices = nullptr;        // records and personal bests; none: nothing told
};

} // namespace quen
