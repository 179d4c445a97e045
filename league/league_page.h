// The league page: one self-contained HTML file (the MQTT client library
// built in) that connects to the league's broker over MQTT over WebSockets,
// shows every track that publishes under the league's topics side by side
// with its live board (the live page's phone layout), and a merged table of
// the night's best laps across the tracks. Served at /league by the
// live-timing server and written to html/league/index.HTM so that a club
// can put it on any web server. ?broker=ws://host:port and ?root=topics in
// the page's address override what it was written with.
#pragma once

#include <string>
#include <string_view>

namespace quen {

struct LeaguePageTexts {
    std::string league, track, position, driver, laps, gap, last, best, lane, bestLaps, offline; // Windows-1252
};
LeaguePageTexts LeaguePageTextsFromLanguage();

// broker: the ws:// or wss:// address; root: the topic levels above the
// tracks' ("quenvarith" for quenvarith/<track>/...).
std::string LeaguePage(const LeaguePageTexts& texts, const std::string& broker, const std::string& root);
// The topic levels above a track's prefix: "quenvarith/club-a" -> "quenvarith".
std::string LeagueTopicRoot(const std::string& topicPrefix);

// The client library's licence, shipped beside the page.
std::string_view MqttLibraryLicence();
inline constexpr const char* kMqttLicenceFile = "mqtt-LICENSE.md";

} // namespace quen
