#include "sessions/loop_console.h"

#include "foundation/lanes.h"

namespace quen {
namespace {

constexpr std::uint8_t kRelayOn[9] = {0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
constexpr std::uint8_t kRelayOff[9] = {0, 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q'};
constexpr std::uint8_t kSensorMask[9] = {0, 0x80, 0x20, 0x08, 0x02, 0x80, 0x20, 0x08, 0x02};

} // namespace

void LoopConsole::Send(std::uint8_t command) { ConsoleExchange(command); }

ConsoleReply LoopConsole::ReadClock(std::uint8_t command)
{
    ConsoleReply reply = ConsoleExchange(command);
    std::uint32_t raw = (std::uint32_t{reply[2]} << 24) | (std::uint32_t{reply[3]} << 16) |
                        (std::uint32_t{reply[4]} << 8) | std::uint32_t{reply[5]};
    timeBase_.Extend(raw);
    return reply;
}

void LoopConsole::RelayOnLane(int lane)
{
    int relay = LaneRelay(lane);
    if (relay >= 1 && relay <= 8)
        ConsoleExchange(kRelayOn[relay]);
}

void LoopConsole::RelayOffLane(int lane)
{
    int relay = LaneRelay(lane);
    if (relay >= 1 && relay <= 8)
        ConsoleExchange(kRelayOff[relay]);
}

bool LoopConsole::LaneSensorHit(const ConsoleReply& reply, int lane)
{
    int sensor = LaneSensor(lane);
    if (sensor < 1 || sensor > 8)
        return false;
    std::uint8_t byte = reply[sensor <= 4 ? 0 : 1];
    return (byte & kSensorMask[sensor]) == kSensorMask[sensor];
}

void LoopConsole::SendTimedEntry()
{
    for (std::uint8_t c : {'X', 'S', 'V', 'V', 'W', 'X', 'b'})
        Send(c);
}

void LoopConsole::SendPracticeEntry()
{
    for (std::uint8_t c : {'X', 'S', 'V', 'V', 'W', 'b'})
        Send(c);
}

void LoopConsole::PowerLanes(std::span<const int> lanes)
{
    Send('W');
    for (int lane : lanes)
        RelayOnLane(lane);
}

void LoopConsole::CutLanes(std::span<const int> lanes)
{
    for (int lane : lanes)
        RelayOffLane(lane);
}

} // namespace quen
