// Drives a session engine's loop on the toolkit's thread: one pass of the
// engine, then the toolkit's pending messages (paint, keys into the screen's
// mailbox), then a 1 ms sleep. A modal box or a waited-for sentence inside a
// pass holds the loop there.
#pragma once

#include <functional>

namespace quen {

class SessionCore;

// Enter, passes until the loop ends, Exit; returns the result flag.
// afterPass, when given, runs after each pass's messages (measurements).
// stop, when given and true between two passes, asks the session to stop
// (the program is being stopped): the loop runs on through the session's own
// stop sequence, then ends; the result is then false.
bool RunSessionLoop(SessionCore& engine, const std::function<void()>& afterPass = {},
                    const std::function<bool()>& stop = {});

} // namespace quen
