// Starts the league's publisher as config.ini's [league] says, and carries
// its news (the link down, back) to the main menu's message line: never a
// box, so a session is never held up by it.
#pragma once

#include "league/league_publisher.h"
#include "live/live_server.h"

#include <filesystem>
#include <string>

namespace quen {

// The text for the main menu's message line when the league cannot start;
// empty when it started or is switched off.
std::string StartLeague(LeaguePublisher& league, const std::filesystem::path& folder);

// With the league on: its page for the live-timing server's "/league" (call
// before the server starts) and in html/league/ of the folder, with the
// client library's licence beside it.
void OfferLeaguePage(LiveTimingServer& server, const std::filesystem::path& folder);

} // namespace quen
