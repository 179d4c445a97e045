/*
 * Turns the live-timing settings into a running server and returns the operator's text: the
 * spectators' address, or why it is inactive.
 */
#include "app/live_timing_start.h"

#include "foundation/config_lookups.h"
#include "foundation/event_log.h"
#include "foundation/message_texts.h"
#include "live/live_page.h"
#include "live/live_settings.h"

namespace quen {

std::string StartLiveTiming(LiveTimingServer& server)
{
    const LiveSettings settings = ReadLiveSettings();
    if (!settings.enabled)
        return {};
    // An error in the settings starts off the text: Start is then skipped, and the failure path
    // below reports it like an error of Start itself.
    std::string error = settings.error;
    const LivePageTexts texts = LivePageTextsFromLanguage();
    server.SetBoardPage(LivePage(texts, LivePageKind::Board));
    if (error.empty() && server.Start(settings.address, settings.port, LivePage(texts), &error)) {
        LogEvent("live timing at " + server.SpectatorUrl());
        return LanguageText("word_server") + " " + server.SpectatorUrl();
    }
    // The program goes on without it; the operator reads why.
    LogEvent("live timing not started: " + settings.address + ":" + std::to_string(settings.port) + ": " + error);
    return MessageText("frase_server_inactive") + ": " + error;
}

} // namespace quen
