// The console's command bytes, the reply layout and the small operations the
// session loops, menus and tests screen build on them. Every operation goes
// through the link it is given, the process-wide one (console_link.h) when
// none is: the session loops are handed theirs through their ports.
//
// Reply after 'U': byte 0 = 0x55 when a console is there, byte 1 = relay bits.
// Reply after 'T'/'Y': bytes 0 and 1 = sensor bits, bytes 2..5 = timestamp,
// big-endian, in 1/10000 s.
#pragma once

#include "console/console_link.h"

#include <array>
#include <cstdint>
#include <span>

namespace quen {

namespace command {
inline constexpr std::uint8_t kPing = 'U';          // presence and relay states
inline constexpr std::uint8_t kReadTime = 'T';      // time and live sensor bits
inline constexpr std::uint8_t kReadPasses = 'Y';    // time and latched passes (cleared)
inline constexpr std::uint8_t kArmSensors = 'W';    // start latching sensor passes
inline constexpr std::uint8_t kDisarmSensors = 'X'; // stop latching, forget latched passes
inline constexpr std::uint8_t kAllRelaysOff = 'V';  // every lane unpowered
inline constexpr std::uint8_t kClearSensors = 'S';  // forget latched passes
inline constexpr std::uint8_t kSessionBegin = 'b';
inline constexpr std::uint8_t kSessionEnd = 'a';
inline constexpr std::uint8_t kReadTrackButton = '_';   // three bytes: '_', 0, 0
inline constexpr std::uint8_t kStoreTrackButton = 0x60; // three bytes: 0x60, 0, value

// What a session loop sends on entering: the qualifying and race loops
// disarm the sensors once more before the start, the practice does not.
inline constexpr std::array<std::uint8_t, 7> kTimedLoopEntry = {
    kDisarmSensors, kClearSensors, kAllRelaysOff, kAllRelaysOff, kArmSensors, kDisarmSensors, kSessionBegin};
inline constexpr std::array<std::uint8_t, 6> kPracticeLoopEntry = {kDisarmSensors, kClearSensors, kAllRelaysOff,
                                                                   kAllRelaysOff,  kArmSensors,   kSessionBegin};
} // namespace command

inline constexpr int kRelayCount = 8;
inline constexpr int kSensorCount = 8;

// Tables indexed by relay or sensor number 1..8; 0 and numbers out of range
// give 0 (no command, no bit).
std::uint8_t RelayOnCommand(int relay);  // 'A'..'H'
std::uint8_t RelayOffCommand(int relay); // 'J'..'Q' (no 'I')
std::uint8_t RelayStateBit(int relay);   // 0x80 for relay 1 .. 0x01 for relay 8
int SensorReplyByte(int sensor);         // 0 for sensors 1-4, 1 for 5-8
std::uint8_t SensorMask(int sensor);     // 0x80, 0x20, 0x08, 0x02 repeating

// Reply readers (no traffic).
std::uint32_t ReplyTimestamp(const ConsoleReply& reply);
bool RelayState(const ConsoleReply& reply, int relay);
bool SensorHit(const ConsoleReply& reply, int sensor);   // false for sensor 0
bool LaneSensorHit(const ConsoleReply& reply, int lane); // via LaneSensor(lane)

// False at once when the link is not open; otherwise 'U' answered with 0x55.
bool ConsolePing(ConsoleTransport& link = Console());
// Sends a command whose reply nobody reads.
void SendCommand(std::uint8_t command, ConsoleTransport& link = Console());
ConsoleReply ReadSensorPasses(ConsoleTransport& link = Console()); // 'Y'

// Relay commands. A relay (or a lane's relay) of 0 sends nothing.
void RelayOn(int relay, ConsoleTransport& link = Console());
void RelayOff(int relay, ConsoleTransport& link = Console());
void RelayOnLane(int lane, ConsoleTransport& link = Console()); // via LaneRelay(lane)
void RelayOffLane(int lane, ConsoleTransport& link = Console());

// The sequences of the session loops.
void SendTimedLoopEntry(ConsoleTransport& link = Console());    // kTimedLoopEntry
void SendPracticeLoopEntry(ConsoleTransport& link = Console()); // kPracticeLoopEntry
// W, then each lane's relay on.
void PowerLanes(std::span<const int> lanes, ConsoleTransport& link = Console());
// Each lane's relay off; the caller sends 'X' once the sensor delay passed.
void CutLanes(std::span<const int> lanes, ConsoleTransport& link = Console());
void SendSensorsOff(ConsoleTransport& link = Console()); // 'X'
void SendLoopExit(ConsoleTransport& link = Console());   // 'a'

// The track-button setting kept in the console.
std::uint8_t ReadTrackButton(ConsoleTransport& link = Console());
void StoreTrackButton(std::uint8_t value, ConsoleTransport& link = Console());

} // namespace quen
