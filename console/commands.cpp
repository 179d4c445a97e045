/*
 * Turns relay, sensor and lane numbers into the console's command bytes and reply bits, and sends
 * the commands over the link passed in. Lane calls look up the lane's relay or sensor first, then
 * use the same byte helpers. Those give 0 for numbers outside 1 to 8, which ends as nothing sent
 * for a relay and as false for a reply reader. No state is kept between calls.
 */
#include "console/commands.h"

#include "foundation/lanes.h"

namespace quen {
namespace {

bool ValidChannel(int n) { return n >= 1 && n <= 8; }

void SendRelayCommand(std::uint8_t command, ConsoleTransport& link)
{
    // A lane without a relay has nothing to switch; sending 0x00 would only
    // make the link wait for a reply that never comes.
    if (command != 0)
        SendCommand(command, link);
}

} // namespace

std::uint8_t RelayOnCommand(int relay) { return ValidChannel(relay) ? static_cast<std::uint8_t>('A' + relay - 1) : 0; }

std::uint8_t RelayOffCommand(int relay) { return ValidChannel(relay) ? static_cast<std::uint8_t>('J' + relay - 1) : 0; }

std::uint8_t RelayStateBit(int relay)
{
    return ValidChannel(relay) ? static_cast<std::uint8_t>(0x80 >> (relay - 1)) : 0;
}

int SensorReplyByte(int sensor) { return sensor <= 4 ? 0 : 1; }

// Sensors sit two bits apart, four to a byte: sensor 6 shifts 0x80 by 2 and gives 0x20, looked up
// in byte 1.
std::uint8_t SensorMask(int sensor)
{
    return ValidChannel(sensor) ? static_cast<std::uint8_t>(0x80 >> (2 * ((sensor - 1) % 4))) : 0;
}

std::uint32_t ReplyTimestamp(const ConsoleReply& reply)
{
    // Bytes 0x00, 0x01, 0x86, 0xA0 give 100000, which is 10 seconds.
    return (std::uint32_t{reply[2]} << 24) | (std::uint32_t{reply[3]} << 16) | (std::uint32_t{reply[4]} << 8) |
           std::uint32_t{reply[5]};
}

bool RelayState(const ConsoleReply& reply, int relay)
{
    std::uint8_t bit = RelayStateBit(relay);
    // Without the test for 0, a relay out of range would read as on, because masking with 0 always
    // equals 0.
    return bit != 0 && (reply[1] & bit) == bit;
}

bool SensorHit(const ConsoleReply& reply, int sensor)
{
    std::uint8_t mask = SensorMask(sensor);
    return mask != 0 && (reply[SensorReplyByte(sensor)] & mask) == mask;
}

bool LaneSensorHit(const ConsoleReply& reply, int lane) { return SensorHit(reply, LaneSensor(lane)); }

bool ConsolePing(ConsoleTransport& link)
{
    if (!link.IsOpen())
        return false;
    return link.Exchange(command::kPing)[0] == 0x55;
}

void SendCommand(std::uint8_t command, ConsoleTransport& link) { link.Exchange(command); }

ConsoleReply ReadSensorPasses(ConsoleTransport& link) { return link.Exchange(command::kReadPasses); }

void RelayOn(int relay, ConsoleTransport& link) { SendRelayCommand(RelayOnCommand(relay), link); }
void RelayOff(int relay, ConsoleTransport& link) { SendRelayCommand(RelayOffCommand(relay), link); }
void RelayOnLane(int lane, ConsoleTransport& link) { RelayOn(LaneRelay(lane), link); }
void RelayOffLane(int lane, ConsoleTransport& link) { RelayOff(LaneRelay(lane), link); }

void SendTimedLoopEntry(ConsoleTransport& link)
{
    for (std::uint8_t c : command::kTimedLoopEntry)
        SendCommand(c, link);
}

void SendPracticeLoopEntry(ConsoleTransport& link)
{
    for (std::uint8_t c : command::kPracticeLoopEntry)
        SendCommand(c, link);
}

void PowerLanes(std::span<const int> lanes, ConsoleTransport& link)
{
    // Latching starts before the first lane gets power, so a car that sets off at once has its
    // pass caught.
    SendCommand(command::kArmSensors, link);
    for (int lane : lanes)
        RelayOnLane(lane, link);
}

void CutLanes(std::span<const int> lanes, ConsoleTransport& link)
{
    // The sensors stay armed here, so a car still rolling after its power is cut can have its pass
    // latched.
    for (int lane : lanes)
        RelayOffLane(lane, link);
}

void SendSensorsOff(ConsoleTransport& link) { SendCommand(command::kDisarmSensors, link); }

void SendLoopExit(ConsoleTransport& link) { SendCommand(command::kSessionEnd, link); }

std::uint8_t ReadTrackButton(ConsoleTransport& link) { return link.Exchange3(command::kReadTrackButton, 0, 0); }

void StoreTrackButton(std::uint8_t value, ConsoleTransport& link)
{
    link.Exchange3(command::kStoreTrackButton, 0, value);
}

} // namespace quen
