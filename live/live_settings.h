// The [live_timing] section of config.ini: whether the server runs, and the
// address and port it listens on.
#pragma once

#include <string>

namespace quen {

struct LiveSettings {
    bool enabled = false;
    std::string address; // an IPv4 or IPv6 address text; 0.0.0.0 = every interface
    int port = 0;        // 0: any free port (the log names the one taken)
    std::string error;   // why the settings cannot be used; empty when they can
};

LiveSettings ReadLiveSettings();

} // namespace quen
