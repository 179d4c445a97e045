// The link to the lap-counting console as the rest of the program sees it:
// one command byte answered by a six-byte reply (all zero when nothing usable
// came back), and a three-byte command of which one reply byte is returned.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace quen {

using ConsoleReply = std::array<std::uint8_t, 6>;

class ConsoleTransport {
public:
    virtual ~ConsoleTransport() = default;
    virtual bool IsOpen() const = 0;
    virtual ConsoleReply Exchange(std::uint8_t command) = 0;
    virtual std::uint8_t Exchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2) = 0;
};

// The process-wide link. Until one is set, a closed link that answers zeros.
ConsoleTransport& Console();
void SetConsole(std::unique_ptr<ConsoleTransport> link);

inline ConsoleReply ConsoleExchange(std::uint8_t command) { return Console().Exchange(command); }
inline std::uint8_t ConsoleExchange3(std::uint8_t command, std::uint8_t arg1, std::uint8_t arg2)
{
    return Console().Exchange3(command, arg1, arg2);
}

} // namespace quen
