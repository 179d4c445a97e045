#include "sessions/loop_console.h"

#include "console/commands.h"

namespace quen {

void LoopConsole::Send(std::uint8_t command) { SendCommand(command); }

ConsoleReply LoopConsole::ReadClock(std::uint8_t command)
{
    ConsoleReply reply = ConsoleExchange(command);
    timeline_.Extend(reply);
    return reply;
}

void LoopConsole::RelayOnLane(int lane) { quen::RelayOnLane(lane); }
void LoopConsole::RelayOffLane(int lane) { quen::RelayOffLane(lane); }
bool LoopConsole::LaneSensorHit(const ConsoleReply& reply, int lane) { return quen::LaneSensorHit(reply, lane); }
void LoopConsole::SendTimedEntry() { SendTimedLoopEntry(); }
void LoopConsole::SendPracticeEntry() { SendPracticeLoopEntry(); }
void LoopConsole::PowerLanes(std::span<const int> lanes) { quen::PowerLanes(lanes); }
void LoopConsole::CutLanes(std::span<const int> lanes) { quen::CutLanes(lanes); }

} // namespace quen
