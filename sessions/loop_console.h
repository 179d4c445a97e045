// The console as a session loop uses it, over the link of its ports: command
// bytes, clock reads that give 64-bit session times, lane relays and lane
// sensors.
#pragma once

#include "console/commands.h"
#include "console/console_link.h"
#include "console/console_time.h"
#include "sessions/pc_clock.h"
#include "sessions/session_time.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace quen {

// Replies missing for longer than this make the console silent.
inline constexpr std::uint32_t kSilenceMs = 1000;

class LoopConsole {
public:
    // The PC's clock times the console's silences.
    LoopConsole(ConsoleTransport& link, const PcClock& pc) : link_(link), pc_(pc) {}

    void Send(std::uint8_t command);
    // 'T' or 'Y': the reply, with now set from its timestamp. A reply that
    // came short (or not at all) reads as six zero bytes and leaves now.
    ConsoleReply ReadClock(std::uint8_t command);
    SessionTime Now() const { return timeline_.Last(); }
    // Whether the last clock read was answered in whole.
    bool Answering() const { return !silentSince_; }
    // No whole answer for more than kSilenceMs.
    bool Silent() const;
    // True once after the console answered again following a silence (its
    // relays and sensors may have been reset meanwhile).
    bool TakeReturn() { return std::exchange(returned_, false); }
    std::uint32_t TickMs() const { return pc_.TickMs(); }
    void RelayOnLane(int lane);
    void RelayOffLane(int lane);
    static bool LaneSensorHit(const ConsoleReply& reply, int lane);

    // Sequences of the loops.
    void SendTimedEntry();                       // X S V V W X b
    void SendPracticeEntry();                    // X S V V W b
    void PowerLanes(std::span<const int> lanes); // W, then the relays on
    void CutLanes(std::span<const int> lanes);   // relays off

private:
    bool Answered(const ConsoleReply& reply); // true when it ends a silence

    ConsoleTransport& link_;
    const PcClock& pc_;
    ConsoleTimeline timeline_;
    std::optional<std::uint32_t> silentSince_; // PC tick of the first read not answered
    std::uint32_t lastAnswerTick_ = 0;
    bool returned_ = false;
};

} // namespace quen
