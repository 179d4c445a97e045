/*
 * Turns the raw texts of the section into settings the publisher can use, or into a reason why
 * not. ReadLeagueSettings fetches the texts and converts some to UTF-8; CheckLeagueSettings copies
 * them all, fills in the default prefix, then checks broker, track, prefix, CA file and login in
 * that order. The first check that fails sets error and returns, so fields derived later, such as
 * plainCredentials and the default pageBroker, are then not set. enabled is filled in whatever the
 * checks say, so a caller has to look at both.
 */
#include "league/league_settings.h"

#include "foundation/configuration.h"
#include "foundation/message_texts.h"
#include "foundation/text_codec.h"

#include <cctype>
#include <fstream>

namespace quen {
namespace {

bool ValidTrack(const std::string& track)
{
    // The id becomes one topic level in the default prefix, so a slash or a wildcard must not get
    // in. The cast matters because isalnum is undefined for a negative char.
    if (track.empty() || track.size() > 64)
        return false;
    for (char c : track)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

// Levels of printable ASCII, none empty and no wildcard: what a publisher
// may put its topics under.
bool ValidTopicPrefix(const std::string& prefix)
{
    // "a//b" would hold an empty level, and topics starting with "$" are reserved for the broker's
    // own use.
    if (prefix.empty() || prefix.size() > 200 || prefix.front() == '/' || prefix.back() == '/' ||
        prefix.find("//") != std::string::npos || prefix.starts_with("$"))
        return false;
    for (char c : prefix)
        if (c <= ' ' || c > '~' || c == '+' || c == '#')
            return false;
    return true;
}

bool Readable(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    // Peeking makes an empty file count as unreadable too.
    return in.good() && in.peek() != std::ifstream::traits_type::eof();
}

} // namespace

LeagueSettings CheckLeagueSettings(const LeagueValues& v)
{
    LeagueSettings s;
    s.enabled = v.enabled == "1";
    s.brokerUrl = Trim(v.broker);
    s.track = Trim(v.track);
    // The login is not trimmed, as spaces can be part of it.
    s.user = v.user;
    s.password = v.password;
    s.caFile = Trim(v.caFile);
    s.topicPrefix = Trim(v.topicPrefix);
    s.pageBroker = Trim(v.pageBroker);
    if (s.topicPrefix.empty())
        s.topicPrefix = "quenvarith/" + s.track;

    // Parsed first because the login check and the page address below need its host and tls.
    const auto broker = ParseBrokerUrl(s.brokerUrl);
    if (!broker) {
        s.error = MessageWith("frase_league_no_broker", s.brokerUrl);
        return s;
    }
    s.broker = *broker;
    if (!ValidTrack(s.track)) {
        s.error = MessageWith("frase_league_no_track", s.track);
        return s;
    }
    if (!ValidTopicPrefix(s.topicPrefix)) {
        s.error = MessageWith("frase_league_no_topic", s.topicPrefix);
        return s;
    }
    if (!s.caFile.empty() && !Readable(s.caFile)) {
        s.error = MessageWith("frase_league_no_ca", s.caFile);
        return s;
    }
    if (!s.user.empty() && !s.broker.tls) {
        if (!IsLoopbackOrPrivate(s.broker.host)) {
            s.error = MessageText("frase_league_plain_credentials");
            return s;
        }
        s.plainCredentials = true;
    }
    if (s.pageBroker.empty()) {
        const bool v6 = s.broker.host.find(':') != std::string::npos;
        s.pageBroker = std::string(s.broker.tls ? "wss://" : "ws://") + (v6 ? "[" : "") + s.broker.host +
                       (v6 ? "]" : "") + ":9001";
    }
    return s;
}

LeagueSettings ReadLeagueSettings()
{
    const IniStore& store = Config().Store();
    auto read = [&](const char* key) { return store.Read("league", key, ""); };
    // The login is sent as the broker was told it: UTF-8.
    return CheckLeagueSettings({read("enabled"), read("broker"), read("track"), Cp1252ToUtf8(read("user")),
                                Cp1252ToUtf8(read("password")), Cp1252ToUtf8(read("ca_file")), read("topic_prefix"),
                                read("page_broker")});
}

} // namespace quen
