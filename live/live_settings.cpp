/*
 * Turns the stored live-timing texts into settings, checking port and address even when the server
 * is disabled and reporting a failure as text in the result.
 */
#include "live/live_settings.h"

#include "foundation/configuration.h"
#include "foundation/formats.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

namespace quen {

LiveSettings ReadLiveSettings()
{
    const IniStore& store = Config().Store();
    LiveSettings s;
    s.enabled = store.Read("live_timing", "enabled", "") == "1";
    s.address = Trim(store.Read("live_timing", "address", ""));
    const std::string port = store.Read("live_timing", "port", "");
    const auto number = ParseWholeNumberIn(port, 0, 65535);
    if (!number)
        s.error = MessageWith("frase_live_no_port", port);
    else
        s.port = static_cast<int>(*number);
    // Runs last, so a missing address replaces a port error; whether the text is an IP address
    // shows in LiveTimingServer::Start.
    if (s.address.empty())
        s.error = MessageText("frase_live_no_address");
    return s;
}

} // namespace quen
