#include "sessions/loop_console.h"

#include "console/commands.h"
#include "console/console_link.h"

namespace quen {

void LoopConsole::Send(std::uint8_t command) { SendCommand(command, link_); }

ConsoleReply LoopConsole::ReadClock(std::uint8_t command)
{
    const CountedReply answer = link_.ExchangeCounted(command);
    // A reply cut short is no reply: its sensor bits may be a pass, but its
    // time is not the time of that pass (or no time at all), and a lap timed
    // from it would be lost against the next one.
    if (answer.received < answer.bytes.size()) {
        if (!silentSince_)
            silentSince_ = pc_.TickMs();
        return {};
    }
    ConsoleReply reply = answer.bytes;
    // Passes latched while the console was silent carry no time of their
    // own: taken at this reply's time they would end a lap too late and
    // start the next one too late, which would then be too short.
    if (Answered(reply))
        reply[0] = reply[1] = 0;
    return reply;
}

bool LoopConsole::Answered(const ConsoleReply& reply)
{
    const std::uint32_t tick = pc_.TickMs();
    const bool afterSilence = Silent();
    returned_ = returned_ || afterSilence;
    silentSince_.reset();
    // A console whose clock starts again (it lost power while unplugged)
    // would take the session back in time: the session time goes on from
    // where it was, by the time the PC saw pass since the last answer.
    const std::uint32_t raw = ReplyTimestamp(reply);
    if (timeline_.StepsBack(raw))
        timeline_.ContinueAt(raw, timeline_.Last() + SessionTime{tick - lastAnswerTick_} * kTimeUnitsPerMs);
    else
        timeline_.Extend(reply);
    lastAnswerTick_ = tick;
    return afterSilence;
}

bool LoopConsole::Silent() const
{
    return silentSince_ && static_cast<std::uint32_t>(pc_.TickMs() - *silentSince_) > kSilenceMs;
}

void LoopConsole::RelayOnLane(int lane) { quen::RelayOnLane(lane, link_); }
void LoopConsole::RelayOffLane(int lane) { quen::RelayOffLane(lane, link_); }
bool LoopConsole::LaneSensorHit(const ConsoleReply& reply, int lane) { return quen::LaneSensorHit(reply, lane); }
void LoopConsole::SendTimedEntry() { SendTimedLoopEntry(link_); }
void LoopConsole::SendPracticeEntry() { SendPracticeLoopEntry(link_); }
void LoopConsole::PowerLanes(std::span<const int> lanes) { quen::PowerLanes(lanes, link_); }
void LoopConsole::CutLanes(std::span<const int> lanes) { quen::CutLanes(lanes, link_); }

} // namespace quen
