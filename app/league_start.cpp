#include "app/league_start.h"

#include "foundation/event_log.h"
#include "foundation/message_texts.h"

namespace quen {

std::string StartLeague(LeaguePublisher& league, const std::filesystem::path& folder)
{
    const LeagueSettings settings = ReadLeagueSettings();
    if (!settings.enabled)
        return {};
    std::string error;
    if (league.Start(settings, folder, &error))
        return {};
    // The program goes on without it; the operator reads why.
    LogEvent("league not started: " + error);
    return MessageText("frase_league_not_started") + ": " + error;
}

} // namespace quen
