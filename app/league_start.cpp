/*
 * Reads the league settings separately for the publisher and for its page; trouble in either is
 * logged and does not stop the program.
 */
#include "app/league_start.h"

#include "foundation/atomic_file.h"
#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "league/league_page.h"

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

void OfferLeaguePage(LiveTimingServer& server, const std::filesystem::path& folder)
{
    const LeagueSettings settings = ReadLeagueSettings();
    // Settings with an error get no page either; StartLeague is where the operator is told.
    if (!settings.enabled || !settings.error.empty())
        return;
    const std::string page = LeaguePage(LeaguePageTextsFromLanguage(), settings.pageBroker,
                                        LeagueTopicRoot(settings.topicPrefix));
    // Set before the files are written, so a disk error does not keep the page from the server.
    server.SetLeaguePage(page);
    const std::filesystem::path html = folder / "html" / "league";
    std::error_code ec;
    std::string error;
    // The steps stop at the first failure; an empty error then means the folder failed, and ec
    // holds the reason.
    if (!CreateFolders(html, ec) || !WriteFileAtomically(html / "index.HTM", page, &error) ||
        !WriteFileAtomically(html / kMqttLicenceFile, MqttLibraryLicence(), &error))
        LogEvent("league page not written: " + (error.empty() ? html.string() + ": " + ec.message() : error));
}

} // namespace quen
