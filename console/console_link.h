// The link to the lap-counting console as the rest of the program sees it:
// one command byte answered by a six-byte reply (all zero when nothing usable
// came back), and a three-byte command of which one reply byte is returned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quen {

using ConsoleReply = std::array<std::uint8_t, 6>;

// A reply with the number of its bytes that came back (0 to 6). A reply cut
// short holds the bytes that came first and zeros after them.
struct CountedReply {
    ConsoleReply bytes{};
    std::size_t received = 0;
};

class ConsoleTransport {
public:
    virtual ~ConsoleTransport() = default;
    virtual bool IsOpen() const = 0;
    virtual ConsoleReply Exchange(std::uint8_t command) = 0;
    // As Exchange, saying how much of the reply came. A link that cannot tell
    // counts a reply of six zero bytes as none and any other as whole.
    virtual CountedReply ExchangeCounted(std::uint8_t command);
    virtual std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) = 0;
};

// The process-wide link. Until one is set, a closed link that answers zeros.
ConsoleTransport& Console();
void SetConsole(std::unique_ptr<ConsoleTransport> link);
// The process-wide link as one object that outlives every SetConsole: what
// it is handed to keeps talking to the link of the moment (a port opened
// again, a console replaced).
ConsoleTransport& ProcessConsole();

inline ConsoleReply ConsoleExchange(std::uint8_t command) { return Console().Exchange(command); }
inline std::uint8_t ConsoleExchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    return Console().Exchange3(command, arg1, arg2);
}

} // namespace quen
