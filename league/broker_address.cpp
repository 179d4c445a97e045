/*
 * Turns a broker URL into host, port and TLS flag, and classifies hosts by address range.
 * ParseBrokerUrl works from left to right: the scheme sets the default port, one trailing slash is
 * dropped, then the host is split off and a given port replaces the default. Any part that does
 * not fit makes the whole result empty. IsLoopbackOrPrivate only compares text and address bits
 * and looks no name up.
 */
#include "league/broker_address.h"

#include "foundation/formats.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdint>

namespace quen {
namespace {

bool ValidHostName(std::string_view host)
{
    if (host.empty() || host.size() > 253)
        return false;
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            return false;
    return true;
}

} // namespace

std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url)
{
    BrokerAddress address;
    if (url.starts_with("mqtt://")) {
        url.remove_prefix(7);
        address.port = 1883;
    } else if (url.starts_with("mqtts://")) {
        url.remove_prefix(8);
        address.tls = true;
        address.port = 8883;
    } else {
        return std::nullopt;
    }
    if (!url.empty() && url.back() == '/')
        url.remove_suffix(1);
    std::string_view port;
    // Tells "host" from "host:", so that an empty port is parsed as a number instead of quietly
    // becoming the default.
    bool portGiven = false;
    if (url.starts_with("[")) {
        const auto close = url.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        // For "[::1]:1884" close is 4, so the host is the 3 characters "::1" and rest is ":1884".
        address.host = std::string(url.substr(1, close - 1));
        std::string_view rest = url.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            port = rest.substr(1);
            portGiven = true;
        }
        in6_addr v6{};
        if (inet_pton(AF_INET6, address.host.c_str(), &v6) != 1)
            return std::nullopt;
    } else {
        const auto colon = url.find(':');
        address.host = std::string(url.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = url.substr(colon + 1);
            portGiven = true;
        }
        if (!ValidHostName(address.host))
            return std::nullopt;
    }
    if (portGiven) {
        const auto number = ParseWholeNumberIn(port, 1, 65535);
        if (!number)
            return std::nullopt;
        address.port = static_cast<int>(*number);
    }
    return address;
}

bool IsLoopbackOrPrivate(std::string_view host)
{
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string text(host);
    if (text == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        const std::uint32_t a = ntohl(v4.s_addr);
        return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 20) == 0xAC1 || (a >> 16) == 0xC0A8 || (a >> 16) == 0xA9FE;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        const unsigned char* b = v6.s6_addr;
        static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        bool isLoopback = true;
        for (int i = 0; i < 16; ++i)
            isLoopback = isLoopback && b[i] == loopback[i];
        // Masking with 0xFE accepts both fc and fd; masking with 0xC0 accepts second bytes 80 to
        // bf after fe.
        return isLoopback || (b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80);
    }
    return false;
}

} // namespace quen
