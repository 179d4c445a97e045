// The console as a session loop uses it, over the process-wide link: command
// bytes, clock reads that give 64-bit session times, lane relays and lane
// sensors.
#pragma once

#include "console/console_link.h"
#include "console/console_time.h"
#include "sessions/session_time.h"

#include <cstdint>
#include <span>

namespace quen {

class LoopConsole {
public:
    void Send(std::uint8_t command);
    // 'T' or 'Y': the reply, with now set from its timestamp. A reply that
    // came short (or not at all) reads as six zero bytes and leaves now.
    ConsoleReply ReadClock(std::uint8_t command);
    SessionTime Now() const { return timeline_.Last(); }
    void RelayOnLane(int lane);
    void RelayOffLane(int lane);
    static bool LaneSensorHit(const ConsoleReply& reply, int lane);

    // Sequences of the loops.
    void SendTimedEntry();    // X S V V W X b
    void SendPracticeEntry(); // X S V V W b
    void PowerLanes(std::span<const int> lanes); // W, then the relays on
    void CutLanes(std::span<const int> lanes);   // relays off

private:
    ConsoleTimeline timeline_;
};

} // namespace quen
