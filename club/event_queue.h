// The hand-over from the session loop to the database writer: a bounded ring
// of slots made once, one producer (the loop) and one consumer (the writer),
// no lock. A lap is copied into its slot's own fields, whose name keeps its
// room, so handing a lap over allocates nothing. When the writer falls so far
// behind that the ring is full, the producer keeps the events in order on
// its side and hands them over as room comes back: none is dropped.
#pragma once

#include "club/club_types.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace quen::club {

struct WriterEvent {
    enum class Kind : unsigned char { Lap, Start, End };
    Kind kind = Kind::Lap;
    Lap lap;
    std::unique_ptr<SessionStart> start;
    std::unique_ptr<SessionEnd> end;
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
    void FlushOverflow();
    bool OverflowEmpty() const { return overflow_.empty(); }

    // Consumer side: the oldest event into out; false when empty.
    bool Pop(WriterEvent& out);
    bool Empty() const;

private:
    bool TryPush(WriterEvent& event);
    void Push(WriterEvent&& event);

    std::vector<WriterEvent> slots_;
    std::atomic<std::size_t> head_{0}; // next to pop
    std::atomic<std::size_t> tail_{0}; // next to fill
    std::deque<WriterEvent> overflow_; // producer's alone
};

} // namespace quen::club
