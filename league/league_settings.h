// The [league] section of config.ini: whether this track publishes to the
// league's broker, where the broker is, who the track is and how it logs in.
//
//   [league]
//   enabled=0                       "1": publish
//   broker=mqtt://127.0.0.1:1883    or mqtts://host:8883 (TLS)
//   track=                          this track's id in the league
//   user= / password=               the broker's login; empty: anonymous
//   ca_file=                        the CA that signed the broker's certificate;
//                                   empty: the system's
//   topic_prefix=                   empty: quenvarith/<track>
//   page_broker=                    the WebSocket address the league page
//                                   uses; empty: ws(s)://<broker host>:9001
#pragma once

#include "league/broker_address.h"

#include <string>

namespace quen {

// The section's texts as they are in the file.
struct LeagueValues {
    std::string enabled = {}, broker = {}, track = {}, user = {}, password = {}, caFile = {}, topicPrefix = {},
                pageBroker = {};
};

struct LeagueSettings {
    bool enabled = false;
    BrokerAddress broker;
    std::string brokerUrl;
    std::string track, user, password, caFile, topicPrefix, pageBroker;
    // A user and password go in clear: allowed on plain mqtt:// to this
    // machine or a private address only, and then logged as plain.
    bool plainCredentials = false;
    std::string error; // why the settings cannot be used; empty when they can
};

// Checks the values; the texts of error are in the program's language.
LeagueSettings CheckLeagueSettings(const LeagueValues& values);
LeagueSettings ReadLeagueSettings();

} // namespace quen
