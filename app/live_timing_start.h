// Starts the live-timing server as config.ini's [live_timing] says and tells
// where spectators find it: the log line and the text for the main menu's
// message line (empty when the server is switched off).
#pragma once

#include "live/live_server.h"

#include <string>

namespace quen {

std::string StartLiveTiming(LiveTimingServer& server);

} // namespace quen
