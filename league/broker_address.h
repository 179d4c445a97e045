// Where the league's broker is: mqtt://host[:port] (plain, 1883 unless told)
// or mqtts://host[:port] (TLS, 8883 unless told); an IPv6 host in brackets.
// And whether a host is this machine or the club's own network, the only
// places a user and password may go without TLS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quen {

struct BrokerAddress {
    bool tls = false;
    std::string host; // without brackets
    int port = 0;
    friend bool operator==(const BrokerAddress&, const BrokerAddress&) = default;
};

std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url);

// "localhost" or a literal address on the loopback or a private range
// (10/8, 172.16/12, 192.168/16, 169.254/16, ::1, fc00::/7, fe80::/10). A
// host name is never taken as private: it may resolve anywhere.
bool IsLoopbackOrPrivate(std::string_view host);

} // namespace quen
