/*
 * Writes a session state as its number and name, for example "13 Running".
 */
#include "sessions/session_state.h"

#include <ostream>

namespace quen {

std::ostream& operator<<(std::ostream& out, SessionState s)
{
    // Looked up by state number, so the order must follow the enum's numbering; a count raised
    // without a new name leaves a null pointer here.
    static constexpr const char* kNames[kSessionStateCount] = {
        "WarmupReady",
        "WarmupStarting",
        "WarmupRunning",
        "WarmupPauseRequested",
        "WarmupPauseDelay",
        "WarmupPaused",
        "WarmupContinuing",
        "WarmupStopRequested",
        "WarmupStopDelay",
        "WarmupEnded",
        "Preparation",
        "WaitingForStart",
        "Starting",
        "Running",
        "PauseRequested",
        "PauseDelay",
        "Paused",
        "Continuing",
        "StopRequested",
        "StopDelay",
        "Ended",
        "AfterSession",
    };
    const int n = StateNumber(s);
    // A number past the table prints "?" instead of reading beyond it.
    return out << n << ' ' << (n < kSessionStateCount ? kNames[n] : "?");
}

} // namespace quen
