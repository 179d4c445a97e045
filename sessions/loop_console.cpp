#include "sessions/loop_console.h"

#include "console/commands.h"

namespace quen {

void LoopConsole::Send(std::uint8_t command) { SendCommand(command); }

ConsoleReply LoopConsole::ReadClock(std::uint8_t command)
{
    const CountedReply answer = Console().ExchangeCounted(command);
    // A reply cut short is no reply: its sensor bits may be a pass, but its
    // time is not the time of that pass (or no time at all), and a lap timed
    // from it would be lost against the next one.
    if (answer.received < answer.bytes.size())
        return {};
    timeline_.Extend(answer.bytes);
    return answer.bytes;
}

void LoopConsole::RelayOnLane(int lane) { quen::RelayOnLane(lane); }
void LoopConsole::RelayOffLane(int lane) { quen::RelayOffLane(lane); }
bool LoopConsole::LaneSensorHit(const ConsoleReply& reply, int lane) { return quen::LaneSensorHit(reply, lane); }
void LoopConsole::SendTimedEntry() { SendTimedLoopEntry(); }
void LoopConsole::SendPracticeEntry() { SendPracticeLoopEntry(); }
void LoopConsole::PowerLanes(std::span<const int> lanes) { quen::PowerLanes(lanes); }
void LoopConsole::CutLanes(std::span<const int> lanes) { quen::CutLanes(lanes); }

} // namespace quen
