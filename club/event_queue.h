// The hand-over from the session loop to the database writer: laps, session
// starts and ends through a HandOverRing (no lock, nothing dropped when the
// writer falls behind), whose slots keep a driver name's room.
#pragma once

#include "club/club_types.h"
#include "foundation/hand_over_ring.h"

#include <cstddef>
#include <memory>

namespace quen::club {

struct WriterEvent {
    enum class Kind : unsigned char { Lap, Start, End };
    Kind kind = Kind::Lap;
    Lap lap;
    std::unique_ptr<SessionStart> start;
    std::unique_ptr<SessionEnd> end;
};

// How an event goes into a slot of the ring and out of it.
struct WriterEventSlots {
    static void Fill(WriterEvent& slot, WriterEvent& from);
    static void Take(WriterEvent& out, WriterEvent& slot);
};

class EventQueue {
public:
    static constexpr std::size_t kNameRoom = 64;
    explicit EventQueue(std::size_t capacity = 4096);

    // Producer side.
    void PushLap(const Lap& lap);
    void PushStart(std::unique_ptr<SessionStart> start);
    void PushEnd(std::unique_ptr<SessionEnd> end);
    // Hands over what the ring had no room for; nothing to do costs nothing.
    void FlushOverflow() { ring_.FlushOverflow(); }
    bool OverflowEmpty() const { return ring_.OverflowEmpty(); }

    // Consumer side: the oldest event into out; false when empty.
    bool Pop(WriterEvent& out) { return ring_.Pop(out); }
    bool Empty() const { return ring_.Empty(); }

private:
    HandOverRing<WriterEvent, WriterEventSlots> ring_;
    WriterEvent lapEvent_; // the producer's: a lap is built here, then copied into its slot
};

} // namespace quen::club
